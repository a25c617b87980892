#include "game/enemies/health_bar.h"

#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr float kShowTime = 2.5f, kHoldTime = 0.35f;
constexpr float kCatchUpRate = 5.5f, kOvershoot = 0.003f;
constexpr float kOpenScale = 0.873f, kFoldSpeed = 8;

}  // namespace

void HealthBar::Read(Reader& reader) {
    reader.Field("panel", panel);
    reader.Field("main", main);
    reader.Field("delayed", delayed);
}

void HealthBar::Reset() {
    shownLeft = holdLeft = 0;
    if (delayed) delayed->SetValue(1);
    if (panel) panel->SetScaleY(0);
}

void HealthBar::NoteHit() {
    shownLeft = kShowTime;
    holdLeft = kHoldTime;
}

void HealthBar::Update(int hp, int maxHp) {
    if (!main) return;
    const float dt = Time::Delta();
    if (maxHp > 0) main->SetValue(static_cast<float>(hp) / static_cast<float>(maxHp));
    if (holdLeft <= 0 && delayed->GetValue() > main->GetValue())
        delayed->SetValue(Lerp(delayed->GetValue(), main->GetValue() - kOvershoot, dt * kCatchUpRate));
    if (panel) panel->SetScaleY(MoveTowards(panel->LocalScale().y, shownLeft > 0 ? kOpenScale : 0, kFoldSpeed * dt));
    shownLeft -= dt;
    holdLeft -= dt;
}

}  // namespace cinder
