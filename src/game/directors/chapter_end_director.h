#pragma once

#include "game/directors/boss_stage_director.h"

namespace cinder {

/// What a boss leaves as it falls may open a tier of specials: the notice that presents it, and the hero's cue as he
/// takes it up.
struct TierUnlock {
    int tier;
    int notice;
    Message heroCue;
};

/// A boss stage that closes a chapter: progress is saved as the boss falls, and the clear leads to the two
/// chapter-end scenes in turn.
class ChapterEndDirector : public BossStageDirector {
public:
    /// Adds the chapter-end clear.
    static void Describe(ScriptType<ChapterEndDirector>& type);

protected:
    using BossStageDirector::BossStageDirector;

    /// Walks the hero to what the boss left; if its tier is open already, straight on to the stage's end.
    void ApproachUnlock(const TierUnlock& unlock);
    /// Takes up what the boss left, once it has been armed: opens its tier, presents it, and shows the result.
    Routine TakeUpUnlockRoutine(TierUnlock unlock);

    Ref<GameObject> unlockPoint;
    bool unlockArmed = false;
    bool savesBossClear = false;  ///< The first clear also notes that the chapter's boss has fallen.

private:
    Routine ClearRoutine();

    std::array<SceneName, 2> chapterEndScenes;
};

}  // namespace cinder
