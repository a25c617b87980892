/*
 * Animates a text through two flags that a routine sets on a timer and the frame update acts on.
 * The routine resets colour and scale, then allows the shrink and later the drift; the update does
 * the moving, at a pace chosen anew each frame by whether the badge is showing. Since a pulse
 * begins by hiding the badge, a caller that wants one must show it after the pulse has begun.
 */
#include "game/widgets/counter_pulse_text.h"

#include "game/names/widgets.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

struct Pace {
    float shrinkRate, fadeRate;
    Vector3 drift;
};
// Rates are per second. Shrinking from 4.6 to the resting height takes about 0.064 s plain and
// 0.088 s with the badge, both within `kRestSeconds`; the fade then lasts 0.5 s or 2 s.
constexpr Pace kPlain{55, 2, {0, 0.1f, 0.001f}}, kWithBadge{40, 0.5f, {0, 0.05f, 0.0005f}};
constexpr float kPopScale = 4.6f, kWhitenRate = 12, kPopSeconds = 0.02f, kRestSeconds = 0.13f;
constexpr Vector2 kRestScale{1.18798f, 1.073923f};

}  // namespace

void CounterPulseText::Describe(ScriptType<CounterPulseText>& type) {
    type.Field("badge", &CounterPulseText::badge);
    type.On(msg::Update, &CounterPulseText::Update);
    type.On(msg::Pulse, &CounterPulseText::Pulse);
    type.On(msg::SetValue, &CounterPulseText::SetValue);
    type.On(msg::ShowBadge, &CounterPulseText::ShowBadge);
    type.On(msg::HideBadge, &CounterPulseText::HideBadge);
}

void CounterPulseText::SetValue(int value) { Get<TextMesh>()->SetText(Concat(value)); }

void CounterPulseText::ShowBadge() {
    badge->SetEnabled(true);
    badge->color.a = 1;
}

void CounterPulseText::HideBadge() {
    // The badge is optional and every pulse passes through here, so a text without one must get
    // by.
    if (badge) badge->SetEnabled(false);
}

Routine CounterPulseText::PulseRoutine() {
    HideBadge();
    Get<TextMesh>()->color.a = 1;
    // Without blue, a white text turns yellow; the shrink adds the blue back.
    Get<TextMesh>()->color.b = 0;
    SetLocalScale({kPopScale, kPopScale, LocalScale().z});
    // Ends the drift of an earlier pulse, which would otherwise go on fading the text while it
    // pops.
    floating = false;
    co_yield Seconds{kPopSeconds};
    shrinking = true;
    co_yield Seconds{kRestSeconds};
    floating = true;
}

void CounterPulseText::Update() {
    if (!shrinking && !floating) return;
    const bool badged = badge && badge->IsEnabled();
    const Pace& pace = badged ? kWithBadge : kPlain;
    const float delta = Time::Delta();
    Color& color = Get<TextMesh>()->color;
    if (shrinking) {
        const Vector3 scale = LocalScale() - Vector3{1, 1, 0} * (pace.shrinkRate * delta);
        color.b += kWhitenRate * delta;
        // The shrink lasts until both axes are at or below rest. The width may overshoot
        // meanwhile, so the last step sets the exact resting scale. At 60 frames a second the
        // plain pace goes 4.6, 3.68, 2.77, 1.85, then snaps.
        shrinking = scale.x > kRestScale.x || scale.y > kRestScale.y;
        SetLocalScale(shrinking ? scale : Vector3{kRestScale.x, kRestScale.y, scale.z});
    }
    if (floating) {
        Translate(pace.drift * delta);
        color.a -= pace.fadeRate * delta;
        if (badged) badge->color.a -= pace.fadeRate * delta;
    }
}

void TitleTextIntro::Describe(ScriptType<TitleTextIntro>& type) {
    type.Include<CounterPulseText>();
    type.On(msg::Start, &TitleTextIntro::Pulse);
}

}  // namespace cinder
