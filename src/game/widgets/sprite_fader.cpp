#include "game/widgets/sprite_fader.h"

#include "game/names/widgets.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {

void SpriteFader::Describe(ScriptType<SpriteFader>& type) {
    type.Field("fadeSpeed", &SpriteFader::fadeSpeed);
    type.On(msg::Update, &SpriteFader::Update);
    type.On(msg::FadeSpriteIn, &SpriteFader::FadeIn);
    type.On(msg::HideSprite, &SpriteFader::Hide);
}

void SpriteFader::FadeIn() { Reset(true); }

void SpriteFader::Hide() { Reset(false); }

void SpriteFader::Reset(bool shown) {
    const Ref<Renderer> sprite = Get<Renderer>();
    sprite->color.a = 0;
    sprite->SetEnabled(shown);
    fading = shown;
}

void SpriteFader::Update() {
    constexpr float kHeldAlpha = 0.7f;
    if (!fading) return;
    float& alpha = Get<Renderer>()->color.a;
    if (alpha < kHeldAlpha) alpha += fadeSpeed * Time::Delta();
    fading = alpha < kHeldAlpha;
}

}  // namespace cinder
