#include "game/enemies/striking_fighter.h"
#include "game/names/enemies.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::EnemyClipSpawn};

constexpr StrikingKind kKind{
    .traits =
        {
            .member = {.dropsForHeroes = true,
                       .loot = {prefab::PickupPrefabC, prefab::PickupPrefabB, prefab::PickupPrefabB,
                                prefab::PickupPrefabB, prefab::PickupPrefabB, prefab::PickupPrefabB}},
            .outOfReachAfter = 1.5f,
            .groundTolerance = 0.01f,
            .hurtClips = 3,
            .jumps = false,
            .turnsOver = false,
            .soundsOnBodyHits = true,
            .busyClips = kBusyClips,
        },
    .strike = sound::FighterKSoundStrike,
    .defeat = sound::FighterKSoundStrike,
    .hit = {.gruntA = sound::EnemySoundHitA,
            .gruntB = sound::EnemySoundHitB,
            .gruntBelow = 0.7f,
            .cry = sound::FighterKSoundStrike,
            .cryFrom = 0.8f,
            .criesFirst = false,
            .thud = sound::EnemySoundHitC},
    .entrance = sound::FighterKSoundEntrance,
};

/// The knocker: a clockwork boxer who winds up one great punch, and tucks into a roll when the hero swings at it.
class EnemyFighterK final : public StrikingFighter {
public:
    EnemyFighterK() : StrikingFighter(kKind) {}

    static void Describe(ScriptType<EnemyFighterK>& type) { type.Include<StrikingFighter>(); }
};

}  // namespace

void RegisterEnemyFighterK(ScriptRegistry& registry) { registry.Add<EnemyFighterK>(); }

}  // namespace cinder
