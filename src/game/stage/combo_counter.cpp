/*
 * Adds up hits and, after a wait of 3.5 seconds, turns the count into a rating for the banner.
 * ComboRoutine counts and waits, ComboTimeoutRoutine can take over the wait, and both hand on to
 * ResultRoutine, which shows the rating and then resets. They start and stop each other by message
 * through the stage, and comboResultShowing tells them that a rating is up. Setup has to come
 * first, since it fills the references that the counting and the texts use.
 */
#include "game/stage/combo_counter.h"

#include <algorithm>
#include <utility>

#include "game/stage/combo_banner.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kComboWindow = 3.5f, kRatingTime = 2.5f;
constexpr int kShownFrom = 3;
/// The least hits of ratings 1 to 7.
constexpr int kRatingHits[] = {10, 25, 45, 65, 85, 100, 120};
constexpr int kLongCombo = 150, kLongComboAward = 23, kHugeCombo = 300, kHugeComboAward = 24;
constexpr int kCheerEvery = 50, kLastCheer = 999;

constexpr float kBlinkPeriod = 0.09f;

}  // namespace

void ComboCounter::Setup() {
    // An award already held counts as given, so Celebrate does not ask for it again.
    comboAward150Flag = StageState::HasAward(kLongComboAward);
    comboAward300Flag = StageState::HasAward(kHugeComboAward);
    comboCounterText = Require(tag::ComboCounterTag)->Get<TextMesh>();
    comboCounterAnimation = comboCounterText->Get<Animation>();
    comboLabelText = Require(tag::ComboLabelTag)->Get<TextMesh>();
    popText = Require(tag::PopTextTag)->Get<TextMesh>();
    popTextAnimation = popText->Get<Animation>();
    comboBanner = Require(tag::ComboBannerTag)->Get<BannerTextAnimator>();
}

void ComboCounter::HideTexts() {
    Reset();
    popText->color.a = 0;
}

void ComboCounter::BlinkPopText() {
    if (!popTextAnimation->IsPlaying(clip::PopTextClip)) return;
    popTextTimer += Time::Delta();
    Color& colour = popText->color;
    // The colour flips only while it equals one of the two exactly, alpha included. With the
    // default colours, a text hidden at alpha 0 therefore stays hidden.
    if (popTextTimer < kBlinkPeriod || (colour != popTextColourA && colour != popTextColourB)) return;
    colour = colour == popTextColourA ? popTextColourB : popTextColourA;
    popTextTimer = 0;
}

Routine ComboCounter::ComboRoutine(int hits) {
    if (comboResultShowing) {
        // Left running, the old ResultRoutine would reset the count in the middle of the new
        // combo.
        stage.StopRoutine(msg::ResultRoutine);
        Reset();
    }
    stage.StopRoutine(msg::ComboTimeoutRoutine);
    comboCount += hits;
    bestCombo = Max(bestCombo, comboCount);
    if (comboCount >= kShownFrom) ShowCount();
    Celebrate();
    co_yield Seconds{kComboWindow};
    stage.StartRoutine(msg::ResultRoutine);
}

Routine ComboCounter::ComboTimeoutRoutine() {
    if (comboResultShowing) co_return;
    stage.StopRoutine(msg::ComboRoutine);
    co_yield Seconds{kComboWindow};
    stage.StartRoutine(msg::ResultRoutine);
}

Routine ComboCounter::ResultRoutine() {
    if (comboResultShowing) co_return;
    // The rating is the number of thresholds at or below the count: 9 hits give 0, 10 give 1, 44
    // give 2, and 120 or more give 7.
    const auto rating = std::ranges::upper_bound(kRatingHits, comboCount) - kRatingHits;
    if (rating > 0) {
        comboBanner->ShowWord(static_cast<int>(rating));
        comboResultShowing = true;
        co_yield Seconds{kRatingTime};
    }
    Reset();
}

void ComboCounter::ShowCount() {
    comboCounterText->color.a = comboLabelText->color.a = 1;
    comboCounterText->SetText(Concat(comboCount));
    comboCounterAnimation->Replay(clip::ComboCounterClip);
}

void ComboCounter::Celebrate() {
    // The count is tested first, so the flag stays untouched until the combo is long enough.
    if (comboCount >= kLongCombo && !std::exchange(comboAward150Flag, true)) stage.AwardOnce(kLongComboAward);
    if (comboCount >= kHugeCombo && !std::exchange(comboAward300Flag, true)) stage.AwardOnce(kHugeComboAward);
    // Only an exact landing cheers: 48 + 2 makes 50 and does, 49 + 2 makes 51 and does not. Past
    // 999 there are no more cheers.
    const bool roundNumber = comboCount > 0 && comboCount < kLastCheer && comboCount % kCheerEvery == 0;
    if (roundNumber || comboCount == kLastCheer)
        AudioController::Play(comboCount < kLongCombo ? sound::ComboCheerSoundA : sound::ComboCheerSoundB);
}

void ComboCounter::Reset() {
    comboCounterText->color.a = comboLabelText->color.a = 0;
    comboCount = 0;
    comboResultShowing = false;
}

}  // namespace cinder
