#include "game/combat/common.h"
#include "game/combat/roadside_hazard.h"
#include "game/enemies/great_unit.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

// The small units that come at the skiff along its lane. They have no hit points: a few hits knock one away.
namespace cinder {
namespace {

constexpr int kContactDamage = 10;
constexpr float kHitPause = 0.4f, kWaking = 0.6f, kHitEffectsAbove = 0.035f;
constexpr FloatRange kKnockDrift{-0.5f, 0.5f};
constexpr SortingLayer kNormalLayer = SortingLayer::Default, kKnockedLayer = SortingLayer::Foreground;

/// What both kinds do with a hit, and how they are knocked away.
class RideUnit : public RoadsideHazard {
public:
    static void Describe(ScriptType<RideUnit>& type) {
        type.Field("bodyRenderer", &RideUnit::bodyRenderer);
        type.Field("body", &RideUnit::body);
        type.Field("boneAnimation", &RideUnit::bones);
        type.Field("velocity", &RideUnit::velocity);
        type.Field("speed", &RideUnit::speed);
        type.Field("hitMask", &RideUnit::hitMask);
        type.Field("hitsLeft", &RideUnit::hitsLeft);
        type.On(msg::Awake, &RideUnit::Awake);
        type.On(msg::Start, [](RideUnit&) {
            for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, each);
            RequirePrefab(pool::EffectPool, prefab::RideUnitPrefabKnockout);
        });
        type.On(msg::DamageMessage, &RideUnit::TakeHit);
        type.On(msg::RideUnitHitRoutine, &RideUnit::HitRoutine);
    }

    int hitsLeft = 0;
    Vector3 velocity;
    float speed = 1;

protected:
    RideUnit(ClipName rootClip, int hits) : hitsLeft(hits), rootClip(rootClip) {}

    virtual void ShowHit() = 0;
    /// Sets out on its way back to the pool.
    virtual void KnockAway() = 0;
    virtual bool ShowsDefeatEffect() const = 0;
    virtual bool PausesRootWhenKnocked() const = 0;

    void Awake() {
        rootAnimation = Get<Animation>();
        focus = Require(tag::AltTargetTag);
        camera = Require<CameraController>(tag::CameraTag);
    }

    /// On the dead layer while it comes into the lane.
    Routine Wake() {
        body->SetLayer(layer::kDead);
        bodyRenderer->sortingLayer = kNormalLayer;
        bones->Play(clip::RideUnitClipMove);
        co_yield Seconds{kWaking};
        body->SetLayer(layer::kTarget);
    }

    void Drift() { Translate(velocity * Time::Delta() * speed); }

    /// It flies off at random along the lane, in front of everything seven times in ten.
    void Launch() {
        velocity.x = kKnockDrift.Draw();
        StartRoutine(KnockedRoutine(Random::Value() <= 0.7f));
    }

    void StopClips(bool allObjectClips) {
        if (allObjectClips)
            rootAnimation->StopAll();
        else
            rootAnimation->Stop(rootClip);
        bones->StopAll();
    }

    Ref<GameObject> focus;  ///< The ride, which carries the ray's hit flashes along.
    Ref<Animation> rootAnimation;
    Ref<CameraController> camera;
    Ref<Renderer> bodyRenderer;
    Ref<GameObject> body;
    Ref<BoneAnimation> bones;
    /// It strikes whatever it meets. Its own body answers no blow, so striking it costs nothing.
    LayerMask hitMask = kAllLayers;
    const ClipName rootClip;

private:
    void TakeHit() {
        RandomUnitShake(*camera);
        RestartRoutine(msg::RideUnitHitRoutine);
        ShowHit();
    }

    /// A hit that leaves it hits to spare holds it still a moment; the last knocks it away, and so does any after it.
    Routine HitRoutine() {
        bones->Stop(clip::RideUnitClipHit);
        AudioController::Play(sound::RideUnitSoundHitA);
        AudioController::Play(sound::RideUnitSoundHitB);
        hitsLeft -= 1;
        if (hitsLeft <= 0) {
            KnockAway();
            co_return;
        }
        rootAnimation->State(rootClip).speed = 0;
        bones->Play(clip::RideUnitClipHit);
        co_yield Seconds{kHitPause};
        rootAnimation->State(rootClip).speed = 1;
        bones->Play(clip::RideUnitClipMove);
    }

    Routine KnockedRoutine(bool onTop) {
        if (ShowsDefeatEffect()) Pool(pool::EffectPool).Spawn(prefab::RideUnitPrefabKnockout, body->Position());
        if (onTop) bodyRenderer->sortingLayer = kKnockedLayer;
        body->SetLayer(layer::kDead);
        const bool first = Random::Range(1, 3) == 1;
        bones->Play(onTop ? (first ? clip::RideUnitClipDefeatC : clip::RideUnitClipDefeatD)
                          : (first ? clip::RideUnitClipDefeatA : clip::RideUnitClipDefeatB));
        if (PausesRootWhenKnocked()) rootAnimation->State(rootClip).speed = 0;
        co_yield Seconds{onTop ? 1.f : 0.8f};
        ReturnToPool(Object());
    }
};

/// The lamp ray, a clockwork ray with a lantern in its mouth that the skiff drops into the lane. Its own clip carries
/// it along; it bites what is just ahead of it, and five hits knock it away.
class EnemyUnit03 final : public RideUnit {
public:
    EnemyUnit03() : RideUnit(clip::Unit03ClipRoot, kHits) {}

    static void Describe(ScriptType<EnemyUnit03>& type) {
        type.Include<RideUnit>();
        type.On(msg::Update, &EnemyUnit03::Update);
        type.On(msg::SpawnedMessage, &EnemyUnit03::Appear);
        type.On(msg::StopClips, [](EnemyUnit03& self) { self.StopClips(false); });
        type.On(msg::PlayCall, [](EnemyUnit03&) { AudioController::Play(sound::Unit03SoundCall); });
    }

private:
    static constexpr int kHits = 5;
    static constexpr float kLaneEnd = -1.96f, kBiteRadius = 0.05f, kBiteReach = 0.1f;

    void Update() {
        if (body->LocalPosition().x <= kLaneEnd) ReturnToPool(Object());
        if (moving) Drift();
        if (armed && !bones->IsPlaying(clip::RideUnitClipHit)) Bite();
    }

    void Bite() const {
        if (const auto hit = Physics::SphereCast(body->Position(), kBiteRadius, kLeft, kBiteReach, hitMask)) {
            hit->collider->Send(msg::DamageMessage, kContactDamage);
            hit->collider->Send(msg::HitPointMessage, body->Position());
        }
    }

    Routine Appear() {
        armed = true;
        moving = false;
        hitsLeft = kHits;
        rootAnimation->Play(rootClip);
        rootAnimation->State(rootClip).speed = 1;
        // Its body is still where its last life ended until the clip is posed: one that ended past the lane's end would
        // be taken back on its first frame (a plainly wrong result).
        rootAnimation->Sample();
        return Wake();
    }

    void ShowHit() override {
        SpawnUnitHitEffects(body->Position() + kUp * kHitEffectsAbove, focus);
        body->Send(msg::DamageShownMessage);
    }

    void KnockAway() override {
        AudioController::Play(sound::RideUnitSoundCry);
        armed = false;
        Launch();
        moving = true;
    }

    bool ShowsDefeatEffect() const override { return true; }
    bool PausesRootWhenKnocked() const override { return true; }

    bool moving = false, armed = false;
};

/// The ink jelly, a small drifting bell of ink with an ice-blue glow, that comes at the skiff in shoals. It drifts
/// ever left, stings what it touches, and one hit knocks it away.
class EnemyUnit05 final : public RideUnit {
public:
    EnemyUnit05() : RideUnit(clip::Unit05ClipRoot, kHits) {}

    static void Describe(ScriptType<EnemyUnit05>& type) {
        type.Include<RideUnit>();
        type.Field("damageShownTarget", &EnemyUnit05::damageShownTarget);
        type.On(msg::Update, &EnemyUnit05::Update);
        type.On(msg::SpawnedMessage, &EnemyUnit05::Appear);
        type.On(msg::StopClips, [](EnemyUnit05& self) { self.StopClips(true); });
        type.On(msg::RideCueMessageB, [](EnemyUnit05& self) { self.velocity.x = kFastDrift; });
        type.On(msg::FromPointAMessage, [](EnemyUnit05& self) { self.rootAnimation->Play(clip::Unit05ClipExtraA); });
        type.On(msg::FromPointBMessage, [](EnemyUnit05& self) { self.rootAnimation->Play(clip::Unit05ClipExtraB); });
        type.On(msg::GroupTailMessage, [](EnemyUnit05& self) { self.defeatEffectEnabled = true; });
    }

private:
    static constexpr int kHits = 1;
    static constexpr float kDrift = -0.2f, kFastDrift = -0.3f, kLeftBehind = 0.94f, kStingRadius = 0.1f;

    void Update() {
        Drift();
        LeaveIfBehind(Position(), kLeftBehind);
        if (hitsLeft >= 1) StrikeContacts(body->Position(), kStingRadius, hitMask, kContactDamage);
    }

    Routine Appear() {
        defeatEffectEnabled = false;
        hitsLeft = kHits;
        velocity.x = kDrift;
        return Wake();
    }

    void ShowHit() override {
        SpawnUnitHitEffects(body->Position() + kUp * kHitEffectsAbove);
        damageShownTarget->Send(msg::DamageShownMessage);
    }

    /// It cries out only now and then.
    void KnockAway() override {
        if (Random::Value() >= 0.6f) AudioController::Play(sound::RideUnitSoundCry);
        Launch();
    }

    bool ShowsDefeatEffect() const override { return defeatEffectEnabled; }
    bool PausesRootWhenKnocked() const override { return false; }

    Ref<GameObject> damageShownTarget;
    bool defeatEffectEnabled = false;  ///< The tail of a shoal leaves a burst of ink.
};

}  // namespace

void RegisterRideUnits(ScriptRegistry& registry) { registry.Add<EnemyUnit03, EnemyUnit05>(); }

}  // namespace cinder
