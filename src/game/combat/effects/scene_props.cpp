#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/names/widgets.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/tween/tween.h"

// Scenery that keeps itself alive with clips. It draws from the scenery's own generator, so that dressing a stage
// never changes how it plays. The props let go of their parts when sent `ReleaseReferences`, after which they fail as
// they next reach for one. None draws editor aids (the followers' spheres, a path through points): this engine has no
// editor to show them.
namespace cinder {
namespace {

float WholeSeconds(int first, int excluded) { return static_cast<float>(Looks::Range(first, excluded)); }

/// Now and then shows up at one of its places, faces a random way and plays its clip.
class SpriteClipPropA final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPropA>& type) {
        using T = SpriteClipPropA;
        type.Field("positions", &T::positions);
        type.On(msg::Start, &T::Begin);
        type.On(msg::Update, &T::Update);
        type.On(msg::ReleaseReferences, [](T& self) {
            self.myTransform = {};
            self.animator = {};
        });
    }

private:
    void Begin() {
        myTransform = Object();
        animator = Get<SpriteAnimator>();
        clipInterval = WholeSeconds(3, 8);
    }

    void Update() {
        if (!Elapsed(clipTimer, clipInterval)) return;
        constexpr std::size_t kPlaces = 6;
        // Fewer places than that fail here, after the timer has restarted.
        myTransform->SetLocalPosition(positions.at(static_cast<std::size_t>(Looks::Range(0, kPlaces))));
        const Vector3 scale = myTransform->LocalScale();
        myTransform->SetLocalScale({Looks::Range(1, 3) == 1 ? 1.f : -1.f, scale.y, scale.z});
        animator->Play(clip::PropAClip);
        clipInterval = Looks::Range(3.1f, 8.1f);
    }

    std::vector<Vector3> positions;
    Ref<GameObject> myTransform;
    Ref<SpriteAnimator> animator;
    float clipTimer = 0, clipInterval = 0;
};

/// Plays either of its clips when told.
class SpriteClipPropB final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPropB>& type) {
        using T = SpriteClipPropB;
        type.On(msg::Awake, [](T& self) { self.animator = self.Get<SpriteAnimator>(); });
        type.On(msg::PlayClipA, [](T& self) { self.animator->Play(clip::PropBClipA); });
        type.On(msg::PlayClipB, [](T& self) { self.animator->Play(clip::PropBClipB); });
        type.On(msg::ReleaseReferences, [](T& self) { self.animator = {}; });
    }

private:
    Ref<SpriteAnimator> animator;
};

/// Plays one of its kind's two clips now and then.
class SpriteClipPropC final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPropC>& type) {
        using T = SpriteClipPropC;
        type.Field("kind", &T::kind);
        type.On(msg::Awake, [](T& self) { self.animator = self.Get<SpriteAnimator>(); });
        type.On(msg::Start, [](T& self) { self.clipInterval = Looks::Range(1.1f, 6.1f); });
        type.On(msg::Update, &T::Update);
        type.On(msg::ReleaseReferences, [](T& self) { self.animator = {}; });
    }

    static ClipName ClipFor(int kind, int pick) {
        static constexpr ClipName kClips[3][2] = {{clip::PropCClip1A, clip::PropCClip1B},
                                                  {clip::PropCClip2A, clip::PropCClip2B},
                                                  {clip::PropCClip3A, clip::PropCClip3B}};
        return kClips[kind == 1 || kind == 2 ? kind - 1 : 2][pick - 1];
    }

private:
    void Update() {
        if (!Elapsed(clipTimer, clipInterval)) return;
        animator->Play(ClipFor(kind, Looks::Range(1, 3)));
        clipInterval = Looks::Range(3.1f, 6.1f);
    }

    int kind = 0;
    Ref<SpriteAnimator> animator;
    float clipTimer = 0, clipInterval = 0;
};

/// Faces a random way, and starts its loop on one of its first frames, so that copies differ.
class SpriteClipPropD final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPropD>& type) {
        using T = SpriteClipPropD;
        type.Field("startClip", &T::startClip);
        type.On(msg::Awake, [](T& self) {
            self.animator = self.Get<SpriteAnimator>();
            self.myTransform = self.Object();
        });
        type.On(msg::Start, &T::Begin);
        type.On(msg::ReleaseReferences, [](T& self) {
            self.animator = {};
            self.myTransform = {};
        });
    }

private:
    void Begin() const {
        if (Looks::Range(1, 3) == 2) {
            const Vector3 scale = myTransform->LocalScale();
            myTransform->SetLocalScale({-scale.x, scale.y, scale.z});
        }
        if (startClip == clip::PropDClip) animator->PlayFrom(startClip, Looks::Range(1, 4));
    }

    ClipName startClip;
    Ref<SpriteAnimator> animator;
    Ref<GameObject> myTransform;
};

/// Plays its start clip, then its other clip now and then.
class SpriteClipPropE final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPropE>& type) {
        using T = SpriteClipPropE;
        type.On(msg::Awake, [](T& self) { self.animator = self.Get<SpriteAnimator>(); });
        type.On(msg::Start, &T::Begin);
        type.On(msg::Update, &T::Update);
        type.On(msg::ReleaseReferences, [](T& self) { self.animator = {}; });
    }

private:
    void Begin() {
        animator->Play(clip::PropEStartClip);
        clipInterval = Looks::Range(1.1f, 6.1f);
    }

    void Update() {
        if (!Elapsed(clipTimer, clipInterval)) return;
        animator->Play(clip::PropERepeatClip);
        clipInterval = Looks::Range(3.1f, 6.1f);
    }

    Ref<SpriteAnimator> animator;
    float clipTimer = 0, clipInterval = 0;
};

/// Starts three loops at random points and paces, so that copies of one prop never move in step.
class RandomClipPlayer final : public Script {
public:
    static void Describe(ScriptType<RandomClipPlayer>& type) {
        using T = RandomClipPlayer;
        type.Field("animationA", &T::animationA);
        type.Field("animationB", &T::animationB);
        type.Field("animationC", &T::animationC);
        type.On(msg::Start, &T::Begin);
        type.On(msg::ReleaseReferences, [](T& self) { self.animationA = self.animationB = self.animationC = {}; });
    }

private:
    void Begin() const {
        for (const auto& [animation, name] :
             {std::pair{animationA, clip::LoopClipA}, std::pair{animationB, clip::LoopClipB},
              std::pair{animationC, clip::LoopClipC}}) {
            animation->Play(name);
            ClipState& state = animation->State(name);
            state.SetNormalizedTime(Looks::Value());
            state.speed = Looks::Range(0.9f, 1.1f);
        }
    }

    Ref<Animation> animationA, animationB, animationC;
};

/// Plays two clips of one object at once, on layers of their own.
class ClipLayerSetup final : public Script {
public:
    static void Describe(ScriptType<ClipLayerSetup>& type) {
        using T = ClipLayerSetup;
        type.On(msg::Awake, &T::Layer);
        type.On(msg::Start, &T::Begin);
        type.On(msg::ReleaseReferences, [](T& self) { self.clipAnimation = {}; });
    }

private:
    void Layer() {
        clipAnimation = Get<Animation>();
        clipAnimation->State(clip::UpperLayerClip).layer = 2;
        clipAnimation->State(clip::LowerLayerClip).layer = 1;
    }

    void Begin() const {
        clipAnimation->Play(clip::LowerLayerClip);
        clipAnimation->Play(clip::UpperLayerClip);
    }

    Ref<Animation> clipAnimation;
};

/// Plays its flip-book every four or five seconds.
class RandomSpriteSwitcher final : public Script {
public:
    static void Describe(ScriptType<RandomSpriteSwitcher>& type) {
        using T = RandomSpriteSwitcher;
        type.Field("clipName", &T::clipName);
        type.On(msg::Awake, [](T& self) { self.animatedSprite = self.Get<SpriteAnimator>(); });
        type.On(msg::Update, [](T& self) {
            if (Elapsed(self.timer, self.interval)) self.PlayClip();
        });
    }

private:
    void PlayClip() {
        animatedSprite->Play(clipName);
        interval = WholeSeconds(4, 6);
    }

    ClipName clipName;
    Ref<SpriteAnimator> animatedSprite;
    float timer = 0, interval = 5;
};

/// Blinks: shows its closed drawing for 0.3 s every one to three seconds.
class SpriteFrameCycler final : public Script {
public:
    static void Describe(ScriptType<SpriteFrameCycler>& type) {
        using T = SpriteFrameCycler;
        type.On(msg::Awake, [](T& self) { self.sprite = self.Get<Sprite>(); });
        type.On(msg::Update, &T::Update);
    }

private:
    void Update() {
        timer += Time::Delta();
        if (timer >= interval && !blinking) StartRoutine(Blink());
    }

    Routine Blink() {
        blinking = true;
        sprite->SetSprite(sprite::BlinkSpriteA);
        co_yield Seconds{0.3f};
        sprite->SetSprite(sprite::BlinkSpriteB);
        timer = 0;
        interval = WholeSeconds(1, 4);
        blinking = false;
    }

    Ref<Sprite> sprite;
    float timer = 0, interval = 1.8f;
    bool blinking = false;
};

/// Replays its clip every three to seven seconds while active; a pause keeps the time already waited.
class RandomClipProp final : public Script {
public:
    static void Describe(ScriptType<RandomClipProp>& type) {
        using T = RandomClipProp;
        type.On(msg::Awake, [](T& self) { self.propAnimation = self.Get<Animation>(); });
        type.On(msg::Start, &T::Begin);
        type.On(msg::Update, &T::Update);
        type.On(msg::Activate, [](T& self) { self.active = true; });
        type.On(msg::Deactivate, [](T& self) { self.active = false; });
    }

private:
    void Begin() {
        propAnimation->State(clip::PropClip).speed = 1.2f;
        interval = Looks::Range(2.5f, 6.f);
    }

    void Update() {
        if (!active || !Elapsed(timer, interval)) return;
        propAnimation->Stop(clip::PropClip);
        propAnimation->Play(clip::PropClip);
        interval = WholeSeconds(3, 8);
    }

    Ref<Animation> propAnimation;
    float timer = 0, interval = 0;
    bool active = true;
};

/// A pooled effect that plays its clip at double pace and leaves; it can face either way.
class FlipDespawnEffect final : public Script {
public:
    static void Describe(ScriptType<FlipDespawnEffect>& type) {
        using T = FlipDespawnEffect;
        type.On(msg::Awake, [](T& self) { self.propAnimation = self.Get<Animation>(); });
        type.On(msg::Start, [](T& self) { self.propAnimation->State(clip::PropClip).speed = 2; });
        type.On(msg::SpawnedMessage, [](T& self) { self.StartRoutine(self.PlayAndDespawn()); });
        type.On(msg::FaceLeft, [](T& self) { self.Face(-1); });
        type.On(msg::FaceRight, [](T& self) { self.Face(1); });
    }

private:
    Routine PlayAndDespawn() {
        propAnimation->Stop(clip::PropClip);
        propAnimation->Play(clip::PropClip);
        co_yield Seconds{0.8f};
        ReturnToPool(Object());
    }

    void Face(float side) const {
        constexpr float kWidth = 1.057081f;
        const Vector3 scale = Object()->LocalScale();
        Object()->SetLocalScale({side * kWidth, scale.y, scale.z});
    }

    Ref<Animation> propAnimation;
};

constexpr float kFollowHeight = 0.2507477f;

/// Eases x, then z, toward a point; the height stays where it was put.
void EaseFlat(GameObject& object, Vector3 goal, float rate) {
    const float t = Time::Delta() * rate;
    Vector3 at = object.Position();
    at.x = Lerp(at.x, goal.x, t);
    object.SetPosition(at);
    at.z = Lerp(at.z, goal.z, t);
    object.SetPosition(at);
}

/// Finds the hero first: without one, the follower stops there and stays where it was put.
Ref<GameObject> StandAtFollowHeight(GameObject& object) {
    const Ref<GameObject> hero = Require(tag::PlayerTag);
    Vector3 at = object.Position();
    at.y = kFollowHeight;
    object.SetPosition(at);
    return hero;
}

/// Trails a point of the scene at a fixed height, turned toward the hero.
class CameraFollowA final : public Script {
public:
    static void Describe(ScriptType<CameraFollowA>& type) {
        using T = CameraFollowA;
        type.Field("speed", &T::speed);
        type.Field("facingScale", &T::facingScale);
        type.Field("target", &T::target);
        type.On(msg::Start, [](T& self) { self.hero = StandAtFollowHeight(*self.Object()); });
        type.On(msg::Update, &T::Update);
    }

private:
    void Update() const {
        FaceHero();
        EaseFlat(*Object(), target->Position(), speed);
    }

    void FaceHero() const {
        const float x = Object()->Position().x, heroX = hero->Position().x;
        if (x == heroX) return;
        const Vector3 scale = Object()->LocalScale();
        Object()->SetLocalScale({x < heroX ? -facingScale : facingScale, scale.y, scale.z});
    }

    float speed = 0, facingScale = 0;
    Ref<GameObject> target, hero;
};

/// Trails the hero at a fixed height, but only once he is farther than its stop distance.
class CameraFollowB final : public Script {
public:
    static void Describe(ScriptType<CameraFollowB>& type) {
        using T = CameraFollowB;
        type.Field("offset", &T::offset);
        type.Field("stopDistance", &T::stopDistance);
        type.On(msg::Start, [](T& self) { self.hero = StandAtFollowHeight(*self.Object()); });
        type.On(msg::Update, &T::Update);
    }

private:
    void Update() {
        const Vector3 goal = hero->Position() + offset;
        UpdateSpeed();
        EaseFlat(*Object(), goal, speed);
    }

    void UpdateSpeed() {
        const float distance = Distance(Object()->Position(), hero->Position());
        if (distance < stopDistance) speed = 0;
        if (distance > stopDistance) speed = 1.8f;
    }

    float speed = 0;
    Vector3 offset{0, 0, -10};
    float stopDistance = 1;
    Ref<GameObject> hero;
};

/// Keeps its camera's view as tall as another's.
class CameraSizeHelper final : public Script {
public:
    static void Describe(ScriptType<CameraSizeHelper>& type) {
        using T = CameraSizeHelper;
        type.Field("sourceCamera", &T::sourceCamera);
        type.On(msg::ReleaseReferences, [](T& self) { self.sourceCamera = self.ownCamera = {}; });
        type.On(msg::Awake, [](T& self) { self.ownCamera = self.Get<Camera>(); });
        type.On(msg::Update, [](T& self) {
            if (self.ownCamera->orthographicSize != self.sourceCamera->orthographicSize)
                self.ownCamera->orthographicSize = self.sourceCamera->orthographicSize;
        });
    }

private:
    Ref<Camera> sourceCamera, ownCamera;
};

/// Flashes its renderer to a second colour and eases it back over 0.2 s; a flash during a flash starts over.
class ColorTweenHelper final : public Script {
public:
    static void Describe(ScriptType<ColorTweenHelper>& type) {
        using T = ColorTweenHelper;
        type.Field("colorA", &T::colorA);
        type.Field("colorB", &T::colorB);
        type.Field("easeType", &T::easeType);
        type.On(msg::Awake, [](T& self) { self.targetRenderer = self.Get<Renderer>(); });
        type.On(msg::Start, [](T& self) { self.currentColor = self.colorA; });
        type.On(msg::Update, [](T& self) { self.targetRenderer->color = self.currentColor; });
        type.On(msg::FlashColor, [](T& self) {
            Tween::StopTweens(self.Object());
            Tween::TweenValue(self.Object(), self.colorB, self.colorA, msg::TweenColorCallback,
                              {.time = kFlashTime, .ease = self.easeType});
        });
        type.On(msg::TweenColorCallback, [](T& self, Color color) { self.currentColor = color; });
    }

private:
    static constexpr float kFlashTime = 0.2f;

    Color colorA, colorB;
    Ease easeType = Ease::Linear;
    Ref<Renderer> targetRenderer;
    Color currentColor;
};

/// Runs another object's sequence as its own: it ends when the kicker goes, not when the source does.
class CoroutineKicker final : public Script {
public:
    static void Describe(ScriptType<CoroutineKicker>& type) {
        type.Field("source", &CoroutineKicker::source);
        type.Field("sequence", &CoroutineKicker::sequence);
        type.On(msg::Kick, &CoroutineKicker::Kick);
    }

private:
    void Kick() { RunFrom(*source, sequence); }

    Ref<GameObject> source;  ///< Set in the scene.
    Message sequence;        ///< The name the source gives its sequence.
};

}  // namespace

void RegisterSceneProps(ScriptRegistry& registry) {
    registry.Add<SpriteClipPropA, SpriteClipPropB, SpriteClipPropC, SpriteClipPropD, SpriteClipPropE>();
    registry.Add<RandomClipPlayer, ClipLayerSetup, RandomSpriteSwitcher, SpriteFrameCycler, RandomClipProp,
                 FlipDespawnEffect>();
    registry.Add<CameraFollowA, CameraFollowB, CameraSizeHelper, ColorTweenHelper, CoroutineKicker>();
}

}  // namespace cinder
