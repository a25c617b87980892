#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// The hero held fast: by an enemy's grab, which the player mashes out of, by an enemy's snare, which alone lets go,
/// or by a snare item, which he takes and finishes himself once it has held him.
class HeroHolds : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroHolds> type);

    /// Counts a press towards the escape. Says whether a grab swallowed it.
    bool Mash();
    /// A blow ends the grab.
    void KnockLoose();
    void CutEscapeShort();
    /// The escape from a grab: he shakes the grabber off and rises.
    Routine BreakFree();

    /// The camera closes in, in pulses, on any grappling.
    void BeginCloseUp();
    void EndCloseUp();
    void PulseZoom();
    bool Holding() const { return grabHolding; }

private:
    bool CanBeHeld() const;
    void Seize(ClipName pose);
    Routine Grabbed(Ref<GameObject> holder, bool facesHolder);
    void ShowPrompt();
    void LetGo();
    void ForgetGrab();
    void Capture(Ref<GameObject> snare);
    Routine GetCaught(Ref<GameObject> snare);
    Routine Hang(Ref<GameObject> snare);
    void ReleaseCaught();

    int mashLimit = 0, mashCount = 0;
    Ref<GameObject> grabber, prompt, promptMount;
    bool promptFound = false;  ///< Looked up at the first hold, and kept.
    bool grabHolding = false;
    float grabKickTimer = 0;
};

}  // namespace cinder
