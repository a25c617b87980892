/*
 * Restores the hero's health, starts the two boosts and runs what two hero types do unprompted.
 * Both ways of healing refuse the fallen, scale the amount by the heal level, and then show and
 * add it. The boosts are passed on to the `VolleySpawner`. `TypeGifts` drives the passive effects,
 * whose timers are touched nowhere else.
 */
#include "game/combat/effects.h"
#include "game/combat/volley_spawner.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/player_health.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

// Compared with `hero.heroType` in `TypeGifts`, so a hero has at most one of the two gifts.
constexpr int kRegeneratingType = 6, kSmoulderingType = 10;
constexpr float kRegenInterval = 1, kScorchInterval = 1.5f, kScorchRadius = 0.26f;

}  // namespace

void HeroVitals::Describe(PartType<HeroVitals> type) {
    type.Field("healFactors", &HeroVitals::healFactors);
    type.On(msg::Heal, &HeroVitals::Heal);
    type.On(msg::HealWithEffect, &HeroVitals::HealWithEffect);
}

// The fraction is dropped: 15 at a factor of 1.5 heals 22. The fallback factor of 1 leaves the
// amount as it is.
int HeroVitals::Boosted(int amount) const {
    return static_cast<int>(static_cast<float>(amount) * ByLevel(healFactors, hero.healLevel, 1));
}

// Only the revive raises the fallen: healed, they would lie under the fail panel with their health back, a plainly
// wrong result.
void HeroVitals::Heal(int amount) {
    if (IsFallen()) return;
    // Scaled before the popup, so the number shown is the health added.
    amount = Boosted(amount);
    AudioController::Play(sound::HealSound);
    parts.link.Flash(msg::HealMessage);
    parts.fx.Popup(prefab::HealPopupPrefab, Concat(amount));
    hero.health->health += amount;
}

void HeroVitals::HealWithEffect(int amount) {
    if (IsFallen()) return;  // as for `Heal`
    amount = Boosted(amount);
    AudioController::Play(sound::HealSoundB);
    parts.link.Flash(msg::HealMessageB);
    parts.fx.Popup(prefab::HealPopupPrefab, Concat('+', amount));
    hero.health->StartHealEffect();
    hero.health->health += amount;
    // Unlike a plain `Heal`, this counts as an item used and as a heal; the boosts set only the
    // first flag.
    hero.stageState->itemUsed = hero.stageState->healUsed = true;
}

void HeroVitals::UseBoostA() {
    hero.Get<VolleySpawner>()->EnterModeA();
    AudioController::Play(sound::BoostSoundA);
    hero.stageState->itemUsed = true;
}

void HeroVitals::UseBoostB() {
    hero.Get<VolleySpawner>()->EnterModeB();
    AudioController::Play(sound::BoostSoundB);
    hero.stageState->itemUsed = true;
}

void HeroVitals::TypeGifts() {
    if (hero.heroType == kRegeneratingType) Regenerate();
    if (hero.heroType == kSmoulderingType) Smoulder();
}

void HeroVitals::Regenerate() {
    // The timer comes last in the condition, so it stands still, without being reset, while the
    // hero isn't idle or has fallen.
    if (hero.idleClipPlaying && !IsFallen() && Elapsed(regenTimer, kRegenInterval)) ++hero.health->health;
}

void HeroVitals::Smoulder() {
    if (Elapsed(smokeTimer, smokeInterval)) {
        // Inside partner B the smoke starts 0.15 to 0.2 above the hero's position instead of 0.1
        // to 0.15.
        const float lift = hero.inPartnerB ? 0.05f : 0;
        const Vector3 offset{Random::Range(-0.08f, 0.08f), lift + Random::Range(0.1f, 0.15f),
                             Random::Range(-0.02f, 0.05f)};
        // Its place is the same whichever way the hero faces.
        if (const Ref<GameObject> smoke =
                Pool(pool::StagePool).Spawn(prefab::RunDustPrefab, hero.Position() + offset, kTilt)) {
            smoke->SetLocalScale({Random::Range(0.5f, 0.6f), Random::Range(0.5f, 0.6f), 0.28f});
            smoke->Send(msg::AmbientFxMessageA);
            smoke->Send(msg::AmbientFxMessageB);
        }
        // Drawn anew even if the pool gave no smoke, so the puffs come at an uneven pace.
        smokeInterval = Random::Range(0.1f, 0.2f);
    }
    // Runs on its own timer, apart from the smoke, and each object in reach gets its own draw of
    // damage.
    if (Elapsed(scorchTimer, kScorchInterval))
        for (Ref<GameObject> near : parts.striker.Around(kScorchRadius, Striker::kChestHeight))
            near->Send(msg::BurstDamageMessage, Random::Range(1, 4));
}

}  // namespace cinder
