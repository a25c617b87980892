/*
 * Runs a small enemy that spawns with its own decisions switched off and takes its hit points from
 * whoever calls TakeOver. Stage stats are not applied on spawning but only when a message asks for
 * them. Once active, it closes in and strikes through the usual Fighter path, and each Update also
 * checks whether the hero has earned a reward by dodging into its wind-up. A hit taken on its feet
 * always becomes a launch.
 */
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
               .attackPicksAtStart = 2,
               .keepsLastStep = true,
               .loot = kSmallLoot,
               .look = {.sparks = Sparks::Single, .status = {.flameRetries = false}}},
    .launches = {.thrown = {.speed = {0.5f, 0.6f}, .high = true, .direction = Backwards, .showsAmount = true}},
    .groundTolerance = 0.01f,
    .hurtClips = 3,
    .jumps = false,
    .turnsOver = false,
    .burns = false,
    .stunnable = false,
    .heldBarsDodge = true,
    .dodgeStopsAttacks = false,
};
/// It is so light that even a light hit sends it flying.
constexpr Launch kGroundHit{.speed = {0.3f, 0.4f}, .high = true, .direction = Backwards, .keepsClock = true};
// The reach in z is far narrower than in x, so the hero has to be nearly in the same lane.
constexpr float kParryReachX = 0.23f, kParryReachZ = 0.03f;
/// All it leaves, shows and wears, looked up as it starts, so that a scene short of one stops there.
constexpr PrefabName kStagePrefabs[] = {
    prefab::PickupPrefabA,      prefab::PickupPrefabB,       prefab::PickupPrefabC,      prefab::DefeatBurstPrefab,
    prefab::DamageNumberPrefab, prefab::HitEffectPrefabA,    prefab::HitEffectPrefabB,   prefab::HitSparkPrefab,
    prefab::EnemyPrefabHold,    prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB};

}  // namespace

EnemyFighterC::EnemyFighterC() : Fighter(kTraits) {}

void EnemyFighterC::Describe(ScriptType<EnemyFighterC>& type) {
    using Self = EnemyFighterC;
    type.Include<Fighter>();
    type.On(msg::Start, &Self::Start);
    type.On(msg::SpawnedMessage, &Self::Activate);
    type.On(msg::Update, &Self::Update);
    type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
    type.On(msg::FlinchMessage, &Self::Flinch);
    type.On(msg::RegisterMessage, &Self::Register);
    type.On(msg::UnregisterMessage, &Self::Unregister);
    type.On(msg::ApplyStageStats, [](Self& self) {
        // The pace is only taken when the stage has a row; otherwise the traits' own pace stands.
        if (const StageStats* row = self.ApplyStageStats()) self.TakePaceFrom(*row);
    });
    // Both kinds of area damage are handled as tick damage, with the hit sounds added by hand.
    for (Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage})
        type.On(burst, [](Self& self, int amount) {
            self.TakeTickDamageB(amount);
            self.PlayHitSounds();
        });
    type.On(msg::SetTargetMessage, [](Self& self, Ref<GameObject> ally) {
        self.SetTarget(ally);
        // The token is passed on after the new target is in place.
        self.PassToken();
    });
}

void EnemyFighterC::Start() {
    Fighter::Start();
    // Runs at the start and not in RequireOwnPrefabs, so every prefab is checked even before the
    // first hit.
    for (const PrefabName each : kStagePrefabs) RequirePrefab(pool::StagePool, each);
    RequirePrefab(pool::UnitPool, prefab::EnemyPrefabDrop);
    for (const PrefabName each : {prefab::EnemyPrefabEffectE, prefab::EnemyPrefabEffectF})
        RequirePrefab(pool::StagePool, each);
}

void EnemyFighterC::Activate() {
    ResetLife();
    // Switched off after ResetLife, so that nothing the reset does can leave it on.
    aiEnabled = false;
}

void EnemyFighterC::TakeOver(int hitPoints) {
    // Both values are set together, so it begins with full hit points.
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
        // Clears the hero's flag so that one dodge pays once; otherwise every frame of the wind-up
        // would add two more hits.
        hero->skillStrikeOn = false;
    }
}

// Each wait that runs out draws the pick between its two approaches, which are one and the same.
void EnemyFighterC::WaitsRanOut(Roaming::RanOut ranOut) {
    for (const bool ran : {ranOut.rest, ranOut.action})
        if (ran) static_cast<void>(Random::Range(0, 2));
}

void EnemyFighterC::CloseIn() {
    // A busy clip only holds back the attack, not the walking.
    if (AimApproach(kCloseApproach) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
    Walk();
}

Routine EnemyFighterC::AttackRoutine() {
    co_yield WindUp(clip::EnemyClipWindUpA);
    AudioController::Play(sound::EnemySoundStrike);
    Land(clip::EnemyClipAttackA, {});
}

// Skips the flinch on its feet and goes straight into the air with the light launch above.
void EnemyFighterC::ReactOnFeet() { BeginLaunch(kGroundHit); }

void EnemyFighterC::PlayHitSounds() {
    AudioController::Play(sound::EnemySoundHitA);
    AudioController::Play(sound::EnemySoundHitC);
}

}  // namespace cinder
