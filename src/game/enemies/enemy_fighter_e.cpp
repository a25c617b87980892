/*
 * Runs a boss's minion that jumps where it is told, waits there to be hit and never attacks. The
 * boss's side drives it by messages that set its health, order a jump or a follow, and recall it
 * to the pool. A jump picks one of three clips, and a later follow reuses that pick for its
 * timing. It spawns on the dead layer and moves to the target layer only when its jump lands. Its
 * position is written by MoveRoutine and by FallToGround, which sinks it to the ground after each
 * update.
 */
#include "game/combat/common.h"
#include "game/enemies/boss_03.h"
#include "game/enemies/light_fighter.h"
#include "game/names/enemies.h"
#include "game/names/scene_objects.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr LightTraits kTraits{
    .member =
        {
            .group = EnemyGroupId::B,
            .changesSides = false,
            .dropsOnHits = false,
            .reportsKill = false,
            .wanders = false,
            .findsHero = false,
            .loot = kSmallLoot,
            .look = {.numberHeight = 0.15f,
                     .tickNumberHeight = 0.15f,
                     .sparks = Sparks::None,
                     .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
        },
    .burstCry = sound::FighterESoundCry,
    .woundedByHolds = false,
};
/// A jump: its clip, its flight, the wait after the landing, and how much longer it follows on.
struct Jump {
    ClipName clip;
    float flight, settle, followExtra;
};
// With a follow time of 0.5, the first jump follows for 0.6 seconds and the third for 0.42.
constexpr Jump kJumps[] = {{clip::FighterEClipJumpA, 0.4f, 0.4f, 0.1f},
                           {clip::FighterEClipJumpB, 0.5f, 0.39f, 0},
                           {clip::FighterEClipJumpC, 0.58f, 0.39f, -0.08f}};
constexpr float kFallSpeed = 0.4f, kDefeatTime = 2.16f;
/// All it leaves and shows.
constexpr PrefabName kStagePrefabs[] = {
    prefab::PickupPrefabB,    prefab::PickupPrefabC,    prefab::DefeatBurstPrefab,   prefab::DamageNumberPrefab,
    prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB};

/// The tadpole: a fragment of the toad's ink. It leaps to its spot and waits there, fighting nothing, for the hero
/// to strike it down before the toad pulls itself together; it tells the toad as it falls.
class EnemyFighterE final : public LightFighter {
public:
    EnemyFighterE() : LightFighter(kTraits) { scalesMaxHp = false; }

    static void Describe(ScriptType<EnemyFighterE>& type) {
        using Self = EnemyFighterE;
        type.Include<LightFighter>();
        type.Field("baseHp", &Self::baseHp);
        type.On(msg::Awake, [](Self& self) {
            // Called by hand so that the base is set up before the boss is looked up and the bar
            // adjusted.
            self.LightFighter::Awake();
            self.boss = FindWithTag<Boss03>(tag::BossTag);
            self.bar.clampsAtOnce = true;
        });
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::FallToGround);
        type.On(msg::MinionJumpMessage, &Self::JumpTo);
        type.On(msg::MinionFollowTimeMessage, [](Self& self, float seconds) { self.followTime = seconds; });
        type.On(msg::MinionFollowMessage, &Self::FollowTo);
        // Overrides the base value that Activate sets, so it has to arrive after the spawn. The
        // bar is reset to match.
        type.On(msg::MinionHealthMessage, [](Self& self, int value) {
            self.hp = self.maxHp = value;
            self.bar.Reset();
        });
        type.On(msg::MinionRecallMessage, [](Self& self) { Pool(pool::UnitPool).Despawn(self); });
        type.On(msg::PlayIdle, [](Self& self) { self.bones->Play(clip::EnemyClipIdle); });
        type.On(msg::HideBar, [](Self& self) { self.bar.Hide(); });
        type.On(msg::RelayDamageC, [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
        type.On(msg::RandomCameraShake, [](Self& self) { RandomCameraShake(*self.camera); });
    }

private:
    void RequireOwnPrefabs() const override {
        for (const PrefabName each : kStagePrefabs) RequirePrefab(pool::StagePool, each);
    }

    void Activate() {
        ResetLife();
        // JumpTo puts it on the target layer when it lands.
        SetLayer(layer::kDead);
        hp = maxHp = baseHp;
    }

    void Update() {
        bar.Update(hp, maxHp);
        UpdateStatus();
    }

    void FallToGround() {
        const float y = Position().y;
        // Sinks by 0.4 a second and stops exactly at the ground: from 0.2 above, it takes half a
        // second.
        if (y > kGroundY) SetPosition(Position().WithY(Max(y - kFallSpeed * Time::Delta(), kGroundY)));
    }

    /// It fights nothing: it only waits to be struck down.
    void CloseIn() override {}

    Routine JumpTo(Vector3 spot) {
        // Points into the constant table, so it stays valid for FollowTo long after this routine
        // has ended.
        jump = &kJumps[Random::Range(0, 3)];
        bones->Play(jump->clip);
        // Two moves at once would both write the position, so the old one goes first.
        move.Stop();
        move = StartRoutine(MoveRoutine(spot, jump->flight));
        // Waits as long as the move takes, so the sound and the layer change fall on the landing.
        co_yield Seconds{jump->flight};
        AudioController::Play(sound::FighterESoundLand);
        SetLayer(layer::kTarget);
        co_yield Seconds{jump->settle};
        bones->Stop(jump->clip);
        // Starting the idle at a random point keeps several of them from moving in step.
        const float phase = Random::Value();
        bones->Play(clip::EnemyClipIdle);
        bones->State(clip::EnemyClipIdle).time = phase * bones->Length(clip::EnemyClipIdle);
    }

    Routine FollowTo(Vector3 place) {
        // Without a jump there is no flight time to go by, so the order is dropped.
        if (!jump) co_return;
        // Lets a jump ordered at the same moment land before the follow takes over.
        co_yield Seconds{jump->flight};
        move.Stop();
        move = StartRoutine(MoveRoutine(place, followTime + jump->followExtra));
    }

    /// A straight move at an even speed.
    Routine MoveRoutine(Vector3 to, float seconds) {
        const Vector3 from = Position();
        // A time of zero or less skips the loop, and with it the division, and goes straight to
        // the end. A follow time of 0.05 with the third jump gives -0.03 and does just that.
        for (float time = 0; time < seconds; time += Time::Delta()) {
            SetPosition(Lerp(from, to, time / seconds));
            co_yield kNextFrame;
        }
        // The last frame in the loop stops short of the goal, so the exact place is set here.
        SetPosition(to);
    }

    void PlayHitSounds() override {
        for (const SoundId hit :
             {sound::EnemySoundHitA, sound::EnemySoundHitB, sound::EnemySoundHitC, sound::FighterESoundCry})
            AudioController::Play(hit);
    }

    void Fall() override {
        // Further hits during the defeat clip must not start it again or report it twice.
        if (!alive) return;
        Send(msg::DefeatedMessage);
        camera->Shake();
        alive = false;
        StartRoutine(DefeatRoutine());
        AudioController::Play(sound::FighterESoundDefeat);
    }

    Routine DefeatRoutine() {
        // Fault: without its toad it would lie there for good, never back in the pool (a plainly wrong result).
        if (boss) boss->MinionDefeated();
        co_yield DefeatClipRoutine(clip::FighterEClipDefeat, kDefeatTime);
    }

    Ref<Boss03> boss;
    // Used for each new life until a health message replaces it.
    int baseHp = 20;
    float followTime = 0;
    // Null until the first jump, and kept afterwards as the latest pick.
    const Jump* jump = nullptr;
    // The move under way, shared by JumpTo and FollowTo so that either can stop the other's.
    RunHandle move;
};

}  // namespace

void RegisterEnemyFighterE(ScriptRegistry& registry) { registry.Add<EnemyFighterE>(); }

}  // namespace cinder
