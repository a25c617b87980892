// Sprites that animate themselves.
#include "game/input/touch_zone.h"
#include "game/names/combat.h"
#include "game/names/scene_objects.h"
#include "game/names/widgets.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

/// Plays a flip-book, varied for the four clips that would look stamped otherwise. It may drift left.
class ClipEffectSprite final : public Script {
public:
    static void Describe(ScriptType<ClipEffectSprite>& type) {
        type.Field("clipName", &ClipEffectSprite::clipName);
        type.Field("moving", &ClipEffectSprite::moving);
        type.Field("moveTransform", &ClipEffectSprite::moveTransform);
        type.Field("speed", &ClipEffectSprite::speed);
        type.On(msg::Update, &ClipEffectSprite::Update);
        // Spawning and `PlayEffectClip` both go through the variations in `PlayClip`.
        // `ReplayEffectClip` skips them: it restarts at frame 1 and leaves rotation and scale as
        // they are.
        type.On(msg::SpawnedMessage, &ClipEffectSprite::PlayClip);
        type.On(msg::PlayEffectClip, &ClipEffectSprite::PlayClip);
        type.On(msg::ReplayEffectClip, &ClipEffectSprite::Replay);
    }

private:
    static constexpr float kSmallScale = 0.08073216f;
    static constexpr int kStartFrames = 20;

    void Update() {
        // Moves the object that `moveTransform` names, which need not be this one. It is read only
        // while `moving` is set, so a sprite that stays put can leave it empty.
        if (moving) moveTransform->Translate(kLeft * (Time::Delta() * speed));
    }
    void Replay() { Get<SpriteAnimator>()->PlayFrom(clipName, 1); }
    void PlayClip() {
        Replay();
        // The turn is a whole number of degrees about z, so the sprite stays flat to the screen.
        // Clip B gets both this turn and the small scale below.
        if (clipName == clip::VariedEffectClipA || clipName == clip::VariedEffectClipB ||
            clipName == clip::VariedEffectClipC)
            SetRotation(Quaternion::Euler(0, 0, static_cast<float>(Random::Range(0, 360))));
        if (clipName == clip::VariedEffectClipB) SetLocalScale(kOne * kSmallScale);
        // Starts the clip a second time, replacing the start at frame 1 that `Replay` has just
        // made, so that several of these shown together are out of step.
        if (clipName == clip::VariedEffectClipD)
            Get<SpriteAnimator>()->PlayFrom(clipName, Random::Range(1, kStartFrames));
    }

    ClipName clipName;
    Ref<GameObject> moveTransform;
    float speed = 0;
    bool moving = false;
};

/// A pooled glow that grows, fades in fast and out slowly.
class ScaleFadeEffect final : public Script {
public:
    static void Describe(ScriptType<ScaleFadeEffect>& type) {
        type.Field("sprite", &ScaleFadeEffect::sprite);
        type.Field("growSpeed", &ScaleFadeEffect::growSpeed);
        type.Field("fadeSpeed", &ScaleFadeEffect::fadeSpeed);
        type.On(msg::Update, &ScaleFadeEffect::Update);
        type.On(msg::SpawnedMessage, &ScaleFadeEffect::ResetLook);
        type.On(msg::ResetLook, &ScaleFadeEffect::ResetLook);
    }

private:
    static constexpr float kStartScale = 0.4745681f, kFadeInFactor = 4;

    // A pooled glow comes back as its last use left it: enlarged, with no alpha, and `fadingOut`
    // set. Without this reset its next `Update` would lower the alpha further and despawn it at
    // once.
    void ResetLook() {
        sprite->color.a = 0;
        SetLocalScale(kOne * kStartScale);
        fadingOut = false;
    }
    void Update() {
        // Growth is added, not multiplied, so it is steady: with a `growSpeed` of 2 the scale
        // gains 1 in half a second. The z scale stays as it was.
        SetLocalScale(LocalScale() + Vector3{1, 1, 0} * (growSpeed * Time::Delta()));
        float& alpha = sprite->color.a;
        // Rising is four times as fast as falling: with a `fadeSpeed` of 0.5, alpha gains 2 a
        // second and is full after half a second, then loses 0.5 a second and is gone about two
        // seconds later. The step comes before the tests below because a fresh glow starts at 0,
        // which is also the value that ends it.
        alpha += (fadingOut ? -1 : kFadeInFactor) * fadeSpeed * Time::Delta();
        if (alpha >= 1) fadingOut = true;
        if (alpha <= 0) Pool(pool::EffectPool).Despawn(*this);
    }

    Ref<Renderer> sprite;
    float growSpeed = 0, fadeSpeed = 0;
    bool fadingOut = false;
};

/// A pooled fragment that drifts to a stop in a random direction.
class PopEffect final : public Script {
public:
    static void Describe(ScriptType<PopEffect>& type) {
        type.Field("animation", &PopEffect::animation);
        type.Field("sprite", &PopEffect::sprite);
        // The direction stays fixed after spawning; the fragment slows because the tween in
        // `PopRoutine` keeps sending smaller values to `SetPopSpeed`, whose handler stores them in
        // `speed`.
        type.On(msg::Update, [](PopEffect& self) { self.Translate(self.direction * (Time::Delta() * self.speed)); });
        type.On(msg::SpawnedMessage, &PopEffect::PopRoutine);
        type.On(msg::SetPopSpeed, [](PopEffect& self, float value) { self.speed = value; });
    }

private:
    // Runs one whole life of a fragment: sets every varying value anew, since the object is
    // reused, starts the slowdown, waits, and gives the object back to the pool.
    Routine PopRoutine() {
        // x is never negative, so a fragment goes right or straight up or down, not left. The
        // vector is not brought to unit length, so a longer one also moves faster at the same
        // `speed`.
        direction = {static_cast<float>(Random::Range(0, 2)), Random::Range(-1.f, 1.5f), 0.3f};
        speed = Random::Range(0.15f, 0.3f);
        const float size = Random::Range(1.f, 1.6f);
        SetLocalScale({size, size, LocalScale().z});
        animation->StopAll();
        sprite->color.a = Random::Range(0.6f, 1.f);
        animation->Play(clip::PopClip);
        // The drift ends after 0.3 seconds at most, while the wait below lasts at least 1.5, so
        // the fragment rests in place for most of its life. The pool must not get it back before
        // the tween is over.
        Tween::TweenValue(Object(), speed, 0.f, msg::SetPopSpeed, {.time = Random::Range(0.2f, 0.3f)});
        co_yield Seconds{Random::Range(1.5f, 2.5f)};
        Pool(pool::EffectPool).Despawn(*this);
    }

    Ref<Animation> animation;
    Ref<Renderer> sprite;
    Vector3 direction;
    float speed = 0;
};

/// Tweens its renderer's colour when told to. As `TweenButtonEffect` it always ends on grey, a new start replaces the
/// running tween, and it writes its colour over the renderer's every frame.
class ColorTween final : public Script {
public:
    explicit ColorTween(bool settlesOnGrey) : settlesOnGrey(settlesOnGrey) {}
    static void Describe(ScriptType<ColorTween>& type, bool settlesOnGrey) {
        type.Field("fromColour", &ColorTween::fromColour);
        // One member under two field names: data for each of the two scripts must use its own.
        type.Field(settlesOnGrey ? "tweenTime" : "duration", &ColorTween::duration);
        type.Field("easeType", &ColorTween::easeType);
        type.On(msg::StartColorTween, &ColorTween::StartTween);
        if (!settlesOnGrey) {
            type.On(msg::SetTweenColor, &ColorTween::ApplyColour);
            // Leaves early, so the handlers below belong to the grey kind alone. That kind has no
            // `toColour` field either, which is why its target stays at the default grey.
            return type.Field("toColour", &ColorTween::toColour);
        }
        // Here the tween only stores its colour, and `LateUpdate` paints it. Before the first
        // start `current` is grey, so the renderer is painted grey from the first frame.
        type.On(msg::SetTweenColor, [](ColorTween& self, Color colour) { self.current = colour; });
        type.On(msg::LateUpdate, [](ColorTween& self) { self.ApplyColour(self.current); });
        type.On(msg::Update, [](ColorTween& self) {
            if (Input::GetKeyDown(key::EffectKey)) self.StartTween();
        });
    }

private:
    void StartTween() {
        if (settlesOnGrey) Tween::StopTweens(Object());
        Tween::TweenValue(Object(), fromColour, toColour, msg::SetTweenColor, {.time = duration, .ease = easeType});
    }
    void ApplyColour(Color colour) { Get<Renderer>()->color = colour; }

    bool settlesOnGrey;
    Color fromColour, toColour = kGrey, current = kGrey;
    float duration = 0;
    Ease easeType = Ease::Linear;
};
// Names for the flag given at registration. The constructor and `Describe` both take it, and they
// must agree: one decides whether a running tween is stopped, the other which fields and handlers
// exist.
constexpr bool kEndsOnGrey = true, kEndsAsSet = false;

/// Turns in the screen's plane to point at the hero, and keeps a follower on a leader.
class LookAtTarget final : public Script {
public:
    static void Describe(ScriptType<LookAtTarget>& type) {
        type.Field("followerTransform", &LookAtTarget::follower);
        type.Field("leaderTransform", &LookAtTarget::leader);
        type.Field("screenYOffset", &LookAtTarget::screenYOffset);
        type.Field("turnRate", &LookAtTarget::turnRate);
        // The camera is there as the scene wakes; the hero only once the director has made him.
        type.On(msg::Awake, [](LookAtTarget& self) { self.camera = Require(tag::MainCameraTag)->Get<Camera>(); });
        type.On(msg::Start, [](LookAtTarget& self) { self.target = Require(tag::PlayerTag); });
        type.On(msg::Update, &LookAtTarget::TurnTowards);
    }

private:
    static constexpr float kPointingUp = -80;

    void TurnTowards() {
        // Both points are taken to the screen first, so the angle is the one the player sees, and
        // `screenYOffset` is in screen units, not world units.
        const Vector3 offset = camera->WorldToScreenPoint(target->Position()) - camera->WorldToScreenPoint(Position());
        const Quaternion aim = Quaternion::Euler(0, 0, kPointingUp - ScreenAngle({offset.x, offset.y + screenYOffset}));
        // Covers a share of the remaining turn each frame, so it is quick at first and then eases
        // in: at a `turnRate` of 9 and a sixtieth of a second, the share is 0.15.
        Object()->SetLocalRotation(Slerp(Object()->LocalRotation(), aim, Time::Delta() * turnRate));
        // Copies the position only, not the rotation. It comes after the turn, so a leader
        // attached to this object is read where the turn has put it.
        follower->SetPosition(leader->Position());
    }

    Ref<GameObject> follower, leader, target;
    Ref<Camera> camera;
    float screenYOffset = 0, turnRate = 9;
};

/// Plays the sound of something appearing, on spawning or when told to.
class SoundOnStart final : public Script {
public:
    static void Describe(ScriptType<SoundOnStart>& type) {
        // Looked up only so that a scene without the sound fails as it starts.
        type.On(msg::Start, [](SoundOnStart&) { Require(tag::AudioControllerTag)->Get<AudioController>(); });
        // Both messages share one handler, so an object that is spawned and then also told to play
        // sounds twice.
        for (Message cue : {msg::SpawnedMessage, msg::PlayAppearSound})
            type.On(cue, [](SoundOnStart&) { AudioController::Play(sound::WidgetAppearSound); });
    }
};

}  // namespace

void RegisterSmallEffects(ScriptRegistry& registry) {
    registry.Add<ClipEffectSprite, ScaleFadeEffect, PopEffect, LookAtTarget, SoundOnStart>();
    // One class makes two scripts, told apart by the flag and the name. The names must match those
    // used in the data.
    registry.Add<ColorTween, kEndsAsSet>("TweenStarter");
    registry.Add<ColorTween, kEndsOnGrey>("TweenButtonEffect");
}

}  // namespace cinder
