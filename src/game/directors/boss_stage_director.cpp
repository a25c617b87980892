/*
 * Paces what happens around a boss's fall: the finish, the hero's pose and the result, and the
 * aftermath that ends with the way on open. The routines are timed by waits alone, so moving a
 * line or changing a wait shifts all that follows in it. ShowBossPanel and both finishes read the
 * device class from stageState, which must be there before they run.
 */
#include "game/directors/boss_stage_director.h"

#include "game/directors/prelude.h"
#include "game/stage/stage_result_panel.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"

namespace cinder {

void BossStageDirector::Describe(ScriptType<BossStageDirector>& type) {
    using Self = BossStageDirector;
    type.Include<ArenaDirector>();
    type.Field("finish", &Self::finish);
    type.Field("bossPanel", &Self::bossPanel);
    type.Field("victoryActor", &Self::victoryActor);
    type.On(msg::SaveProgress, &Self::SaveProgress);
    type.On(msg::StartFinish, &Self::FinishRoutine);
    type.On(msg::ShowBossPanel, &Self::ShowBossPanel);
    type.On(msg::HideBossPanel, &Self::HideBossPanel);
}

Routine BossStageDirector::FinishRoutine() const { return finish.FinishRoutine(player, stageState->deviceClass); }

Routine BossStageDirector::FinishLeavingTheHero() const { return finish.FinishRoutine({}, stageState->deviceClass); }

void BossStageDirector::ShowBossPanel() const { cinder::ShowBossPanel(*bossPanel, stageState->deviceClass); }

void BossStageDirector::HideBossPanel() const { cinder::HideBossPanel(*bossPanel); }

Routine BossStageDirector::StageEndRoutine() {
    // Started beside this routine and not waited for, so the camera is already on its way during
    // the next second.
    StartRoutine(CameraReleaseRoutine());
    co_yield Seconds{1};
    StartRoutine(player->VictoryPose());
    co_yield Seconds{1.5f};
    PlayResult();
}

void BossStageDirector::PlayResult() {
    Require(tag::ResultPanelTag)->Get<StageResultPanel>()->StartRoutine(msg::PlayResult);
}

Routine BossStageDirector::AftermathRoutine(BossAftermath how) {
    co_yield Seconds{0.4f};
    if (how.dropsHeld) player->DropModeProp();
    player->StopSkillClipC();
    PlayHere(victoryActor);
    co_yield Seconds{0.84f};
    // Without hudNeedsZoom the camera is not even looked up. With it, the clip plays after
    // SetZoomB (0.08 is below 1) but not after SetZoomA (exactly 1).
    if (!how.hudNeedsZoom || Require(tag::UiAnimationTag)->Get<Camera>()->orthographicSize < 1) PlayUiClipA();
    co_yield Seconds{0.3f};
    controls->Send(msg::ShowControlsMessage);
    co_yield Seconds{0.5f};
    OpenWayOn();
}

void BossStageDirector::ZoomHud(float size) {
    const Ref<GameObject> hud = Require(tag::UiAnimationTag);
    const Ref<Animation> clips = hud->Get<Animation>();
    clips->Stop(clip::UiClipB);
    clips->Stop(clip::UiClipA);
    hud->Get<Camera>()->orthographicSize = size;
}

void BossStageDirector::OpenWayOn() {
    SectionCleared(stage.clearedFinal);
    exitArmed = true;
}

}  // namespace cinder
