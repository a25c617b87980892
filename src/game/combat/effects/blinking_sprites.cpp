#include "game/combat/effects/sprite_effect.h"
#include "platform/sprites/ui_item.h"

// Sprites that stay in the scene and are shown and hidden.
namespace cinder {
namespace {

/// Shows, holds and fades once, or fades in and stays.
class SpriteBlinkEffect final : public SpriteEffect {
public:
    static void Describe(ScriptType<SpriteBlinkEffect>& type) {
        using T = SpriteBlinkEffect;
        type.Include<SpriteEffect>();
        type.Field("fadeRate", &T::fadeRate);
        type.Field("maxAlpha", &T::maxAlpha);
        type.Field("noAutoBlink", &T::noAutoBlink);
        type.On(msg::Update, &T::Update);
        type.On(msg::Appear, &T::Appear);
        type.On(msg::FadeIn, &T::FadeIn);
        type.On(msg::ShowNow, [](T& self) { self.Show(1); });
        type.On(msg::HideNow, &T::HideNow);
        type.On(msg::HideRenderer, [](T& self) { self.sprite->SetEnabled(false); });
        type.On(msg::SetFadeRate, [](T& self, float rate) { self.fadeRate = rate; });
        type.On(msg::SetMaxAlpha, [](T& self, float alpha) { self.maxAlpha = alpha; });
    }

private:
    void Update() const {
        if (fadingOut) FadeStep(*sprite, fadeRate);
        if (fadingIn && sprite->color.a < maxAlpha) FadeStep(*sprite, -fadeRate);
    }

    void Show(float alpha) const {
        sprite->color.a = alpha;
        sprite->SetEnabled(true);
    }

    void Appear() {
        Show(1);
        if (!noAutoBlink) StartRoutine(BlinkRoutine());
    }

    Routine BlinkRoutine() {
        fadingIn = false;
        co_yield Seconds{0.3f};
        fadingOut = true;
        co_yield Seconds{0.4f};
        fadingOut = false;
        sprite->SetEnabled(false);
    }

    void FadeIn() {
        fadingOut = false;
        fadingIn = true;
        Show(0);
    }

    void HideNow() {
        fadingOut = false;
        sprite->color.a = 0;
        sprite->SetEnabled(false);
    }

    float fadeRate = 3, maxAlpha = 1;
    bool noAutoBlink = false, fadingOut = false, fadingIn = false;
};

/// Fades back out, and hides, whenever something else shows it.
class BlinkingSprite final : public SpriteEffect {
public:
    static void Describe(ScriptType<BlinkingSprite>& type) {
        type.Include<SpriteEffect>();
        type.On(msg::Update, &BlinkingSprite::Update);
    }

private:
    void Update() const {
        if (sprite->color.a <= 0 || FadeStep(*sprite, 4)) sprite->SetEnabled(false);
    }
};

/// Lights a lamp for each full quarter of its object's progress bar, with a flash as it comes on.
class SpriteColorCycler final : public Script {
public:
    static void Describe(ScriptType<SpriteColorCycler>& type) {
        using T = SpriteColorCycler;
        type.Field("lamps", &T::lamps);
        type.Field("segments", &T::segments);
        type.On(msg::Awake, [](T& self) { self.gaugeBar = self.Get<UiProgressBar>(); });
        type.On(msg::Update, &T::Update);
    }

private:
    static constexpr std::size_t kQuarters = 4;

    void Update() const {
        for (std::size_t i = 0; i < kQuarters; ++i) {
            const bool lit = gaugeBar->GetValue() >= static_cast<float>(i + 1) / kQuarters;
            Renderer& flash = *segments[i];
            if (lit && !flash.IsEnabled()) flash.color.a = 1;
            lamps[i]->SetEnabled(lit);
            flash.SetEnabled(lit);
            if (flash.color.a > 0) FadeStep(flash, 1);
        }
    }

    std::array<Ref<Renderer>, kQuarters> lamps, segments;
    Ref<UiProgressBar> gaugeBar;
};

}  // namespace

void RegisterBlinkingSprites(ScriptRegistry& registry) {
    registry.Add<SpriteBlinkEffect, BlinkingSprite, SpriteColorCycler>();
}

}  // namespace cinder
