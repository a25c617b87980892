/*
 * Adds the boss to the shared quay stage: his entrance opens the second fight, and his fall is
 * told back through messages that save, end the section, run the finish and start the aftermath.
 * Several steps answer to two messages, so either one drives the same handler.
 * Section2IntroRoutine holds the fight back until the boss has been shown, and AftermathRoutine
 * gives the controls back before it arms the exit.
 */
#include <utility>

#include "game/directors/boss_finish.h"
#include "game/directors/prelude.h"
#include "game/directors/quay_director.h"
#include "game/names/hero_cues.h"
#include "kits/sequencer/cutscene_sequence.h"

namespace cinder {
namespace {

using namespace quay;

constexpr QuayStage kStage{
    .facts =
        {.number = 5, .heroEntry = kHeroEntry, .firstStop = kFirstStop, .emptiesStagePool = false, .wake = kQuayWake},
    .opening = kOpenings,
    .notchMovesCamera = true,
    .music = sound::StageMusicA,
    .ambience = sound::BattleAmbience,
    .introSound = sound::SignalSoundA,
    .section2 = {5, 2},
    .section2ArmsExit = false,
    .resetsGroupC = false,
    .figureSoundAt = 0.37f,
    .figureSound = sound::SignalSound,
    .firstEnemyHint = {20, {0, 0.146823f, 0.0635786f}, msg::SpawnParamMessageB, 2.5f},
    .firstEnemyHintWait = 2,
};
constexpr Hint kBossHint{21, {-0.008227f, 0.1841657f, 0.0519191f}, msg::SpawnParamMessageB, 2.5f};

/// Stage 5: the inner harbour, where the Diver walks up out of the water as the second fight begins.
class StageDirector05 final : public QuayDirector {
public:
    StageDirector05() : QuayDirector(kStage) {}

    static void Describe(ScriptType<StageDirector05>& type) {
        using Self = StageDirector05;
        type.Include<QuayDirector>();
        type.Field("cameraTargetB", &Self::cameraTargetB);
        type.Field("boss", &Self::boss);
        type.Field("hintAnchor", &Self::hintAnchor);
        type.Field("bossPanel", &Self::bossPanel);
        type.Field("victoryActor", &Self::victoryActor);
        type.Field("finish", &Self::finish);
        type.On(msg::StartMusic, [](Self& self) { return self.ThemeThenMusicRoutine(kStage.music); });
        // The boss's fall, in the order it tells of it.
        for (Message save : {msg::SaveProgress, msg::BossDefeatMessageA}) type.On(save, &Self::SaveProgress);
        for (Message end : {msg::EndSectionB, msg::BossDefeatMessageB})
            type.On(end, [](Self& self) { self.section2.active = false; });
        for (Message finish : {msg::StartFinish, msg::BossDefeatMessageC}) type.On(finish, &Self::FinishRoutine);
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        for (Message hide : {msg::HideBossPanel, msg::BossDefeatMessageF})
            type.On(hide, [](Self& self) { HideBossPanel(*self.bossPanel); });
        for (Message after : {msg::StartAftermath, msg::ResultDoneMessage}) type.On(after, &Self::AftermathRoutine);
    }

private:
    void EnterSection2() override {
        // The flag is lowered inside the routine, not here, so the routine must clear it before
        // its first wait. Otherwise a second entry during the intro would start another one.
        if (section2TriggerArmed) StartRoutine(Section2IntroRoutine());
    }

    Routine Section2IntroRoutine() {
        RunFrom(*boss, msg::AppearRoutine);
        PlayUiClipB();
        HideControlsRequired();
        section2TriggerArmed = false;
        co_yield Seconds{0.5f};
        FollowQuayTarget(cameraTargetB);
        co_yield Seconds{0.5f};
        // The hint is placed from the anchor's position at this moment, and only when hints are
        // switched on.
        if (stageState->hintsOn) ShowHint(kBossHint.From(hintAnchor->Position()), hintAnchor);
        co_yield Seconds{3};
        ShowBossPanel(*bossPanel, stageState->deviceClass);
        StartRoutine(QuayReleaseRoutine());
        PlayUiClipA();
        ShowControlsRequired();
        // The section goes live last, 0.5 + 0.5 + 3 = 4 seconds after the boss is told to appear,
        // when the panel is up and the controls are back.
        section2.active = true;
    }

    Routine FinishRoutine() const {
        // The panel is left standing by Hud::Stays; the hide messages bound in Describe take it
        // away.
        return finish.FinishRoutine(player, stageState->deviceClass, BossFinish::Hud::Stays);
    }

    Routine AftermathRoutine() {
        co_yield Seconds{0.3f};
        hero->Send(msg::PlayerCueMessage);  // lowers the sword it raised at the boss's fall
        PlayHere(victoryActor);
        co_yield Seconds{0.8f};
        PlayUiClipA();
        co_yield Seconds{0.6f};
        // Runs beside this routine, so the exit is armed 1.7 seconds after the start while
        // SectionCleared follows a second later.
        StartRoutine(SectionClearedLaterRoutine());
        ShowControlsRequired();
        hero->SetLayer(layer::kHero);
        exitArmed = true;
    }

    Routine SectionClearedLaterRoutine() {
        co_yield Seconds{1};
        SectionCleared();
    }

    Ref<GameObject> cameraTargetB, boss, hintAnchor, bossPanel;
    Ref<CutsceneSequence> victoryActor;  ///< The harbour folk come out to cheer.
    BossFinish finish;
    bool section2TriggerArmed = true;
};

}  // namespace

void RegisterStage05(ScriptRegistry& registry) { registry.Add<StageDirector05>(); }

}  // namespace cinder
