#pragma once

#include <span>
#include <vector>

#include "platform/engine/maths.h"
#include "platform/engine/name.h"
#include "platform/engine/service.h"

namespace cinder {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Positions are pixels of the logical screen, origin lower left.
struct Touch {
    int fingerId = 0;
    Vector2 position, deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

namespace Input {
std::span<const Touch> Touches();
/// The mouse mirrors the touches: the first gives its position, and button n is down while more than n are.
/// Its own buttons count as well.
Vector2 MousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
/// In [-1, 1].
float GetAxis(Key axis);
/// A key other than a mouse button went down in this step, or an axis stands off its centre.
bool KeysInUse();
/// Uses up the key's press, so that one press acts once: until the key goes down again, it reads as up, and its
/// release as nothing, to whatever asks after this.
void Spend(Key key);
}  // namespace Input

/// Where the host, the bot and tests put what the player does: `Shared<InputFeed>()`. Each step takes the queued
/// events, but never two changes of one finger or key.
class InputFeed final : public Service {
public:
    /// `pointer` is any number that tells this finger from the others.
    void TouchDown(long pointer, Vector2 position);
    void TouchMove(long pointer, Vector2 position);
    void TouchUp(long pointer, Vector2 position);
    /// Buttons 0 to 3 of a mouse that does not stand in for a finger.
    void SetMouseButton(int button, bool down);
    void MoveMouse(Vector2 position) { mousePosition = position; }
    void SetKey(Key key, bool down);
    void SetAxis(Key axis, float value);
    void Spend(Key key);

    void BeginStep();

    struct KeyState {
        Key key;
        bool down = false, changed = false;
        bool spent = false;  ///< Its latest press has acted.
        float axis = 0;
    };
    const KeyState* FindKey(Key key) const;
    std::span<const KeyState> Keys() const { return keys; }
    std::span<const Touch> Touches() const { return touches; }
    Vector2 MousePosition() const { return mousePosition; }
    int FingersDown() const { return fingersDown; }
    int FingersDownBefore() const { return fingersDownBefore; }

private:
    struct TouchEvent {
        long pointer;
        TouchPhase phase;
        Vector2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };

    KeyState& StateOf(Key key);
    bool Apply(const TouchEvent& event);
    void Begin(const TouchEvent& event);

    std::vector<TouchEvent> touchEvents;
    std::vector<KeyEvent> keyEvents;
    std::vector<Touch> touches;
    std::vector<long> pointers;  ///< Beside `touches`.
    std::vector<KeyState> keys;
    Vector2 mousePosition;
    int fingersDown = 0, fingersDownBefore = 0;
    Touch lastLifted;
    float lastLiftTime = -1;
};

}  // namespace cinder
