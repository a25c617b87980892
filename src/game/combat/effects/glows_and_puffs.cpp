/*
 * Turns messages into looks for two pooled sprites. As each script is described, the constant
 * tables are walked and every message name that is set gets a handler, so a table row is all that
 * ties a name to a look. The handlers store color, scale, speed or fade, and Update works from
 * these frame by frame. What a message does not set stays as it was, so the order in which
 * messages arrive shapes the result.
 */
#include "game/combat/effects/sprite_effect.h"

// Two sprites whose look is chosen by message, just after their spawn.
namespace cinder {
namespace {

struct GlowPreset {
    Message name;
    float fadeRate;
    Color color;
    Message alias{};   ///< What its commonest sender calls it.
    float scale = 0;   ///< 0 keeps the size.
    Message alsoAs{};  ///< What another sender calls it.
};
constexpr GlowPreset kGlowPresets[] = {
    {msg::Preset01, 2.5f, {1, 0.65f, 0.2f, 1}, msg::SpawnSetupMessage, 0, msg::PoundDebrisMessage},
    {msg::Preset02, 2.2f, {1, 0.5f, 0.18f, 0.5f}, msg::GroundFxMessageB},
    {msg::Preset03, 2.2f, {1, 0.5f, 0.18f, 0.4f}, msg::GroundFxMessage},
    {msg::Preset04, 2.2f, {1, 1, 1, 0.3f}, msg::GroundFxMessageE},
    {msg::Preset05, 1.5f, {1, 0.384f, 0.152f, 1}},
    {msg::Preset06, 2, {1, 1, 1, 0.5f}, msg::GroundFxMessageD, 0, msg::EffectStartMessage},
    {msg::Preset07, 2, {1, 1, 1, 0.2f}, {}, 100},
    {msg::Preset08, 1.5f, {1, 1, 1, 0.6f}, msg::ChargeFxMessage},
    {msg::Preset09, 2.5f, {0.5f, 1, 0.5f, 0.4f}},
    {msg::Preset10, 2.5f, {0.1f, 1, 0, 0.5f}},
    {msg::Preset11, 1.5f, {1, 0.3f, 0.3f, 0.5f}},
    {msg::Preset12, 2.5f, {0.3f, 0.3f, 1, 0.5f}, msg::GroundFxMessageC},
};

/// A fading glow.
class SpriteColorPresets final : public SpriteEffect {
public:
    static void Describe(ScriptType<SpriteColorPresets>& type) {
        using T = SpriteColorPresets;
        type.Include<SpriteEffect>();
        type.Field("fadeRate", &T::fadeRate);
        type.Field("customColor", &T::customColor);
        type.On(msg::Update, &T::Update);
        type.On(msg::ShowFull, [](T& self) { self.sprite->color.a = 1; });
        // Only when told: a new life keeps the size and the drift that the last one was given.
        type.On(msg::ResetLook, &T::ResetLook);
        for (Message name : {msg::CustomPreset, msg::SpecialCFxMessage})
            type.On(name, [](T& self) { self.Apply({{}, 2.5f, self.customColor}); });
        // The handler keeps a reference to its row, so the loop must not copy it: a copy would be
        // gone before any message came. Rows without an alias hold an empty name, which is
        // skipped.
        for (const GlowPreset& preset : kGlowPresets)
            for (Message name : {preset.name, preset.alias, preset.alsoAs})
                if (name) type.On(name, [&preset](T& self) { self.Apply(preset); });
        for (Message name : {msg::StartDrift, msg::AnchorCueMessage})
            type.On(name, [](T& self, float speed) { self.driftSpeed = speed; });
    }

private:
    static constexpr float kFullScale = 146.6842f;

    void Update() const {
        FadeAway(fadeRate);
        Drift(kLeft * driftSpeed);
    }

    // Belongs before a preset, not after it, where it would put the preset's opacity back to 1 and
    // the scale of 100 from Preset07 back to the full one. Tint and fade rate are left alone.
    void ResetLook() {
        sprite->color.a = 1;
        SetLocalScale(kOne * kFullScale);
        driftSpeed = 0;
    }

    // Replaces the whole color, opacity included, so the fade starts from the preset's own value,
    // such as 0.3 for Preset04. Drift is not touched and may be set before or after.
    void Apply(const GlowPreset& preset) {
        fadeRate = preset.fadeRate;
        sprite->color = preset.color;
        if (preset.scale > 0) SetLocalScale(kOne * preset.scale);
    }

    float fadeRate = 0, driftSpeed = 0;
    Color customColor;
};

struct PuffDrift {
    Message name, alias;
    float facing;
    FloatRange x, y;
    // Also tints the puff with kDust, so a tint meant to replace the dust color must come after
    // the drift.
    bool dusty;
};
constexpr PuffDrift kPuffDrifts[] = {
    {msg::DriftLeft, msg::FlipMessageA, 1, {-0.1f, -0.2f}, {-0.1f, 0.2f}, true},
    {msg::DriftRight, msg::FlipMessageB, -1, {0.1f, 0.2f}, {-0.1f, 0.2f}, true},
    {msg::DriftUp, msg::RisePuffMessage, 1, {-0.1f, 0.1f}, {0.1f, 0.2f}, false},
    {msg::DriftDown, msg::FallPuffMessage, -1, {-0.1f, 0.1f}, {-0.1f, -0.2f}, false},
    {msg::BurstUp, msg::AmbientFxMessageA, 1, {-0.3f, 0.3f}, {0.4f, 0.6f}, false},
};

struct PuffTint {
    Message name, alias;
    Color color;  ///< Its opacity is drawn between this one and 1.
};
constexpr PuffTint kPuffTints[] = {
    {msg::TintViolet, {}, {0.42f, 0.28f, 1, 0.8f}},
    {msg::TintGreen, {}, {0.498f, 0.86f, 0, 0.8f}},
    {msg::TintSky, {}, {0.67f, 0.89f, 1, 0.8f}},
    {msg::TintGrey, msg::PuffStartMessage, {0.67f, 0.67f, 0.67f, 0.9f}},
};

/// A puff of dust or smoke that drifts, swells and fades.
class SpriteFadeEffect final : public SpriteEffect {
public:
    static void Describe(ScriptType<SpriteFadeEffect>& type) {
        using T = SpriteFadeEffect;
        type.Include<SpriteEffect>();
        type.Field("looks", &T::looks);
        type.On(msg::SpawnedMessage, &T::PickSprite);
        type.On(msg::PickSprite, &T::PickSprite);
        type.On(msg::Update, &T::Update);
        // With no fade-in running, the next Update finds nothing left to show and returns the puff
        // to its pool. During a fade-in the opacity just climbs again from 0.
        type.On(msg::Hide, [](T& self) { self.sprite->color.a = 0; });
        for (const PuffDrift& drift : kPuffDrifts)
            for (Message name : {drift.name, drift.alias})
                if (name) type.On(name, [&drift](T& self) { self.Blow(drift); });
        for (const PuffTint& tint : kPuffTints)
            for (Message name : {tint.name, tint.alias})
                if (name) type.On(name, [&tint](T& self) { self.Tint(tint.color); });
        for (Message name : {msg::TintYellowFadeIn, msg::AmbientFxMessageB}) type.On(name, &T::TintYellowFadeIn);
    }

private:
    static constexpr float kDriftFactor = 0.3f, kPeakOpacity = 0.7f, kFadeIn = 2, kFadeOut = 1.2f, kGrowth = 0.03f;
    static constexpr Color kDust{1, 0.94f, 0.83f, 0.8f}, kYellow{0.82f, 0.858f, 0, 0};

    void PickSprite() { sprite->SetSprite(PickOne(looks)); }

    // A yellow puff gains 2 a second from 0 and reaches 0.7 after about 0.35 s; one frame then
    // only flips the flag, and losing 1.2 a second takes about 0.6 s more. The opacity is stepped
    // before the test at the end, since a puff still at 0 would be returned unseen.
    void Update() {
        Drift(velocity * kDriftFactor);
        float& opacity = sprite->color.a;
        if (!fadingIn)
            opacity -= kFadeOut * Time::Delta();
        else if (opacity >= kPeakOpacity)
            fadingIn = false;
        else
            opacity += kFadeIn * Time::Delta();
        // The x scale grows away from zero on its own side, so a mirrored puff swells too: in one
        // second -1 becomes -1.03.
        SetLocalScale(LocalScale() + Vector3{LocalScale().x > 0 ? 1.f : -1.f, 1, 0} * kGrowth * Time::Delta());
        if (opacity <= 0) ReturnToPool(Object());
    }

    // Facing is applied to the size without its sign, so a repeated message does not flip the puff
    // back: with facing -1, both 0.5 and -0.5 end as -0.5.
    void Blow(const PuffDrift& drift) {
        Object()->SetScaleX(Abs(LocalScale().x) * drift.facing);
        velocity = {drift.x.Draw(), drift.y.Draw(), 0};
        if (drift.dusty) Tint(kDust);
    }

    // Each tint that comes through here is at least 0.8 opaque, above kPeakOpacity, so tinting
    // during a fade-in makes the next Update end it.
    void Tint(Color color) const { sprite->color = color.WithAlpha(Random::Range(color.a, 1.f)); }

    void TintYellowFadeIn() {
        sprite->color = kYellow;
        fadingIn = true;
    }

    std::vector<SpriteName> looks;
    Vector3 velocity;
    bool fadingIn = false;
};

}  // namespace

void RegisterGlowsAndPuffs(ScriptRegistry& registry) { registry.Add<SpriteColorPresets, SpriteFadeEffect>(); }

}  // namespace cinder
