#include "game/combat/common.h"
#include "game/combat/roadside_hazard.h"
#include "game/names/units.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr int kContactDamage = 10;
constexpr float kReach = 0.07f, kLeftBehind = 0.94f;

/// The lane tendril: a lash of ink that writhes up out of its puddle and stings whatever rides into it, every step
/// it touches. No blow can hurt it; it stays until it is left behind.
class EnemyUnit06 final : public RoadsideHazard {
public:
    static void Describe(ScriptType<EnemyUnit06>& type) {
        using Self = EnemyUnit06;
        type.Field("boneAnimation", &Self::bones);
        type.Field("hitMask", &Self::hitMask);
        type.On(msg::Awake, [](Self& self) { self.FindViewAnchor(); });
        type.On(msg::Update, &Self::Update);
        // Tendrils side by side writhe out of step.
        type.On(msg::SpawnedMessage, &Self::RandomizeMoveClip);
    }

private:
    void Update() {
        StrikeContacts(Position(), kReach, hitMask, kContactDamage);
        LeaveIfBehind(Position(), kLeftBehind);
    }

    void RandomizeMoveClip() const {
        bones->State(clip::RideUnitClipMove).SetNormalizedTime(Random::Value());
        bones->Play(clip::RideUnitClipMove);
    }

    Ref<BoneAnimation> bones;
    LayerMask hitMask = kAllLayers;  // its prefab narrows it to the hero
};

}  // namespace

void RegisterEnemyUnit06(ScriptRegistry& registry) { registry.Add<EnemyUnit06>(); }

}  // namespace cinder
