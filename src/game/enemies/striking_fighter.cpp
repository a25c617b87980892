#include "game/enemies/striking_fighter.h"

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

void StrikingFighter::Describe(ScriptType<StrikingFighter>& type) {
    type.Include<Fighter>();
    type.On(msg::SpawnedMessage, &StrikingFighter::Activate);
    type.On(msg::EnemyAttackRoutine, &StrikingFighter::AttackRoutine);
}

void StrikingFighter::Activate() {
    ResetLife();
    JoinGroup();
    TakePaceFrom(ApplyStageStats());
    bones->Play(clip::EnemyClipSpawn);
    StartRoutine(EntranceRoutine());
}

Routine StrikingFighter::EntranceRoutine() {
    co_yield Seconds{kEntranceSoundAfter};
    AudioController::Play(kind.entrance);
    AudioController::Play(kind.strike);
}

void StrikingFighter::CloseIn() {
    if (AimApproach(kCloseApproach) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
    Walk();
}

Routine StrikingFighter::AttackRoutine() {
    co_yield WindUp(clip::EnemyClipWindUpA);
    AudioController::Play(kind.strike);
    Land(clip::EnemyClipAttackA, kBlow);
}

void StrikingFighter::Defeat() {
    NotifyDefeat();
    hero->CountBossKill();
    AudioController::Play(kind.strike);
}

void StrikingFighter::PlayHitSounds() {
    AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
    if (Random::Value() >= kCryChance) AudioController::Play(kind.strike);
    AudioController::Play(sound::EnemySoundHitC);
}

}  // namespace cinder
