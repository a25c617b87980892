#include "playtest/hands.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/input/key_focus.h"
#include "game/names/keys.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder::Hands {
namespace {

/// What the keys-only hands remember between presses.
struct KeyHands {
    bool on = false;
    bool arrowHeld = false;  ///< An arrow is down for this step: the next steer leaves it.
    int heldSteps = 0;       ///< Steps that the steers to come leave a held arrow down.
    Ref<UiItem> from;        ///< Where the focus stood at the last arrow,
    Vector2 way;             ///< and which way that arrow went.
    int triedAt = 0;         ///< How many ways have been tried from there.
};

KeyHands keyHands;

void Touching() {
    if (keyHands.on) throw std::logic_error("a touch, though the bot plays with keys alone");
}

Vector2 PixelOf(const GameObject& object) {
    return Camera::Showing(object)->WorldToScreenPoint(object.Position()).XY();
}

/// The arrows as a keyboard holds them: the axes, and the left or right key that makes the across one.
void HoldArrows(float x, float depth) {
    InputFeed& feed = Shared<InputFeed>();
    feed.SetAxis(key::HorizontalAxis, x);
    feed.SetAxis(key::VerticalAxis, depth);
    feed.SetKey(key::DirectionKeyA, x < 0);
    feed.SetKey(key::DirectionKeyB, x > 0);
}

void Arrow(Vector2 way) {
    HoldArrows(way.x, way.y);
    keyHands.arrowHeld = true;
}

/// One press towards the target: the way it lies, the longer way first, then the others in turn while the focus
/// does not move, and never straight back the way it came while another way is left.
bool TapByKeys(const GameObject& target) {
    const std::vector<Ref<KeyFocus>> foci = FindAll<KeyFocus>();
    const Ref<Camera> camera = Camera::Showing(target);
    if (foci.empty() || !camera || !target.IsActive()) return false;
    // What is off the screen the focus cannot reach, unless the camera follows the focus there.
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (!screen.Contains(PixelOf(target)) && !camera->Object()->Get<FocusFollower>()) return false;
    const KeyFocus& focus = *foci.front();
    const Ref<UiItem> at = focus.Current();
    if (focus.Shown() && at && at->Object().Pointer() == &target) {
        Press(key::SelectKey);
        keyHands.from = {};
        return true;
    }
    // The first key only shows the focus.
    if (!focus.Shown() || !at) {
        Arrow({0, 1});
        return false;
    }
    const Vector2 gap = PixelOf(target) - PixelOf(*at->Object());
    const Vector2 across{Sign(gap.x), 0}, up{0, Sign(gap.y)};
    const bool acrossFirst = Abs(gap.x) > Abs(gap.y);
    std::vector<Vector2> ways{acrossFirst ? across : up, acrossFirst ? up : across, acrossFirst ? -up : -across,
                              acrossFirst ? -across : -up};
    const Vector2 back = -keyHands.way;
    std::ranges::stable_partition(ways, [&back](Vector2 way) { return way != back; });
    keyHands.triedAt = keyHands.from == at ? keyHands.triedAt + 1 : 0;
    keyHands.way = ways[static_cast<std::size_t>(keyHands.triedAt) % ways.size()];
    keyHands.from = at;
    Arrow(keyHands.way);
    return false;
}

}  // namespace

void UseKeysOnly(bool keysOnly) { keyHands = {.on = keysOnly}; }
bool KeysOnly() { return keyHands.on; }

void Tap(Vector2 pixel) {
    if (keyHands.on) return Press(key::AttackKey);
    Shared<InputFeed>().TouchDown(0, pixel);
    Shared<InputFeed>().TouchUp(0, pixel);
}

bool Tap(const GameObject& target) {
    if (keyHands.on) return TapByKeys(target);
    const Ref<Camera> camera = Camera::Showing(target);
    if (!camera || !target.IsActive()) return false;
    const Vector2 pixel = camera->WorldToScreenPoint(target.Position()).XY();
    const bool onScreen =
        Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}.Contains(pixel);
    if (onScreen) Tap(pixel);
    return onScreen;
}

void PutDown(Vector2 pixel) {
    Touching();
    Shared<InputFeed>().TouchDown(0, pixel);
}
void Slide(Vector2 pixel) {
    Touching();
    Shared<InputFeed>().TouchMove(0, pixel);
}
void Lift(Vector2 pixel) {
    Touching();
    Shared<InputFeed>().TouchUp(0, pixel);
}

void Press(Key key) {
    Hold(key, true);
    Hold(key, false);
}

void Hold(Key key, bool down) { Shared<InputFeed>().SetKey(key, down); }

void HoldArrow(Vector2 way, int steps) {
    Arrow(way);
    keyHands.heldSteps = steps;
}

void Steer(float x, float depth) {
    // An arrow pressed for the focus stays down through the step to come.
    if (std::exchange(keyHands.arrowHeld, false) || keyHands.heldSteps-- > 0) return;
    HoldArrows(x, depth);
}

}  // namespace cinder::Hands
