#include "game/directors/chapter_end_director.h"

#include "game/directors/prelude.h"
#include "kits/save/save_api.h"

namespace cinder {

void ChapterEndDirector::Describe(ScriptType<ChapterEndDirector>& type) {
    using Self = ChapterEndDirector;
    type.Include<BossStageDirector>();
    type.Field("chapterEndScenes", &Self::chapterEndScenes);
    type.On(msg::StageClear, &Self::ClearRoutine);
}

Routine ChapterEndDirector::ClearRoutine() const {
    FadeOut();
    SaveTogetherOrLog([this] {
        // The menu sets the flag to 0 once it has shown the new chapter.
        if (!SaveApi::Exists(save::FirstClearFlag(facts.number))) SaveOrLog(save::FirstClearFlag(facts.number), 1);
        SaveProgress();
        if (savesBossClear && !SaveApi::Exists(save::BossClearFlag(facts.number)))
            SaveOrLog(save::BossClearFlag(facts.number), 1);
        const int turn =
            SaveApi::Exists(save::alternatingKey) ? SaveApi::Load<int>(save::alternatingKey) : Random::Range(1, 3);
        SaveOrLog(save::alternatingKey, turn == 1 ? 2 : 1);
        SaveNextScene(chapterEndScenes[turn == 1 ? 0 : 1]);
    });
    co_yield LeaveRoutine(scene::LoadingScene);
}

}  // namespace cinder
