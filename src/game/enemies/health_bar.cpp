#include "game/enemies/health_bar.h"

#include "game/hero/trailing_bar.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr float kShowTime = 2.5f, kHoldTime = 0.35f;
constexpr float kOpenScale = 0.873f, kFoldSpeed = 8;
constexpr float kSinkDepth = 0.15f, kSinkSpeed = 0.5f;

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

void HealthBar::Hide() {
    shownLeft = holdLeft = 0;
    if (panel) panel->SetScaleY(0);
}

void HealthBar::NoteHit() {
    shownLeft = kShowTime;
    holdLeft = kHoldTime;
}

void HealthBar::Update(int hp, int maxHp, bool down) {
    if (!main) return;
    const float dt = Time::Delta();
    if (maxHp > 0) main->SetValue(static_cast<float>(hp) / static_cast<float>(maxHp));
    delayed->SetValue(StepTrail(delayed->GetValue(), main->GetValue(), holdLeft > 0));
    if (panel) {
        const bool open = (hp >= 1 ? shownLeft : holdLeft) > 0;
        panel->SetScaleY(MoveTowards(panel->LocalScale().y, open ? kOpenScale : 0, kFoldSpeed * dt));
        const float next = MoveTowards(sunk, down ? kSinkDepth : 0, kSinkSpeed * dt);
        panel->SetLocalPosition(panel->LocalPosition() + kUp * (sunk - next));
        sunk = next;
    }
    shownLeft -= dt;
    holdLeft -= dt;
}

}  // namespace cinder
