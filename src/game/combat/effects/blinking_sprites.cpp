#include "game/combat/effects/sprite_effect.h"
#include "game/names/stage_props.h"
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
        type.On(msg::DropSprite, [](T& self) { self.sprite = {}; });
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
        Show(1);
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
        type.On(msg::ClearReferences, [](BlinkingSprite& self) { self.sprite = {}; });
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
        type.On(msg::ClearReferences, [](T& self) {
            self.lamps = self.segments = {};
            self.gaugeBar = {};
        });
    }

private:
    static constexpr std::size_t kQuarters = 4;

    /// All the lamps, then all the flashes, then the fades: a missing one leaves those before it switched.
    void Update() const {
        const float value = gaugeBar->GetValue();
        const auto lit = [value](std::size_t i) { return value >= static_cast<float>(i + 1) / kQuarters; };
        for (std::size_t i = 0; i < kQuarters; ++i) lamps[i]->SetEnabled(lit(i));
        for (std::size_t i = 0; i < kQuarters; ++i) {
            Renderer& flash = *segments[i];
            if (lit(i) && !flash.IsEnabled()) flash.color.a = 1;
            flash.SetEnabled(lit(i));
        }
        for (const Ref<Renderer>& flash : segments)
            if (flash->color.a > 0) FadeStep(*flash, 1);
    }

    std::array<Ref<Renderer>, kQuarters> lamps, segments;
    Ref<UiProgressBar> gaugeBar;
};

/// A lightning-like flash: after a dark spell it flashes, or flickers dimly up to three times first. The lit
/// parts of the scene light up with it and fade on their own.
class ColorFlickerEffect final : public Script {
public:
    static void Describe(ScriptType<ColorFlickerEffect>& type) {
        using T = ColorFlickerEffect;
        type.Field("interval", &T::interval);
        type.Field("fadeSpeedA", &T::fadeSpeedA);
        type.Field("fadeSpeedB", &T::fadeSpeedB);
        type.Field("sideSprites", &T::sideSprites);
        type.On(msg::Awake, [](T& self) { self.flash = self.Get<Sprite>(); });
        type.On(msg::Update, &T::Update);
        type.On(msg::Flash, &T::Flash);
        type.On(msg::SingleFlash, &T::SingleFlash);
        type.On(msg::FlickerOnce, [](T& self) { self.StartRoutine(self.FlickerOnce()); });
        type.On(msg::FlickerTwice, [](T& self) { self.StartRoutine(self.FlickerTwice()); });
        type.On(msg::FlickerThrice, [](T& self) { self.StartRoutine(self.FlickerThrice()); });
        type.On(msg::DimSideSprites, &T::DimSideSprites);
        type.On(msg::FlashSideSpritesA, [](T& self) { self.LightSides(kSidesA); });
        type.On(msg::FlashSideSpritesB, [](T& self) { self.LightSides(kSidesB); });
    }

private:
    void Update() {
        float& alpha = flash->color.a;
        if (alpha <= 0) {
            if (!busy) {
                if (flash->IsEnabled()) flash->SetEnabled(false);
                timer += Time::Delta();
            }
        } else {
            // Unclamped: below zero counts as dark from the next frame.
            alpha -= Time::Delta() * fadeSpeed;
        }
        if (timer >= interval) {
            timer = 0;
            switch (Random::Range(1, 5)) {
                case 1: StartRoutine(FlickerOnce()); break;
                case 2: StartRoutine(FlickerTwice()); break;
                case 3: StartRoutine(FlickerThrice()); break;
                default: SingleFlash(); break;
            }
            interval = static_cast<float>(Random::Range(4, 8));
            AudioController::Play(sound::FlickerSound);
        }
        for (const Ref<Sprite>& side : sideSprites)
            if (side && side->color.a > 0) side->color.a -= Time::Delta() * sideFadeSpeed;
    }

    Routine FlickerOnce() { return Flicker({0.6f}); }
    Routine FlickerTwice() { return Flicker({0.15f, 0.6f}); }
    Routine FlickerThrice() { return Flicker({0.15f, 0.15f, 0.5f}); }

    /// One dim step before each wait, then the closing flash.
    Routine Flicker(std::vector<float> waits) {
        for (std::size_t i = 0; i < waits.size(); ++i) {
            if (i == 0) {
                busy = true;
                fadeSpeed = fadeSpeedA;
                flash->SetEnabled(true);
            }
            flash->color.a = 0.3f;
            DimSideSprites();
            co_yield Seconds{waits[i]};
        }
        FullFlash();
        busy = false;
    }

    void SingleFlash() {
        fadeSpeed = fadeSpeedB;
        flash->color.a = Random::Range(1, 3) == 1 ? 0.85f : 0.9f;
        flash->SetEnabled(true);
        LightSides(kSidesA);
    }

    /// Sent from outside; a running flicker's closing flash overrides it.
    void Flash() {
        flash->SetEnabled(true);
        FullFlash();
    }

    /// Ends a flicker, or answers `Flash`: one of four strengths, the faintest lighting the sides less.
    void FullFlash() {
        fadeSpeed = fadeSpeedB;
        const int k = Random::Range(1, 5);
        flash->color.a = k == 2 ? 0.7f : k == 4 ? 0.9f : 0.85f;
        LightSides(k == 2 ? kSidesB : kSidesA);
    }

    struct SideLight {
        float alpha, fadeSpeed;
    };
    static constexpr SideLight kSidesA{0.46f, 0.16f}, kSidesB{0.4f, 0.15f};

    void DimSideSprites() { LightSides({Random::Range(0.3f, 0.35f), 0.5f}); }

    void LightSides(SideLight light) {
        sideFadeSpeed = light.fadeSpeed;
        sideAlpha = light.alpha;
        for (const Ref<Sprite>& side : sideSprites)
            if (side) side->color.a = sideAlpha;
    }

    Ref<Sprite> flash;
    float timer = 0, interval = 3, fadeSpeed = 0;
    bool busy = false;
    float fadeSpeedA = 0, fadeSpeedB = 0;
    std::vector<Ref<Sprite>> sideSprites;  ///< Up to twelve, as many as the scene lights.
    float sideAlpha = 0, sideFadeSpeed = 0;
};

/// Dims, undims or whitens one sprite when told to.
class SpriteColorSetter final : public Script {
public:
    static void Describe(ScriptType<SpriteColorSetter>& type) {
        using T = SpriteColorSetter;
        type.Field("sprite", &T::sprite);
        type.On(msg::Dim, [](T& self) { self.sprite->color.a = 0.7f; });
        type.On(msg::Undim, [](T& self) { self.sprite->color.a = 1; });
        type.On(msg::ResetColor, [](T& self) { self.sprite->color = kWhite; });
    }

private:
    Ref<Renderer> sprite;
};

}  // namespace

void RegisterBlinkingSprites(ScriptRegistry& registry) {
    registry.Add<SpriteBlinkEffect, BlinkingSprite, SpriteColorCycler, ColorFlickerEffect, SpriteColorSetter>();
}

}  // namespace cinder
