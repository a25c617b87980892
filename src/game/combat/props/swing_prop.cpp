#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

/// A hanging prop that swings when struck. Its clips never play by themselves: each has a speed that moves its time,
/// which a blow sets and a steady pull takes back, so it swings up, back and comes to rest. Over the top the first
/// time, it counts as broken, and its last swing carries it on.
class BoneTimeScrubber final : public Script {
public:
    static void Describe(ScriptType<BoneTimeScrubber>& type) {
        using T = BoneTimeScrubber;
        type.Field("swingAccel", &T::swingAccel);
        type.Field("kickSpeed", &T::kickSpeed);
        type.Field("maxSpeed", &T::maxSpeed);
        type.Field("animatorA", &T::animatorA);
        type.Field("animatorB", &T::animatorB);
        type.Field("animatorC", &T::animatorC);
        type.Field("swingAnimation", &T::swingAnimation);
        type.Field("heightMarker", &T::heightMarker);
        type.On(msg::Awake, [](T& self) {
            self.stageObject = Require(tag::StageStateTag);
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, &T::Update);
        type.On(msg::HitCountMessage, &T::Kick);
    }

private:
    static constexpr float kBottom = 0.104f, kTop = 0.313f;

    void Start() const {
        RequirePrefab(pool::EffectPool, prefab::HitEffectPrefabC);
        RequirePrefab(pool::StagePool, prefab::HitEffectPrefabB);
        for (const Ref<BoneAnimation>& bones : {animatorA, animatorB, animatorC}) Hold(*bones, clip::SwingBoneClip);
        Hold(*swingAnimation, clip::SwingClip);
    }

    static void Hold(ClipPlayer& player, ClipName name) {
        player.Play(name);
        player.State(name).speed = 0;
    }

    void Update() {
        const float dt = Time::Delta();
        animatorA->State(clip::SwingBoneClip).time += dt * speedA;
        animatorB->State(clip::SwingBoneClip).time += dt * speedB;
        animatorC->State(clip::SwingBoneClip).time += dt * speedA * 0.7f;
        // It falls back faster than it rises.
        swingAnimation->State(clip::SwingClip).time += dt * speedC * (speedC < 0 ? 1.5f : 0.3f);

        const float height = heightMarker->LocalPosition().y;
        if (height <= kBottom) {
            speedA = Max(speedA, 0.f);
            speedB = Min(speedB, 0.f);
            speedC = Max(speedC, 0.f);
            if (!swinging) return;
            swinging = false;
            StopLoop();
            AudioController::Play(sound::SwingStopSound);
            return;
        }
        if (height >= kTop) {
            if (!topReached) {
                SetSpeeds(kickSpeed);
                SetLayer(layer::kDead);
                stageObject->Send(msg::ObjectBrokenMessage);
                topReached = true;
                StopLoop();
                AudioController::Play(sound::SwingTopSound);
            }
            const float pull = dt * swingAccel * 0.4f;
            speedA = Max(speedA - pull, 0.f);
            speedB = Min(speedB + pull, 0.f);
        } else {
            const float pull = dt * swingAccel;
            speedA = Max(speedA - pull, -maxSpeed);
            speedB = Min(speedB + pull, maxSpeed);
            speedC = Max(speedC - pull, -maxSpeed);
        }
        if (swinging) return;
        swinging = true;
        if (!loopSound) loopSound = AudioController::Play(sound::SwingLoopSound);
    }

    /// A blow sets the speeds, whatever they were; it is not bounded by `maxSpeed`.
    void Kick() {
        SetSpeeds(kickSpeed);
        RandomCameraShake(*camera);
        SpawnHitEffects(Position() + Vector3{0.04f, Random::Range(0.f, 0.1f), -0.05f}, pool::StagePool, kHitStarTime,
                        prefab::HitEffectPrefabC);
        AudioController::Play(sound::HitSoundA);
        AudioController::Play(sound::PropHitSound);
    }

    void SetSpeeds(float speed) {
        speedA = speed;
        speedB = -speed;
        speedC = speed;
    }

    void StopLoop() {
        if (loopSound) loopSound.Stop();
        loopSound = {};
    }

    float speedA = 0, speedB = 0, speedC = 0;  ///< B runs against A; C drives the clip that moves the marker.
    float swingAccel = 0, kickSpeed = 0, maxSpeed = 0;
    Ref<BoneAnimation> animatorA, animatorB, animatorC;
    Ref<Animation> swingAnimation;
    Ref<GameObject> heightMarker;
    Ref<GameObject> stageObject;
    Ref<CameraController> camera;
    bool topReached = false, swinging = false;
    AudioObject loopSound;
};

}  // namespace

void RegisterSwingProp(ScriptRegistry& registry) { registry.Add<BoneTimeScrubber>(); }

}  // namespace cinder
