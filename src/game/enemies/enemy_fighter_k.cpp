#include "game/enemies/striking_fighter.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/engine/random.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::EnemyClipSpawn};
/// All that it shows and leaves, every one from the stage's pool.
constexpr PrefabName kOwnPrefabs[] = {
    prefab::PickupPrefabA,      prefab::PickupPrefabB,       prefab::PickupPrefabC,       prefab::DefeatBurstPrefab,
    prefab::DamageNumberPrefab, prefab::HitEffectPrefabA,    prefab::HitEffectPrefabB,    prefab::HitSparkPrefab,
    prefab::EnemyPrefabHold,    prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB, prefab::EnemyPrefabEffectE,
    prefab::EnemyPrefabEffectF,
};

constexpr StrikingKind kKind{
    .traits = StrikerTraits({.soundsOnBodyHits = true,
                             .attackPicksAtStart = 2,
                             .keepsLastStep = true,
                             .busyClips = kBusyClips,
                             .heldBarsDodge = true,
                             .dodgeStopsAttacks = false,
                             .status = {.flameRetries = false}}),
    .strike = sound::FighterKSoundStrike,
    .defeat = sound::FighterKSoundStrike,
    .hit = {.gruntBelow = 0.7f, .cry = sound::FighterKSoundStrike, .cryFrom = 0.8f, .criesFirst = false},
    .entrance = sound::FighterKSoundEntrance,
    .drawsItsSwing = true,
    .lingersAfterBlow = true,
};

/// The knocker: a clockwork boxer who winds up one great punch, and tucks into a roll when the hero swings at it.
class EnemyFighterK final : public StrikingFighter {
public:
    EnemyFighterK() : StrikingFighter(kKind) {
        roaming.redrawsGaitInterval = true;
        status.burnLeavesOverlay = true;
        bar.clampsAtOnce = true;
    }

    static void Describe(ScriptType<EnemyFighterK>& type) {
        type.Include<StrikingFighter>();
        // Both sound controllers are found as it wakes, though it plays through neither.
        type.On(msg::Awake, [](EnemyFighterK& self) {
            for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
                Require(controller)->Get<AudioController>();
            self.Awake();
        });
        // Its target is looked for again at its next step.
        type.On(msg::SetTargetLost, [](EnemyFighterK& self) { self.Send(msg::RequestRetarget); });
    }

private:
    void RequireOwnPrefabs() const override {
        for (const PrefabName each : kOwnPrefabs) RequirePrefab(pool::StagePool, each);
    }

    // Each wait that runs out draws the pick between its two approaches, which are one and the same.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        for (const bool ran : {ranOut.rest, ranOut.action})
            if (ran) static_cast<void>(Random::Range(0, 2));
    }
};

}  // namespace

void RegisterEnemyFighterK(ScriptRegistry& registry) { registry.Add<EnemyFighterK>(); }

}  // namespace cinder
