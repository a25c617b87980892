/*
 * Declares the set of props that the stage 1 director owns as a member and exposes to its
 * cut-scene cues. Read fills the references from content before any cue can use them, and
 * MoveWalkers has to be called on each update for the walkers to move.
 */
#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class BoneAnimation;
class Reader;

/// The props and bystanders that stage 1's cut-scenes can cue. In content, a map of them.
class Stage01Scenery {
public:
    void Read(Reader& reader);
    void MoveWalkers() const;

    void ShowPanelObject() const { panelObject->SetActiveRecursively(true); }
    void HidePanelObject() const { panelObject->SetActiveRecursively(false); }
    void ShowGroup() const { SwitchGroup(true); }
    void HideGroup() const { SwitchGroup(false); }
    void HideObjectA() const { hideObjectA->SetActiveRecursively(false); }
    void HideObjectB() const { hideObjectB->SetActiveRecursively(false); }
    // Moves the object far out of view but leaves it active; HideParkedObject is the cue that
    // switches it off.
    void ParkObject() const { parkedObject->SetPosition({100, 100, 100}); }
    void HideParkedObject() const { parkedObject->SetActiveRecursively(false); }
    void ShowAnimatedObject() const;
    void HideAnimatedObject() const;
    void SwapObjects() const;
    void SpawnSparkle() const;
    void SpawnBurst() const;
    void Halt() const;

    void PlayHostClip1() const;
    void PlayHostClip2() const;
    void PlayHostClip3() const;
    void PlayHostClip4() const;
    /// The banner that opens the game.
    Routine SignalRoutine() const;
    Routine HostEntranceRoutine() const;
    Routine GuideRoutine() const;
    Routine ActorRoutine() const;
    // The walker routines are not const because they change a walker's speed. Like the other
    // routines they keep using this object across their waits, so it must outlive them.
    Routine WalkerRoutineA();
    Routine WalkerRoutineB();

private:
    struct Walker {
        void Read(Reader& reader);
        void Enter(ClipName gait, float walkingSpeed);
        /// Changes its gait where it stands, shown or not.
        void Go(ClipName gait, float walkingSpeed);
        void Leave();

        // The figure is what is animated, shown and destroyed, while the mover is what gets
        // translated.
        Ref<BoneAnimation> figure;
        Ref<GameObject> mover;
        // Distance per second to the left; 0 means standing, and MoveWalkers skips it.
        float speed = 0;
    };

    void SwitchGroup(bool on) const;

    Ref<GameObject> panelObject, hideObjectA, hideObjectB, parkedObject, swapOutObject, swapInObject;
    std::vector<Ref<GameObject>> groupObjects;
    Ref<Animation> animatedObject;
    Ref<BoneAnimation> hostEntranceFigure, haltFigure, guideFigure, hostFigureA, hostFigureB, actorFigure;
    Walker walkerA, walkerB;
};

}  // namespace cinder
