/*
 * Runs one enemy on top of Fighter: its spawn message starts a new life and an entrance, CloseIn
 * starts the attack when the aim allows, and the attack winds up before it lands its blow.
 * Describe ties the messages to these methods, and CloseIn relies on that, since it starts the
 * attack by message.
 */
#include "game/enemies/striker.h"

#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kEntranceSoundAfter = 0.37f;
constexpr float kCryChance = 0.8f;
constexpr Strike kBlow{.announcesFirstHit = false};

}  // namespace

void Striker::Describe(ScriptType<Striker>& type) {
    type.Include<Fighter>();
    type.On(msg::SpawnedMessage, &Striker::Activate);
    type.On(msg::EnemyAttackRoutine, &Striker::AttackRoutine);
}

void Striker::Activate() {
    ResetLife();
    JoinGroup();
    TakePaceFrom(ApplyStageStats());
    bones->Play(clip::EnemyClipSpawn);
    StartRoutine(EntranceRoutine());
}

Routine Striker::EntranceRoutine() {
    co_yield Seconds{kEntranceSoundAfter};
    AudioController::Play(kind.entrance);
    AudioController::Play(kind.strike);
}

void Striker::CloseIn() {
    // The aim is worked out even while a clip is busy, as it stands first in the test; the busy
    // clip only bars a new attack.
    if (AimApproach(kCloseApproach) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
    Walk();
}

Routine Striker::AttackRoutine() {
    co_yield WindUp(clip::EnemyClipWindUpA);
    AudioController::Play(kind.strike);
    Land(clip::EnemyClipAttackA, kBlow);
}

void Striker::Defeat() {
    NotifyDefeat();
    hero->CountBossKill();
    AudioController::Play(kind.strike);
}

void Striker::PlayHitSounds() {
    AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
    // The constant is the bound from which the cry sounds: a draw of 0.85 plays it and one of 0.5
    // does not, so about one hit in five is heard with it.
    if (Random::Value() >= kCryChance) AudioController::Play(kind.strike);
    AudioController::Play(sound::EnemySoundHitC);
}

}  // namespace cinder
