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

constexpr float kPushed = 0.5f;  ///< Of an axis: an arrow is down.
/// A held arrow steps again after the first delay, then at the rate, in seconds, as the desktop's keys do.
constexpr float kRepeatDelay = 0.45f, kRepeatEvery = 0.1f;
constexpr float kAsideWeight = 2;     ///< A button off to the side counts as this much further away.
constexpr float kConeWidth = 4;       ///< Sideways per pixel ahead, at the edge of the way: about 76 degrees.
constexpr float kWholeScreen = 0.9f;  ///< Of both sides: an area this large is a tap-anywhere area.
constexpr float kLongestWait = 1.5f;  ///< Seconds that a key waits for a button to take it.
constexpr std::size_t kTrailLength = 8, kMostWaiting = 6;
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
    type.Field("windows", &KeyFocus::windows);
    type.Field("cover", &KeyFocus::cover);
    type.On(msg::Update, &KeyFocus::Update);
    type.On(msg::OnGUI, &KeyFocus::OnGUI);
}

void KeyFocus::Update() {
    const Ref<UiItem> before = current;
    const bool wasShown = shown;
    lastInWindow.resize(windows.size());
    Follow();
    if (const int window = current ? WindowOf(*current) : -1; window >= 0) lastInWindow[window] = current;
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
    if (!shown) {
        waiting.clear();
        return;
    }
    const bool had = static_cast<bool>(current);
    Rect area;
    if (!current || !Reachable(*current, area)) {
        unsettled = Choose(true) ? 0 : kSettlingSteps;
        if (had && !current) lostAt = Time::Real();
    } else if (unsettled > 0) {
        // A window still coming in may bring its first choice a moment after the rest.
        --unsettled;
        Choose(false);
    }
    // Keys wait only for the panel that has just taken the focus away, and Enter only where the arrows aimed it: a
    // press from the fight's last moment is not for the window that its end opens.
    const bool waits = Time::Real() - lostAt <= kLongestWait;
    const bool aimed = std::ranges::any_of(waiting, [](const Waiting& key) { return key.way != Vector2{}; });
    // The first key only shows where the focus is.
    if (wasShown && way != Vector2{} && (current || waits)) Catch(way);
    if (Input::GetKeyDown(key::SelectKey) && (current || (waits && aimed))) Catch({});
    Answer();
}

void KeyFocus::Catch(Vector2 way) {
    if (waiting.size() < kMostWaiting) waiting.push_back({way, Time::Real()});
}

// Keys pressed while a panel comes in go to it once its buttons are there, as they would have a moment later.
void KeyFocus::Answer() {
    const float now = Time::Real();
    std::erase_if(waiting, [now](const Waiting& key) { return now - key.time > kLongestWait; });
    for (Rect area; !waiting.empty() && current && Reachable(*current, area);) {
        const Vector2 way = waiting.front().way;
        waiting.erase(waiting.begin());
        if (way == Vector2{}) return Press();
        Move(way);
        unsettled = 0;
    }
}

void KeyFocus::Press() {
    current->KeyDown();
    // Let go while it waited, the key was a tap.
    if (Input::GetKey(key::SelectKey))
        pressed = current;
    else
        current->KeyUp();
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
    const auto held = [](float axis) { return Abs(axis) >= kPushed ? Sign(axis) : 0.f; };
    const Vector2 now{held(Input::GetAxis(key::HorizontalAxis)), held(Input::GetAxis(key::VerticalAxis))};
    const Vector2 fresh{now.x != lastAxes.x ? now.x : 0, now.y != lastAxes.y ? now.y : 0};
    lastAxes = now;
    const float time = Time::Real();
    if (fresh != Vector2{}) {
        // Two arrows at once go one way: across.
        repeating = fresh.x != 0 ? Vector2{fresh.x, 0} : fresh;
        nextRepeat = time + kRepeatDelay;
        return repeating;
    }
    const bool stillHeld = repeating.x != 0 ? now.x == repeating.x : repeating.y != 0 && now.y == repeating.y;
    if (!stillHeld) repeating = {};
    if (!stillHeld || time < nextRepeat - kStepSeconds / 2) return {};
    nextRepeat += kRepeatEvery;
    return repeating;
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

bool KeyFocus::Coming(const UiItem& item) const {
    if (!item.IsActiveAndEnabled() || !item.Answers() || Skipped(item)) return false;
    const Ref<Focusable> button = item.Object()->Get<Focusable>();
    // Not a panel parked far away.
    const Rect screen = ScreenRect(), near{-screen.width, -screen.height, 3 * screen.width, 3 * screen.height};
    const Vector2 centre = item.ScreenArea().Center();
    return (!button || button->TakesFocus()) && !screen.Contains(centre) && near.Contains(centre);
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
        // A window that slides back in brings the button the focus left there a moment after its neighbours.
        if (*back && Coming(**back)) return true;
    }
    const std::vector<Place> places = Places();
    for (const ObjectName lead : leads) {
        const auto found = std::ranges::find(places, lead, [](const Place& p) { return p.item->Object()->GetName(); });
        if (found != places.end()) {
            current = found->item;
            return false;
        }
    }
    // What the map holds beyond the screen comes after all that is on it.
    const Rect screen = ScreenRect();
    const auto before = [&screen](const Place& a, const Place& b) {
        const bool p = screen.Contains(a.area.Center()), q = screen.Contains(b.area.Center());
        return p != q ? p : ReadsBefore(a.area, b.area);
    };
    const auto first = std::ranges::min_element(places, before);
    if (first != places.end()) current = first->item;
    return false;
}

// To the nearest button that lies that way, within about 76 degrees of it, a button off to the side counting as
// further. In a window, the window's own buttons come first; from another, it comes in where it last stood there.
void KeyFocus::Move(Vector2 way) {
    Rect from;
    if (!Reachable(*current, from)) return;
    if (const Ref<Focusable> button = current->Object()->Get<Focusable>()) {
        if (button->TakesArrow(way)) {
            current->KeyDown();
            current->KeyUp();
            return;
        }
        Rect area;
        if (const Ref<UiItem> to = button->Toward(way); to && (to == current || Reachable(*to, area))) {
            current = to;
            if (const Ref<FocusFollower> camera = FollowerOf(*to)) camera->Follow(to->Position());
            return;
        }
    }
    const std::vector<Place> places = Places();
    const int window = WindowOf(*current);
    const auto nearest = [&](bool sameWindow) {
        const Place* best = nullptr;
        float bestScore = 0;
        for (const Place& place : places) {
            const Vector2 gap = place.area.Center() - from.Center();
            const float ahead = Dot(gap, way), aside = Abs(gap.x * way.y - gap.y * way.x);
            if (place.item == current.Pointer() || ahead < 1 || aside > kConeWidth * ahead) continue;
            if (window >= 0 && (WindowOf(*place.item) == window) != sameWindow) continue;
            const float score = ahead * ahead + kAsideWeight * kAsideWeight * aside * aside;
            if (!best || score < bestScore) best = &place, bestScore = score;
        }
        return best ? Ref<UiItem>{best->item} : Ref<UiItem>{};
    };
    Ref<UiItem> next = nearest(true);
    if (!next && window >= 0) next = nearest(false);
    if (!next) return;
    if (const int there = WindowOf(*next); there != window && there >= 0) {
        Rect area;
        if (const Ref<UiItem> last = lastInWindow[there]; last && Reachable(*last, area)) next = last;
    }
    current = next;
    if (const Ref<FocusFollower> camera = FollowerOf(*next)) camera->Follow(next->Position());
}

int KeyFocus::WindowOf(const UiItem& item) const {
    for (Ref<GameObject> part = item.Object(); part; part = part->Parent())
        if (const auto found = std::ranges::find(windows, part); found != windows.end())
            return static_cast<int>(found - windows.begin());
    return -1;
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
