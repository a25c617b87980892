/*
 * Closes a chapter by offering the boss's unlock, then saving and leaving on the clear.
 * ApproachUnlock goes straight to StageEndRoutine or walks the hero to the unlock point, where
 * TakeUpUnlockRoutine opens the tier; either way ends in PlayResult.
 */
#include "game/directors/chapter_end_director.h"

#include "game/directors/prelude.h"
#include "kits/save/save_api.h"

namespace cinder {

void ChapterEndDirector::Describe(ScriptType<ChapterEndDirector>& type) {
    using Self = ChapterEndDirector;
    type.Include<BossStageDirector>();
    type.Field("chapterEndScenes", &Self::chapterEndScenes);
    type.Field("unlockPoint", &Self::unlockPoint);
    type.On(msg::StageClear, &Self::ClearRoutine);
}

void ChapterEndDirector::ApproachUnlock(const TierUnlock& unlock) {
    // Tiers count upwards: with tier 3 open, an unlock of 2 or 3 is passed over and one of 4 is
    // walked to.
    if (stageState->unlockTier >= unlock.tier) {
        StartRoutine(StageEndRoutine());
        return;
    }
    const Vector3 target = unlockPoint->Position();
    hero->Send(msg::WalkToMessage, target);
    hero->Send(msg::FaceOnArrivalMessage, target.x < HeroX());
}

Routine ChapterEndDirector::TakeUpUnlockRoutine(TierUnlock unlock) {
    co_yield Seconds{0.5f};
    StartRoutine(CameraReleaseRoutine());
    hero->Send(unlock.heroCue);
    unlockPoint->SetActiveRecursively(false);
    unlockArmed = false;
    SaveOrLog(save::unlockTier, unlock.tier);
    // ApproachUnlock compares this live value, so it is raised together with the saved one.
    stageState->unlockTier = unlock.tier;
    stageState->SelectOption(unlock.tier);
    stageState->RefreshSpecialAvailability();
    co_yield Seconds{0.7f};
    StartRoutine(stageState->PopupRoutine(unlock.notice));
    co_yield Seconds{1};
    PlayResult();
}

Routine ChapterEndDirector::ClearRoutine() {
    ended = true;
    FadeOut();
    SaveTogetherOrLog([this] {
        // The menu sets the flag to 0 once it has shown the new chapter.
        if (!SaveApi::Exists(save::FirstClearFlag(facts.number))) SaveOrLog(save::FirstClearFlag(facts.number), 1);
        SaveProgress();
        if (savesBossClear && !SaveApi::Exists(save::BossClearFlag(facts.number)))
            SaveOrLog(save::BossClearFlag(facts.number), 1);
        const int turn =
            SaveApi::Exists(save::alternatingKey) ? SaveApi::Load<int>(save::alternatingKey) : Random::Range(1, 3);
        // A stored 1 picks scene 0 and stores 2; the next clear reads 2, picks scene 1 and stores
        // 1. Only a clear with no stored turn draws one.
        SaveOrLog(save::alternatingKey, turn == 1 ? 2 : 1);
        SaveNextScene(chapterEndScenes[turn == 1 ? 0 : 1]);
    });
    co_yield LeaveRoutine(scene::LoadingScene);
}

}  // namespace cinder
