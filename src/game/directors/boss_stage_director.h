#pragma once

#include "game/directors/arena_director.h"
#include "game/directors/boss_finish.h"

namespace cinder {

/// How a boss's section ends once the result has been shown.
struct BossAftermath {
    bool dropsHeld = true;      ///< The hero first lets go of what he holds.
    bool hudNeedsZoom = false;  ///< The HUD comes back only while its camera is zoomed in.
};

/// A stage with a boss: the slow-motion flash of its last blow, its health panel, the hero's pose before the
/// result, and the way on that opens after it.
class BossStageDirector : public ArenaDirector {
public:
    /// Adds the cues `SaveProgress`, `StartFinish`, `ShowBossPanel` and `HideBossPanel`.
    static void Describe(ScriptType<BossStageDirector>& type);

protected:
    using ArenaDirector::ArenaDirector;

    Routine FinishRoutine() const;
    /// The same finish for a stage that leaves its hero as he is: nobody is halted, and nothing waits a frame for him.
    Routine FinishLeavingTheHero() const;
    /// Slides the panel into its place for the screen, and out of view above it.
    virtual void ShowBossPanel() const;
    virtual void HideBossPanel() const;
    /// The camera comes back to the hero, he strikes his pose, and the result is counted up.
    Routine StageEndRoutine();
    static void PlayResult();
    /// The hero sheathes his blade, the victors' sequence plays, the controls come back and the way on opens.
    Routine AftermathRoutine(BossAftermath how);
    /// Opens the walls to the stage's last layout and arms the exit.
    virtual void OpenWayOn();
    /// The HUD's view at its usual size, or zoomed far in; either stops the HUD's clips.
    void SetZoomA() const { ZoomHud(1); }
    void SetZoomB() const { ZoomHud(0.08f); }

    Ref<CutsceneSequence> victoryActor;  ///< Plays once the boss's result has been shown.
    Ref<GameObject> bossPanel;

private:
    static void ZoomHud(float size);

    BossFinish finish;
};

}  // namespace cinder
