/*
 * Drives a figure that roams around the hero until a sphere search gives it a target, then takes
 * up a place beside that target and calls volleys of shots down on it. While an attack clip plays,
 * the frame update makes no decisions; otherwise it picks a velocity, moves an anchor object by it
 * and lets the figure trail behind. An attack runs as a routine that starts a further routine for
 * each volley. Targets are dropped in a separate step after the update, and a defeat message only
 * sets a flag that the next decision acts on.
 */
#include "game/combat/common.h"
#include "game/names/enemies.h"
#include "game/stage/saved_level_stats.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

/// A cluster comes down ahead of it; a fan also covers its own feet.
enum class Volley { None, Cluster, Fan };
using enum Volley;

struct Attack {
    Message name;
    ClipName clip;
    // Entries left out of an initializer become `None`, the zero value, and `AttackRoutine` stops
    // at the first one. {Cluster} therefore means one volley.
    std::array<Volley, 3> volleys;
};
// `ChooseAttack` picks by index, so the order matters: 0 to 2 hold one volley, 3 and 4 two, 5 and
// 6 three. Handlers and suspended routines keep references to these entries, which works because
// the table lives as long as the program.
constexpr Attack kAttacks[] = {
    {msg::UnitEAttackRoutine, clip::UnitEClipAttackA, {Cluster}},
    {msg::UnitEAttackRoutineB, clip::UnitEClipAttackB, {Cluster}},
    {msg::UnitEAttackRoutineC, clip::UnitEClipAttackC, {Fan}},
    {msg::UnitEAttackRoutineD, clip::UnitEClipAttackD, {Cluster, Cluster}},
    {msg::UnitEAttackRoutineE, clip::UnitEClipAttackE, {Cluster, Cluster}},
    {msg::UnitEAttackRoutineF, clip::UnitEClipAttackF, {Cluster, Cluster, Fan}},
    {msg::UnitEAttackRoutineG, clip::UnitEClipAttackG, {Cluster, Cluster, Fan}},
};

constexpr float kFacingScale = 0.000922f, kFollowRate = 3, kGaitFade = 0.4f;
// The stand-off of 0.52 lies just inside the 0.53 that `Approach` accepts as lined up, so reaching
// it ends the walk.
constexpr float kDestinationY = 0.2583f, kStandOff = 0.52f, kSearchIntervalWithTarget = 5;
constexpr float kShotY = 0.9981766f, kShotGap = 0.12f;

float Within(float spread) { return Random::Range(-spread, spread); }

/// The firework maker: strolls about the hero, lines up beside whatever its search finds, and calls rockets down on it.
/// Nothing hurts it; it leaves at `MarkDefeated`.
class EnemyUnitE final : public Script {
public:
    static void Describe(ScriptType<EnemyUnitE>& type) {
        type.Field("boneAnimation", &EnemyUnitE::bones);
        type.Field("burstPoint", &EnemyUnitE::burstPoint);
        type.Field("burstInterval", &EnemyUnitE::burstInterval);
        type.Field("speed", &EnemyUnitE::speed);
        type.Field("wanderRange", &EnemyUnitE::wanderRange);
        type.Field("wanderIntervals", &EnemyUnitE::wanderIntervals);
        type.Field("searchInterval", &EnemyUnitE::searchInterval);
        type.Field("searchRadius", &EnemyUnitE::searchRadius);
        type.Field("searchLayers", &EnemyUnitE::searchLayers);
        type.On(msg::Start, &EnemyUnitE::Start);
        type.On(msg::Update, &EnemyUnitE::Update);
        type.On(msg::AfterUpdate, &EnemyUnitE::CheckTarget);
        type.On(msg::MarkDefeated, [](EnemyUnitE& self) { self.defeatRequested = true; });
        for (const Attack& attack : kAttacks)
            type.On(attack.name, [&attack](EnemyUnitE& self) { return self.AttackRoutine(attack); });
        type.On(msg::UnitEReleaseBurst, &EnemyUnitE::ReleaseBurst);
    }

private:
    void Start() {
        hero = Require(tag::PlayerTag);
        depthMarkerA = Require(object::DepthMarkerA);
        depthMarkerB = Require(object::DepthMarkerB);
        RequirePrefab(pool::StagePool, prefab::UnitEPrefabBurst);
        RequirePrefab(pool::StagePool, prefab::UnitEPrefabShot);
        anchor = Pool(pool::StagePool).Spawn(prefab::UnitEPrefabAnchor, Position());
        // Set last, since `Update` uses the hero, the depth markers and the anchor without
        // checking them.
        active = true;
    }

    void Update() {
        if (!active) return;
        if (IsAttacking())
            bones->Stop(clip::IdleClip);
        else
            Decide();
        // Runs during attacks too, unlike the search, wander and attack clocks, which stand still
        // until `Decide` runs again.
        if (Elapsed(burstTimer, burstInterval)) StartRoutine(msg::UnitEReleaseBurst);
    }

    bool IsAttacking() const {
        for (const Attack& attack : kAttacks)
            if (bones->IsPlaying(attack.clip)) return true;
        return false;
    }

    void Decide() {
        if (target) {
            // The clock is not consulted while an attack is ready, so the next wait starts only
            // after `AttackRoutine` clears the flag. Readiness also outlasts a lost target and
            // carries over to the next one.
            if (!attackReady && Elapsed(attackTimer, attackInterval)) {
                attackReady = true;
                attackInterval = Random::Range(1.f, 2.5f);
            }
            Approach();
        } else {
            Wander();
        }
        // Comes after the velocity is chosen and before the clip, which reads the result. Facing
        // is updated last, so the clip is judged by the facing set earlier.
        Step();
        PlayMoveClip();
        if (target)
            Face(target->Position().x > Position().x ? 1 : -1);
        else if (velocity.x != 0)
            Face(Sign(velocity.x));
        if (Elapsed(searchTimer, target ? kSearchIntervalWithTarget : searchInterval)) FindTarget();
        // Reached only outside attacks, so a defeat requested in the middle of one waits until its
        // clip ends.
        if (defeatRequested) StartRoutine(PlayDefeat());
    }

    void Face(float direction) const { bones->Object()->SetScaleX(direction * kFacingScale); }

    void Wander() {
        if (Elapsed(wanderTimer, wanderInterval)) {
            wanderInterval = wanderIntervals.Draw();
            PickDestination();
        }
        const Vector3 way = destination - anchor->Position();
        // The length includes height but the movement does not, so the anchor can arrive only if
        // its own height is within 0.1 of `kDestinationY`.
        velocity = way.Length() <= 0.1f ? Vector3{} : way.WithY(0);
        if (Distance(anchor->Position(), hero->Position()) <= wanderRange) {
            if (speed != 2.1f) speed = 0.21f;
            return;
        }
        // The hero has moved off: a destination still within range of the hero in x is kept,
        // another is replaced. The velocity above used the old one, so a new pick takes effect on
        // the next frame.
        if (Abs(destination.x - hero->Position().x) > wanderRange) PickDestination();
        if (speed != 2.6f) speed = 0.3f;
    }

    void PickDestination() {
        destination = {hero->Position().x + Within(wanderRange), kDestinationY,
                       Random::Range(depthMarkerB->Position().z, depthMarkerA->Position().z)};
    }

    void Approach() {
        const Vector3 gap = target->Position() - anchor->Position();
        // Exactly level in x there is no side to stand on. The previous velocity stays, and `Step`
        // normalizes it again, so the anchor keeps its last direction.
        if (gap.x == 0) return;
        const bool linedUp = Abs(gap.x) <= 0.53f && Abs(gap.z) <= (gap.x < 0 ? 0.05f : 0.04f);
        // An attack may start at any x distance up to 0.53; without one ready, it stands still
        // only beyond 0.3. Otherwise it heads for the stand-off point on its own side: a gap of
        // 0.8 gives 0.28, a step closer, while a gap of 0.2 gives -0.32, a step back.
        if (linedUp && attackReady)
            StartRoutine(ChooseAttack().name);
        else if (linedUp && Abs(gap.x) > 0.3f)
            velocity = {};
        else
            velocity = {gap.x - Sign(gap.x) * kStandOff, 0, gap.z};
    }

    void Step() {
        // Until here only the direction of `velocity` counts; afterwards it holds this frame's
        // displacement.
        velocity = velocity.Normalized() * (speed * Time::Delta());
        anchor->Translate(velocity);
        // The figure closes a share of the distance each frame, 3 / 60 = 5% at 60 frames a second,
        // and keeps its own height.
        SetPosition(Lerp(Position(), anchor->Position().WithY(Position().y), kFollowRate * Time::Delta()));
    }

    void PlayMoveClip() const {
        const float scale = bones->LocalScale().x;
        // Edge-on, it walks backwards either way.
        const bool ahead = velocity.x > 0 ? scale > 0 : scale < 0;
        // Movement purely in depth matches neither branch, so the current clip carries on.
        if (velocity.x != 0)
            bones->CrossFade(ahead ? clip::UnitEClipWalkAhead : clip::UnitEClipWalkBack, kGaitFade);
        else if (velocity.z == 0)
            bones->CrossFade(clip::IdleClip, kGaitFade);
    }

    void FindTarget() {
        const auto found = Physics::OverlapSphere(Position(), searchRadius, searchLayers);
        // Finding nothing keeps the present target; only `CheckTarget` lets go of one.
        if (found.empty()) return;
        // Takes the first overlap returned, with no comparison of distances.
        target = found.front()->Object();
        targetStatus = target->Get<SavedLevelStats>();
    }

    void CheckTarget() {
        if (!target) return;
        // A target without `SavedLevelStats` fails here as well, so it is dropped at the next
        // check after being found.
        if (targetStatus && targetStatus->currentHitPoints >= 1 && target->IsActive()) return;
        target = {};
        targetStatus = {};
    }

    /// Half the time a single volley, else two, or three a fifth of the time; a second roll picks the attack.
    static const Attack& ChooseAttack() {
        const float kind = Random::Value();
        const float pick = Random::Value();
        // With both rolls, the chances by index are 20%, 17.5% and 12.5%, then 15% each for 3 and
        // 4, and 10% each for 5 and 6.
        if (kind < 0.5f) return kAttacks[pick < 0.4f ? 0 : pick < 0.75f ? 1 : 2];
        if (kind < 0.8f) return kAttacks[pick >= 0.5f ? 4 : 3];
        return kAttacks[pick >= 0.5f ? 6 : 5];
    }

    Routine AttackRoutine(const Attack& attack) {
        bones->Play(attack.clip, PlayMode::StopAll);
        float wait = 0.45f;
        // Volleys run as separate routines, so their shot gaps do not stretch this timing: three
        // volleys start at about 0.45, 1.4 and 2.35 seconds, and the routine ends at about 3.15.
        for (const Volley volley : attack.volleys) {
            if (volley == None) break;
            co_yield Seconds{wait};
            // Turned edge-on, it fires nothing.
            if (const float side = bones->LocalScale().x; side != 0)
                StartRoutine(volley == Cluster ? FireCluster(Sign(side)) : FireFan(Sign(side)));
            wait = 0.95f;
        }
        co_yield Seconds{0.8f};
        attackReady = false;
    }

    Routine FireCluster(float side) const {
        // For side 1 the shots land at x offsets 0.1, 0.24, then twice at one point within 0.07 of
        // 0.24. The side is fixed at launch.
        float x = Position().x + 0.1f * side;
        Fire(x, Within(0.05f), side);
        co_yield Seconds{kShotGap};
        x += 0.14f * side;
        Fire(x, Within(0.08f), side);
        co_yield Seconds{kShotGap};
        x += Within(0.07f);
        Fire(x, Within(0.08f), side);
        co_yield Seconds{kShotGap};
        Fire(x, Within(0.05f), side);
    }

    Routine FireFan(float side) const {
        struct Pair {
            float farSpread, nearX, nearDepth;
        };
        // Each pair fires together: the far shots step out to 0.1, 0.24 and 0.38, while the near
        // ones fall at 0, 0.1 behind and 0, crossing the lane from -0.05 to 0.05 in depth.
        static constexpr Pair kPairs[] = {{0.05f, 0, -0.05f}, {0.08f, -0.1f, 0}, {0.05f, 0, 0.05f}};
        float x = Position().x + 0.1f * side;
        for (const Pair& pair : kPairs) {
            Fire(x, Within(pair.farSpread), side);
            Fire(Position().x + pair.nearX * side, pair.nearDepth, side);
            x += 0.14f * side;
            co_yield Seconds{kShotGap};
        }
    }

    /// `depth` counts from its own lane.
    void Fire(float x, float depth, float side) const {
        const auto shot = Pool(pool::StagePool).Spawn(prefab::UnitEPrefabShot, {x, kShotY, Position().z + depth});
        // `side` must be 1 or -1, as it becomes the shot's whole x scale as well as its direction.
        shot->SetScaleX(side);
        shot->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage, kGroundY);
    }

    /// Three sparks from the fuses on its back.
    Routine ReleaseBurst() const {
        for (int spark = 0; spark < 3; ++spark) {
            // Only the second spark waits; the third follows it in the same step.
            if (spark == 1) co_yield Seconds{0.05f};
            const Vector3 place = burstPoint->Position() + Vector3{Within(0.05f), 0, 0.01f};
            Pool(pool::StagePool).Spawn(prefab::UnitEPrefabBurst, place, kTilt);
        }
    }

    Routine PlayDefeat() {
        // Stops `Update` first, so no new attack, burst or second defeat begins while the clip
        // plays.
        active = false;
        bones->Play(clip::UnitEClipDefeat, PlayMode::StopAll);
        co_yield Seconds{0.66f};
        // Destroyed, not despawned; its anchor, shots and sparks are the pool's to keep.
        Object()->Destroy();
    }

    Ref<BoneAnimation> bones;
    Ref<GameObject> burstPoint;
    float burstInterval = 0, speed = 0, wanderRange = 0, searchInterval = 0, searchRadius = 0;
    FloatRange wanderIntervals;
    LayerMask searchLayers = kAllLayers;

    Ref<GameObject> hero, target;
    Ref<GameObject> depthMarkerA, depthMarkerB;  ///< It strolls between their depths.
    Ref<SavedLevelStats> targetStatus;
    Ref<GameObject> anchor;  ///< It takes the steps; the figure trails it.
    Vector3 velocity, destination;
    bool active = false, attackReady = false, defeatRequested = false;
    float burstTimer = 0, searchTimer = 0, wanderTimer = 0, wanderInterval = 2, attackTimer = 0, attackInterval = 1;
};

}  // namespace

void RegisterEnemyUnitE(ScriptRegistry& registry) { registry.Add<EnemyUnitE>(); }

}  // namespace cinder
