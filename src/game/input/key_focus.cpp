#include "game/input/key_focus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/names/keys.h"
#include "game/names/widgets.h"
#include "platform/engine/active_list.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr float kPushed = 0.5f;       ///< Of an axis: an arrow is down.
constexpr float kAsideWeight = 2;     ///< A button off to the side counts as this much further away.
constexpr float kConeWidth = 2;       ///< Sideways per pixel ahead, at the edge of the way.
constexpr float kLeastStep = 24;      ///< Pixels ahead of a button outside that cone.
constexpr float kWholeScreen = 0.9f;  ///< Of both sides: an area this large is a tap-anywhere area.
constexpr std::size_t kTrailLength = 8;
constexpr int kSettlingSteps = 30;
constexpr float kCornerShare = 0.3f, kSmallestCorner = 14, kLargestCorner = 26;  ///< Of the focus's corners, in pixels.
constexpr float kMargin = 5, kBreath = 2.5f, kBreathsPerSecond = 1.2f;

Rect ScreenRect() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

Ref<FocusFollower> FollowerOf(const UiItem& item) {
    const Ref<Camera> camera = Camera::Showing(*item.Object());
    return camera ? camera->Object()->Get<FocusFollower>() : Ref<FocusFollower>{};
}

/// Top first, then left: the way a page is read.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const Vector2 p = a.Center(), q = b.Center();
    return p.y != q.y ? p.y > q.y : p.x < q.x;
}

}  // namespace

void KeyFocus::Describe(ScriptType<KeyFocus>& type) {
    type.Field("skip", &KeyFocus::skip);
    type.Field("leads", &KeyFocus::leads);
    type.Field("cover", &KeyFocus::cover);
    type.On(msg::Update, &KeyFocus::Update);
    type.On(msg::OnGUI, &KeyFocus::OnGUI);
}

void KeyFocus::Update() {
    const Ref<UiItem> before = current;
    const bool wasShown = shown;
    Follow();
    // A quiet panel is drawn a few times a second; a key's answer shows at once.
    const bool entered = Input::GetKeyDown(key::SelectKey) || Input::GetKeyUp(key::SelectKey);
    if (shown && (current != before || shown != wasShown || entered)) Screen::DrawSoon();
}

void KeyFocus::Follow() {
    if (pressed) {
        // Held, the focus stays on what it pressed, and the release goes there.
        if (Input::GetKeyUp(key::SelectKey)) std::exchange(pressed, {})->KeyUp();
        return;
    }
    const bool wasShown = shown;
    FollowThePlayer();
    const Vector2 way = Push();
    if (!shown) return;
    Rect area;
    if (!current || !Reachable(*current, area)) {
        unsettled = Choose(true) ? 0 : kSettlingSteps;
    } else if (unsettled > 0) {
        // A window still coming in may bring its first choice a moment after the rest.
        --unsettled;
        Choose(false);
    }
    if (!current) return;
    // The first key only shows where the focus is.
    if (wasShown && way != Vector2{}) {
        Move(way);
        unsettled = 0;
    }
    if (Input::GetKeyDown(key::SelectKey)) {
        pressed = current;
        current->KeyDown();
    }
}

void KeyFocus::FollowThePlayer() {
    const Rect screen = ScreenRect();
    if (std::ranges::any_of(Input::Touches(), [&screen](const Touch& touch) {
            return touch.phase == TouchPhase::Began && screen.Contains(touch.position);
        }))
        shown = false;
    else if (Input::KeysInUse())
        shown = true;
}

Vector2 KeyFocus::Push() {
    const Vector2 axes{Input::GetAxis(key::HorizontalAxis), Input::GetAxis(key::VerticalAxis)};
    const auto pushed = [](float now, float before) {
        return Abs(now) >= kPushed && Abs(before) < kPushed ? Sign(now) : 0.f;
    };
    const Vector2 way{pushed(axes.x, lastAxes.x), pushed(axes.y, lastAxes.y)};
    lastAxes = axes;
    // Two arrows at once go one way: across.
    return way.x != 0 ? Vector2{way.x, 0} : way;
}

bool KeyFocus::Skipped(const UiItem& item) const {
    for (Ref<GameObject> part = item.Object(); part; part = part->Parent())
        if (std::ranges::count(skip, part) != 0) return true;
    return false;
}

bool KeyFocus::Reachable(const UiItem& item, Rect& area) const {
    if (!item.IsActiveAndEnabled() || !item.Answers() || Skipped(item)) return false;
    area = item.ScreenArea();
    const Rect screen = ScreenRect();
    if (area.width <= 0 || area.height <= 0) return false;
    if (!screen.Contains(area.Center()) && !FollowerOf(item)) return false;
    if (const Ref<Focusable> button = item.Object()->Get<Focusable>(); button && !button->TakesFocus()) return false;
    // What a tap there would not reach, the keys do not either.
    return UiItem::InFront(area.Center()) == &item;
}

std::vector<KeyFocus::Place> KeyFocus::Places() const {
    std::vector<Place> places;
    for (UiItem* item : Shared<ActiveList<UiItem>>().All())
        if (Rect area; Reachable(*item, area)) places.push_back({item, area});
    return places;
}

bool KeyFocus::Choose(bool remember) {
    if (remember && current && std::ranges::count(trail, current) == 0) trail.push_back(current);
    if (trail.size() > kTrailLength) trail.erase(trail.begin());
    current = {};
    for (auto back = trail.rbegin(); back != trail.rend(); ++back) {
        if (Rect area; *back && Reachable(**back, area)) {
            current = *back;
            trail.erase(std::prev(back.base()), trail.end());
            return true;
        }
    }
    const std::vector<Place> places = Places();
    for (const ObjectName lead : leads) {
        const auto found = std::ranges::find(places, lead, [](const Place& p) { return p.item->Object()->GetName(); });
        if (found != places.end()) {
            current = found->item;
            return false;
        }
    }
    const Vector2 middle = ScreenRect().Center();
    const auto nearer = [&middle](const Place& a, const Place& b) {
        const float p = Distance(a.area.Center(), middle), q = Distance(b.area.Center(), middle);
        return p != q ? p < q : ReadsBefore(a.area, b.area);
    };
    if (const auto best = std::ranges::min_element(places, nearer); best != places.end()) current = best->item;
    return false;
}

// To the nearest button that way, a button off to the side counting as further. One within about 60 degrees of the
// way comes first; past those, one at least a step ahead.
void KeyFocus::Move(Vector2 way) {
    Rect from;
    if (!Reachable(*current, from)) return;
    const Place* best = nullptr;
    float bestScore = 0;
    bool bestInCone = false;
    const std::vector<Place> places = Places();
    for (const Place& place : places) {
        const Vector2 gap = place.area.Center() - from.Center();
        const float ahead = Dot(gap, way), aside = Abs(gap.x * way.y - gap.y * way.x);
        const bool inCone = ahead >= 1 && aside <= kConeWidth * ahead;
        if (place.item == current.Pointer() || (!inCone && ahead < kLeastStep)) continue;
        const float score = ahead + kAsideWeight * aside;
        if (!best || inCone > bestInCone || (inCone == bestInCone && score < bestScore))
            best = &place, bestScore = score, bestInCone = inCone;
    }
    if (!best) return;
    current = best->item;
    if (const Ref<FocusFollower> camera = FollowerOf(*best->item)) camera->Follow(best->item->Position());
}

void KeyFocus::OnGUI() const {
    if (!shown || !current || !current->IsActiveAndEnabled()) return;
    const float clear = cover && cover->IsEnabled() ? 1 - cover->color.a : 1;
    if (clear <= 0) return;
    const Rect area = current->ScreenArea();
    const Rect screen = ScreenRect();
    if (area.width >= screen.width * kWholeScreen && area.height >= screen.height * kWholeScreen) return;
    const float corner = Clamp(Min(area.width, area.height) * kCornerShare, kSmallestCorner, kLargestCorner);
    const float breath = kBreath * (0.5f + 0.5f * std::sin(Time::Real() * kBreathsPerSecond * 2 * kPi));
    const float out = kMargin + breath;
    // The GUI counts from the top left; a negative width or height mirrors the corner.
    const float left = area.x - out, right = area.x + area.width + out;
    const float top = static_cast<float>(Screen::Height()) - (area.y + area.height) - out;
    const float bottom = static_cast<float>(Screen::Height()) - area.y + out;
    const Color light = kWhite.WithAlpha(clear);
    Gui::DrawTexture({left, top, corner, corner}, sprite::KeyFocusCorner, light);
    Gui::DrawTexture({right, top, -corner, corner}, sprite::KeyFocusCorner, light);
    Gui::DrawTexture({left, bottom, corner, -corner}, sprite::KeyFocusCorner, light);
    Gui::DrawTexture({right, bottom, -corner, -corner}, sprite::KeyFocusCorner, light);
}

}  // namespace cinder
