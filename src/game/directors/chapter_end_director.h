#pragma once

#include "game/directors/arena_director.h"
#include "game/directors/boss_finish.h"

namespace cinder {

/// A boss stage that closes a chapter: progress is saved as the boss falls, and the clear leads to the two
/// chapter-end scenes in turn.
class ChapterEndDirector : public ArenaDirector {
public:
    /// Adds the cues `SaveProgress`, `StartFinish`, `ShowBossPanel` and `HideBossPanel`.
    static void Describe(ScriptType<ChapterEndDirector>& type);

protected:
    using ArenaDirector::ArenaDirector;

    Routine FinishRoutine() const;
    void ShowBossPanel() const;
    void HideBossPanel() const;

    bool savesBossClear = false;  ///< The first clear also notes that the chapter's boss has fallen.

private:
    Routine ClearRoutine() const;

    BossFinish finish;
    Ref<GameObject> bossPanel;
    std::array<SceneName, 2> chapterEndScenes;
};

}  // namespace cinder
