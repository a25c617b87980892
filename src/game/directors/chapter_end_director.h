#pragma once

#include "game/directors/boss_stage_director.h"

namespace cinder {

/// A boss stage that closes a chapter: progress is saved as the boss falls, and the clear leads to the two
/// chapter-end scenes in turn.
class ChapterEndDirector : public BossStageDirector {
public:
    /// Adds the chapter-end clear.
    static void Describe(ScriptType<ChapterEndDirector>& type);

protected:
    using BossStageDirector::BossStageDirector;

    bool savesBossClear = false;  ///< The first clear also notes that the chapter's boss has fallen.

private:
    Routine ClearRoutine() const;

    std::array<SceneName, 2> chapterEndScenes;
};

}  // namespace cinder
