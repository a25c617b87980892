#include "game/combat/common.h"
#include "game/combat/roadside_hazard.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

// What a riding partner passes. Each leaves once the view has moved far enough beyond it.
namespace cinder {
namespace {

/// A glider, or anything else that its clips fly into the riding partner.
class HazardTrapB final : public RoadsideHazard {
public:
    static void Describe(ScriptType<HazardTrapB>& type) {
        using T = HazardTrapB;
        type.Field("movingPart", &T::movingPart);
        type.Field("launcherAnimation", &T::launcherAnimation);
        type.Field("damage", &T::damage);
        type.Field("message", &T::message);
        type.Field("riderTag", &T::riderTag);
        type.On(msg::Awake, [](T& self) { self.FindViewAnchor(); });
        type.On(msg::Start, &T::SetUpClips);
        type.On(msg::SpawnedMessage, &T::Respawn);
        type.On(msg::Update, &T::CheckHit);
        type.On(msg::PlayMoveClipA, [](T& self) { self.Get<Animation>()->Play(clip::TrapMoveClipA); });
        type.On(msg::PlayMoveClipB, [](T& self) { self.Get<Animation>()->Play(clip::TrapMoveClipB); });
        type.On(msg::StopAnimation, [](T& self) { self.Get<Animation>()->StopAll(); });
    }

private:
    /// Once, as its first life starts: the launch plays on what the launcher's own clips do in later lives.
    void SetUpClips() {
        launcherAnimation->State(clip::TrapLaunchClip).speed = 1.5f;
        launcherAnimation->Play(clip::TrapLaunchClip);
        target = FindRider();
        for (ClipName name : {clip::TrapMoveClipA, clip::TrapMoveClipB}) Get<Animation>()->State(name).speed = 0.5f;
    }

    void Respawn() {
        if (!target) target = FindRider();
        Object()->GetInChildren<Renderer>()->SetEnabled(true);
        movingPart->SetLocalPosition({});
    }

    /// Whoever rides the stage: D on her goat, unless its content names another.
    Ref<GameObject> FindRider() const { return Require(riderTag); }

    void CheckHit() {
        if (Distance(movingPart->Position(), target->Position()) < 0.15f && target->Layer() == layer::kHero) {
            ReturnToPool(Object());
            target->Send(message, damage);
        }
        LeaveIfBehind(movingPart->Position(), 0.76f);
    }

    Ref<GameObject> movingPart, target;
    Ref<Animation> launcherAnimation;
    int damage = 0;
    Message message = msg::HazardDamageMessage;
    Tag riderTag = tag::PartnerDTag;
};

/// A turret that rests, then fires two shots into the depth, hurting whatever is in its line meanwhile.
class SightShooter final : public RoadsideHazard {
public:
    static void Describe(ScriptType<SightShooter>& type) {
        type.Field("muzzle", &SightShooter::muzzle);
        type.Field("sightMask", &SightShooter::sightMask);
        type.On(msg::Awake, [](SightShooter& self) { self.FindViewAnchor(); });
        type.On(msg::Start, [](SightShooter&) { RequirePrefab(pool::EffectPool, prefab::SightShotPrefab); });
        type.On(msg::SpawnedMessage, &SightShooter::ResetCycle);
        type.On(msg::Update, &SightShooter::Update);
        type.On(msg::SetIdleTimer, [](SightShooter& self, float seconds) { self.idleTimer = seconds; });
    }

private:
    static constexpr float kRest = 2, kBurst = 0.7f, kShotInterval = 0.25f;
    static constexpr int kDamage = 10;

    void ResetCycle() {
        EndBurst();
        idleTimer = 0;
    }

    /// The rest keeps what it was set to meanwhile: only a new spawn starts it again.
    void EndBurst() {
        bursting = sightOn = false;
        shotTimer = 0;
    }

    void Update() {
        if (!bursting) bursting = Elapsed(idleTimer, kRest);
        if (bursting && Elapsed(shotTimer, kShotInterval)) Shoot();
        if (bursting && Elapsed(burstTimer, kBurst)) EndBurst();
        if (sightOn) SightCheck();
        LeaveIfBehind(Position(), 0.775f);
    }

    void Shoot() {
        sightOn = true;
        SpawnFor(0.466f, pool::EffectPool, prefab::SightShotPrefab, muzzle->Position() + Vector3{0.01f, 0.02f, 0},
                 kTilt);
        AudioController::Play(sound::SightShotSound);
    }

    void SightCheck() const {
        const auto hit = Physics::SphereCast(Position(), 0.1f, kForward, 1, sightMask);
        if (!hit) return;
        hit->collider->Send(msg::DamageMessage, kDamage);
        hit->collider->Send(msg::HitPointMessage, Position());
    }

    Ref<GameObject> muzzle;
    LayerMask sightMask = kAllLayers;
    bool bursting = false, sightOn = false;
    float shotTimer = 0, burstTimer = 0, idleTimer = 0;
};

constexpr float kLaunchSpin = 30, kFastSpin = 50;

struct LauncherKind {
    float startSpin, despawnDistance;
    bool carriesUnits;
};
// The follower carousel stands still until it is launched; the troop carousel turns from the start.
constexpr LauncherKind kLauncherA{0, 0.94f, false}, kLauncherB{kFastSpin, 0.96f, true};

/// A carousel that carries four followers, or four units around one follower.
class AnimatedLauncher final : public RoadsideHazard {
public:
    explicit AnimatedLauncher(const LauncherKind& kind) : kind(kind), spinSpeed(kind.startSpin) {}

    static void Describe(ScriptType<AnimatedLauncher>& type, const LauncherKind& kind) {
        using T = AnimatedLauncher;
        type.Field("spinningPart", &T::spinningPart);
        type.Field("anchors", &T::anchors);
        type.On(msg::Awake, [](T& self) {
            self.FindViewAnchor();
            self.Get<Animation>()->State(clip::CarrierClip).speed = 0.5f;
        });
        type.On(msg::SpawnedMessage, &T::Launch);
        type.On(msg::Update, &T::Update);
        if (kind.carriesUnits)
            type.Field("unitPrefab", &T::unitPrefab);
        else
            type.On(msg::SpeedUp, &T::SpeedUp);
    }

private:
    static constexpr std::size_t kRiders = 4;

    void Launch() {
        if (!kind.carriesUnits) {
            spinSpeed = kLaunchSpin;
            for (std::size_t i = 0; i < kRiders; ++i)
                riders[i] = Pool(pool::EffectPool).Spawn(prefab::LauncherFollowerPrefab, anchors[i]->Position());
            return;
        }
        // Both look-ups come before any spawn, so a bad name brings no troops.
        Get<Animation>()->Play(clip::CarrierClip);
        RequirePrefab(pool::UnitPool, unitPrefab);
        RequirePrefab(pool::EffectPool, prefab::LauncherFollowerPrefab);
        for (std::size_t i = 0; i < kRiders; ++i)
            riders[i] = Pool(pool::UnitPool).Spawn(unitPrefab, anchors[i]->Position());
        Pool(pool::EffectPool).Spawn(prefab::LauncherFollowerPrefab, spinningPart->Position());
    }

    void SpeedUp() {
        spinSpeed = kFastSpin;
        Get<Animation>()->Play(clip::CarrierClip);
    }

    void Update() {
        spinningPart->Rotate(kUp * Time::Delta() * spinSpeed, Space::World);
        LeaveIfBehind(Position(), kind.despawnDistance);
        for (std::size_t i = 0; i < kRiders; ++i) {
            // Fault: pinning a rider that went back to its pool would drag it once it is spawned for someone else.
            if (riders[i] && !riders[i]->IsActive()) riders[i] = {};
            if (riders[i]) riders[i]->SetPosition(anchors[i]->Position());
        }
    }

    const LauncherKind& kind;
    Ref<GameObject> spinningPart;
    std::array<Ref<GameObject>, kRiders> anchors, riders;
    PrefabName unitPrefab;
    float spinSpeed;
};

}  // namespace

void RegisterRoadsideHazards(ScriptRegistry& registry) {
    registry.Add<HazardTrapB, SightShooter>();
    registry.Add<AnimatedLauncher, kLauncherA>("AnimatedLauncherA");
    registry.Add<AnimatedLauncher, kLauncherB>("AnimatedLauncherB");
}

}  // namespace cinder
