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

struct WeaponBones {
    ObjectName blade, sheath, tassel;
};
constexpr WeaponBones kSheathedBones{object::WeaponBoneA, object::WeaponBoneB, object::WeaponBoneC};
constexpr WeaponBones kDrawnBones{object::DrawnBoneA, object::DrawnBoneB, object::DrawnBoneC};

/// Costume 1 is the figure's own look. Any other number takes its blade, even one that is no costume's and has no
/// such art; a costume without a sheath of its own leaves the last one on.
void DressWeapon(BoneAnimation& figure, const WeaponBones& bones, int costume, bool (*hasSheath)(int)) {
    if (costume == 1) {
        for (ObjectName bone : {bones.blade, bones.sheath, bones.tassel}) figure.ResetArt(bone);
        return;
    }
    figure.SwapArt(bones.blade, sprite::Blade.Numbered(costume));
    if (!GlobalSettings::IsCostume(costume)) return;
    if (hasSheath(costume)) figure.SwapArt(bones.sheath, sprite::Sheath.Numbered(costume));
    figure.SwapArt(bones.tassel, sprite::Tassel.Numbered(costume));
}

/// Gives a figure in a cut-scene a costume's blade.
class BoneCostume final : public Script {
public:
    static void Describe(ScriptType<BoneCostume>& type) {
        // Taken as it wakes, so that a scene without a stage state or a figure without its model fails there.
        type.On(msg::Awake, [](BoneCostume& self) {
            self.stageState = StageState::Find();
            self.model = self.FindChild(object::ModelChild)->Get<BoneAnimation>();
        });
        type.Field("currentCostume", &BoneCostume::currentCostume);
        type.On(msg::SetCostume, &BoneCostume::SetCostume);
        type.On(msg::PickRandomCostume, &BoneCostume::PickRandomCostume);
    }

private:
    void SetCostume(int costume) {
        DressWeapon(*model, kSheathedBones, costume, HasSheathArt);
        model->SetBoneVisible(object::WeaponBoneB, KeepsSheath(costume));
    }

    void PickRandomCostume() {
        const std::vector<int>& choices = stageState->costumeChoices;
        const int costume = choices.at(Random::Range(0, static_cast<int>(choices.size())));
        SetCostume(costume);
        currentCostume = costume;
    }

    Ref<BoneAnimation> model;
    Ref<StageState> stageState;
    int currentCostume = 0;  ///< The last one drawn at random.
};

}  // namespace

bool KeepsSheath(int costume) { return costume != kHiddenSheath && HasOwnSheath(costume); }

void DressSheathedWeapon(BoneAnimation& figure, int costume) {
    DressWeapon(figure, kSheathedBones, costume, HasOwnSheath);
}

void DressDrawnWeapon(BoneAnimation& figure, int costume) { DressWeapon(figure, kDrawnBones, costume, HasOwnSheath); }

void RegisterBoneCostume(ScriptRegistry& registry) { registry.Add<BoneCostume>(); }

}  // namespace cinder
