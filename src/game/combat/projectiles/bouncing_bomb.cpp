#include "game/combat/borrowed_shadow.h"
#include "game/combat/common.h"
#include "game/combat/hop.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Bounces lower and lower where its thrower sends it, then blinks for its fuse and blows up. The blast hurts, not it.
class BouncingBomb final : public Script {
public:
    static void Describe(ScriptType<BouncingBomb>& type) {
        using T = BouncingBomb;
        type.Field(
            "gravity", [](T & self) -> auto& { return self.hop.gravity; });
        type.Field("flashSprite", &T::flashSprite);
        type.Field("fuseTime", &T::fuseTime);
        type.Field("bounceLimit", &T::bounceLimit);
        type.On(msg::Awake, [](T& self) {
            Require<AudioController>(tag::AudioControllerTag);
            StageState::Find();
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::SpawnedMessage, &T::Setup);
        type.On(msg::DespawnedMessage, &T::Release);
        type.On(msg::Update, &T::Update);
        type.On(msg::LateUpdate, &T::GroundStep);
        type.On(msg::Launch, &T::Launch);
        type.On(msg::SetBounceLimit, [](T& self, int limit) { self.bounceLimit = limit; });
        type.On(msg::ResetFuse, [](T& self) {
            self.fuseTime = 1;
            self.bounceLimit = 0;
        });
        type.On(msg::SetFuseTime, [](T& self, float seconds) { self.fuseTime = seconds; });
        type.On(msg::MoveLeft, [](T& self) { self.Head(-self.runSpeed); });
        type.On(msg::MoveRight, [](T& self) { self.Head(self.runSpeed); });
        type.On(msg::DriftLeft, [](T& self) { self.Drift(-1); });
        type.On(msg::DriftRight, [](T& self) { self.Drift(1); });
        type.On(msg::MoveLeftAtSpeed, [](T& self, float speed) { self.Head(-speed); });
        type.On(msg::MoveRightAtSpeed, [](T& self, float speed) { self.Head(speed); });
        type.On(msg::SetVelocityX, [](T& self, float speed) { self.hop.velocity.x = speed; });
        type.On(msg::SetVelocityZ, [](T& self, float speed) { self.hop.velocity.z = speed; });
        type.On(msg::FuseSequence, &T::FuseSequence);
    }

private:
    // clang-format off
    //                                       bounces left: 0   1   2             3             4             5
    static constexpr HopTable kLaunchSpeeds{{{}, {}, {1.5f, 1.6f}, {1.5f, 1.6f}, {1.6f, 1.7f}, {0.5f, 1.9f}}};
    // clang-format on
    static constexpr float kGroundMargin = 0.005f, kBlinkInterval = 0.04f, kFlashAlpha = 0.8f;
    static constexpr float kShadowBand = 0.3f, kShadowGrowth = 0.18f, kShadowSmallest = 0.6f;
    static constexpr Vector3 kShadowOffset{-0.004f, 0, 0.02f};

    void Setup() {
        flashSprite->SetEnabled(false);
        blinking = false;
        loopSound = AudioController::Play(sound::BombLoopSound);
        Launch();
        hop.velocity.y = hop.jumpSpeed;
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        for (PrefabName onGround : {prefab::GroundFxPrefab, prefab::ShadowPrefab})
            RequirePrefab(pool::StagePool, onGround);
        shadow.Show(Position() + kShadowOffset);
    }

    void Launch() {
        hop.flying = true;
        runSpeed = Random::Range(0.3f, 0.5f);
        hop.bouncesLeft = 3;
        hop.PickSpeed(kLaunchSpeeds);
        if (!hop.grounded) hop.hopNow = true;
    }

    /// Fault mended: a bomb taken back before it goes off would hum on forever and leave its shadow lying there.
    void Release() {
        loopSound.Stop();
        shadow.Hide();
    }

    void Head(float speed) { hop.velocity = {speed, hop.velocity.y, 0}; }

    void Drift(float side) {
        hop.velocity.x = side * runSpeed * Random::Range(0.05f, 1.2f);
        hop.velocity.z = Random::Range(-0.3f, 0.3f);
    }

    void Update() {
        if (blinking && Elapsed(blinkTimer, kBlinkInterval))
            flashSprite->color.a = flashSprite->color.a == kFlashAlpha ? 0 : kFlashAlpha;
        // The shared bounce lifts off a body that stands above the ground, else a bomb taken again from the pool
        // after resting there keeps its old footing and drops instead of being thrown (a plainly wrong result).
        if (hop.flying || hop.grounded) hop.Bounce(*Object(), kLightBounce);
        if (hop.flying) Move();
        // Fault mended: one with no shadow to spare would fail here every frame and in its fuse before it leaves, so
        // it would hang there blinking and never blow up.
        if (const Ref<GameObject> shade = shadow.Object()) {
            shade->SetPosition((Position() + kShadowOffset).WithY(kGroundY));
            const float size = (kGroundY + kShadowBand - Position().y) / kShadowBand * kShadowGrowth + kShadowSmallest;
            shade->SetLocalScale({size, size, shade->LocalScale().z});
        }
    }

    void Move() {
        if (hop.grounded) {
            if (hop.bouncesLeft >= 1) hop.ArmBounce();
            if (hop.bouncesLeft == bounceLimit) {
                hop.flying = false;
                StartRoutine(FuseSequence());
            }
        }
        hop.Move(*Object());
    }

    void GroundStep() {
        hop.SnapToGround(*Object(), kGroundMargin);
        if (Position().y > kGroundY + kGroundMargin) hop.grounded = false;
        hop.Fall();
    }

    Routine FuseSequence() {
        flashSprite->SetEnabled(true);
        blinking = true;
        co_yield Seconds{fuseTime};
        loopSound.Stop();
        // It bangs before it and its shadow go; the blast follows.
        AudioController::Play(sound::BlastSound);
        Release();
        Pool(pool::EffectPool).Despawn(Object());
        ShowBlast(Position(), 1.111111f, true);
        camera->Shake();
    }

    Ref<Sprite> flashSprite;
    Ref<CameraController> camera;
    Hop hop;
    float runSpeed = 0, blinkTimer = 0, fuseTime = 0;
    int bounceLimit = 0;
    bool blinking = false;
    AudioObject loopSound;
    BorrowedShadow shadow;
};

}  // namespace

void RegisterBouncingBomb(ScriptRegistry& registry) { registry.Add<BouncingBomb>(); }

}  // namespace cinder
