#pragma once

#include "platform/engine/input.h"
#include "platform/engine/script.h"

namespace cinder {

class DirectionalJoystick;

/// The tapping challenge. While armed and with the controls hidden, it counts taps and tells the stage how it goes.
class TapHandler final : public Script {
public:
    static void Describe(ScriptType<TapHandler>& type);

    bool armed = false;
    int tapCount = 0;
    /// Where the finger last seen in the area is from where it came down: pixels, and degrees with 0 up and 90
    /// right. Other scripts may read these and the release flags.
    float dragDistance = 0, dragAngle = 0;
    int fingerId = -1;
    bool touchReleasedA = true, touchReleasedB = true;

private:
    void Start();
    void Update();
    bool IsCounting() const;
    void Track(const Touch& touch);
    void Release();
    void RegisterTap();
    Routine FinishRoutine();

    Ref<GameObject> prompt, stageObject;
    Ref<DirectionalJoystick> joystick;
    float hitInterval = 0, idleTime = 0, sinceHit = 0;
    Vector2 startPosition;
    bool awaitingFirst = true;
};

}  // namespace cinder
