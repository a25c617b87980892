#include "game/enemies/enemy_fighter_c.h"

#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

using enum Launch::Direction;

constexpr FighterTraits kTraits{
    .member = {.group = EnemyGroupId::B,
               .slotGroup = EnemyGroupId::A,
               .loot = kSmallLoot,
               .look = {.sparks = Sparks::Single}},
    .launches = {.thrown = {.speed = {0.5f, 0.6f}, .high = true, .direction = Backwards, .showsAmount = true}},
    .groundTolerance = 0.01f,
    .hurtClips = 3,
    .jumps = false,
    .turnsOver = false,
    .burns = false,
    .stunnable = false,
};
/// It is so light that even a light hit sends it flying.
constexpr Launch kGroundHit{.speed = {0.3f, 0.4f}, .high = true, .direction = Backwards, .keepsClock = true};
constexpr float kParryReachX = 0.23f, kParryReachZ = 0.03f;

}  // namespace

EnemyFighterC::EnemyFighterC() : Fighter(kTraits) {}

void EnemyFighterC::Describe(ScriptType<EnemyFighterC>& type) {
    using Self = EnemyFighterC;
    type.Include<Fighter>();
    type.On(msg::SpawnedMessage, &Self::Activate);
    type.On(msg::Update, &Self::Update);
    type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
    type.On(msg::FlinchMessage, &Self::Flinch);
    type.On(msg::RegisterMessage, &Self::Register);
    type.On(msg::UnregisterMessage, &Self::Unregister);
    type.On(msg::ApplyStageStats, [](Self& self) {
        if (const StageStats* row = self.ApplyStageStats()) self.TakePaceFrom(*row);
    });
    type.On(msg::BurstDamageMessage, [](Self& self, int amount) {
        self.TakeTickDamageB(amount);
        self.PlayHitSounds();
    });
    type.On(msg::SetTargetMessage, [](Self& self, Ref<GameObject> ally) {
        self.SetTarget(ally);
        self.PassToken();
    });
}

void EnemyFighterC::Activate() {
    ResetLife();
    aiEnabled = false;
}

void EnemyFighterC::TakeOver(int hitPoints) {
    hp = maxHp = hitPoints;
    counted = true;
}

void EnemyFighterC::Update() {
    Fighter::Update();
    // A hero who dodges into the wind-up earns two combo hits.
    if (hero->skillStrikeOn && bones->IsPlaying(clip::EnemyClipWindUpA) && TargetWithin(kParryReachX, kParryReachZ)) {
        StartRoutine(EffectChoiceRoutine());
        hero->Send(msg::DamageShownMessage);
        stage->AddComboHits(2);
        hero->skillStrikeOn = false;
    }
}

void EnemyFighterC::CloseIn() {
    if (AimApproach(kCloseApproach) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
    Walk();
}

Routine EnemyFighterC::AttackRoutine() {
    co_yield WindUp(clip::EnemyClipWindUpA);
    AudioController::Play(sound::EnemySoundStrike);
    Land(clip::EnemyClipAttackA, {});
}

void EnemyFighterC::ReactOnFeet() { BeginLaunch(kGroundHit); }

void EnemyFighterC::PlayHitSounds() {
    AudioController::Play(sound::EnemySoundHitA);
    AudioController::Play(sound::FighterCSoundHit);
}

}  // namespace cinder
