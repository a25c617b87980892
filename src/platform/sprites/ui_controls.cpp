/*
 * Builds a button and a slider on top of `UiItem`, which tracks the touches. The button passes the
 * item's clicks on to `onClick`; the slider asks whether its item is held and turns the pointer's
 * place along the sprite into a value. Drags and callers alike go through `SetValue`, so clamping,
 * fill and event stay together.
 */
#include "platform/sprites/ui_controls.h"

#include <utility>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {

void UiButton::Describe(ScriptType<UiButton>& type) {
    type.Property("interactable", &UiButton::IsInteractable, &UiButton::SetInteractable);
    type.On(msg::Awake, [](UiButton& self) {
        self.Get<UiItem>()->AddHandler(UiEvent::Click, &self, [&self] {
            if (self.interactable) self.onClick.Raise();
        });
    });
}

void UiButton::SetInteractable(bool value) {
    constexpr float kFaint = 0.4f;
    interactable = value;
    if (const Ref<Sprite> face = Get<Sprite>()) face->SetAlpha(value ? 1 : kFaint);
}

void UiSlider::Describe(ScriptType<UiSlider>& type) {
    type.Property("value", &UiSlider::GetValue, &UiSlider::SetValue);
    type.On(msg::Awake, [](UiSlider& self) { self.SetValue(self.value); });
    type.On(msg::ReadInput, &UiSlider::FollowDrag);
    type.Order(1);  // After its item has read the touches.
}

void UiSlider::SetValue(float newValue) {
    // The field and the fill are updated before the event, so a handler that reads them finds the
    // new value.
    const float old = std::exchange(value, Clamp01(newValue));
    Get<Sprite>()->fill = value;
    if (value != old) onValueChanged.Raise(value);
}

void UiSlider::FollowDrag() {
    if (!Get<UiItem>()->IsPressed()) return;
    const Rect bar = Get<Sprite>()->Bounds();
    const auto screenX = [this](float x) {
        return Camera::Showing(*Object())->WorldToScreenPoint(Object()->TransformPoint({x, 0, 0})).x;
    };
    const float left = screenX(bar.x), right = screenX(bar.x + bar.width);
    // A bar shown from 100 to 300 pixels gives 0.75 at 250. Equal ends would divide by zero.
    if (left != right) SetValue((Input::MousePosition().x - left) / (right - left));
}

}  // namespace cinder
