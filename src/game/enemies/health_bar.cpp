#include "game/enemies/health_bar.h"

#include <bit>

#include "game/hero/trailing_bar.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr float kShowTime = 2.5f, kHoldTime = 0.35f;

/// To the bit: adding nothing still turns -0 into +0.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void HealthBar::Read(Reader& reader) {
    reader.Field("panel", panel);
    reader.Field("main", main);
    reader.Field("delayed", delayed);
    reader.Field("openScale", openScale);
    reader.Field("foldSpeed", foldSpeed);
}

void HealthBar::Reset() {
    Hide();
    if (delayed) delayed->SetValue(1);
}

void HealthBar::Hide() {
    holdLeft = 0;
    Shut();
}

void HealthBar::Shut() {
    shownLeft = 0;
    settled = false;
    if (panel) panel->SetScaleY(0);
}

void HealthBar::Fold() {
    shownLeft = 0;
    settled = false;
}

void HealthBar::NoteHit() {
    shownLeft = kShowTime;
    holdLeft = kHoldTime;
    settled = false;
}

void HealthBar::SetDelayed(float value) {
    delayed->SetValue(value);
    settled = false;
}

void HealthBar::Mirror(float side) {
    if (main && panel) panel->SetScaleX(side * openScale);
}

void HealthBar::Update(int hp, int maxHp) {
    const Inputs now{hp, maxHp, Time::Delta(), shownLeft > 0, holdLeft > 0};
    // Settled, it reads none of its objects. Only an update with `main` reads the timers, so counting them down
    // without asking whether `main` still lives changes nothing that is seen.
    if (!settled || now != last) {
        if (!main) return;
        settled = Apply(now);
        last = now;
    }
    shownLeft -= now.dt;
    holdLeft -= now.dt;
}

bool HealthBar::Apply(const Inputs& in) {
    const float mainWas = main->GetValue(), delayedWas = delayed->GetValue();
    // With no hit points to measure by, dividing by zero would write NaN into the bar (corrupted data): it is left as
    // it is.
    if (in.maxHp > 0) main->SetValue(static_cast<float>(in.hp) / static_cast<float>(in.maxHp));
    delayed->SetValue(SlideTrail(delayed->GetValue(), main->GetValue(), in.held));
    bool still = Same(mainWas, main->GetValue()) && Same(delayedWas, delayed->GetValue());
    if (panel) {
        const float scaleWas = panel->LocalScale().y;
        // It opens or folds by whole steps, and is set to its end the step after it overshoots, or at once.
        float scale = scaleWas;
        if (in.open) {
            if (scale < openScale) {
                scale += foldSpeed * in.dt;
                if (clampsAtOnce) scale = Min(scale, openScale);
            } else if (scale > openScale) {
                scale = openScale;
            }
        } else if (scale > 0) {
            scale -= foldSpeed * in.dt;
            if (clampsAtOnce) scale = Max(scale, 0.f);
        } else if (scale < 0) {
            scale = 0;
        }
        panel->SetScaleY(scale);
        still = still && Same(scaleWas, panel->LocalScale().y);
    }
    return still;
}

}  // namespace cinder
