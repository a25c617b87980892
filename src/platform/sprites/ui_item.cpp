/*
 * Turns touches into down, up, click and release events on screen areas, and shows progress as a
 * sprite's fill. Enabled items stand in one shared list, which `InFront` searches through the
 * camera that shows each item. The first item to ask in a step settles which item each new touch
 * belongs to; an item then follows its finger until that is lifted or lost. `Raise` calls the
 * handlers first, then sends the event's message.
 */
#include "platform/sprites/ui_item.h"

#include <algorithm>
#include <bit>
#include <ranges>
#include <utility>

#include "platform/engine/active_list.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Decides once per step which item each new touch belongs to, before any handler can move the items about.
class TouchClaims final : public Service {
public:
    std::optional<int> FingerOn(UiItem* item) {
        // The exchange stores the current step and yields the last one, so only the first call in
        // a step rebuilds the claims.
        if (std::exchange(step, Time::StepCount()) != Time::StepCount()) {
            claims.clear();
            for (const Touch& touch : Input::Touches())
                if (touch.phase == TouchPhase::Began)
                    claims.push_back({UiItem::InFront(touch.position), touch.fingerId});
        }
        // Two touches that begin on one item in the same step leave two claims; the first is found
        // and the other goes unused.
        const auto claim = std::ranges::find(claims, Ref<UiItem>(item), &Claim::item);
        return claim == claims.end() ? std::nullopt : std::optional(claim->finger);
    }

private:
    struct Claim {
        Ref<UiItem> item;
        int finger;
    };

    std::int64_t step = -1;
    std::vector<Claim> claims;
};

}  // namespace

void UiItem::Describe(ScriptType<UiItem>& type) {
    type.Field("size", &UiItem::size);
    type.Field("offset", &UiItem::offset);
    type.Field("target", &UiItem::target);
    // Each accessor keeps its own copy of the index, so the names must stay in the order of
    // `UiEvent`: `onClick` is slot 2.
    for (std::size_t event = 0; const char* name : {"onDown", "onUp", "onClick", "onRelease"})
        type.Field(
            name, [index = event++](UiItem & self) -> auto& { return self.messages[index]; });
    type.On(msg::OnEnable, [](UiItem& self) { Shared<ActiveList<UiItem>>().Add(&self); });
    type.On(msg::OnDisable, [](UiItem& self) {
        Shared<ActiveList<UiItem>>().Remove(&self);
        // A held finger is forgotten without an up or release, and the item comes back unpressed.
        self.finger.reset();
    });
    type.On(msg::ReadInput, &UiItem::ReadInput);
}

void UiItem::AddHandler(UiEvent event, Ref<Script> listener, std::function<void()> handler) {
    handlers.push_back({event, listener, std::move(handler)});
}

void UiItem::RemoveHandlers(Ref<Script> listener) {
    std::erase_if(handlers, [&](const Handler& handler) { return handler.listener == listener; });
}

Rect UiItem::Area() const {
    // The box is centred on `offset`: a size of 10 by 4 at (1, 0) starts at (-4, -2). Without a
    // size, `offset` is not used.
    if (size != Vector2{}) return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
    if (const Ref<Sprite> picture = Get<Sprite>()) return picture->Bounds();
    if (const Ref<TextMesh> label = Get<TextMesh>()) return label->Bounds();
    return {};
}

UiItem* UiItem::InFront(Vector2 point) {
    const auto rank = [](const UiItem* item) {
        const Ref<Camera> camera = Camera::Showing(*item->Object());
        // Compared in turn: the higher camera depth, then the nearer item, then the higher id,
        // which settles ties. The camera needs no check, because only items that passed `Covers`
        // are ranked.
        return std::tuple(camera->depth, -camera->WorldToScreenPoint(item->Position()).z, item->Object()->Id());
    };
    UiItem* front = nullptr;
    for (UiItem* item : Shared<ActiveList<UiItem>>().All())
        if (item->Covers(point) && (!front || rank(item) > rank(front))) front = item;
    return front;
}

bool UiItem::Answers() const {
    return !handlers.empty() || std::ranges::any_of(messages, [](Message message) { return !!message; });
}

std::optional<UiItem::Placement> UiItem::Placed() const {
    const Ref<Camera> camera = Camera::Showing(*Object());
    if (!camera) return {};
    const Matrix place = Object()->LocalToWorld();
    const Vector3 origin = camera->WorldToScreenPoint(place.origin);
    if (origin.z < camera->nearClip || origin.z > camera->farClip) return {};
    const Quaternion toView = camera->Rotation().Inverse();
    // One scale, taken at the origin's distance, serves the whole item, so its area on screen
    // stays a parallelogram even under perspective.
    const float pixels = camera->PixelsPerUnit(origin.z);
    const Vector3 right = toView * place.right * pixels, up = toView * place.up * pixels;
    return Placement{{right.x, right.y, up.x, up.y, 0, 0}, origin.XY()};
}

bool UiItem::Covers(Vector2 screenPoint) const {
    const std::optional<Placement> placed = Placed();
    // An item scaled to nothing or seen edge-on has no inverse and covers nothing.
    return placed && placed->axes.Determinant() != 0 &&
           Area().Contains(placed->axes.Inverse()(screenPoint - placed->origin));
}

Rect UiItem::ScreenArea() const {
    const std::optional<Placement> placed = Placed();
    if (!placed) return {};
    const Rect area = Area();
    const auto at = [&placed](float x, float y) { return placed->axes({x, y}) + placed->origin; };
    const std::array corners{at(area.x, area.y), at(area.x + area.width, area.y), at(area.x, area.y + area.height),
                             at(area.x + area.width, area.y + area.height)};
    const auto [left, right] = std::ranges::minmax(corners | std::views::transform(&Vector2::x));
    const auto [bottom, top] = std::ranges::minmax(corners | std::views::transform(&Vector2::y));
    return {left, bottom, right - left, top - bottom};
}

void UiItem::KeyUp() {
    Raise(UiEvent::Up);
    Raise(UiEvent::Click);
    Raise(UiEvent::Release);
}

void UiItem::ReadInput() {
    // A held finger goes on even with no touches left, or its loss would go unnoticed.
    if (!finger && Input::Touches().empty()) return;
    // Asked before `FollowFinger` raises events, so the claims are settled before a handler can
    // move an item. A claim that arrives while a finger is held is dropped.
    const std::optional<int> claimed = Shared<TouchClaims>().FingerOn(this);
    if (finger) return FollowFinger();
    finger = claimed;
    slidOff = false;
    if (finger) Raise(UiEvent::Down);
}

void UiItem::FollowFinger() {
    const std::span<const Touch> touches = Input::Touches();
    const auto touch = std::ranges::find(touches, *finger, &Touch::fingerId);
    const bool lost = touch == touches.end() || touch->phase == TouchPhase::Canceled;
    const bool lifted = lost || touch->phase == TouchPhase::Ended;
    const bool onItem = !lost && Covers(touch->position);
    // Cleared before the events, so handlers find `IsPressed` false.
    if (lifted) finger.reset();
    // Sliding off raises Up once; coming back and lifting on the item still clicks, without a
    // second Up. A canceled touch never clicks.
    if ((lifted || !onItem) && !std::exchange(slidOff, true)) Raise(UiEvent::Up);
    if (lifted && onItem) Raise(UiEvent::Click);
    if (lifted) Raise(UiEvent::Release);
}

void UiItem::Raise(UiEvent event) {
    // A handler may add or remove handlers.
    for (const Handler& handler : std::vector(handlers))
        if (handler.event == event && handler.listener) handler.call();
    if (const Message message = messages[static_cast<std::size_t>(event)])
        (target ? target : Object())->SendRequired(message);
}

void UiProgressBar::Describe(ScriptType<UiProgressBar>& type) {
    type.Field("bar", &UiProgressBar::bar);
    type.Property("value", &UiProgressBar::GetValue, &UiProgressBar::SetValue);
    type.On(msg::Awake, [](UiProgressBar& self) {
        // A value set while there was no bar left `shown` false, so setting it again here reaches
        // the sprite.
        if (!self.bar) self.bar = self.Get<Sprite>();
        self.SetValue(self.value);
    });
}

void UiProgressBar::SetValue(float newValue) {
    const float clamped = newValue > 0 ? Min(newValue, 1.f) : 0;  // 0 of 0 is an empty bar too
    if (shown && std::bit_cast<std::uint32_t>(clamped) == std::bit_cast<std::uint32_t>(value)) return;
    value = clamped;
    if (bar) bar->fill = value;
    shown = static_cast<bool>(bar);
}

}  // namespace cinder
