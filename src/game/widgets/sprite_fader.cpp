/*
 * Raises a sprite's alpha from 0 over successive updates and then holds it until told to hide.
 * `FadeIn` and `Hide` use the renderer fetched on `Start`, so they must not run before that or
 * after `ClearSprite`.
 */
#include "game/widgets/sprite_fader.h"

#include "game/names/widgets.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {

void SpriteFader::Describe(ScriptType<SpriteFader>& type) {
    type.Field("fadeSpeed", &SpriteFader::fadeSpeed);
    type.On(msg::Start, [](SpriteFader& self) { self.sprite = self.Get<Renderer>(); });
    type.On(msg::Update, &SpriteFader::Update);
    type.On(msg::FadeSpriteIn, &SpriteFader::FadeIn);
    type.On(msg::HideSprite, &SpriteFader::Hide);
    type.On(msg::ClearSprite, [](SpriteFader& self) { self.sprite = {}; });
}

void SpriteFader::FadeIn() {
    sprite->color.a = 0;
    sprite->SetEnabled(true);
    fading = true;
}

void SpriteFader::Hide() {
    fading = false;
    sprite->color.a = 0;
    sprite->SetEnabled(false);
}

void SpriteFader::Update() {
    constexpr float kHeldAlpha = 0.7f;
    if (!fading) return;
    float& alpha = sprite->color.a;
    if (alpha < kHeldAlpha) alpha += fadeSpeed * Time::Delta();
    // The last step may overshoot: at 4 a second and steps of 0.1, alpha goes 0.4, 0.8 and stays
    // there.
    fading = alpha < kHeldAlpha;
}

}  // namespace cinder
