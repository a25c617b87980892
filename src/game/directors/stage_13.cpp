#include "game/directors/arena_director.h"
#include "game/directors/boss_finish.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {0, 0}, 0.9f, End::Nothing},  // the toad's, ended only by a call
    {object::SectionAnchorNameB, {0.4f, 1}, {6, 3, 0.7f}, 0.9f, End::Exit},
};
constexpr Span kLimits{0.3f, 3.25f};
constexpr ArenaLayouts kCleared = WallsAround(kLimits, {0.457f, 3.093f});
constexpr ArenaStage kStage{
    .facts = {.number = 13, .clearsBothGroups = true, .leavesMissingEmpty = true},
    .opening = WallsAround(kLimits, {0.517f, 3.093f}),
    .cleared = kCleared,
    .clearedFinal = kCleared,
    .sections = kSections,
    .outroX = 3.75226f,
    .notchCameraShift = 0.226f,
};

constexpr float kBossFollowSpeed = 4;

/// Stage 13: the ink toad waits in the mire, and a last fight on the shore follows it.
class StageDirector13 final : public ArenaDirector {
public:
    StageDirector13() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector13>& type) {
        using Self = StageDirector13;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        DescribeCutsceneCues(type);
        type.Field("bossPanel", &Self::bossPanel);
        type.Field("boss", &Self::boss);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The controls come as the hero reaches his first stop, or sooner if the scene asks for them.
        for (Message arrived : {msg::GiveControl, msg::WalkArrivedMessage}) type.On(arrived, &Self::GiveControl);
        type.On(msg::ActivateSectionB, [](Self& self) { self.sections[kSectionA].active = true; });
        // The shore has only the toad's fight and one other, whose enemies come from its own spawns alone.
        for (Message none : {msg::SpawnB, msg::SpawnC, msg::ActivateSectionC}) type.Forget(none);
        for (Message shown : {msg::ShowBossPanel, msg::BossShownMessage}) type.On(shown, &Self::ShowBossPanel);
        for (Message down : {msg::HideBossPanel, msg::BossDefeatMessageF}) type.On(down, &Self::HideBossPanel);
        for (Message over : {msg::StartControlReturn, msg::BossClearMessageA})
            type.On(over, &Self::ControlReturnRoutine);
        type.On(msg::FollowBoss, &Self::FollowBoss);
    }

private:
    Routine IntroRoutine() {
        FindPools({pool::UnitPool, pool::StagePool});
        OpenArena();
        PlayMusic(sound::StageMusic12, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield WalkInRoutine();
        cameraController->follow = true;
    }

    void Update() {
        WidenCamera();
        RunSectionsAB();
        WatchExit(kStage.outroX);
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionA) RunFrom(*boss, msg::AppearRoutine);
        // Nothing was spawned while the toad fought, so the last fight's clock starts from naught.
        if (section == kSectionB) RestartSpawnClock();
    }

    bool HeldBack(Section section) const override { return section == kSectionA; }

    void SectionCleared(const ArenaLayouts& layouts) override {
        for (SectionState& section : sections) section.active = false;
        ArenaDirector::SectionCleared(layouts);
    }

    void ShowBossPanel() const { cinder::ShowBossPanel(*bossPanel, stageState->deviceClass); }
    void HideBossPanel() const { cinder::HideBossPanel(*bossPanel); }

    void FollowBoss() const {
        cameraController->clampToLimits = true;
        cameraController->lookAheadOn = false;
        cameraController->followSpeed = kBossFollowSpeed;
        cameraController->target = boss;
    }

    /// The hero leaves the victory pose and takes the controls back, and the shore opens.
    Routine ControlReturnRoutine() {
        co_yield Seconds{0.4f};
        player->StopSkillClipC();
        co_yield Seconds{0.3f};
        PlayUiClipA();
        co_yield Seconds{0.3f};
        ShowControls();
        co_yield Seconds{0.5f};
        SectionCleared(kStage.clearedFinal);
    }

    Ref<GameObject> bossPanel, boss;
};

}  // namespace

void RegisterStage13(ScriptRegistry& registry) { registry.Add<StageDirector13>(); }

}  // namespace cinder
