#pragma once

#include "platform/engine/script.h"

namespace cinder {

class DirectionalJoystick;

/// The tapping challenge. While armed and with the controls hidden, it counts taps and tells the stage how it goes.
class TapHandler final : public Script {
public:
    static void Describe(ScriptType<TapHandler>& type);

    bool armed = false;
    int tapCount = 0;

private:
    void Start();
    void Update();
    bool IsCounting() const;
    void RegisterTap();
    Routine FinishRoutine();

    Ref<GameObject> prompt, stageObject;
    Ref<DirectionalJoystick> joystick;
    float hitInterval = 0, idleTime = 0, sinceHit = 0;
};

}  // namespace cinder
