/*
 * Loads stage 41, stage 42 and the Ending as whole scenes and checks what they show, spawn, save
 * and report. A test first sets saves or content overrides, then loads a scene, sends messages to
 * the stage object or lets game time run, and last reads positions, pools, saves and errors. Many
 * waits come in pairs, one ending just before an event is due and one just after, so a change to a
 * stage's timing fails here. Scripts named to UseScripts and overrides given to AddContent must
 * come before the Load that uses them.
 */
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/hero/partners/partner_f.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/menus.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "game/names/stages.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "support/stage_test.h"

// Stage 41, the closing stage and the ending: F flies the sky road in the hero's place.
namespace cinder {
namespace {

// Seconds from the load until play begins in stages 41 and 42. Times within a schedule are added
// to them: a step at 55.5 s in stage 41 comes 62.5 s after the load.
constexpr float kPlayBegins41 = 7, kPlayBeginsClosing = 2.3f;
// Height at which the panel rests once the heart has been called; until then it stands above 5.
constexpr float kBossPanelY = 3.726f;

class SkyRoadTest : public StageTest {
protected:
    static Ref<GameObject> Skiff() { return Require(tag::PartnerFTag); }
    /// Nothing the schedule sends can bring her down.
    static void KeepSkiffWhole() {
        // Health and its maximum are raised together so that neither contradicts the other. The
        // skiff is looked up in the running scene, so this has to be called after each Load.
        const Ref<PlayerHealth> health = Skiff()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
    static float BossPanelY() { return Named("BossPanel")->Position().y; }
    // Asking Exists first tells a stored 0 from a key that was never written.
    static bool Saved(SaveKey key, int value) { return SaveApi::Exists(key) && SaveApi::Load<int>(key) == value; }
    static Rect View() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
};

TEST_F(SkyRoadTest, Stage41LeadsToTheClosingStageAndALossFliesItAgain) { ExpectClearAndFailSave("41", "42"); }

TEST_F(SkyRoadTest, Stage41HidesTheHeroAndItsScheduleCallsTheHeartOnlyAtItsLastStep) {
    Load("41");
    const Ref<GameObject> hero = Hero();
    KeepSkiffWhole();
    Wait(0.15f);
    EXPECT_FALSE(hero->IsActive()) << "F flies in his place";
    EXPECT_TRUE(Skiff()->IsActive());
    // With the 0.15 s already gone this ends 145.95 s after the load, just short of 7 + 139 = 146.
    // The 0.3 s further down carries it to 146.25, when the panel must be in place.
    Wait(kPlayBegins41 + 138.8f);
    EXPECT_GT(BossPanelY(), 5) << "the schedule takes 139 s";
    Wait(0.3f);
    EXPECT_NEAR(BossPanelY(), kBossPanelY, 0.001f);
}

// Stands in for what the ride spawns, and notes what each one is told.
struct Heard final : Script {
    static void Describe(ScriptType<Heard>& type) {
        type.Field("who", &Heard::who);
        // Each handler keeps its own copy of the cue, because it runs long after the loop variable
        // is gone.
        for (Message cue : {msg::FromPointAMessage, msg::FromPointBMessage, msg::GroupTailMessage})
            type.On(cue, [cue](Heard& self) { told.push_back(Concat(self.who, " ", cue.Text())); });
        // Takes the raw Value and not a float, since the test has to tell a whole 0 from a
        // fractional one: an int 0 is noted as "row int 0", a float 1.35 as "row float 1.35".
        type.On(msg::SetIdleTimer, [](Heard& self, Value wait) {
            told.push_back(Concat(self.who, wait.Type() == Value::Kind::Int ? " int " : " float ", wait.As<float>()));
        });
    }
    std::string who;
    // One list for all instances, so the lines stand in the order the messages arrive, whichever
    // object hears them. It outlives the scene, so it must be cleared before a new count.
    static inline std::vector<std::string> told;
};

TEST_F(SkyRoadTest, WhatTheScheduleLeavesOutWorksWhenCalledAndTheRowIsToldWholeZerosAndPauses) {
    UseScripts<Heard>();
    AddContent("prefabs",
               "GroupUnitPrefabC: {Heard: {who: C}}\nGroupUnitPrefabD: {Heard: {who: D}}\n"
               "RowPiecePrefab: {Heard: {who: row}}\nLaneEffectPrefab: {Heard: {who: splash}}");
    Heard::told.clear();
    Load("41");
    KeepSkiffWhole();
    const Vector3 a = Named("SpawnPointA")->Position(), b = Named("SpawnPointB")->Position();
    SpawnPool& effects = Pool(pool::EffectPool);
    SpawnPool& units = Pool(pool::UnitPool);

    // The newest instance is read as the last one in its pool, here and for the groups below, so
    // no time may pass between a Send and the read that follows it.
    const int effectsBefore = effects.Count();
    Stage()->Send(msg::SpawnRowPiece);
    ASSERT_EQ(effects.Count(), effectsBefore + 1);
    EXPECT_EQ(effects.GetSpawned(effects.Count() - 1)->Position(), (Vector3{a.x, 0.2710632f, -0.6649823f}));
    Stage()->Send(msg::SpawnLaneEffect);
    ASSERT_EQ(effects.Count(), effectsBefore + 2);
    const Vector3 splash = effects.GetSpawned(effects.Count() - 1)->Position();
    EXPECT_FLOAT_EQ(splash.x, a.x + 0.1f);
    EXPECT_FLOAT_EQ(splash.y, 0.2826085f);
    // Only the depth is held to a range; x and y are fixed offsets.
    EXPECT_TRUE(splash.z >= -0.4f && splash.z <= -0.1f) << splash.z;
    EXPECT_EQ(Heard::told, std::vector<std::string>()) << "neither is told anything";

    const int unitsBefore = units.Count();
    Stage()->Send(msg::StartGroupCAtB);
    EXPECT_NEAR(units.GetSpawned(units.Count() - 1)->Position().z, b.z, 1e-4);
    // The first unit comes with the message itself and the other four within 1.25 s, so the two
    // groups do not overlap and their lines stay apart.
    Wait(1.25f);
    Stage()->Send(msg::StartGroupDAtA);
    EXPECT_NEAR(units.GetSpawned(units.Count() - 1)->Position().z, a.z, 1e-4);
    Wait(1.25f);
    EXPECT_EQ(units.Count(), unitsBefore + 10);
    // Five units make six lines: each is told which point it came from, and the fifth is told that
    // it is the tail as well.
    std::vector<std::string> groups(4, "C FromPointBMessage");
    groups.insert(groups.end(), {"C FromPointBMessage", "C GroupTailMessage"});
    groups.insert(groups.end(), 4, "D FromPointAMessage");
    groups.insert(groups.end(), {"D FromPointAMessage", "D GroupTailMessage"});
    EXPECT_EQ(Heard::told, groups);

    // The row comes at the schedule's eighteenth step, 55.5 s into it.
    Heard::told.clear();
    // The two groups used up 2.5 s of the opening, so this ends 7 + 55.6 = 62.6 s after the load,
    // 0.1 s past the row's step.
    Wait(kPlayBegins41 - 2.5f + 55.6f);
    std::vector<std::string> row, told;
    // Seven pieces are told 0, 1.35, 0, 1.35, 0, 1.35, 0. Other listeners may write between them,
    // so the row's lines are picked out before comparing.
    for (int i = 0; i < 7; ++i) row.push_back(i % 2 == 0 ? "row int 0" : "row float 1.35");
    std::ranges::copy_if(Heard::told, std::back_inserter(told),
                         [](const std::string& line) { return line.starts_with("row"); });
    EXPECT_EQ(told, row);
}

TEST_F(SkyRoadTest, AnOpeningWhoseActorOrCuedBackdropIsGoneStopsThereWithAnError) {
    // The last member tells how far the opening gets: without its actor it stops before the camera
    // anchor moves, while a missing second backdrop stops it only once the ride is under way.
    const struct {
        const char *field, *value;
        bool rideSetsOff;
    } gone[] = {{"eventActor", "Gone", false},
                {"groupCueTargets", "[Backdrop/AirshipA, Gone, Backdrop/WindA, Backdrop/WindB, Backdrop/Far]", true}};
    for (const auto& row : gone) {
        SCOPED_TRACE(row.field);
        AddContent("scenes", Concat("Short: {extends: '41', children: {Stage: {StageDirector41: {", row.field, ": ",
                                    row.value, "}}, Gone: {}}}"));
        Load("Short");
        KeepSkiffWhole();
        // The object exists while the scene loads, so the director's field can point at it.
        // Destroying it now leaves the opening to meet a dead reference.
        Named("Gone")->Destroy();
        const float rideX = Named("CameraAnchor")->Position().x;
        Wait(kPlayBegins41 + 3);
        EXPECT_EQ(TakeErrors("StageDirector41 on 'Stage', in Start"), 1);
        EXPECT_EQ(Named("CameraAnchor")->Position().x > rideX, row.rideSetsOff);
        // Whatever else was reported is dropped, so that the next row counts only its own errors.
        engine->Errors().clear();
    }
}

TEST_F(SkyRoadTest, AnAttackButtonThatCannotTakeFIsReportedAsTheHeroLeavesTheScene) {
    for (const char* stage : {"41", "42", "Ending"}) {
        SCOPED_TRACE(stage);
        AddContent("scenes", Concat("Short: {extends: '", stage,
                                    "', children: {HudCamera/BattleHud/Controls/Actions/Pad/Attack: "
                                    "{ColorFeedbackButtonA: remove}}}"));
        Load("Short");
        const Ref<GameObject> hero = Hero();
        Wait(0.05f);
        // The partner is looked up between 0.05 s and 0.15 s after the load in each of the three
        // scenes, so the errors are taken on both sides of that moment.
        EXPECT_EQ(TakeErrors("FindPartnerF"), 0);
        Wait(0.1f);
        EXPECT_EQ(TakeErrors("FindPartnerF"), 1);
        EXPECT_FALSE(hero->IsActive()) << "the hero is gone first";
        engine->Errors().clear();
    }
}

TEST_F(SkyRoadTest, AFinishCutShortByALossStillLetsTimeRunAgain) {
    Load("41");
    Wait(kPlayBegins41);
    Stage()->Send(msg::StageCueMessageB);
    Step();
    EXPECT_FLOAT_EQ(Time::Scale(), 0.15f);
    // The loss is sent while time still runs at 0.15. The scale belongs to no scene, so unless it
    // is put back the reloaded stage would crawl.
    Stage()->Send(msg::StageFail);
    ASSERT_TRUE(WaitUntil([] { return Scenes::Current().Text() == "41" && Time::Scale() == 1; }, 10));
    // A finish that runs to its end does the same, with no hero to halt.
    Wait(1);
    Stage()->Send(msg::StartFinish);
    Step();
    EXPECT_FLOAT_EQ(Time::Scale(), 0.15f);
    EXPECT_TRUE(WaitUntil([] { return Time::Scale() == 1; }, 4));
}

TEST_F(SkyRoadTest, TheClosingStageMarksTheTaleEndedOnlyTheFirstTimeAndSavesNoProgress) {
    // The menu stores 0 under the flag once it has shown the finished map; that stays as it is.
    const std::pair<std::optional<int>, int> kCases[] = {{std::nullopt, 1}, {0, 0}, {1, 1}};
    // A missing flag becomes 1, a stored 0 stays 0 and a stored 1 stays 1: the stage writes only
    // where the key does not exist. Progress stays at 42 and does not become 43.
    for (const auto& [before, after] : kCases) {
        Relaunch();
        SaveApi::Save(save::stageProgress, 42);
        if (before) SaveApi::Save(save::firstClearFlagFinal, *before);
        Load("42");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        EXPECT_TRUE(Saved(save::firstClearFlagFinal, after));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 42);
        EXPECT_TRUE(LeadsTo("Ending"));
    }
    Load("42");
    Stage()->Send(msg::StageFail);
    Wait(0.45f);
    EXPECT_EQ(Scenes::Current().Text(), "42");
}

TEST_F(SkyRoadTest, TheCrownsBurstIsFifteenUnitsAndCallingItAgainStartsTheCountOverWithoutWaiting) {
    Load("42");
    KeepSkiffWhole();
    Wait(kPlayBeginsClosing);
    // The ride holds still, so that no unit is left behind meanwhile.
    StageState::Find()->moverSpeedFactor = 0;
    SpawnPool& units = Pool(pool::UnitPool);
    const int before = units.Count();
    // After 0.95 s the units due at 0, 0.3, 0.6 and 0.9 s are out, which makes 4. The second call
    // drops the eleven still to come and sends fifteen of its own, so the total is 4 + 15 = 19;
    // two bursts side by side would give 30. Fifteen units 0.3 s apart need 4.2 s, which the 4.8 s
    // wait covers.
    Stage()->Send(msg::SpecialSignalA);
    Wait(0.95f);
    EXPECT_EQ(units.Count() - before, 4) << "one at once, then one every 0.3 s";
    Stage()->Send(msg::StartUnitBurst);
    Wait(4.8f);
    EXPECT_EQ(units.Count() - before, 19);
    Wait(0.5f);
    EXPECT_EQ(units.Count() - before, 19) << "the burst is spent";
}

TEST_F(SkyRoadTest, ACrownThatCannotMakeItsEntranceIsReportedAsTheArrivalEnds) {
    // The boss field points at an object that exists but does not answer AppearRoutine, so the
    // arrival runs its full length and fails at its last call. That falls at 19.6 s, between the
    // looks at 19.5 s and 19.7 s.
    AddContent("scenes",
               "Short: {extends: '42', children: {Stage: {FinalStageDirector: {bossController: Ride/ArrivalView}}}}");
    Load("Short");
    KeepSkiffWhole();
    Stage()->Send(msg::StartBossArrival);
    Wait(19.5f);
    EXPECT_EQ(TakeErrors("answers AppearRoutine"), 0);
    Wait(0.2f);
    EXPECT_EQ(TakeErrors("answers AppearRoutine"), 1) << "0.8 + 16 + 0.3 + 2.5 s after the arrival begins";
}

TEST_F(SkyRoadTest, TheEndingGivesAward44OnceThenItsPromptLeavesForTheMapMarkingTheTaleEnded) {
    for (const int awardBefore : {0, 1}) {
        Relaunch();
        SaveApi::Save(save::AwardOnceKey(44), awardBefore);
        Load("Ending");
        // 37.24 s into its sequence, which starts 7.3 s in; each wait ends on a frame.
        Wait(7.3f + 36.8f);
        // The award is due at 7.3 + 37.24 = 44.54 s, and the looks are taken at 44.1 s and 45.6 s.
        // With 1 stored beforehand, both must find 1.
        EXPECT_EQ(SaveApi::Load<int>(save::AwardOnceKey(44)), awardBefore);
        Wait(1.5f);
        EXPECT_EQ(SaveApi::Load<int>(save::AwardOnceKey(44)), 1);
    }
    // Carries on in the scene that the loop's last round left running, about 45.6 s in.
    const Ref<GameObject> prompt = Named("ToTheMap");
    const Ref<Renderer> arrow = prompt->GetInChildren<Renderer>();
    EXPECT_FALSE(arrow->IsEnabled()) << "the prompt waits for the last words";
    ASSERT_TRUE(WaitUntil([arrow] { return arrow->IsEnabled(); }, 12));
    // The director is reached by class name and its field by a string, so a rename in the stage
    // code is noticed only when this test runs.
    const Ref<Script> director = Stage()->GetByClassName("EventStageDirector");
    EXPECT_FALSE(director->GetField("ended").As<bool>());
    Tap(prompt);
    Wait(0.1f);
    EXPECT_TRUE(director->GetField("ended").As<bool>()) << "the faded leave ends the scene too";
    ASSERT_TRUE(Reaches(scene::LoadingScene, 1));
    EXPECT_TRUE(Saved(save::firstClearFlagFinal, 1));
    EXPECT_TRUE(LeadsTo("MenuScene"));
}

TEST_F(SkyRoadTest, AnEndingWhoseRiderLosesHerControllerStopsAtHerNextMoveWithAnError) {
    Load("Ending");
    const Ref<GameObject> title = Named("OverlayCamera/Title");
    // Only the controller goes and the skiff stays, so the scene still runs up to the first step
    // that moves her.
    Skiff()->Get<PartnerControllerF>()->Remove();
    Wait(7.3f + 10);
    EXPECT_EQ(TakeErrors("EventStageDirector on 'Stage', in Start"), 1);
    EXPECT_TRUE(title->IsActive()) << "the sequence that takes the title away never starts";
    engine->Errors().clear();
}

TEST_F(SkyRoadTest, TheTitlesAndTheHintOfTheSkyRoadComeUpInsideTheView) {
    struct Shown {
        const char* scene;
        const char* words;
        float at;
    };
    const Shown kShown[] = {
        {"41", "Title/Words", 2}, {"41", "Hint", 2}, {"42", "Caption/Words", 1}, {"Ending", "Title/Words", 8}};
    for (const Shown& shown : kShown) {
        Load(shown.scene);
        Wait(shown.at);
        const Vector3 pixel =
            FindWithTag<Camera>(tag::OverlayCameraTag)->WorldToScreenPoint(Named(shown.words)->Position());
        EXPECT_TRUE(View().Contains(pixel.XY())) << shown.scene << ' ' << shown.words;
    }
}

TEST_F(SkyRoadTest, TheEndingKeepsTheControlsAndTheirPanelOutOfTheView) {
    Load("Ending");
    Wait(10);
    const Ref<Camera> hud = FindWithTag<Camera>(tag::UiAnimationTag);
    for (const char* part : {"Status/Vitals", "Status/Purse", "Status/Stick", "Pad/Attack", "Actions/Pause"})
        EXPECT_FALSE(View().Contains(hud->WorldToScreenPoint(Named(part)->Position()).XY())) << part;
}

TEST_F(SkyRoadTest, TheEndingStillAnswersTheCameraCuesOfAStage) {
    Load("Ending");
    const Ref<CameraController> camera = CameraController::Find();
    Stage()->Send(msg::FollowTargetA);
    // Denying the "or" demands that both switches are off; with "and" it would pass while one was
    // still on.
    EXPECT_FALSE(camera->clampToLimits || camera->lookAheadOn);
    EXPECT_EQ(camera->followSpeed, 4.0f);
    Stage()->Send(msg::StartCameraRelease);
    EXPECT_EQ(camera->target, Require(tag::PlayerTag));
    EXPECT_TRUE(camera->clampToLimits && camera->lookAheadOn);
}

TEST_F(SkyRoadTest, ACueForAClearedSectionOpensTheWallsToTheStagesOwnLimits) {
    const std::pair<Message, float> kCues[] = {{msg::SectionClearedFinal, 3.31f}, {msg::SectionCleared, 7.05f}};
    for (const auto& [cue, rightTarget] : kCues) {
        Load("41");
        Step();
        const DeviceClass device = StageState::Find()->deviceClass;
        Stage()->Send(cue);
        // The walls stand 0.5285 outside the limits: the left one at -0.2785, the right one at
        // 3.8385 or 7.5785. On a 3:2 phone both move inwards, hence plus on the left and minus on
        // the right. No frame passes after the cue, so the walls must jump at once.
        const float inset = device == DeviceClass::Phone3x2 ? 0.083f : 0;
        EXPECT_NEAR(WallX(object::LeftWallMarker), 0.25f - 0.5285f + inset, 0.0001f);
        EXPECT_NEAR(WallX(object::RightWallMarker), rightTarget + 0.5285f - inset, 0.0001f);
    }
}

}  // namespace
}  // namespace cinder
