#include "game/combat/borrowed_shadow.h"
#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/combat/projectiles/puff_trail.h"
#include "game/names/hero.h"
#include "game/stage/camera_controller.h"

// Missiles that end on the ground.
namespace cinder {
namespace {

/// Comes down in a straight line and leaves a crater.
class Meteor : public Script {
public:
    static void Describe(ScriptType<Meteor>& type) {
        type.Field("speed", &Meteor::speed);
        type.Field("groundY", &Meteor::groundY);
        type.Field("hitRadius", &Meteor::hitRadius);
        type.Field("hitMask", &Meteor::hitMask);
        type.Field("pieces", &Meteor::pieces);
    }

protected:
    static constexpr float kDrift = 0.3f;

    /// Moves for one step, and says whether it is down.
    bool Fall() const {
        if (Position().y > groundY) Translate(direction * Time::Delta() * speed);
        return Position().y <= groundY;
    }

    PrefabName Pieces() const { return pieces; }
    std::vector<Ref<Collider>> Victims() const { return Physics::OverlapSphere(Position(), hitRadius, hitMask); }

    /// `sound`, if any, plays as the camera shakes, before the crater and pieces appear.
    void Land(PrefabName mark, const Ref<CameraController>& camera, SoundId sound = {}) const {
        ReturnToPool(Object());
        camera->Shake();
        if (sound) AudioController::Play(sound);
        const Vector3 spot = Position().WithY(groundY);
        const Ref<GameObject> crater = Pool(pool::StagePool).Spawn(mark, spot + kBack * 0.01f);
        for (int i = 0; i < 3; ++i) Pool(pool::ItemPool).Spawn(pieces, spot);
        if (crater) crater->SetScaleX(LocalScale().x > 0 ? 1.f : -1.f);
    }

    Vector3 direction;
    float groundY = 0;
    LayerMask hitMask = kAllLayers;

private:
    float speed = 0, hitRadius = 0.198f;
    PrefabName pieces = prefab::ScatterPrefab;
};

/// An enemy's boulder. It throws its victims to a random side.
class SideHitProjectile final : public Meteor {
public:
    static void Describe(ScriptType<SideHitProjectile>& type) {
        using T = SideHitProjectile;
        type.Include<Meteor>();
        type.Field("velocity", &T::direction);
        // Without the camera it still strikes and leaves as it lands, and shows nothing more.
        type.On(msg::Awake, [](T& self) { self.camera = CameraController::Find(); });
        type.On(msg::Start, [](T& self) {
            RequirePrefab(pool::StagePool, prefab::BlastMarkPrefab);
            RequirePrefab(pool::ItemPool, self.Pieces());
        });
        type.On(msg::Update, &T::Advance);
        type.On(msg::DriftLeft, [](T& self) { self.direction.x = -kDrift; });
        type.On(msg::DriftRight, [](T& self) { self.direction.x = kDrift; });
    }

private:
    static constexpr int kDamage = 20;

    void Advance() {
        if (!Fall()) return;
        for (const Ref<Collider>& hit : Victims())
            hit->Send(CoinFlip() ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, kDamage);
        Land(prefab::BlastMarkPrefab, camera, sound::BlastLandSound);
    }

    Ref<CameraController> camera;
};

struct BombKind {
    float strength;  ///< Its share of the hero's projectile damage.
    Message blow;
    SoundId launchSound, landingSound;
};

constexpr BombKind kBomb{0.6f, msg::AreaDamageMessage, {}, sound::BombBlastSound};
constexpr BombKind kHailstone{1, msg::DamageMessageE, sound::FormSound, {}};

/// Something that the hero calls down. It falls to the height that it is told, and strikes there.
class FallingBomb final : public Meteor {
public:
    explicit FallingBomb(const BombKind& kind) : kind(kind) {}

    static void Describe(ScriptType<FallingBomb>& type) {
        using T = FallingBomb;
        type.Include<Meteor>();
        type.Field("direction", &T::direction);
        type.Field("effectName", &T::effectName);
        type.On(msg::Start, &T::FindPieces);
        type.On(msg::SpawnedMessage, &T::Prepare);
        type.On(msg::Update, &T::Update);
        for (Message name : {msg::LaunchLeft, msg::GoLeftMessage})
            type.On(name, [](T& self, float ground) { self.Launch(-kDrift, ground); });
        for (Message name : {msg::LaunchRight, msg::GoRightMessage})
            type.On(name, [](T& self, float ground) { self.Launch(kDrift, ground); });
        for (Message name : {msg::ArmHeroRoutine, msg::FirstStrikeMessage})
            type.On(name, [](T& self) { self.heroRoutineArmed = true; });
        type.On(msg::ReleaseSpawned, [](T& self) { self.hero = {}; });
        // A plainly wrong result otherwise: with its crater and pieces let go of, every later landing would show
        // neither.
        type.On(msg::ReleaseReferences, [](T& self) {
            self.hero = {};
            self.camera = {};
        });
    }

private:
    /// Its crater and pieces, so that a scene short of one stops as the bomb starts, not as it lands.
    void FindPieces() const {
        RequirePrefab(pool::StagePool, effectName);
        RequirePrefab(pool::ItemPool, Pieces());
    }

    void Prepare() {
        if (!hero) hero = OnHero<CombatHero>();
        if (!camera) camera = CameraController::Find();
        damage = static_cast<int>(static_cast<float>(hero->ProjectileDamage()) * kind.strength);
        if (kind.launchSound) AudioController::Play(kind.launchSound);
    }

    void Launch(float drift, float ground) {
        direction.x = drift;
        groundY = ground;
    }

    void Update() {
        if (!Fall()) return;
        const auto hits = Victims();
        if (!hits.empty() && heroRoutineArmed) {
            // The flash runs on the hero: on the bomb, which leaves in this frame, it would never reopen its gate (a
            // plainly wrong result).
            if (Random::Value() >= 0.8f) hero->TryFlash();
            heroRoutineArmed = false;
        }
        for (const Ref<Collider>& hit : hits) {
            hit->Send(kind.blow, damage);
            hit->Send(msg::HitCountMessage, damage);
        }
        Land(effectName, camera, kind.landingSound);
    }

    const BombKind& kind;
    PrefabName effectName;
    Ref<CombatHero> hero;
    Ref<CameraController> camera;
    int damage = 0;
    bool heroRoutineArmed = false;  ///< The next hit may set off the hero's slow-motion flash.
};

/// A lobbed shell with a shadow. It hurts nobody, and tells the stage where it lands.
class ShadowedProjectile final : public Script {
public:
    static void Describe(ScriptType<ShadowedProjectile>& type) {
        using T = ShadowedProjectile;
        type.Field("gravity", &T::gravity);
        type.On(msg::SpawnedMessage, &T::Setup);
        type.On(msg::DespawnedMessage, &T::Release);
        type.On(msg::Update, &T::Update);
        type.On(msg::GoLeftMessage, [](T& self) { self.velocity.x = -self.speed; });
        type.On(msg::GoRightMessage, [](T& self) { self.velocity.x = self.speed; });
    }

private:
    static constexpr float kGroundHeight = 0.18f, kMargin = 0.005f, kJumpSpeed = 0.8f;
    static constexpr Vector3 kShadowOffset{-0.004f, 0, 0.02f};

    void Setup() {
        loopSound = AudioController::Play(sound::ProjectileLoopSound);
        speed = Random::Range(0.39f, 0.41f);
        launchJumpDue = !grounded;
        velocity.y = kJumpSpeed;
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        shadow.Show(Position() + kShadowOffset);
    }

    /// A shell taken back before it lands must leave no flight sound or shadow behind: a loop with no shell would
    /// play on (a plainly wrong result).
    void Release() {
        loopSound.Stop();
        shadow.Hide();
    }

    void Update() {
        grounded = Position().y <= kGroundHeight + kMargin;
        // Back in its pool, neither it nor its shadow moves on: the pool may already have handed either out again.
        if (grounded) return Detonate();
        velocity.y = launchJumpDue ? kJumpSpeed : velocity.y - gravity * Time::Delta();
        launchJumpDue = false;
        Translate(velocity * Time::Delta());
        shadow.MoveTo((Position() + kShadowOffset).WithY(kGroundHeight));
    }

    void Detonate() const {
        loopSound.Stop();
        AudioController::Play(sound::BlastSound);
        Object()->SetY(kGroundHeight);
        ReturnToPool(Object());
        const Blast blast = ShowBlast(Position(), 1.111111f, true);
        for (const Ref<GameObject>& piece : {blast.fireball, blast.glow})
            if (piece) piece->Send(msg::AnchorCueMessage, 1);
        NotifyStage(msg::ImpactReportMessage);
    }

    float gravity = 0, speed = 0;
    Vector3 velocity;
    bool grounded = false, launchJumpDue = false;
    AudioObject loopSound;
    BorrowedShadow shadow;
};

/// A rocket that is told to climb out of sight, or to come down and explode.
class RisingObject final : public Script {
public:
    static void Describe(ScriptType<RisingObject>& type) {
        using T = RisingObject;
        type.Field("model", &T::model);
        type.Field("riseSpeed", &T::riseSpeed);
        type.Field("fallSpeed", &T::fallSpeed);
        type.Field("puffScale", &T::puffScale);
        type.Field("puffInterval", &T::puffInterval);
        type.On(msg::Start, [](T&) {
            RequirePrefab(pool::StagePool, prefab::RunDustPrefab);
            RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
            RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        });
        for (Message name : {msg::SpawnedMessage, msg::PrimeTimer})
            type.On(name, [](T& self) { self.puffTimer = self.puffInterval - 0.01f; });
        type.On(msg::Update, &T::Update);
        type.On(msg::StartRising, [](T& self) { self.Enter(Mode::Rising); });
        type.On(msg::StartFalling, [](T& self) { self.Enter(Mode::Falling); });
        type.On(msg::Halt, [](T& self) { self.Enter(Mode::Halted); });
    }

private:
    enum class Mode { Halted, Rising, Falling };
    static constexpr float kCeiling = 1, kFloor = 0.235f;

    void Enter(Mode next) {
        mode = next;
        model->SetLocalEulerAngles({kTiltDegrees, 0, mode == Mode::Falling ? 180.f : 0.f});
        if (mode == Mode::Falling) AudioController::Play(sound::FallStartSound);
    }

    void Update() {
        if (mode == Mode::Rising) {
            Fly(kUp * riseSpeed, msg::RisePuffMessage);
            if (Position().y >= kCeiling) ReturnToPool(Object());
        } else if (mode == Mode::Falling) {
            Fly(kDown * fallSpeed, msg::FallPuffMessage);
            if (Position().y > kFloor) return;
            SpawnBlast(Position(), 1.11f);
            ReturnToPool(Object());
        }
    }

    void Fly(Vector3 velocity, Message drift) {
        if (Elapsed(puffTimer, puffInterval))
            StartRoutine(EmitPuffs(
                Object(), {FloatRange{0, -0.01f}, {0, 0.02f}, kOne * puffScale, drift, msg::PuffStartMessage}));
        Translate(velocity * Time::Delta());
    }

    Ref<GameObject> model;
    float riseSpeed = 0, fallSpeed = 0, puffScale = 0, puffInterval = 0, puffTimer = 0;
    Mode mode = Mode::Halted;
};

}  // namespace

void RegisterFallingProjectiles(ScriptRegistry& registry) {
    registry.Add<FallingBomb, kBomb>("FallingBomb");
    registry.Add<FallingBomb, kHailstone>("HeroFallingProjectile");
    registry.Add<SideHitProjectile, ShadowedProjectile, RisingObject>();
}

}  // namespace cinder
