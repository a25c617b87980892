#pragma once

#include <array>
#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class TextMesh;

/// Spells a combo's rating along an arch: the letters pop in one by one, flash, and pop out again.
class BannerTextAnimator final : public Script {
public:
    static constexpr int kLetters = 7;

    static void Describe(ScriptType<BannerTextAnimator>& type);

    /// Rating 1 to 7, in place of any word that is up.
    void ShowWord(int rating);

private:
    /// Takes each letter's clip player once; a missing letter ends it there, leaving the later ones empty.
    void CacheLetterAnimations();
    void HideLetters();
    static void StopRuns(std::vector<RunHandle>& runs);
    Routine WordRoutine(int rating);
    Routine LetterRoutine(int letter);
    void StartLetter(int letter);
    void StopLetterRoutines();
    /// A word of 5 to 7 letters: those letters flash, or take `currentColour` back; 8 gives the seventh word's own.
    void FlashLetters(int count);
    void RestoreLetterColours(int count);

    float letterInterval = 0, holdTime = 0;
    /// Must exceed six letter intervals, or the end of the flash shows letters that have already gone.
    float replayDelay = 0;
    std::array<Ref<GameObject>, kLetters> letterTransforms;
    std::array<Ref<TextMesh>, kLetters> letterTexts;
    std::array<Color, kLetters> palette;
    Color flashColour;
    Color currentColour;  ///< What a letter takes as its routine starts; the words set it.
    std::array<Ref<Animation>, kLetters> letterAnimations;
    std::array<std::vector<RunHandle>, 7> wordRuns;  ///< By rating, from 1.
    std::vector<RunHandle> letterRuns;
};

}  // namespace cinder
