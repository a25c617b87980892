#include "game/hero/costume_look.h"

#include <algorithm>

#include "game/names/skills.h"
#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// The costumes with a sheath of their own. All but the first keep it in view.
constexpr int kOwnSheath[] = {2, 6, 8, 10, 16, 17, 18, 19, 20, 22, 26, 28, 29, 30, 31, 34, 37, 38, 40, 42, 43, 45};

/// A figure of a cut-scene also wears this costume's own sheath, which the hero does not.
constexpr int kCutSceneSheath = 41;

bool HasOwnSheath(int costume) { return std::ranges::count(kOwnSheath, costume) > 0; }

void DressBone(BoneAnimation& figure, ObjectName bone, SpriteName family, int costume) {
    if (costume > 1 && costume <= GlobalSettings::kCostumeCount)
        figure.SwapArt(bone, family.Numbered(costume));
    else
        figure.ResetArt(bone);
}

/// Gives a figure in a cut-scene a costume's blade.
class BoneCostume final : public Script {
public:
    static void Describe(ScriptType<BoneCostume>& type) {
        type.On(msg::SetCostume, &BoneCostume::SetCostume);
        type.On(msg::PickRandomCostume, &BoneCostume::PickRandomCostume);
    }

private:
    void SetCostume(int costume) {
        BoneAnimation& figure = *FindChild(object::ModelChild)->Get<BoneAnimation>();
        DressSheathedWeapon(figure, costume);
        if (costume == kCutSceneSheath) figure.SwapArt(object::WeaponBoneB, sprite::Sheath.Numbered(costume));
        figure.SetBoneVisible(object::WeaponBoneB, KeepsSheath(costume));
    }

    void PickRandomCostume() {
        const std::vector<int>& choices = StageState::Find()->costumeChoices;
        SetCostume(choices.at(Random::Range(0, static_cast<int>(choices.size()))));
    }
};

}  // namespace

bool KeepsSheath(int costume) { return costume != kOwnSheath[0] && HasOwnSheath(costume); }

void DressSheathedWeapon(BoneAnimation& figure, int costume) {
    DressBone(figure, object::WeaponBoneA, sprite::Blade, costume);
    DressBone(figure, object::WeaponBoneB, sprite::Sheath, HasOwnSheath(costume) ? costume : 1);
    DressBone(figure, object::WeaponBoneC, sprite::Tassel, costume);
}

void DressDrawnWeapon(BoneAnimation& figure, int costume) {
    DressBone(figure, object::DrawnBoneA, sprite::Blade, costume);
    DressBone(figure, object::DrawnBoneC, sprite::Tassel, costume);
}

void RegisterBoneCostume(ScriptRegistry& registry) { registry.Add<BoneCostume>(); }

}  // namespace cinder
