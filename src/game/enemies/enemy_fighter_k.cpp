#include "game/enemies/striking_fighter.h"
#include "game/names/enemies.h"
#include "platform/engine/prelude.h"
#include "platform/engine/random.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::EnemyClipSpawn};

constexpr StrikingKind kKind{
    .traits = StrikerTraits({.soundsOnBodyHits = true,
                             .attackPicksAtStart = 2,
                             .busyClips = kBusyClips,
                             .barSinksWhenDown = false,
                             .dodgeStopsAttacks = false}),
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
    EnemyFighterK() : StrikingFighter(kKind) { roaming.redrawsGaitInterval = true; }

    static void Describe(ScriptType<EnemyFighterK>& type) { type.Include<StrikingFighter>(); }

private:
    // Each wait that runs out draws the pick between its two approaches, which are one and the same.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        for (const bool ran : {ranOut.rest, ranOut.action})
            if (ran) static_cast<void>(Random::Range(0, 2));
    }
};

}  // namespace

void RegisterEnemyFighterK(ScriptRegistry& registry) { registry.Add<EnemyFighterK>(); }

}  // namespace cinder
