#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class BannerTextAnimator;
class StageState;
class TextMesh;

/// Counts hits that follow each other, shows the count and has it rated when it ends. Part of `StageState`.
class ComboCounter {
public:
    explicit ComboCounter(StageState& stage) : stage(stage) {}

    void Setup();
    void HideTexts();
    void BlinkPopText();
    Routine ComboRoutine(int hits);
    Routine ComboTimeoutRoutine();
    Routine ResultRoutine();

    int comboCount = 0;
    int bestCombo = 0;
    Color popTextColourA{1, 1, 1, 1}, popTextColourB{1, 0.85f, 0, 1};  ///< The pop text blinks between them.

private:
    void ShowCount();
    void Celebrate();
    void Reset();

    StageState& stage;
    Ref<Animation> comboCounterAnimation, popTextAnimation;
    Ref<TextMesh> comboCounterText, comboLabelText, popText;
    Ref<BannerTextAnimator> comboBanner;
    bool comboResultShowing = false;
    bool comboAward150Flag = false, comboAward300Flag = false;
    float popTextTimer = 0;
};

}  // namespace cinder
