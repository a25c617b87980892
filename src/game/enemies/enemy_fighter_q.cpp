#include "game/enemies/striking_fighter.h"
#include "game/names/enemies.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr FighterTraits kTraits = [] {
    FighterTraits traits = StrikerTraits(
        {.keepsLastStep = true, .dodgeStopsAttacks = false, .hold = {.loud = true}, .status = {.flameRetries = false}});
    // A shock that it survives flings it the way it faces, faster and higher than a jab knocks it back, in a burst.
    traits.launches.stunned = {.speed = {0.3f, 0.4f}, .high = true, .direction = Launch::Direction::Forwards};
    return traits;
}();

constexpr StrikingKind kKind{
    .traits = kTraits,
    .strike = sound::FighterQSoundStrike,
    .defeat = sound::FighterQSoundDefeat,
    // Meant: the first grunt at or below 0.85, the cry above a half. The shared bounds part from that only on a draw of
    // exactly 0.85, one in sixteen million; no draw is exactly a half.
    .hit = {.gruntBelow = 0.85f,
            .cry = sound::FighterQSoundHurt,
            .cryFrom = 0.5f,
            .criesFirst = true,
            .quietOverkill = true},
    .windUp = sound::FighterQSoundWindUp,
    .idle = sound::FighterQSoundIdle,
    .announcesBlow = true,
};

/// The cutpurse: an ink thief that hooks one claw back and rakes, and rolls or runs from a hero who swings at it.
/// It chuckles to itself while it waits; even a jab knocks it back, and a body thrown into it knocks it over without a
/// sound.
class EnemyFighterQ final : public StrikingFighter {
public:
    EnemyFighterQ() : StrikingFighter(kKind) { roaming.drawsGaitIntervalFirst = true; }

    static void Describe(ScriptType<EnemyFighterQ>& type) { type.Include<StrikingFighter>(); }

private:
    void ReactOnFeet() override { BeginLaunch(kJabKnockBack); }
    // All that it spawns, before its start draws which way it first wanders.
    void RequireOwnPrefabs() const override { RequireFamilyPrefabs(); }
};

}  // namespace

void RegisterEnemyFighterQ(ScriptRegistry& registry) { registry.Add<EnemyFighterQ>(); }

}  // namespace cinder
