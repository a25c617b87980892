#pragma once

#include <vector>

#include "platform/engine/script_type.h"

namespace cinder {

class TextMesh;

/// The minutes, seconds and hundredths left on a timed stage, and the texts that show them. Every clock of the
/// game counts the same way: a step takes its hundredths and drops the fraction, so that at 60 steps a second
/// a clock that takes 100 a second runs a fifth fast.
struct StageClock {
    static constexpr Color kRed{1, 0, 0, 1};

    /// Lets content set the texts and the time of a script's clock.
    template <auto kClock, class T>
    static void DescribeFields(ScriptType<T>& type) {
        type.Field(
            "minutesText", [](T & self) -> auto& { return (self.*kClock).minutesText; });
        type.Field(
            "secondsText", [](T & self) -> auto& { return (self.*kClock).secondsText; });
        type.Field(
            "hundredthsText", [](T & self) -> auto& { return (self.*kClock).hundredthsText; });
        type.Field(
            "minutes", [](T & self) -> auto& { return (self.*kClock).minutes; });
        type.Field(
            "seconds", [](T & self) -> auto& { return (self.*kClock).seconds; });
        type.Field(
            "hundredths", [](T & self) -> auto& { return (self.*kClock).hundredths; });
    }

    /// Takes `rate` hundredths a second, for one step, borrowing from the seconds and minutes. Says false, and
    /// stands at 0:00.00, when there was nothing left to borrow.
    bool CountDown(float rate);
    void Show() const;
    bool InLastSeconds(int last) const { return minutes <= 0 && seconds <= last; }
    /// Turns the digits and `others` red.
    void TurnRed(const std::vector<Ref<TextMesh>>& others) const;

    Ref<TextMesh> minutesText, secondsText, hundredthsText;
    int minutes = 0, seconds = 0, hundredths = 0;
};

}  // namespace cinder
