/*
 * Runs a fighter whose sounds and optional steps come from a constant StrikingKind: an empty
 * optional or an unset flag leaves its step out. Each update gives the idle voice its turn and
 * then hands over to Fighter, while CloseIn starts the attack routine by message. IdleVoice keeps
 * a handle to the sound it plays, so that PlayHitSounds can stop it.
 */
#include "game/enemies/striking_fighter.h"

#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kEntranceSoundAfter = 0.37f;
constexpr float kIdleVoiceChance = 0.5f;
constexpr int kIdleVoiceEvery[] = {5, 8};  ///< Whole seconds, the second bound excluded; the first wait is 5.
constexpr Strike kBlow{.announcesFirstHit = false};
constexpr Strike kAnnouncedBlow{};
constexpr int kSwings = 3;

}  // namespace

void StrikingFighter::Describe(ScriptType<StrikingFighter>& type) {
    type.Include<Fighter>();
    type.Field("voiceTimer", &StrikingFighter::voiceTimer);
    type.On(msg::SpawnedMessage, &StrikingFighter::Activate);
    type.On(msg::Update, &StrikingFighter::Update);
    type.On(msg::EnemyAttackRoutine, &StrikingFighter::AttackRoutine);
}

void StrikingFighter::Activate() {
    ResetLife();
    JoinGroup();
    // Without a row of stats, the pace stays as it was.
    if (const StageStats* row = ApplyStageStats()) TakePaceFrom(*row);
    if (kind.entrance) {
        bones->Play(clip::EnemyClipSpawn);
        StartRoutine(EntranceRoutine());
    }
}

Routine StrikingFighter::EntranceRoutine() {
    co_yield Seconds{kEntranceSoundAfter};
    AudioController::Play(*kind.entrance);
    AudioController::Play(kind.strike);
}

void StrikingFighter::Update() {
    // First in the step, so that it draws before anything else of the step, and still has its turn in the step
    // that ends a stun by launching it.
    if (kind.idle) IdleVoice();
    Fighter::Update();
}

void StrikingFighter::IdleVoice() {
    if (hp <= 0 || busy) return;
    // Reached only while it is alive and not busy, so the wait pauses during an attack or a stun
    // that sets busy and then goes on from where it was.
    voiceTimer += Time::Delta();
    if (voiceTimer < voiceInterval) return;
    voiceTimer = 0;
    if (Random::Value() >= kIdleVoiceChance) voice = AudioController::Play(*kind.idle);
    // A turn that stayed silent draws a new wait too: 5, 6 or 7 seconds.
    voiceInterval = static_cast<float>(Random::Range(kIdleVoiceEvery[0], kIdleVoiceEvery[1]));
}

void StrikingFighter::CloseIn() {
    if (AimApproach(kCloseApproach) && !clipBusy) {
        // The result is dropped, since each swing is the same blow. The call still takes a number
        // from the random sequence, and without it the later draws would shift.
        if (kind.drawsItsSwing) Random::Range(0, kSwings);
        StartRoutine(msg::EnemyAttackRoutine);
    }
    Walk();
}

Routine StrikingFighter::AttackRoutine() {
    // The wind-up begins here and its wait is yielded only below, so that its sound starts in the
    // same step.
    const Seconds windUp = WindUp(clip::EnemyClipWindUpA);
    if (kind.windUp) AudioController::Play(*kind.windUp);
    co_yield windUp;
    AudioController::Play(kind.strike);
    Land(clip::EnemyClipAttackA, kind.announcesBlow ? kAnnouncedBlow : kBlow);
    if (kind.lingersAfterBlow) co_yield kNextFrame;
}

void StrikingFighter::Defeat() {
    NotifyDefeat();
    hero->CountBossKill();
    AudioController::Play(kind.defeat);
}

void StrikingFighter::PlayHitSounds() {
    if (voice) voice.Stop();
    const StrikingHitSounds& sounds = kind.hit;
    const auto cry = [&] {
        // The draw stands first so that each hit takes one, even when overkill then keeps the cry
        // quiet. Exactly 0 hit points is not overkill.
        if (Random::Value() >= sounds.cryFrom && !(sounds.quietOverkill && hp < 0)) AudioController::Play(sounds.cry);
    };
    if (sounds.criesFirst) cry();
    AudioController::Play(Random::Value() < sounds.gruntBelow ? sounds.gruntA : sounds.gruntB);
    if (!sounds.criesFirst) cry();
    AudioController::Play(sounds.thud);
}

}  // namespace cinder
