/*
 * Two pooled drops that bounce by different means. The knocked-off part is moved by Hop: Launch
 * sets up speed and bounce count, Update steps it until the count runs out, and RestRoutine then
 * swaps it for a burst and a coin. The boulder is moved by its animation clip, while a routine
 * times the thuds and Update tends a borrowed shadow. Both start afresh on SpawnedMessage, so
 * whatever a past life changed has to be reset there.
 */
#include "game/combat/borrowed_shadow.h"
#include "game/combat/common.h"
#include "game/combat/hop.h"
#include "platform/engine/animation.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

/// A knocked-off part that hops, settles, blinks and leaves a coin.
class SpawnedParticleAttack final : public Script {
public:
    static void Describe(ScriptType<SpawnedParticleAttack>& type) {
        using T = SpawnedParticleAttack;
        type.Field("emitTrail", &T::emitTrail);
        type.Field("trailObject", &T::trail);
        type.Field("body", &T::body);
        type.Field(
            "gravity", [](T & self) -> auto& { return self.hop.gravity; });
        // Looked up at the start, though neither is spawned until the part has come to rest.
        type.On(msg::Start, [](T&) {
            for (PrefabName left : {prefab::PickupPrefabA, prefab::DefeatBurstPrefab})
                RequirePrefab(pool::StagePool, left);
        });
        type.On(msg::SpawnedMessage, &T::Launch);
        type.On(msg::Update, &T::Update);
    }

private:
    static constexpr HopTable kLaunchSpeeds{{{}, {}, {}, {1.5f, 1.6f}, {1.6f, 1.7f}, {}}};
    static constexpr HopTable kBounceSpeeds{{{}, {1, 1.1f}, {1.1f, 1.2f}, {1.3f, 1.4f}, {}, {}}};

    Routine Launch() {
        hop.velocity = {Random::Range(0.06f, 0.1f), 0, Random::Range(-0.01f, 0.01f)};
        // The bound 3 is excluded, so one launch in three gets 4 bounces and the rest get 3. Both
        // tables must have a filled row for the counts used: launch reads row 3 or 4, landings
        // read 3 down to 1.
        hop.bouncesLeft = Random::Range(0, 3) == 0 ? 4 : 3;
        hop.PickSpeed(kLaunchSpeeds);
        // Picks left or right evenly. The speed is never 0, which matters because Spin and
        // ClampSpin do nothing without sideways travel.
        hop.velocity.x *= Random::Range(0, 2) == 0 ? -1 : 1;
        hop.flying = hop.hopNow = hop.hopOnLanding = true;
        // Clears the resting angle that ClampSpin left on a reused part.
        SetRoll(*body->Object(), 0);
        SetLayer(layer::kDead);
        co_yield Seconds{0.8f};
        SetLayer(layer::kDead);
    }

    void Update() {
        // The order matters: the snap tells Bounce whether this is a landing, and Fall follows
        // because Bounce sets the vertical speed outright.
        hop.SnapToGround(*Object(), 0);
        hop.Bounce(*Object(), kBounceSpeeds);
        hop.Fall();
        if (hop.flying) FlightStep();
    }

    void FlightStep() {
        hop.Spin(*body->Object(), 600);
        if (emitTrail) {
            trail->emissionRate = 40;
            trail->startSize = Random::Range(0.035f, 0.045f);
            trail->Play();
        }
        // Bounce has already counted this frame's landing. From a ground launch with 3, landings
        // leave 2, 1 and 0, and the third ends the flight. Clearing flying also stops Move, so the
        // leftover hop speed lifts nothing and RestRoutine starts only once.
        if (hop.grounded && hop.bouncesLeft == 0) {
            SetLayer(layer::kDead);
            hop.flying = false;
            hop.ClampSpin(*Object(), *body->Object());
            StartRoutine(RestRoutine());
            return;
        }
        // Has to be renewed at each touch of the ground, since Bounce uses up both flags on
        // landing.
        if (hop.grounded) hop.ArmBounce();
        hop.Move(*Object());
    }

    Routine RestRoutine() {
        co_yield Seconds{0.26f};
        // Else a drop made without a trail would lie on the ground for good and never leave its coin.
        if (trail) trail->Stop();
        co_yield Seconds{0.15f};
        // Waits for the blinking to end, so the coin does not appear while the part still shows.
        co_yield Blink(body, 18);
        ReturnToPool(Object());
        SpawnFor(1, pool::StagePool, prefab::DefeatBurstPrefab, Position());
        Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, Position());
    }

    bool emitTrail = false;
    Ref<ParticleSystem> trail;
    Ref<Renderer> body;
    Hop hop;
};

/// A boulder that drops in and bounces three times, by its clip, over a shadow.
class PooledFadeEffect final : public Script {
public:
    static void Describe(ScriptType<PooledFadeEffect>& type) {
        using T = PooledFadeEffect;
        type.Field("model", &T::model);
        type.Field("modelAnimation", &T::modelAnimation);
        type.Field("shadowAnchor", &T::shadowAnchor);
        type.On(msg::Awake, [](T& self) { self.stageStateObject = FindWithTag(tag::StageStateTag); });
        type.On(msg::SpawnedMessage, &T::BounceRoutine);
        type.On(msg::DespawnedMessage, [](T& self) { self.shadow.Hide(); });
        type.On(msg::Update, &T::Update);
        type.On(msg::Collect, &T::Collect);
        // To the stage it woke in; one missing then fails here.
        type.On(msg::ReportToStage, [](T& self) { self.stageStateObject->Send(msg::BounceReportMessage); });
    }

private:
    struct Thud {
        float wait, volume;
    };
    // Each wait runs from the thud before it, so they sound at 0.78, 1.45 and 2.08 seconds, and
    // the boulder leaves at 2.58. Nothing ties these to the clips: a clip retimed needs new waits.
    static constexpr Thud kThuds[] = {{0.78f, 1}, {0.67f, 0.65f}, {0.63f, 0.3f}};
    static constexpr float kModelScale = 0.09112991f;

    Routine BounceRoutine() {
        RequirePrefab(pool::StagePool, prefab::ShadowPrefab);
        // Mirrors the model half the time; the sign changes, the size does not.
        model->SetScaleX(Random::Value() > 0.5f ? -kModelScale : kModelScale);
        modelAnimation->Play(Random::Value() > 0.5f ? clip::BounceClipB : clip::BounceClipA);
        shadow.Show({shadowAnchor->Position().x, kGroundY, Position().z});
        // Starts invisible so that Update can fade it in.
        shadow.Object()->Get<Renderer>()->color.a = 0;
        for (const Thud& thud : kThuds) {
            co_yield Seconds{thud.wait};
            AudioController::PlayWithVolume(sound::BounceSound, thud.volume);
        }
        co_yield ReturnAfter(0.5f, Object());
    }

    void Update() const {
        // Only depth follows the anchor; x and height stay as they were at launch. This relies on
        // the shadow having been shown by BounceRoutine.
        shadow.Object()->SetZ(shadowAnchor->Position().z);
        Renderer& shade = *shadow.Object()->Get<Renderer>();
        // The negative rate makes the fade step add alpha, up to 1.
        if (shade.color.a < 1) FadeStep(shade, -1);
    }

    void Collect() const {
        AudioController::Play(sound::BreakSound);
        // Ends the bounce early. The shadow is not hidden here but by the DespawnedMessage
        // handler, which serves the timed end as well.
        ReturnToPool(Object());
    }

    Ref<GameObject> model, shadowAnchor, stageStateObject;
    Ref<Animation> modelAnimation;
    BorrowedShadow shadow;
};

}  // namespace

void RegisterBouncingDrops(ScriptRegistry& registry) { registry.Add<SpawnedParticleAttack, PooledFadeEffect>(); }

}  // namespace cinder
