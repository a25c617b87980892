/*
 * Keeps the hero's hit points and shows them on a main bar, a bar that trails it, a mirror of that
 * trail and a flash. Awake loads the saved figures, Start scales the maximum and finds the display
 * objects, and Update redraws from then on. The two routines mostly raise and lower flags on a
 * timer, and Update reads those flags each frame to hold the trail or to spawn sparkles.
 */
#include "game/hero/player_health.h"

#include "game/hero/hero_controller.h"
#include "game/hero/trailing_bar.h"
#include "game/names/battle.h"
#include "game/names/skills.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr int kBaseHealth = 80, kHealthPerLevel = 5;
constexpr float kFlashAlpha = 0.3f, kFlashFadeRate = 5;
constexpr float kFlashPauses[] = {0.06f, 0.06f, 0.23f};
constexpr float kHealEffectTime = 1.3f;
constexpr float kHealSpread = 0.06f, kHealSpacing = 0.015f, kHealShift = 0.07f;

float HealthFactor(int heroType) { return heroType == 4 ? 1.2f : heroType == 11 ? 0.7f : 1; }

}  // namespace

void PlayerHealth::Describe(ScriptType<PlayerHealth>& type) {
    type.Field("healEffectShiftLeft", &PlayerHealth::healEffectShiftLeft);
    type.On(msg::Awake, &PlayerHealth::Awake);
    type.On(msg::Start, &PlayerHealth::Start);
    type.On(msg::Update, &PlayerHealth::Update);
    type.On(msg::HurtFlashRoutine, &PlayerHealth::HurtFlashRoutine);
    type.On(msg::HealEffectRoutine, &PlayerHealth::HealEffectRoutine);
    // Lets go of its bars and flash, keeping the hero; no script sends it.
    type.On(msg::ClearRefs, [](PlayerHealth& self) {
        self.healthBar = {};
        self.delayedBar = {};
        self.mirrorBar = {};
        self.hurtFlashSprite = {};
    });
}

void PlayerHealth::Refresh() { RestartRoutine(msg::HurtFlashRoutine); }

void PlayerHealth::StartHealEffect() { RestartRoutine(msg::HealEffectRoutine); }

void PlayerHealth::SaveHealth() const { SaveApi::Save(save::savedHealth, health > 0 ? health : maxHealth); }

void PlayerHealth::Awake() {
    maxHealth = kBaseHealth + kHealthPerLevel * SaveApi::LoadOr(save::savedHealthLevel, 0);
    health = SaveApi::LoadOr(save::savedHealth, maxHealth);
}

void PlayerHealth::Start() {
    // Level 2 gives 80 + 5 * 2 = 90 in Awake; hero type 4 then makes it 108, with any fraction cut
    // off.
    if (const Ref<HeroController> hero = Get<HeroController>())
        maxHealth = static_cast<int>(static_cast<float>(maxHealth) * HealthFactor(hero->heroType));
    // A scene short of the heal's pieces stops here, before the bars are found.
    for (PrefabName effect : {prefab::HealEffectA, prefab::HealEffectB}) RequirePrefab(pool::StagePool, effect);
    healthBar = Require(tag::HealthBarTag)->Get<UiProgressBar>();
    delayedBar = Require(tag::DelayedHealthBarTag)->Get<UiProgressBar>();
    mirrorBar = Require(tag::MirrorHealthBarTag)->Get<UiProgressBar>();
    hurtFlashSprite = Require(tag::HurtFlashSpriteTag)->Get<Sprite>();
    // Comes before the trail is placed, because the trail is measured from the main bar's value.
    ShowHealth();
    delayedBar->SetValue(healthBar->GetValue() - kTrailOvershoot);
    hurtFlashSprite->SetEnabled(false);
}

void PlayerHealth::Update() {
    if (health != shownHealth) ShowHealth();
    // The third argument is true until the first hurt flash ends, and again while a later one
    // runs.
    delayedBar->SetValue(StepTrail(delayedBar->GetValue(), healthBar->GetValue(), !delayedBarReleased));
    mirrorBar->SetValue(delayedBar->GetValue());
    // From 0.3 at 5 a second the flash is gone after 0.06 s, as long as each of the first two
    // pauses; the third pause outlasts it.
    if (hurtFlashSprite->color.a > 0) hurtFlashSprite->color.a -= kFlashFadeRate * Time::Delta();
    // Runs after the redraw: health of -5 is drawn once, then clamped to 0, which differs from the
    // shown -5 and so is redrawn next frame.
    health = Clamp(health, 0, maxHealth);
    if (healEffectsOn) SpawnHealEffects();
}

float PlayerHealth::BarValue() const { return healthBar->GetValue(); }

void PlayerHealth::ShowHealth() {
    healthBar->SetValue(static_cast<float>(health) / static_cast<float>(maxHealth));
    shownHealth = health;
}

Routine PlayerHealth::HurtFlashRoutine() {
    delayedBarReleased = false;
    hurtFlashSprite->SetEnabled(true);
    for (float pause : kFlashPauses) {
        hurtFlashSprite->color.a = kFlashAlpha;
        co_yield Seconds{pause};
    }
    delayedBarReleased = true;
    hurtFlashSprite->SetEnabled(false);
}

Routine PlayerHealth::HealEffectRoutine() {
    healEffectsOn = true;
    co_yield Seconds{kHealEffectTime};
    healEffectsOn = false;
}

void PlayerHealth::SpawnHealEffects() {
    if (IsDue(streamA, 0.15f)) SpawnHealEffect(prefab::HealEffectA, streamA.lastOffset, 0.05f);
    if (IsDue(streamB, 0.12f)) SpawnHealEffect(prefab::HealEffectB, streamB.lastOffset, Random::Range(0.03f, 0.2f));
}

bool PlayerHealth::IsDue(HealStream& stream, float longestPause) {
    stream.timer += Time::Delta();
    if (stream.timer < Random::Range(0.1f, longestPause)) return false;
    const float offset = Random::Range(-kHealSpread, kHealSpread);
    if (Abs(offset - stream.lastOffset) < kHealSpacing) return false;
    stream = {0, offset};
    return true;
}

void PlayerHealth::SpawnHealEffect(PrefabName effect, float offset, float height) const {
    const Vector3 place{healEffectShiftLeft ? offset - kHealShift : offset, height, -0.02f};
    Pool(pool::StagePool).Spawn(effect, Position() + place, kTilt);
}

}  // namespace cinder
