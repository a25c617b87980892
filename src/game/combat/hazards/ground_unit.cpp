/*
 * Runs one pooled enemy from its spawn to its return to the pool. ResetForSpawn clears the last
 * life's state, counts the unit in and starts a walk clip; Update then moves it while a clip plays
 * and, once ArmRoutine has armed it, tests for sinking and contact. A blow ends the biting and
 * swaps the walk for the knock clip, after which Update looks for a landing. Sink and Land both
 * lower the director's alive count and give the unit back.
 */
#include "game/combat/common.h"
#include "game/combat/ground_units.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

/// An ink mole that bobs up out of the ground, scuttles sideways, bites the first thing it meets and sinks again.
/// One blow sends it flying; it bursts where it lands.
class LegacyAnimEnemy final : public Script {
public:
    static void Describe(ScriptType<LegacyAnimEnemy>& type) {
        using T = LegacyAnimEnemy;
        type.Field("walkAnimation", &T::walkAnimation);
        type.Field("knockAnimation", &T::knockAnimation);
        type.Field("boneAnimator", &T::boneAnimator);
        type.Field("body", &T::body);
        type.Field("figure", &T::figure);
        type.Field("probe", &T::probe);
        type.Field("sweepRadius", &T::sweepRadius);
        type.Field("sweepDistance", &T::sweepDistance);
        type.On(msg::Awake, &T::FindWallsAndDirector);
        type.On(msg::Start, &T::Start);
        type.On(msg::SpawnedMessage, &T::ResetForSpawn);
        type.On(msg::Update, &T::Update);
        type.On(msg::ArmRoutine, &T::ArmRoutine);
        type.On(msg::WalkLeft, [](T& self) { self.Face(1); });
        type.On(msg::WalkRight, [](T& self) { self.Face(-1); });
        // A bite empties the mask, so this message lets a mole that has bitten bite again, though
        // no longer on layer 9. ResetForSpawn sets the mask anew, so the message has to come after
        // the spawn.
        type.On(msg::RapidUnitMessage, [](T& self) { self.sweepMask = kRearmMask; });
        // The shared handler takes no amount, so how hard the blow was makes no difference.
        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageD,
                             msg::DamageMessageE, msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(blow, &T::OnDamage);
    }

private:
    static constexpr ClipName kWalkClips[] = {clip::WalkClip1, clip::WalkClip2, clip::WalkClip3};
    static constexpr LayerMask kSpawnMask = LayerMask::Of(9, 10, 12, 28), kRearmMask = LayerMask::Of(10, 12, 28);
    // Probe heights: below the first an armed mole has sunk, at or below the second a knocked one
    // can land.
    static constexpr float kSunkHeight = 0.197f, kLandingHeight = 0.4065f, kWalkClipSpeed = 1.2f;
    static constexpr Vector3 kAppearOffset{0, 0.392f, -0.315f};

    void Start() {
        FindHeroAndEffects();
        for (ClipName walk : kWalkClips) walkAnimation->State(walk).speed = kWalkClipSpeed;
    }

    void FindWallsAndDirector() {
        if (!leftWall) leftWall = Require(object::LeftWallMarker);
        if (!rightWall) rightWall = Require(object::RightWallMarker);
        if (!director) director = Require(tag::StageStateTag)->Get<GroundUnitDirector>();
    }

    void FindHeroAndEffects() {
        if (!hero) hero = Require(tag::PlayerTag);
        for (PrefabName flash : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
            RequirePrefab(pool::StagePool, flash);
        for (PrefabName effect : {prefab::AppearEffectPrefab, prefab::LandingEffectPrefab})
            RequirePrefab(pool::EffectPool, effect);
    }

    /// A spawn may come before the start.
    void Lookup() {
        FindWallsAndDirector();
        FindHeroAndEffects();
    }

    void ResetForSpawn() {
        Lookup();
        armed = knocked = false;
        sweepActive = true;
        sweepMask = kSpawnMask;
        RestartRoutine(msg::ArmRoutine);
        // The clips stop before the positions are cleared; the clearing undoes the shift TakeHit
        // gives the body.
        knockAnimation->Stop(clip::KnockClip);
        for (ClipName walk : kWalkClips) walkAnimation->Stop(walk);
        body->SetLocalPosition({});
        figure->SetLocalPosition({});
        ++director->groundAlive;
        ++director->groundSpawned;
        walkAnimation->Play(kWalkClips[Random::Range(0, 3)]);
        // Half of the moles head for the hero and the rest take either side evenly, so about three
        // in four start towards him. At x 1.0 with the hero at 0.4, Face(1) sends it left.
        if (Random::Value() < 0.5f)
            Face(body->Position().x >= hero->Position().x ? 1 : -1);
        else
            Face(Random::Value() >= 0.5f ? 1 : -1);
        speed = Random::Range(0.3f, 0.5f);
        boneAnimator->Play(clip::SpawnBoneClip);
        AudioController::Play(sound::UnitAppearSound);
        loopSound = AudioController::Play(sound::UnitLoopSound);
        SpawnAppearEffect();
    }

    // Until this ends Update neither sinks nor bites, so a probe still low at the spawn is not
    // taken for a mole that has sunk.
    Routine ArmRoutine() {
        co_yield Seconds{0.15f};
        armed = true;
    }

    /// A positive x scale faces left.
    void Face(float side) {
        body->SetScaleX(side);
        movingLeft = side > 0;
        movingRight = !movingLeft;
    }

    void SpawnAppearEffect() const { cinder::SpawnAppearEffect(Position() + kAppearOffset); }

    // Sideways motion is tied to the clip: when the one for the current state ends, the mole stops
    // moving.
    bool Moving() const {
        if (knocked) return knockAnimation->IsPlaying(clip::KnockClip);
        return walkAnimation->IsPlayingAny(kWalkClips);
    }

    void Update() {
        const bool moving = Moving();
        if (movingLeft && moving) Translate(kLeft * Time::Delta() * speed);
        if (movingRight && moving) Translate(kRight * Time::Delta() * speed);
        if (armed) {
            // Once it has sunk it is gone: in the same step a mole already back in its pool would bite, and a landing
            // would lower the alive count a second time.
            if (probe->Position().y < kSunkHeight) return Sink();
            if (sweepActive) ContactSweep();
        }
        const float x = probe->Position().x;
        // Outside the walls a knocked mole does not land and goes on to the sink test. Between
        // them a probe at 0.3 lands, while one at 0.15 on an armed mole has already left through
        // Sink.
        if (knocked && probe->Position().y <= kLandingHeight && leftWall->Position().x < x &&
            x < rightWall->Position().x)
            Land();
    }

    void Sink() {
        armed = false;
        SpawnAppearEffect();
        loopSound.Stop();
        AudioController::Play(sound::UnitAppearSound);
        --director->groundAlive;
        Pool(pool::UnitPool).Despawn(Object());
    }

    // The loop sound needs no stop here, since TakeHit has already stopped it.
    void Land() {
        if (const auto dust = Pool(pool::EffectPool).Spawn(prefab::LandingEffectPrefab, Position().WithY(kGroundY)))
            dust->SetScaleX(body->LocalScale().x > 0 ? -1 : 1);
        --director->groundAlive;
        if (Object()->IsActive()) Pool(pool::UnitPool).Despawn(Object());
    }

    void ContactSweep() {
        const bool facingLeft = body->LocalScale().x > 0;
        const Vector3 direction = body->LocalScale().x >= 0 ? kLeft : kRight;
        for (const RaycastHit& hit :
             Physics::SphereCastAll(figure->Position(), sweepRadius, direction, sweepDistance, sweepMask)) {
            if (hit.collider->Object()->Layer() == layer::kHero) {
                hit.collider->Send(facingLeft ? msg::HeroDamageMessageA : msg::HeroDamageMessageB,
                                   Random::Range(0.6f, 0.9f) * 5);
            } else {
                hit.collider->Send(facingLeft ? msg::HitSideAMessage : msg::HitSideBMessage);
                hit.collider->Send(msg::DamageMessage, kBite);
            }
            // Empties the mask for the next steps. The hits of this cast are already collected, so
            // all of them are still bitten.
            sweepMask = {};
        }
    }

    void OnDamage() {
        ShowHitEffects();
        TakeHit();
    }

    void ShowHitEffects() const {
        SpawnHitEffects(probe->Position() + kUp * 0.1f);
        probe->Send(msg::DamageShownMessage);
    }

    void TakeHit() {
        // Stays off until the next spawn, so a RapidUnitMessage does not bring the bite back after
        // a blow.
        sweepActive = false;
        knocked = true;
        AudioController::Play(sound::HitSoundA);
        AudioController::Play(sound::HitSoundC);
        loopSound.Stop();
        if (walkAnimation->IsPlayingAny(kWalkClips)) {
            const Vector3 at = body->Position();
            StopClips();
            body->SetPosition(at);
            figure->SetLocalPosition({});
            speed = Random::Range(0.4f, 0.5f);
        } else if (knockAnimation->IsPlaying(clip::KnockClip)) {
            // Struck again in flight, the mole has its body brought to where the figure is and the
            // figure's offset cleared, so the new flight starts from where the last was broken
            // off. The place is read first, as stopping the clips may move it.
            const Vector3 at = figure->Position();
            StopClips();
            body->SetPosition(at);
            figure->SetLocalPosition({});
        }
        knockAnimation->Play(clip::KnockClip);
        boneAnimator->Play(clip::HitBoneClip);
        // It slides away from the hero while its figure still faces him.
        const bool heroOnLeft = body->Position().x >= hero->Position().x;
        // Face would tie motion to facing, so both are set here. With the mole at 0.8 and the hero
        // at 0.2, the scale of 1 turns it left while it moves right.
        body->SetScaleX(heroOnLeft ? 1 : -1);
        movingRight = heroOnLeft;
        movingLeft = !heroOnLeft;
        // Paid per blow, so a mole struck again in flight earns another.
        director->AwardOnce();
    }

    void StopClips() const {
        for (ClipName walk : kWalkClips) walkAnimation->Stop(walk);
        knockAnimation->Stop(clip::KnockClip);
    }

    static constexpr int kBite = 5;

    Ref<Animation> walkAnimation, knockAnimation;
    Ref<ClipPlayer> boneAnimator;
    Ref<GameObject> body, figure, probe;
    float sweepRadius = 0, sweepDistance = 0;

    Ref<GameObject> hero, leftWall, rightWall;
    Ref<GroundUnitDirector> director;
    float speed = 0;
    bool sweepActive = false, knocked = false, armed = false, movingLeft = false, movingRight = false;
    LayerMask sweepMask = kAllLayers;
    // Kept so that Sink or TakeHit can stop the loop.
    AudioObject loopSound;
};

}  // namespace

void RegisterGroundUnit(ScriptRegistry& registry) { registry.Add<LegacyAnimEnemy>(); }

}  // namespace cinder
