#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "platform/engine/animation.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Spins and sprays, switched by name, until it settles: it stops, leans back to the stage's tilt, moves to its rest
/// place and shows its rest look. Or it simply goes.
class EmitterControl final : public Script {
public:
    static void Describe(ScriptType<EmitterControl>& type) {
        using T = EmitterControl;
        type.Field("emitter", &T::emitter);
        type.Field("spinTransform", &T::spinTransform);
        type.Field("sprite", &T::sprite);
        type.Field("restSpriteName", &T::restSpriteName);
        type.Field("restPosition", &T::restPosition);
        type.Field("spinSpeed", &T::spinSpeed);
        type.On(msg::Update, [](T& self) {
            self.spinTransform->Rotate({0, 0, static_cast<float>(self.spinSpeed) * Time::Delta()});
        });
        type.On(msg::StopEmitting, [](T& self) { self.emitter->emitting = false; });
        type.On(msg::StartEmitting, [](T& self) { self.emitter->emitting = true; });
        type.On(msg::SetEnergy5, [](T& self) { self.emitter->SetLifetime(5, 5); });
        type.On(msg::SetEnergy15, [](T& self) { self.emitter->SetLifetime(15, 15); });
        type.On(msg::SetEnergy25, [](T& self) { self.emitter->SetLifetime(25, 25); });
        type.On(msg::Settle, &T::Settle);
        type.On(msg::Deactivate, [](T& self) { self.Object()->SetActive(false); });
    }

private:
    void Settle() {
        spinSpeed = 0;
        spinTransform->SetRotation(kTilt);
        Object()->SetPosition(restPosition);
        sprite->SetSprite(restSpriteName);
    }

    Ref<ParticleSystem> emitter;
    Ref<GameObject> spinTransform;
    Ref<Sprite> sprite;
    SpriteName restSpriteName;
    Vector3 restPosition;
    int spinSpeed = 800;  ///< Degrees a second.
};

/// A one-shot wobble: each restart turns it to a random angle, squeezes its drawing by ten in a hundred one way or
/// the other on each axis, and lets the squeeze settle back at `decayRate` hundredths a second.
class RandomRotateAnim final : public Script {
public:
    static void Describe(ScriptType<RandomRotateAnim>& type) {
        using T = RandomRotateAnim;
        type.Field("decayRate", &T::decayRate);
        type.On(msg::Awake, [](T& self) {
            self.wobbleAnimation = self.Get<Animation>();
            self.wobbleSprite = self.Get<Sprite>();
        });
        type.On(msg::Start, [](T& self) { self.wobbleAnimation->State(clip::WobbleClip).speed = 1.5f; });
        type.On(msg::Update, &T::Update);
        type.On(msg::LateUpdate, &T::LateUpdate);
        type.On(msg::Restart, &T::Restart);
    }

private:
    /// An offset that returns to 0 from the side it was pushed to.
    struct Offset {
        float value = 0;
        bool down = false, up = false;
    };

    void Restart() {
        Object()->SetRotation(Quaternion::Euler(0, 0, static_cast<float>(Random::Range(0, 360))));
        x = y = {};
        x.value = Random::Range(0, 2) == 0 ? 10.f : -10.f;
        y.value = Random::Range(0, 2) == 0 ? 10.f : -10.f;
        wobbleAnimation->Replay(clip::WobbleClip);
        for (Offset* offset : {&x, &y}) {
            offset->down = offset->value > 0;
            offset->up = offset->value < 0;
        }
    }

    void Update() {
        const float step = Time::Delta() * decayRate;
        for (Offset* offset : {&x, &y})
            if (offset->down && (offset->value -= step) <= 0) *offset = {};
        for (Offset* offset : {&x, &y})
            if (offset->up && (offset->value += step) >= 0) *offset = {};
    }

    /// Every step, also before the first restart.
    void LateUpdate() const { wobbleSprite->motion.scale = {1 + x.value / 100, 1 + y.value / 100}; }

    float decayRate = 0;
    Ref<Animation> wobbleAnimation;
    Ref<Sprite> wobbleSprite;
    Offset x, y;
};

}  // namespace

void RegisterSpinningEmitter(ScriptRegistry& registry) { registry.Add<EmitterControl, RandomRotateAnim>(); }

}  // namespace cinder
