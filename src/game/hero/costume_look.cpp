#include "game/hero/costume_look.h"

#include <algorithm>

#include "game/names/skills.h"
#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// The costumes whose sheath has art of its own.
constexpr int kSheathArt[] = {2, 6, 8, 10, 16, 17, 18, 19, 20, 22, 26, 28, 29, 30, 31, 34, 37, 38, 40, 41, 42, 43, 45};
/// The hero in this costume wears the plain sheath; only a cut-scene's figure dresses in its own.
constexpr int kCutSceneOnlySheath = 41;
/// The one costume whose own sheath goes out of view.
constexpr int kHiddenSheath = 2;

bool HasSheathArt(int costume) { return std::ranges::count(kSheathArt, costume) > 0; }
bool HasOwnSheath(int costume) { return costume != kCutSceneOnlySheath && HasSheathArt(costume); }

void DressBone(BoneAnimation& figure, ObjectName bone, SpriteName family, int costume) {
    // A number that is no costume's has no art to swap in, so the bone keeps its own look rather than none.
    if (costume > 1 && costume <= GlobalSettings::kCostumeCount)
        figure.SwapArt(bone, family.Numbered(costume));
    else
        figure.ResetArt(bone);
}

/// Gives a figure in a cut-scene a costume's blade.
class BoneCostume final : public Script {
public:
    static void Describe(ScriptType<BoneCostume>& type) {
        // Taken at start-up, so that a figure without its model or a scene without a stage state fails there.
        type.On(msg::Awake,
                [](BoneCostume& self) { self.model = self.FindChild(object::ModelChild)->Get<BoneAnimation>(); });
        type.On(msg::Start, [](BoneCostume& self) { self.stageState = StageState::Find(); });
        type.On(msg::SetCostume, &BoneCostume::SetCostume);
        type.On(msg::PickRandomCostume, &BoneCostume::PickRandomCostume);
    }

private:
    void SetCostume(int costume) {
        BoneAnimation& figure = *model;
        if (costume == 1) {
            figure.ResetArt(object::WeaponBoneA);
            figure.ResetArt(object::WeaponBoneB);
            figure.ResetArt(object::WeaponBoneC);
        } else {
            // Any number but 1 takes its blade, even one that is no costume's and has no such art.
            figure.SwapArt(object::WeaponBoneA, sprite::Blade.Numbered(costume));
            if (GlobalSettings::IsCostume(costume)) {
                // A costume without a sheath of its own leaves the last one on, out of view.
                if (HasSheathArt(costume)) figure.SwapArt(object::WeaponBoneB, sprite::Sheath.Numbered(costume));
                figure.SwapArt(object::WeaponBoneC, sprite::Tassel.Numbered(costume));
            }
        }
        figure.SetBoneVisible(object::WeaponBoneB, KeepsSheath(costume));
    }

    void PickRandomCostume() {
        const std::vector<int>& choices = stageState->costumeChoices;
        SetCostume(choices.at(Random::Range(0, static_cast<int>(choices.size()))));
    }

    Ref<BoneAnimation> model;
    Ref<StageState> stageState;
};

}  // namespace

bool KeepsSheath(int costume) { return costume != kHiddenSheath && HasOwnSheath(costume); }

void DressSheathedWeapon(BoneAnimation& figure, int costume) {
    DressBone(figure, object::WeaponBoneA, sprite::Blade, costume);
    if (!GlobalSettings::IsCostume(costume)) return;  // no costume's row: the sheath and tassel stay as they are
    // The sheath on the back shows whenever the blade is in it, so one without art of its own is the plain one,
    // never the last costume's.
    DressBone(figure, object::WeaponBoneB, sprite::Sheath, HasOwnSheath(costume) ? costume : 1);
    DressBone(figure, object::WeaponBoneC, sprite::Tassel, costume);
}

void DressDrawnWeapon(BoneAnimation& figure, int costume) {
    DressBone(figure, object::DrawnBoneA, sprite::Blade, costume);
    // A drawn blade is out of its sheath, so the sheath bone beside it is given no art to show.
    if (GlobalSettings::IsCostume(costume)) DressBone(figure, object::DrawnBoneC, sprite::Tassel, costume);
}

void RegisterBoneCostume(ScriptRegistry& registry) { registry.Add<BoneCostume>(); }

}  // namespace cinder
