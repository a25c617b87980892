/*
 * Counts a stage clock down by borrowing from the larger units, and writes it out as two-digit
 * texts.
 */
#include "game/hud/stage_clock.h"

#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

std::string TwoDigits(int number) { return Concat(number < 10 ? "0" : "", number); }

}  // namespace

bool StageClock::CountDown(float rate) {
    // The step is taken first and any shortfall is dropped: 1:00.01 less 1.67 falls below zero,
    // borrows one of its 60 seconds and becomes 0:59.99.
    hundredths = static_cast<int>(static_cast<float>(hundredths) - rate * Time::Delta());
    if (hundredths > 0) return true;
    const int left = minutes * 60 + seconds - 1;
    if (left < 0) {
        minutes = seconds = hundredths = 0;
        return false;
    }
    minutes = left / 60;
    seconds = left % 60;
    hundredths = 99;
    return true;
}

void StageClock::Show() const {
    minutesText->SetText(TwoDigits(minutes));
    secondsText->SetText(TwoDigits(seconds));
    hundredthsText->SetText(TwoDigits(hundredths));
}

void StageClock::TurnRed(const std::vector<Ref<TextMesh>>& others) const {
    minutesText->color = secondsText->color = hundredthsText->color = kRed;
    for (const Ref<TextMesh>& text : others) text->color = kRed;
}

}  // namespace cinder
