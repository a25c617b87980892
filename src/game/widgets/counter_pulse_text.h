#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;

/// A number that pops large and yellow, settles, then drifts up and fades. As `CounterPulseTextB` it also has a badge,
/// which slows all this while it is shown.
class CounterPulseText : public Script {
public:
    static void Describe(ScriptType<CounterPulseText>& type);

    void Pulse() { StartRoutine(PulseRoutine()); }
    void SetValue(int value);
    void ShowBadge();
    void HideBadge();

private:
    Routine PulseRoutine();
    void Update();

    Ref<Renderer> badge;
    bool shrinking = false, floating = false;
};

/// A text that pulses once, as it appears.
class TitleTextIntro final : public CounterPulseText {
public:
    static void Describe(ScriptType<TitleTextIntro>& type);
};

}  // namespace cinder
