/*
 * Runs an enemy that lines up at a set distance and fires a beam along the way it faces. Fighter
 * does the roaming and calls CloseIn, which aims for the firing position and starts the attack
 * routine once there. The routine winds up, spawns two effects ahead of the body and lands the
 * strike. Spawning applies the stage's stats first and strengthens them afterwards, so that order
 * has to stay.
 */
#include "game/enemies/fighter.h"
#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr FighterTraits kTraits{
    .member = {.pace = {.nextRest = [] { return Random::Range(0.1f, 0.9f); },
                        .nextAction = [] { return static_cast<float>(Random::Range(1, 3)); }},
               .attackPicksAtStart = 2,
               .findsDebrisAtStart = true,
               .keepsLastStep = true},
    .hold = {.loud = true, .refusedWhileDown = false, .breaksQuietly = true},
    .windUpSpeed = 1.02f,
    .restInterval = 0.5f,
    .actionInterval = 2,
    .outOfReachAfter = 1.5f,
    .criesWhenStunned = true,
};
constexpr Approach kFiringPosition{0.42f, 0.43f, 0.01f, true};
constexpr Strike kBeam{.radius = 0.05f, .distance = 1, .announcesFirstHit = false};
constexpr float kBeamHeight = 0.115f;

/// The lamplighter: keeps its distance and fires a beam down the hero's lane.
class EnemyFighterB final : public Fighter {
public:
    EnemyFighterB() : Fighter(kTraits) {
        roaming.redrawsGaitInterval = true;
        bar.clampsAtOnce = true;
    }

    static void Describe(ScriptType<EnemyFighterB>& type) {
        type.Include<Fighter>();
        type.On(msg::SpawnedMessage, &EnemyFighterB::Activate);
        type.On(msg::Update, &EnemyFighterB::Update);
        type.On(msg::EnemyAttackRoutine, &EnemyFighterB::AttackRoutine);
    }

private:
    void RequireOwnPrefabs() const override {
        for (const PrefabName each : {prefab::FighterBPrefabSlashA, prefab::FighterBPrefabSlashB})
            RequirePrefab(pool::EffectPool, each);
        RequireFamilyPrefabs();
        RequirePrefab(pool::StagePool, prefab::DefeatBurstPrefab);
    }

    void Activate() {
        ResetLife();
        // A blow of its own, should the stage's level find no row in the table.
        attackPower = Random::Range(5, 10);
        JoinGroup();
        ApplyStageStats();
        // Comes after the stage's stats so that it raises whichever value won: a power of 6
        // becomes 9. Multiplying first keeps the half that whole-number division would lose.
        attackPower = attackPower * 3 / 2;
        ScaleHitPoints(2);
    }

    void Update() {
        Fighter::Update();
        if (Input::GetKeyDown(key::DebugHopKey)) StartRoutine(msg::HopBackRoutine);
    }

    // Each wait that runs out draws the pick between its two approaches, which are one and the same.
    void WaitsRanOut(Roaming::RanOut) override { static_cast<void>(Random::Range(0, 2)); }

    void CloseIn() override {
        // Walk runs either way, so it keeps its place while the attack starts.
        if (AimApproach(kFiringPosition) && !clipBusy) StartRoutine(msg::EnemyAttackRoutine);
        Walk();
    }

    Routine AttackRoutine() {
        AudioController::Play(sound::FighterBSoundWindUp);
        // Both effects wait for the wind-up, so an attack stopped during it shows no beam.
        co_yield WindUp(clip::EnemyClipWindUpA);
        AudioController::Play(sound::FighterBSoundAttack);
        SpawnAhead(prefab::FighterBPrefabSlashA, 0.65f, 0.002104349f);
        if (const Ref<GameObject> flash = SpawnAhead(prefab::FighterBPrefabSlashB, 0.15f, -13.38342f))
            flash->Send(Facing() < 0 ? msg::FlipMessageA : msg::FlipMessageB);
        Land(clip::EnemyClipAttackA, kBeam);
    }

    Ref<GameObject> SpawnAhead(PrefabName prefab, float distance, float scaleX) const {
        // Multiplying by the facing puts the effect on the side it looks to, and the scale below
        // mirrors it the same way.
        const Vector3 place = Position() + Vector3{distance * Facing(), kBeamHeight, 0};
        const Ref<GameObject> effect = Pool(pool::EffectPool).Spawn(prefab, place, kTilt);
        // The spawn may yield nothing, so callers have to test the result as well.
        if (effect) effect->SetScaleX(scaleX * Facing());
        return effect;
    }

    void Defeat() override {
        NotifyDefeat();
        BreakOnDefeat(0.6f);
        // The cry sounds in about half of the defeats.
        if (Random::Value() > 0.5f) AudioController::Play(sound::EnemySoundCryB);
        hero->CountBossKill();
    }
};

}  // namespace

void RegisterEnemyFighterB(ScriptRegistry& registry) { registry.Add<EnemyFighterB>(); }

}  // namespace cinder
