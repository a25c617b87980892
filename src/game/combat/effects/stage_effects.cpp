#include "game/combat/common.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

/// Pops in, drifts up and sideways, then fades.
class PopEffectB final : public Script {
public:
    static void Describe(ScriptType<PopEffectB>& type) {
        using T = PopEffectB;
        type.On(msg::Awake, [](T& self) { self.originalScale = self.LocalScale(); });
        type.On(msg::SpawnedMessage, &T::PopRoutine);
        type.On(msg::Update, &T::Update);
        type.On(msg::StopFading, [](T& self) { self.fading = false; });
        type.On(msg::SetAlpha, [](T& self, float alpha) { self.Get<Sprite>()->color.a = alpha; });
    }

private:
    static constexpr float kSpeedFactor = 0.1f, kFadeRate = 1.5f;

    Routine PopRoutine() {
        // Plainly wrong result otherwise: a reused copy still fading from its last life would vanish in its first step.
        fading = false;
        Get<Sprite>()->color.a = 0.01f;
        Tween::TweenValue(Object(), 0.01f, 1.f, msg::SetAlpha, {.time = 0.2f, .ease = Ease::QuadIn});
        velocity = {Random::Range(-0.3f, 0.3f), 0.7f, 0.1f};
        SetLocalScale(originalScale);
        co_yield Seconds{0.5f};
        fading = true;
    }

    void Update() {
        Translate(velocity * Time::Delta() * kSpeedFactor);
        Sprite& sprite = *Get<Sprite>();
        if (fading) sprite.color.a -= kFadeRate * Time::Delta();
        if (sprite.color.a <= 0) Pool(pool::StagePool).Despawn(Object());
    }

    Vector3 velocity, originalScale;
    bool fading = false;
};

/// A flickering wisp on a pooled holder: it sways about the holder like a spring and dims away in three seconds.
class BobbingMover final : public Script {
public:
    static void Describe(ScriptType<BobbingMover>& type) {
        using T = BobbingMover;
        type.Field("flickerRate", &T::flickerRateRange);
        type.On(msg::Start, [](T& self) { self.flickerRate = self.flickerRateRange.Draw(); });
        type.On(msg::SpawnedMessage, &T::BobRoutine);
        type.On(msg::Update, &T::Update);
    }

private:
    static constexpr float kDimRate = 0.7f, kLowest = 0.2f, kSpring = 1.5f, kSwayScale = 0.2f;

    Routine BobRoutine() {
        fadingOut = false;
        maxAlpha = 1;
        swayVelocity = CoinFlip() ? 0.5f : -0.5f;
        co_yield Seconds{1.5f};
        fadingOut = true;
        co_yield Seconds{1.5f};
        Pool(pool::EffectPool).Despawn(Object()->Parent());
    }

    void Update() {
        const float upper = maxAlpha, lower = kLowest * maxAlpha;
        if (fadingOut) maxAlpha -= kDimRate * Time::Delta();
        float& alpha = Get<Sprite>()->color.a;
        if (alpha >= upper) {
            if (brightening) flickerRate = flickerRateRange.Draw();
            brightening = false;
        }
        if (alpha > lower) {
            alpha += (brightening ? flickerRate : -flickerRate) * Time::Delta();
        } else {
            if (!brightening) flickerRate = flickerRateRange.Draw();
            brightening = true;
            alpha += flickerRate * Time::Delta();
        }
        if (LocalPosition().x > 0) swayVelocity -= kSpring * Time::Delta();
        if (LocalPosition().x < 0) swayVelocity += kSpring * Time::Delta();
        Translate(Vector3{swayVelocity, 0, 0} * Time::Delta() * kSwayScale);
    }

    FloatRange flickerRateRange;
    float flickerRate = 0, maxAlpha = 1, swayVelocity = 0;
    bool brightening = false, fadingOut = false;
};

/// Only its width matters: the spawners beside it spread their copies across it.
class SpawnArea final : public Script {
public:
    static void Describe(ScriptType<SpawnArea>& type) { type.Field("width", &SpawnArea::width); }

    float width = 0;
};

/// Keeps releasing an effect at random moments somewhere across its spawn area.
struct AreaSpawnRule {
    PrefabName effect;
    FloatRange interval;
    Quaternion rotation;
    float lifetime;  ///< 0: the effect ends itself.
};
constexpr AreaSpawnRule kTimedRule{prefab::TimedEffectPrefab, {0.4f, 0.7f}, kTilt, 0.75f};
constexpr AreaSpawnRule kIntervalRule{prefab::IntervalEffectPrefab, {0.15f, 0.3f}, {}, 0};

class AreaSpawner final : public Script {
public:
    explicit AreaSpawner(const AreaSpawnRule& rule) : rule(rule) {}

    static void Describe(ScriptType<AreaSpawner>& type, const AreaSpawnRule&) {
        using T = AreaSpawner;
        type.On(msg::Awake, [](T& self) { self.area = self.Get<SpawnArea>(); });
        type.On(msg::Start, [](T& self) {
            RequirePrefab(pool::EffectPool, self.rule.effect);
            self.interval = self.rule.interval.Draw();
        });
        type.On(msg::Update, &T::Update);
    }

private:
    void Update() {
        timer += Time::Delta();
        if (timer < interval) return;
        const Vector3 at = Position();
        const float half = 0.5f * area->width;
        const Vector3 place{Random::Range(at.x - half, at.x + half), at.y, at.z};
        if (rule.lifetime > 0)
            SpawnFor(rule.lifetime, pool::EffectPool, rule.effect, place, rule.rotation);
        else
            Pool(pool::EffectPool).Spawn(rule.effect, place, rule.rotation);
        interval = rule.interval.Draw();
        timer = 0;
    }

    const AreaSpawnRule& rule;
    Ref<SpawnArea> area;
    float timer = 0, interval = 0;
};

/// Slides along its own x axis: at a fixed speed, or, once told to start, speeding up with the stage's scenery.
class ConstantMover final : public Script {
public:
    static void Describe(ScriptType<ConstantMover>& type) {
        type.On(msg::Update, [](ConstantMover& self) { self.Translate(kRight * kSpeed * Time::Delta()); });
    }

private:
    static constexpr float kSpeed = 0.12f;
};

class AcceleratingMover final : public Script {
public:
    static void Describe(ScriptType<AcceleratingMover>& type) {
        using T = AcceleratingMover;
        type.On(msg::Awake, [](T& self) { self.stage = StageState::Find(); });
        type.On(msg::StartMoving, [](T& self) { self.moving = true; });
        type.On(msg::Update, &T::Update);
    }

    /// Its own pace, from 0 to 1, and that at the stage's pace: what it covers each second.
    float Pace() const { return factor; }
    float Speed() const { return factor * stage->moverSpeedFactor; }

private:
    static constexpr float kAcceleration = 0.6f;

    void Update() {
        if (!moving) return;
        if (factor < 1) factor += kAcceleration * Time::Delta();
        Translate(Vector3{factor, 0, 0} * Time::Delta() * stage->moverSpeedFactor);
    }

    Ref<StageState> stage;
    bool moving = false;
    float factor = 0;
};

/// Turns about its own z as fast as a mover goes, so that a cart's wheels roll with it.
class LinkedSpinner final : public Script {
public:
    static void Describe(ScriptType<LinkedSpinner>& type) {
        using T = LinkedSpinner;
        type.Field("speedSource", &T::speedSource);
        type.Field("useSecondSpeed", &T::useSecondSpeed);
        type.Field("reverse", &T::reverse);
        type.Field("factor", &T::factor);
        type.On(msg::Update, [](T& self) {
            const float speed = self.useSecondSpeed ? self.speedSource->Speed() : self.speedSource->Pace();
            self.Rotate(kForward * (Time::Delta() * (self.reverse ? -speed : speed) * self.factor));
        });
    }

private:
    Ref<AcceleratingMover> speedSource;
    bool useSecondSpeed = false, reverse = false;
    float factor = 0;
};

/// A sprite that starts its flip-book a second late, or not late at all.
class DelayedSpriteAnim final : public Script {
public:
    static void Describe(ScriptType<DelayedSpriteAnim>& type) {
        using T = DelayedSpriteAnim;
        type.Field("clipName", &T::clipName);
        type.On(msg::Awake, [](T& self) { self.delay = static_cast<float>(Random::Range(0, 2)); });
        type.On(msg::Start, &T::Start);
    }

private:
    Routine Start() {
        co_yield Seconds{delay};
        Get<SpriteAnimator>()->Play(clipName);
    }

    ClipName clipName;
    float delay = 0;
};

/// A puff that shoots off, slows at once and fades in half a second.
class TweenFadeSprite final : public Script {
public:
    static void Describe(ScriptType<TweenFadeSprite>& type) {
        using T = TweenFadeSprite;
        type.Field("clipPlayer", &T::clipPlayer);
        type.Field("sprite", &T::sprite);
        type.On(msg::SpawnedMessage, &T::ResetForSpawn);
        type.On(msg::Update, &T::Update);
        type.On(msg::SetSpeed, [](T& self, float speed) { self.speed = speed; });
    }

private:
    void ResetForSpawn() {
        velocity.x = static_cast<float>(Random::Range(0, 2));
        velocity.y = Random::Range(-1.f, 1.5f);
        velocity.z = 0.3f;
        speed = Random::Range(0.15f, 0.3f);
        SetFlatScale(*Object(), Random::Range(0.4f, 1.f));
        clipPlayer->StopAll();
        sprite->color.a = 1;
        clipPlayer->Play(clip::FadeSpriteClip);
        Tween::TweenValue(Object(), speed, 0.f, msg::SetSpeed, {.time = Random::Range(0.05f, 0.1f)});
    }

    void Update() {
        Translate(velocity * Time::Delta() * speed);
        if (FadeStep(*sprite, 2)) Pool(pool::EffectPool).Despawn(Object());
    }

    Ref<Animation> clipPlayer;
    Ref<Sprite> sprite;
    Vector3 velocity;
    float speed = 0;
};

/// A bone-drawn prop that faces either way and picks an idle, when told to.
class RandomScaleBoneProp final : public Script {
public:
    static void Describe(ScriptType<RandomScaleBoneProp>& type) {
        type.On(msg::Randomize, &RandomScaleBoneProp::Randomize);
    }

private:
    static constexpr float kScale = 0.0009631891f;
    static constexpr ClipName kIdles[] = {clip::PropBoneClip1, clip::PropBoneClip2, clip::PropBoneClip3,
                                          clip::PropBoneClip4};

    void Randomize() const {
        Object()->SetScaleX(CoinFlip() ? kScale : -kScale);
        if (const int pick = Random::Range(0, 5)) Get<BoneAnimation>()->Play(kIdles[pick - 1]);
    }
};

/// A small creature of the scenery that turns round now and then.
class AmbientCritter final : public Script {
public:
    static void Describe(ScriptType<AmbientCritter>& type) {
        using T = AmbientCritter;
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, &T::Update);
    }

private:
    Routine Start() {
        baseScaleX = LocalScale().x;
        interval = static_cast<float>(Random::Range(0, 4));
        co_yield Seconds{interval};
        Get<SpriteAnimator>()->PlayFrom(clip::CritterClip, 1);
        active = true;
    }

    /// Its first turn comes after the start's own wait again; only then 3 to 5 s.
    void Update() {
        if (!active || !Elapsed(timer, interval)) return;
        Object()->SetScaleX(CoinFlip() ? baseScaleX : -baseScaleX);
        Get<SpriteAnimator>()->PlayFrom(clip::CritterClip, 1);
        interval = static_cast<float>(Random::Range(3, 6));
    }

    bool active = false;
    float timer = 0, interval = 0, baseScaleX = 0;
};

/// Plays one of three clips on its object, by message.
class AnimClipRelay final : public Script {
public:
    static void Describe(ScriptType<AnimClipRelay>& type) {
        using T = AnimClipRelay;
        type.On(msg::PlayClipA, [](T& self) { self.Get<Animation>()->Play(clip::RelayClipA); });
        type.On(msg::PlayClipB, [](T& self) { self.Get<Animation>()->Play(clip::RelayClipB); });
        type.On(msg::PlayClipC, [](T& self) { self.Get<Animation>()->Play(clip::RelayClipC); });
    }
};

}  // namespace

void RegisterStageEffects(ScriptRegistry& registry) {
    registry.Add<PopEffectB, BobbingMover, SpawnArea, ConstantMover, AcceleratingMover, LinkedSpinner,
                 DelayedSpriteAnim, TweenFadeSprite, RandomScaleBoneProp, AmbientCritter, AnimClipRelay>();
    registry.Add<AreaSpawner, kTimedRule>("TimedPoolSpawner");
    registry.Add<AreaSpawner, kIntervalRule>("IntervalSpawner");
}

}  // namespace cinder
