/*
 * Turns queued touch, key and mouse button events into the state of one step, which the `Input`
 * functions then read. Callers fill the queues at any moment, and `BeginStep` drains them, leaving
 * a finger's or key's second change queued so that a press and release arriving together are still
 * seen in two steps. Axes, the mouse position and spent presses skip the queues and take effect at
 * once. Fingers and mouse buttons meet in the `GetMouseButton` family, which accepts either.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine/clock.h"

namespace cinder {
namespace {

constexpr float kMultiTapSeconds = 0.3f, kMultiTapPixels = 40;

constexpr std::array kMouseButtons{Key{"Mouse0"}, Key{"Mouse1"}, Key{"Mouse2"}, Key{"Mouse3"}};

const InputFeed& Feed() { return Shared<InputFeed>(); }
// Throws `std::out_of_range` outside 0 to 3; a negative number becomes a huge index and throws
// too.
Key KeyOf(int mouseButton) { return kMouseButtons.at(static_cast<std::size_t>(mouseButton)); }

}  // namespace

void InputFeed::TouchDown(long pointer, Vector2 position) {
    touchEvents.push_back({pointer, TouchPhase::Began, position});
}
void InputFeed::TouchMove(long pointer, Vector2 position) {
    touchEvents.push_back({pointer, TouchPhase::Moved, position});
}
void InputFeed::TouchUp(long pointer, Vector2 position) {
    touchEvents.push_back({pointer, TouchPhase::Ended, position});
}
void InputFeed::SetMouseButton(int button, bool down) { SetKey(KeyOf(button), down); }
void InputFeed::SetKey(Key key, bool down) { keyEvents.push_back({key, down}); }
void InputFeed::SetAxis(Key axis, float value) { StateOf(axis).axis = Clamp(value, -1.f, 1.f); }
void InputFeed::Spend(Key key) { StateOf(key).spent = true; }

const InputFeed::KeyState* InputFeed::FindKey(Key key) const {
    const auto found = std::ranges::find(keys, key, &KeyState::key);
    return found == keys.end() ? nullptr : &*found;
}

// Adding a key may move the whole vector, so a reference or pointer from here or `FindKey` must
// not be kept across another call.
InputFeed::KeyState& InputFeed::StateOf(Key key) {
    const auto found = std::ranges::find(keys, key, &KeyState::key);
    return found == keys.end() ? keys.emplace_back(KeyState{key}) : *found;
}

void InputFeed::Begin(const TouchEvent& event) {
    // The id starts at 0 and climbs to the lowest one free: with 0 and 2 in use, the new finger
    // gets 1.
    Touch touch{.position = event.position};
    while (std::ranges::find(touches, touch.fingerId, &Touch::fingerId) != touches.end()) ++touch.fingerId;
    if (Time::Real() - lastLiftTime < kMultiTapSeconds &&
        Distance(lastLifted.position, event.position) < kMultiTapPixels)
        touch.tapCount = lastLifted.tapCount + 1;
    // Both lists grow and shrink together, since `Apply` uses an index found in one to reach into
    // the other.
    touches.push_back(touch);
    pointers.push_back(event.pointer);
}

// False if the event must wait for the next step.
bool InputFeed::Apply(const TouchEvent& event) {
    const auto found = std::ranges::find(pointers, event.pointer);
    if (found == pointers.end()) {
        // A move or lift of an unknown finger is dropped.
        if (event.phase == TouchPhase::Began) Begin(event);
        return true;
    }
    Touch& touch = touches[found - pointers.begin()];
    // A finger that began or ended in this step takes nothing more until the next, so neither
    // phase is overwritten before it is read.
    if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) return false;
    // Several moves in one step add up: 3 and then 4 pixels to the right give a delta of 7.
    touch.deltaPosition += event.position - touch.position;
    if (event.position != touch.position) touch.phase = TouchPhase::Moved;
    touch.position = event.position;
    if (event.phase == TouchPhase::Ended) {
        touch.phase = TouchPhase::Ended;
        lastLifted = touch;
        lastLiftTime = Time::Real();
    }
    return true;
}

void InputFeed::BeginStep() {
    // Backwards, so that erasing leaves the indices still to visit intact. A lifted finger has
    // been readable as `Ended` for one step and goes now.
    for (long i = std::ssize(touches) - 1; i >= 0; --i) {
        touches[i].deltaPosition = {};
        if (std::exchange(touches[i].phase, TouchPhase::Stationary) != TouchPhase::Ended) continue;
        touches.erase(touches.begin() + i);
        pointers.erase(pointers.begin() + i);
    }
    std::erase_if(touchEvents, [this](const TouchEvent& event) { return Apply(event); });
    if (!touches.empty()) mousePosition = touches.front().position;
    fingersDownBefore = fingersDown;
    // Lifted fingers are still listed but no longer count: when one of two lifts, the count falls
    // from 2 to 1 and button 1 reads as released.
    fingersDown = static_cast<int>(std::ssize(touches) - std::ranges::count(touches, TouchPhase::Ended, &Touch::phase));

    for (KeyState& state : keys) state.changed = false;
    std::erase_if(keyEvents, [this](const KeyEvent& event) {
        KeyState& state = StateOf(event.key);
        if (state.changed) return false;
        // A repeat of the state the key is already in is consumed without counting as a change.
        state.changed = std::exchange(state.down, event.down) != event.down;
        if (state.changed && state.down) state.spent = false;
        return true;
    });
}

std::span<const Touch> Input::Touches() { return Feed().Touches(); }
Vector2 Input::MousePosition() { return Feed().MousePosition(); }
bool Input::GetMouseButton(int button) { return Feed().FingersDown() > button || GetKey(KeyOf(button)); }

bool Input::GetMouseButtonDown(int button) {
    return (Feed().FingersDown() > button && Feed().FingersDownBefore() <= button) || GetKeyDown(KeyOf(button));
}

bool Input::GetMouseButtonUp(int button) {
    return (Feed().FingersDown() <= button && Feed().FingersDownBefore() > button) || GetKeyUp(KeyOf(button));
}

bool Input::GetKey(Key key) {
    const auto* state = Feed().FindKey(key);
    return state && state->down && !state->spent;
}

// `GetKey` is false for an unknown key, so the second lookup cannot give null.
bool Input::GetKeyDown(Key key) { return GetKey(key) && Feed().FindKey(key)->changed; }

bool Input::GetKeyUp(Key key) {
    const auto* state = Feed().FindKey(key);
    return state && !state->down && state->changed && !state->spent;
}

float Input::GetAxis(Key axis) {
    const auto* state = Feed().FindKey(axis);
    return state ? state->axis : 0;
}

void Input::Spend(Key key) {
    if (GetKey(key)) Shared<InputFeed>().Spend(key);
}

bool Input::KeysInUse() {
    return std::ranges::any_of(Feed().Keys(), [](const InputFeed::KeyState& state) {
        return (state.down && state.changed && std::ranges::count(kMouseButtons, state.key) == 0) || state.axis != 0;
    });
}

}  // namespace cinder
