/*
 * Handles damage for light enemies, sorting what reaches them into blows and ticks. A blow always
 * flinches the fighter and plays its hit sounds; a tick, whether from a lasting status or a burst,
 * only shows its number unless it kills. Both take the hit points first and call Fall when none
 * are left. Lasting effects live in `status`, which UpdateStatus must drive regularly, since it
 * feeds the ticks that fall due back into TakeTick.
 */
#include "game/enemies/light_fighter.h"

#include "game/enemies/hit_effects.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

// A kind uses the first `hurtClips` of these, so that count must not go above four.
constexpr ClipName kHurtClips[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC,
                                   clip::EnemyClipHurtD};
constexpr float kShockTime = 4;

}  // namespace

void LightFighter::Describe(ScriptType<LightFighter>& type) {
    using Self = LightFighter;
    type.Include<PooledEnemy>();
    type.On(msg::Awake, &Self::Awake);
    for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC}) type.On(blow, &Self::TakeBlow);
    // With no hold of its own, it takes what holds others as it takes a blow from the air.
    type.On(msg::DamageMessageE, [](Self& self, int amount) {
        if (self.traits.woundedByHolds) self.TakeBlow(amount);
    });
    type.On(msg::TakeTickDamage, [](Self& self, int amount) { self.TakeTick(amount, false); });
    for (Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage})
        type.On(burst, [](Self& self, int amount) { self.TakeTick(amount, true); });
    type.On(msg::StunHitMessage, &Self::StartShock);
    for (Message ticks : {msg::SpecialHitMessage, msg::HitParamMessage})
        type.On(ticks, [](Self& self, float seconds) { self.status.StartTickStatus(seconds); });
    type.On(msg::RelayStrikeMessage, &Self::StartOverlayStatus);
    // Their senders insist on a receiver.
    for (Message notice : {msg::CounterMessage, msg::FirstHitMessage}) type.On(notice, [](Self&) {});
}

void LightFighter::Awake() {
    PooledEnemy::Awake();
    status.overlay = FindChild(object::StatusOverlay)->Get<Renderer>();
    hitDust = FindChild(object::HitDust)->Get<ParticleSystem>();
    status.tintsAsItStarts = false;
}

void LightFighter::Rise(int hitPoints) {
    ResetLife();
    JoinGroup();
    attackPower = Random::Range(2, 4);
    // Set after ResetLife, so the caller's number stands whatever the reset put there.
    hp = maxHp = hitPoints;
}

Routine LightFighter::DefeatClipRoutine(ClipName clip, float seconds) {
    // Taken off the living layer before the clip starts, so that it is out of reach while it
    // falls. The wait is the caller's number, not the clip's length.
    SetLayer(layer::kDead);
    bones->Play(clip);
    co_yield Seconds{seconds};
    Vanish();
}

void LightFighter::PlayHitTrio(SoundId other, SoundId cry, float cryFrom, SoundId last) {
    AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : other);
    if (Random::Value() >= cryFrom) AudioController::Play(cry);
    AudioController::Play(last);
}

void LightFighter::UpdateStatus() {
    if (const int tick = status.DueTick(*stage, hp)) TakeTick(tick, false);
    if (status.Running()) status.Update(Position(), look.status);
}

void LightFighter::TakeBlow(int amount) {
    stage->AddComboHits();
    const bool survives = LoseHitPoints(amount);
    // Flinch comes before Fall, so that a killing blow does not start a hurt clip over the fall.
    Flinch(amount);
    if (!survives) Fall();
    PlayHitSounds();
}

void LightFighter::TakeTick(int amount, bool burst) {
    // A burst always adds to the combo but does not extend it. A plain tick always extends it, and
    // adds to it about one time in five.
    if (burst || Random::Value() > 0.8f) stage->AddComboHits();
    if (!burst) stage->ExtendCombo();
    ShowDamage(amount, Shown::Tick);
    if (!LoseHitPoints(amount)) {
        Flinch(amount);
        Fall();
    }
    // A kind without a burst cry stays silent altogether: the common hit sound is skipped as well.
    if (!burst || !traits.burstCry) return;
    AudioController::Play(sound::EnemySoundHitC);
    AudioController::Play(traits.burstCry);
}

void LightFighter::StartShock(int amount) {
    StartOverlayStatus(kShockTime);
    TakeTick(amount, true);
}

void LightFighter::StartOverlayStatus(float seconds) {
    // The overlay's renderer doubles as the sign that a status is on. A second shock one second
    // into the first does not restart its 4 seconds, though StartShock still deals the damage.
    if (!status.overlay->IsEnabled()) status.StartOverlayStatus(seconds);
}

void LightFighter::Flinch(int amount) {
    ShowDamage(amount, Shown::Plain);
    PuffHitDust(*hitDust, kFlinchDustRate);
    // All of the kind's hurt clips are stopped first, so that none runs on beneath the new one,
    // even when an attack in progress means that no new one starts.
    for (int i = 0; i < traits.hurtClips; ++i) bones->Stop(kHurtClips[i]);
    // A kind with one hurt clip draws none.
    if (traits.flinchesMidAttack || !bones->IsPlaying(traits.attack))
        bones->Play(kHurtClips[traits.hurtClips > 1 ? Random::Range(0, traits.hurtClips) : 0]);
    Reel();
}

}  // namespace cinder
