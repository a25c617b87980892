/*
 * Drives an enemy that walks between two wall markers and strikes what its sweeps find in front of
 * it. Activate must come before Update, since it finds the model and markers that each step reads.
 * Update moves the body, starts sweeps, turns it past a wall and switches its layer between
 * hittable and not. Damage messages all meet in TakeDamage, which at zero hit points starts
 * DefeatRoutine; that spawns the second form and hands it the last blow. From then on Update only
 * walks the body out and returns it to the unit pool.
 */
#include "game/combat/common.h"
#include "game/enemies/enemy.h"
#include "game/names/enemies.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr ObjectName kCracks[] = {object::Unit11Crack1, object::Unit11Crack2, object::Unit11Crack3,
                                  object::Unit11Crack4, object::Unit11Crack5, object::Unit11Crack6};
// Horizontal scale of the model. Its sign is the heading: positive walks left, negative walks
// right.
constexpr float kFacing = 0.0009354975f;
// One sweep carries a sphere of radius 0.09 over 0.3, starting 0.15 behind the walker. Walking
// left from x = 1, its centre runs from 1.15 to 0.85, so it touches things down to 0.76.
constexpr float kSweepEvery = 0.15f, kSweepRadius = 0.09f, kSweepDistance = 0.3f;
constexpr Vector3 kSweepFrom{0.15f, 0.1f, 0};
// How far past a wall marker it turns, where it stands after the turn, and where a spent one leaves.
constexpr float kTurnPast = 0.6f, kTurnedAt = 0.34f, kLeavesPast = 0.3f, kLaneMargin = 0.01f;
// Inside these it can be hit; they differ with the way it walks, as its figure is not centred.
constexpr float kReachLeftWalkingLeft = 0.104f, kReachRightWalkingLeft = 0.070673f;
constexpr float kReachLeftWalkingRight = 0.06f, kReachRightWalkingRight = 0.1f;
constexpr int kSecondFormHp = 140;
constexpr float kHitSoundAChance = 0.7f;
constexpr Vector3 kNumberOffset{0, 0.2f, -0.01f};

/// The bell walker: a brass diving bell on two stumps that trudges from wall to wall, hooking whatever stands in its
/// way, and turns back in another lane. Beaten, it cracks open and its pilot jumps out to fight on while the empty
/// bell walks off. No bar, no critical hits, no kill of its own.
class EnemyUnit11 final : public Script, public Character {
public:
    static void Describe(ScriptType<EnemyUnit11>& type) {
        using Self = EnemyUnit11;
        type.Field("moveDir", &Self::moveDir);
        type.Field("hitMask", &Self::hitMask);
        type.Field("speed", &Self::speed);
        type.Field("maxHitPoints", &Self::maxHitPoints);
        type.Field("damage", &Self::damage);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        // Rebuilds the heading from the model's scale, for when the scale was set without FaceLeft
        // or FaceRight. A scale of exactly 0 counts as walking right.
        type.On(msg::SetDirectionFromFacing,
                [](Self& self) { self.moveDir.x = self.body->LocalScale().x > 0 ? -1 : 1; });
        type.On(msg::FaceLeft, &Self::FaceLeft);
        type.On(msg::FaceRight, &Self::FaceRight);
        type.On(msg::HitSideBMessage, [](Self& self) { self.lastSideB = true, self.lastSideA = false; });
        type.On(msg::HitSideAMessage, [](Self& self) { self.lastSideA = true, self.lastSideB = false; });
        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageD, msg::DamageMessageE,
                             msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, true); });
        for (Message blow : {msg::DamageMessageC, msg::TakeTickDamage})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, false); });
    }

    int HitPoints() const override { return hitPoints; }
    // True only once it is beaten; no blow it survives knocks it down. Hit points are not clamped,
    // so they may be negative here.
    bool IsKnockedDown() const override { return hitPoints < 1; }

private:
    void Activate() {
        if (!root) root = Object();
        if (!boneAnimator) boneAnimator = FindChild(object::ModelChild)->Get<BoneAnimation>();
        if (!body) body = boneAnimator->Object();
        for (const PrefabName each : {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::UnitPool, prefab::Unit11PrefabSecondForm);
        if (!leftWall) leftWall = Require(object::LeftWallMarker);
        if (!rightWall) rightWall = Require(object::RightWallMarker);
        if (!farBound) farBound = Require(object::BackLimitMarker);
        if (!nearBound) nearBound = Require(object::FrontLimitMarker);
        // DefeatRoutine shows the cracks and nothing else hides them, so a body reused from the
        // pool would start its next life broken without this.
        for (ObjectName crack : kCracks) boneAnimator->SetBoneVisible(crack, false);
        attackArmed = true;
        hitPoints = maxHitPoints;
        defeated = false;
        AudioController::Play(sound::Unit11SoundEnter);
    }

    float Facing() const { return body->LocalScale().x; }

    void Update() {
        // Runs before the hit point check, so a beaten bell keeps its last heading and speed until
        // it is past a wall.
        root->Translate(moveDir * (speed * Time::Delta()));
        const float left = leftWall->Position().x, right = rightWall->Position().x;
        if (hitPoints < 1) {
            const float x = root->Position().x;
            if (x <= left - kLeavesPast || x >= right + kLeavesPast) Pool(pool::UnitPool).Despawn(root);
            return;
        }
        // The armed check comes first, so after a hit the timer is left alone until the next turn
        // at a wall.
        if (attackArmed && Elapsed(attackTimer, kSweepEvery)) StartRoutine(AttackRoutine());
        const bool walkingLeft = Facing() > 0;
        if (walkingLeft ? root->Position().x <= left - kTurnPast : root->Position().x >= right + kTurnPast)
            TurnAtWall();
        const float x = root->Position().x;
        // With walls at -1 and 1, it can be hit between -1.104 and 0.929327 walking left, and
        // between -0.94 and 1.1 walking right. On the step of a turn walkingLeft still holds the
        // old heading, which does no harm: at 0.34 past the wall it is outside by either pair of
        // limits.
        const bool outside = walkingLeft ? x <= left - kReachLeftWalkingLeft || x >= right - kReachRightWalkingLeft
                                         : x <= left + kReachLeftWalkingRight || x >= right + kReachRightWalkingRight;
        const int layer = outside ? layer::kDead : layer::kTarget;
        if (Layer() != layer) SetLayer(layer);
    }

    void TurnAtWall() {
        if (Facing() != 0) {
            const bool wasWalkingLeft = Facing() > 0;
            if (wasWalkingLeft)
                FaceRight();
            else
                FaceLeft();
            // Puts it nearer the wall than the 0.6 where it turned, but still out of reach. With
            // the left wall at -1 it turns at -1.6, reappears at -1.34 and can be hit again beyond
            // -0.94. The new depth is drawn here too, while it is out of reach.
            root->SetX(wasWalkingLeft ? leftWall->Position().x - kTurnedAt : rightWall->Position().x + kTurnedAt);
            root->SetZ(Random::Range(farBound->Position().z - kLaneMargin, nearBound->Position().z + kLaneMargin));
        }
        // Arms the sweeps for the next crossing; one that struck a hero or an ally disarmed them.
        attackArmed = true;
        AudioController::Play(sound::Unit11SoundEnter);
    }

    void FaceLeft() {
        body->SetScaleX(kFacing);
        moveDir.x = -1;
    }

    void FaceRight() {
        body->SetScaleX(-kFacing);
        moveDir.x = 1;
    }

    int DrawDamage() const { return Random::Range(damage + 1, damage - 1); }

    /// Runs beside the sweeps that follow it, 0.15 s apart: all share the last sweep's hits.
    Routine AttackRoutine() {
        const bool walkingRight = Facing() < 0;
        const float ahead = walkingRight ? 1.f : -1.f;
        const Vector3 origin = root->Position() + Vector3{-ahead * kSweepFrom.x, kSweepFrom.y, 0};
        const Message heroBlow = walkingRight ? msg::HeroDamageMessageF : msg::HeroDamageMessageE;
        const Message side = walkingRight ? msg::HitSideBMessage : msg::HitSideAMessage;
        hits = Physics::SphereCastAll(origin, kSweepRadius, kRight * ahead, kSweepDistance, hitMask);
        // Goes by index and reads the size anew each time, because a later sweep may replace the
        // list during the wait below, which would leave iterators dangling.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const Ref<GameObject> struck = hits[i].collider->Object();
            if (struck->Layer() == layer::kHero) {
                struck->Send(heroBlow, DrawDamage());
                co_yield kNextFrame;
                // The target may have gone during the one-frame wait, so it is checked again
                // before the second blow.
                if (struck) struck->Send(msg::HeroFollowUpMessage, DrawDamage());
                attackArmed = false;
            } else if (struck->Layer() == layer::kAlly) {
                struck->Send(side);
                struck->Send(msg::DamageMessageB, DrawDamage());
                struck->Send(msg::HitCountMessage, 1);
                attackArmed = false;
            }
        }
    }

    void TakeDamage(int amount, bool heard) {
        // Stored before the defeat check, as DefeatRoutine passes this amount on. With 5 hit
        // points left, a blow of 12 leaves -7, and the second form is sent the full 12.
        lastDamage = amount;
        ShowDamage(amount);
        hitPoints -= amount;
        // Mends a plainly wrong result: a blow or a burn at no hit points would release another pilot each time.
        if (hitPoints <= 0 && !defeated) StartRoutine(DefeatRoutine());
        if (heard) PlayHitSounds();
    }

    static void PlayHitSounds() {
        AudioController::Play(Random::Value() < kHitSoundAChance ? sound::Unit11SoundHitA : sound::Unit11SoundHitB);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void ShowDamage(int amount) {
        boneAnimator->Replay(clip::Unit11ClipFlinch);
        if (SpawnDamageNumber(amount, root->Position() + body->Rotation() * kNumberOffset, body->Rotation()))
            Send(msg::DamageShownMessage);
        SpawnHitEffects(root->Position() + kUp * 0.1f);
    }

    Routine DefeatRoutine() {
        defeated = true;
        for (ObjectName crack : kCracks) boneAnimator->SetBoneVisible(crack, true);
        // This layer stays, because Update returns before its own layer switch once hit points are
        // below 1.
        SetLayer(layer::kDead);
        const Ref<GameObject> secondForm = Pool(pool::UnitPool).Spawn(prefab::Unit11PrefabSecondForm, root->Position());
        secondForm->Get<Enemy>()->hp = kSecondFormHp;
        co_yield kNextFrame;
        secondForm->Send(msg::RelayPreHitMessageA);
        secondForm->Send(msg::RelayPreHitMessageB);
        // At most one side flag is set, since each side message clears the other. If neither ever
        // came, the second form gets the blow without a side.
        if (lastSideB) secondForm->Send(msg::HitSideBMessage);
        if (lastSideA) secondForm->Send(msg::HitSideAMessage);
        secondForm->Send(msg::DamageMessageB, lastDamage);
        AudioController::Play(sound::Unit11SoundDefeat);
    }

    // The root carries the position and the body, its model, carries the scale, so turning the
    // figure does not move the walker.
    Ref<GameObject> root, body, leftWall, rightWall, farBound, nearBound;
    Ref<BoneAnimation> boneAnimator;
    Vector3 moveDir;
    bool attackArmed = false, lastSideA = false, lastSideB = false, defeated = false;
    float attackTimer = 0, speed = 0;
    int lastDamage = 0, maxHitPoints = 0, hitPoints = 0, damage = 7;
    LayerMask hitMask;
    std::vector<RaycastHit> hits;
};

}  // namespace

void RegisterEnemyUnit11(ScriptRegistry& registry) { registry.Add<EnemyUnit11>(); }

}  // namespace cinder
