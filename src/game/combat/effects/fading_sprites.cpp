#include "game/combat/effects/sprite_effect.h"

// Pooled sprites that fade or shrink away.
namespace cinder {
namespace {

/// A velocity: a fixed one, or one whose x and y are drawn at each spawn.
struct FadeDrift {
    Vector3 fixed;
    std::optional<FloatRange> x{}, y{};
    bool resettable = false;  ///< Answers `ResetAlpha` and `RestoreAlpha`, so a reused sprite can be made opaque again.
};
constexpr FadeDrift kStill{}, kRising{{0, 0.3f, 0}, {}, {}, true},
    kSinking{{0, 0, 0.09f}, {{-0.03f, 0.03f}}, {{-0.09f, -0.15f}}};

/// Fades at a steady rate.
class FadingSprite final : public SpriteEffect {
public:
    explicit FadingSprite(const FadeDrift& drift) : drift(drift) {}

    static void Describe(ScriptType<FadingSprite>& type, const FadeDrift& drift) {
        type.Include<SpriteEffect>();
        type.Field("startAlpha", &FadingSprite::startAlpha);
        type.Field("fadeRate", &FadingSprite::fadeRate);
        if (drift.resettable)
            for (Message name : {msg::ResetAlpha, msg::RestoreAlpha})
                type.On(name, [](FadingSprite& self) { self.sprite->color.a = self.startAlpha; });
        type.On(msg::SpawnedMessage, &FadingSprite::Respawn);
        type.On(msg::Update, &FadingSprite::Update);
    }

private:
    void Respawn() {
        sprite->color.a = startAlpha;
        velocity = drift.fixed;
        if (drift.x) velocity.x = drift.x->Draw();
        if (drift.y) velocity.y = drift.y->Draw();
    }

    void Update() const {
        Drift(velocity);
        FadeAway(fadeRate);
    }

    const FadeDrift& drift;
    float startAlpha = 0, fadeRate = 0;
    Vector3 velocity;
};

/// Smoke: fades while it grows and rises.
class SpriteParticle final : public SpriteEffect {
public:
    static void Describe(ScriptType<SpriteParticle>& type) {
        using T = SpriteParticle;
        type.Include<SpriteEffect>();
        type.Field("looks", &T::looks);
        type.Field("startAlpha", &T::startAlpha);
        type.Field("fadeRate", &T::fadeRate);
        type.Field("riseSpeed", &T::riseSpeed);
        type.Field("startScale", &T::startScale);
        type.Field("growRate", &T::growRate);
        type.On(msg::SpawnedMessage, &T::Respawn);
        type.On(msg::Update, &T::Update);
    }

private:
    void Respawn() const {
        if (!looks.empty()) sprite->SetSprite(PickOne(looks));
        sprite->color.a = startAlpha;
        SetLocalScale(startScale);
    }

    void Update() const {
        FadeAway(fadeRate);
        SetLocalScale(LocalScale() + Vector3{1, 1, 0} * growRate * Time::Delta());
        Drift(kUp * riseSpeed);
    }

    std::vector<SpriteName> looks;
    float startAlpha = 0, fadeRate = 0, riseSpeed = 0, growRate = 0;
    Vector3 startScale;
};

struct PopKind {
    float growRate, maxScaleX, riseSpeed;
    Vector3 axes;
    bool takesAlpha = true;
    bool resettable = false;  ///< Answers `ResetEffect`, so a reused pop can be shown again.
};
constexpr PopKind kPopC{1, 0.2414257f, 0.5f, kRight}, kPopD{0.3f, 0.06f, 0, {1, 1, 0}, false},
    kPopB{0, 0, 0.6f, kRight, true, true};

/// Grows from nothing and shrinks back.
class PopParticle final : public SpriteEffect {
public:
    explicit PopParticle(const PopKind& kind) : kind(kind) {}

    static void Describe(ScriptType<PopParticle>& type, const PopKind& kind) {
        using T = PopParticle;
        if (kind.takesAlpha)
            type.Include<SpriteEffect>();
        else
            DescribeBase(type);
        type.Field("startAlpha", &T::startAlpha);
        type.Field(
            "growRate", [](T & self) -> auto& { return self.kind.growRate; });
        type.Field(
            "maxScaleX", [](T & self) -> auto& { return self.kind.maxScaleX; });
        // Each spawn grows afresh: the phase outlives a despawn, and only a regrow sets it back.
        type.On(msg::SpawnedMessage, [](T& self) {
            self.Regrow();
            self.Respawn();
        });
        type.On(msg::Update, &T::Update);
        type.On(msg::Regrow, &T::Regrow);
        if (!kind.resettable) return;
        type.On(msg::ResetEffect, [](T& self) {
            self.sprite->color.a = self.startAlpha;
            self.SetLocalScale(Scale(self.LocalScale(), kOne - kRight));
        });
    }

private:
    void Respawn() {
        sprite->color.a = startAlpha;
        SetLocalScale(Scale(LocalScale(), kOne - kind.axes));
    }

    void Regrow() {
        growing = true;
        shrinking = false;
    }

    void Update() {
        if (growing && LocalScale().x >= kind.maxScaleX) {
            growing = false;
            shrinking = true;
        }
        SetLocalScale(LocalScale() + kind.axes * (shrinking ? -kind.growRate : kind.growRate) * Time::Delta());
        if (shrinking && LocalScale().x <= 0) ReturnToPool(Object());
        Drift(kUp * kind.riseSpeed);
    }

    PopKind kind;
    float startAlpha = 0;
    bool growing = true, shrinking = false;
};

/// A mote that flies off in a random direction, and fades at a random rate once it is lit.
class Mote : public SpriteEffect {
public:
    static void Describe(ScriptType<Mote>& type) {
        type.Include<SpriteEffect>();
        type.Field("speed", &Mote::speeds);
        type.Field("fadeRate", &Mote::fadeRates);
        for (Message name : {msg::StopFading, msg::DespawnedMessage})
            type.On(name, [](Mote& self) { self.fading = false; });
    }

protected:
    void Aim() {
        const float speed = speeds.Draw();
        velocity = Vector3{Random::Range(-0.8f, 0.8f), Random::Range(-0.8f, 0.8f), 0} * speed;
    }

    void Light() {
        sprite->color.a = Random::Range(1.f, 0.5f);
        fadeRate = fadeRates.Draw();
        fading = true;
    }

    void Advance(float seconds) const {
        Translate(velocity * seconds);
        if (!fading) return;
        sprite->color.a -= fadeRate * seconds;
        if (sprite->color.a <= 0) ReturnToPool(Object());
    }

private:
    FloatRange speeds, fadeRates;
    Vector3 velocity;
    float fadeRate = 0;
    bool fading = false;
};

/// A mote that shows after a delay.
class DriftingFadeSprite final : public Mote {
public:
    static void Describe(ScriptType<DriftingFadeSprite>& type) {
        type.Include<Mote>();
        type.Field("revealDelay", &DriftingFadeSprite::revealDelay);
        type.On(msg::SpawnedMessage, &DriftingFadeSprite::Reveal);
        type.On(msg::Update, [](DriftingFadeSprite& self) { self.Advance(Time::Delta()); });
    }

private:
    Routine Reveal() {
        sprite->color.a = 0;
        Aim();
        co_yield Seconds{revealDelay};
        Light();
    }

    float revealDelay = 0;
};

/// A mote for slow motion and pauses. At full speed it keeps the pace of the last slowed step it saw, if any.
class UnscaledSpriteEffect final : public Mote {
public:
    static void Describe(ScriptType<UnscaledSpriteEffect>& type) {
        type.Include<Mote>();
        type.On(msg::SpawnedMessage, &UnscaledSpriteEffect::Launch);
        type.On(msg::Update, &UnscaledSpriteEffect::Update);
    }

private:
    void Launch() {
        Aim();
        Light();
    }

    void Update() {
        // A step of the virtual clock is the real time between frames. Measured from a stamp, a first slowed frame
        // would leap by all the time since the stamp and the mote would fly off at once (a plainly wrong result).
        if (Time::Scale() < 1) step = kStepSeconds;
        Advance(step);
    }

    float step = 0;
};

/// Drifts with one of its looks until its spawner takes it back.
class RandomSpriteMover final : public SpriteEffect {
public:
    static void Describe(ScriptType<RandomSpriteMover>& type) {
        using T = RandomSpriteMover;
        type.Include<SpriteEffect>();
        type.Field("looks", &T::looks);
        type.Field("velocity", &T::velocity);
        type.Field("speed", &T::speed);
        type.On(msg::SpawnedMessage, [](T& self) { self.sprite->SetSprite(PickOne(self.looks)); });
        type.On(msg::Update, [](T& self) { self.Drift(self.velocity * self.speed); });
    }

private:
    std::vector<SpriteName> looks;
    Vector3 velocity;
    float speed = 0;
};

/// A mark of two sprites that stays a moment, then fades.
class SpriteFadeOutEffect final : public Script {
public:
    static void Describe(ScriptType<SpriteFadeOutEffect>& type) {
        type.Field("spriteA", &SpriteFadeOutEffect::spriteA);
        type.Field("spriteB", &SpriteFadeOutEffect::spriteB);
        type.On(msg::SpawnedMessage, &SpriteFadeOutEffect::ShowThenFadeRoutine);
        type.On(msg::Update, &SpriteFadeOutEffect::Update);
    }

private:
    static constexpr float kHold = 1.2f, kFadeRate = 0.6f;

    Routine ShowThenFadeRoutine() {
        spriteA->color.a = spriteB->color.a = 1;
        co_yield Seconds{kHold};
        fading = true;
    }

    /// Whatever makes the first sprite transparent, fading or not, takes the mark away.
    void Update() {
        if (fading) {
            FadeStep(*spriteA, kFadeRate);
            FadeStep(*spriteB, kFadeRate);
        }
        if (spriteA->color.a > 0) return;
        fading = false;
        ReturnToPool(Object());
    }

    Ref<Renderer> spriteA, spriteB;
    bool fading = false;
};

/// A stain that stays five seconds and fades in one.
class MaterialColorFadeEffect final : public Script {
public:
    static void Describe(ScriptType<MaterialColorFadeEffect>& type) {
        using T = MaterialColorFadeEffect;
        type.On(msg::Awake, [](T& self) { self.stain = self.Get<Renderer>(); });
        type.On(msg::SpawnedMessage, &T::FadeLaterRoutine);
        type.On(msg::Update, &T::Update);
        for (Message name : {msg::ResetFade, msg::DespawnedMessage}) type.On(name, &T::ResetFade);
    }

private:
    Routine FadeLaterRoutine() {
        // Whole again in each life: one that came back still faded out would stay unseen through its hold (a plainly
        // wrong result).
        stain->color = kWhite;
        co_yield Seconds{5};
        fading = true;
    }

    void Update() {
        if (fading) {
            opacity -= Time::Delta();
            stain->color = kWhite.WithAlpha(opacity);
        }
        if (opacity <= 0) ReturnToPool(Object());
    }

    void ResetFade() {
        fading = false;
        opacity = 1;
    }

    Ref<Renderer> stain;
    float opacity = 1;
    bool fading = false;
};

}  // namespace

void RegisterFadingSprites(ScriptRegistry& registry) {
    registry.Add<FadingSprite, kStill>("SpriteFadeEffectB");
    registry.Add<FadingSprite, kRising>("FadingSpriteA");
    registry.Add<FadingSprite, kSinking>("DriftingFadeSpriteB");
    registry.AddAs<SpriteParticle>("SpriteParticleA");
    registry.AddAs<SpriteParticle>("SpriteParticleB");
    registry.Add<PopParticle, kPopC>("SpriteParticleC");
    registry.Add<PopParticle, kPopD>("SpriteParticleD");
    registry.Add<PopParticle, kPopB>("FadingSpriteB");
    registry.Add<DriftingFadeSprite, UnscaledSpriteEffect, RandomSpriteMover, SpriteFadeOutEffect,
                 MaterialColorFadeEffect>();
}

}  // namespace cinder
