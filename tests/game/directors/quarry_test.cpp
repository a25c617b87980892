/*
 * Plays stage 21, the quarry, through two fights, the pit with its charges and fuse, and the last
 * fight before the exit. A fight ends only when its enemies are beaten and its boxes have opened,
 * so the tests write the counts of groups A and B themselves and then wait for the boxes. Most
 * tests call Begin first to get past the opening, then move the hero to an anchor to close the
 * next section. Messages sent to the stage stand in for broken charges and finished waves.
 */
#include <string>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

constexpr float kOpening = 7.4f;      // until the first fight's walls close
constexpr float kFirstBoxes = 16.2f;  // from the walls closing to the first fight's last box
constexpr float kPitOpening = 4.9f;   // from the pit's walls closing to the controls coming back
constexpr float kPitAnchorX = 4.0f, kLastAnchorX = 5.5f;

class QuarryTest : public GameTest {
protected:
    // These helpers look their object up on each call, so they stay right after a scene is loaded
    // again. A reference kept from them belongs to the scene it was taken in.
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static EnemyGroup& GroupA() { return StageState::Find()->groupA; }
    static EnemyGroup& GroupB() { return StageState::Find()->groupB; }
    static float X(const char* name) { return Require(ObjectName::From(name))->Position().x; }
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    // Finds the script and its field by text, so renaming either shows up only when the test runs.
    // The caller converts the result with As.
    static Value Director(const char* field) { return Stage()->GetByClassName("StageDirector21")->GetField(field); }

    /// Past the opening, with a hero nothing can bring down. The first fight has just closed its walls.
    void Begin(const char* scene = "21") {
        Load(scene);
        // The box times in the tests count from the end of this wait, when the walls have just
        // closed.
        Wait(kOpening);
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
    /// The stage with tubs whose crews count in no group A, so that the director's own spawns can be counted, and
    /// with the scene's other changes.
    void AddQuietScene(const std::string& children = "") {
        std::string tubs;
        for (const char* tub : {"BoxA", "BoxB", "BoxC", "BoxD"})
            tubs += std::string(tub) + ": {DestructibleObject: {unitPrefabName: EnemyFighterC}}, ";
        // The tubs' text ends in a comma, so the extra children follow it directly and must be
        // flow-style entries without outer braces.
        AddContent("scenes", "Quiet: {extends: '21', children: {" + tubs + children + "}}");
    }
    /// Counts the running fights of both groups as beaten.
    static void WinAll() {
        // 99 lies above the totals the fights ask for, so nobody else spawns. The boxes can still
        // hold the fight open, which is why callers wait afterwards.
        for (EnemyGroup* group : {&GroupA(), &GroupB()}) group->spawnedCount = group->killedCount = 99;
    }
    /// Stands the hero in the pit, which closes at once, and waits until he has the controls back.
    void EnterPit() {
        Hero()->SetX(kPitAnchorX);
        Step();
        Wait(kPitOpening);
    }
    // Each message counts as one charge, and both ObjectBrokenMessage and CountPiece feed the same
    // count.
    static void BreakCharges(int count, Message told = msg::ObjectBrokenMessage) {
        for (int i = 0; i < count; ++i) Stage()->Send(told);
    }
    static int ActiveNamed(std::string_view prefix) {
        int count = 0;
        for (GameObject* object : AllObjects())
            count += object->IsActive() && object->GetName().Text().starts_with(prefix);
        return count;
    }
};

TEST_F(QuarryTest, TheFirstFightKeepsItsLowLimitsAndCannotEndUntilItsBoxesHaveOpened) {
    Begin();
    const float closedRightWall = X("RightWallMarker");
    Wait(2);
    EXPECT_EQ(GroupA().spawnedCount, 2) << "two alive at most before the boxes open";
    // Clearing aliveCount every 0.1 s lifts the limit of two alive, so spawning runs on until the
    // limit of seven in all stops it.
    for (float waited = 0; waited < 5; waited += 0.1f) GroupA().aliveCount = 0, Wait(0.1f);
    EXPECT_EQ(GroupA().spawnedCount, 7) << "seven in all before the boxes open";

    GroupA().spawnedCount = GroupA().killedCount = 10;
    // About 7 s have passed since the walls closed. Another 16.2 - 7.5 = 8.7 s leads to about 15.7
    // s, short of the last box at 16.2 s, and the next 0.7 s leads past it.
    Wait(kFirstBoxes - 7.5f);
    EXPECT_EQ(X("RightWallMarker"), closedRightWall) << "all beaten, but a box has still to open";
    Wait(0.7f);
    EXPECT_GT(X("RightWallMarker"), 7) << "the last box has opened";
    EXPECT_EQ(GroupA().spawnedCount, 0);
}

TEST_F(QuarryTest, ABoxThatCannotOpenIsAnErrorAtItsWave) {
    Begin();
    // Without scripts the box has nothing to answer its wave, which comes about 2 s into the
    // fight: no error at 1.9 s, one at 2.1 s.
    for (Script* script : Require(ObjectName::From("BoxA"))->Scripts()) script->Remove();
    Wait(1.9f);
    EXPECT_EQ(TakeErrors("answers ActivateRoutine"), 0);
    Wait(0.2f);
    EXPECT_EQ(TakeErrors("answers ActivateRoutine"), 1);
    engine->Errors().clear();
}

TEST_F(QuarryTest, TheSecondFightBringsItsOtherKindAtOnceAndTheCommonOneOnlyOnceItsBoxesHaveOpened) {
    // The usual tubs' crews would count in group A and hide when the director's own spawns in it
    // begin.
    AddQuietScene();
    Begin("Quiet");
    WinAll();
    Wait(kFirstBoxes + 0.2f);
    Hero()->SetX(1.95f);
    Step();
    Wait(1);
    EXPECT_EQ(GroupB().spawnedCount, 2) << "two alive at most";
    // Group A is still empty 1 + 17.85 = 18.85 s after the walls close, and has begun by 19.75 s.
    Wait(17.85f);
    EXPECT_EQ(GroupA().spawnedCount, 0);
    Wait(0.9f);
    EXPECT_GT(GroupA().spawnedCount, 0);

    GroupA().spawnedCount = GroupA().killedCount = 10;
    Wait(1);
    EXPECT_LT(X("RightWallMarker"), 4) << "the second kind still fights";
    GroupB().spawnedCount = GroupB().killedCount = 6;
    Step();
    EXPECT_GT(X("RightWallMarker"), 7);
    EXPECT_EQ(GroupB().spawnedCount, 0) << "both groups count again";
}

TEST_F(QuarryTest, ThePitClosesNarrowerThanAFightExceptOnANotchedScreen) {
    // ThreeByTwo walls stand 0.083 further in on each side, as in 3.480283 + 0.083 = 3.563283,
    // with the same camera limit. The notched screen moves only the right side, to 4.0 + 1.044381
    // = 5.044381.
    const struct {
        ScreenShape screen;
        float leftWall, rightWall, rightLimit;
    } cases[] = {
        {ScreenShape::Wide, 3.480283f, 4.674001f, 4.145501f},
        {ScreenShape::ThreeByTwo, 3.563283f, 4.591001f, 4.145501f},
        {ScreenShape::Notched, 3.480283f, 5.044381f, 4.389381f},
        {ScreenShape::Tablet, 3.480283f, 4.674001f, 4.145501f},
    };
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Begin();
        Hero()->SetX(kPitAnchorX);
        Step();
        EXPECT_NEAR(X("LeftWallMarker"), row.leftWall, 1e-5);
        EXPECT_NEAR(X("RightWallMarker"), row.rightWall, 1e-5);
        EXPECT_NEAR(CameraController::Find()->rightLimit.x, row.rightLimit, 1e-5);
        EXPECT_FALSE(ControlsShown());
        Wait(kPitOpening);
        EXPECT_TRUE(ControlsShown());
        EXPECT_EQ(Hero()->Layer(), layer::kDead) << "out of reach while the charges stand";
        EXPECT_TRUE(Require(ObjectName::From("FuseClock/Panel"))->IsActive());
        EXPECT_FLOAT_EQ(X("AuxMarkerNameA"), 3.822f);
        EXPECT_FLOAT_EQ(X("Charges/ChargeD"), 4.28f);
        EXPECT_FLOAT_EQ(Require(ObjectName::From("Charges/ChargeD"))->LocalPosition().y, 0);
    }
}

TEST_F(QuarryTest, AfterTheSecondFightThePitLetsTheViewWidenAsTheHeroWalks) {
    Begin();
    WinAll();
    Wait(kFirstBoxes + 0.2f);
    Hero()->SetX(1.95f);
    Step();
    // Needed again because the counts start from 0 for the second fight.
    WinAll();
    // Long enough for the second fight's last waves, which come at random, to have run before the pit opens.
    Wait(22.4f);
    ASSERT_GT(X("RightWallMarker"), 7) << "the second fight is won";
    EnterPit();
    const Ref<CameraController> camera = CameraController::Find();
    // The left wall plus the view's margin: 3.480283 + 0.5285 = 4.008783.
    EXPECT_NEAR(camera->leftLimit.x, 4.008783f, 1e-5) << "as the pit set it";
    Feed().SetAxis(key::HorizontalAxis, -1);
    Wait(0.5f);
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_LT(camera->leftLimit.x, 3.8f);
    EXPECT_LT(X("LeftWallMarker"), 3.5f) << "the walls stay where the pit put them";
}

TEST_F(QuarryTest, FourBrokenChargesEndThePitAndEveryLaterCountEndsItAgain) {
    Begin();
    EnterPit();
    BreakCharges(3, msg::CountPiece);
    // Longer than the two-second delay of the ending, so three charges are shown not to start it.
    Wait(3.5f);
    EXPECT_LT(X("RightWallMarker"), 5) << "one charge stands";

    BreakCharges(2);
    Wait(1.9f);
    EXPECT_LT(X("RightWallMarker"), 5) << "the end waits two seconds";
    Wait(0.2f);
    EXPECT_GT(X("RightWallMarker"), 7);
    EXPECT_FLOAT_EQ(X("AuxMarkerNameA"), -5);
    EXPECT_FLOAT_EQ(X("AuxMarkerNameB"), -7.041f);
    Wait(1);
    EXPECT_EQ(Hero()->Layer(), layer::kHero);
    EXPECT_FALSE(Require(ObjectName::From("FuseClock"))->FindChild(ObjectName::From("Panel"))->IsActive());

    // The last fight closes; a late count ends the pit once more, two seconds on: the walls open and the counts
    // start again.
    WinAll();
    Hero()->SetX(kLastAnchorX);
    Step();
    ASSERT_LT(X("RightWallMarker"), 7);
    // These counts serve as a trace: killedCount drops to 0 only if the late charge, the sixth,
    // resets them. The fight cannot end by itself yet, as its boxes take some 20 s.
    GroupA().spawnedCount = GroupA().killedCount = 3;
    BreakCharges(1);
    Wait(1.9f);
    EXPECT_LT(X("RightWallMarker"), 7);
    Wait(0.2f);
    EXPECT_GT(X("RightWallMarker"), 7);
    EXPECT_EQ(GroupA().killedCount, 0);
}

TEST_F(QuarryTest, WhenTheFuseBurnsDownTheChargesGoOffAroundTheHero) {
    AddContent("scenes",
               "Test: {extends: '21', children: {HudCamera: {children: {FuseClock: {ResultPanel: {seconds: 1}}}}}}");
    Begin("Test");
    GroupA().spawnedCount = 99;  // nobody else may hurt him
    const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
    // Replaces the huge health from Begin, so that the loss can be read exactly: 80 - 56 = 24.
    health->maxHealth = health->health = 80;
    EnterPit();
    ASSERT_TRUE(WaitUntil([&] { return health->health < 80; }, 1.5f));
    EXPECT_EQ(health->health, 80 - 56);
    EXPECT_EQ(Hero()->Layer(), layer::kHero);
    EXPECT_EQ(ActiveNamed("QuarryBlastPrefab"), 3) << "three go off at once";
    // Then one every 0.13 s, each for 1.1 s: at most eleven are seen at once.
    int most = 0;
    // The peak follows from the times. Three blasts start at 0 s and the eighth later one at 1.04
    // s, before the first three end at 1.1 s, so 3 + 8 = 11. The ninth comes at 1.17 s, too late
    // to add to them. Requiring more than three keeps the wait from ending before the later ones
    // begin.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return most = Max(most, ActiveNamed("QuarryBlastPrefab")),
                   most > 3 && ActiveNamed("QuarryBlastPrefab") == 0;
        },
        10));
    EXPECT_EQ(most, 11);
}

TEST_F(QuarryTest, TheBarrageEndsTheSkillTheHeroChannelsEvenWhenItsBlowPassesHimBy) {
    Begin();
    GroupA().spawnedCount = 99;
    EnterPit();
    const Ref<HeroController> hero = Hero()->Get<HeroController>();
    const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
    // Puts the hero in the state of channelling while immune. The message starts the barrage
    // without the fuse, so his health stays whole and only the channel ends.
    hero->damageTickOn = true;
    hero->skillImmune = true;
    const int before = health->health;
    Stage()->Send(msg::StartBlastBarrage);
    Step();
    EXPECT_EQ(health->health, before) << "the blow did not reach him";
    EXPECT_FALSE(hero->damageTickOn);
}

TEST_F(QuarryTest, TheLastFightBringsOneAtATimeUntilItsThirdBoxHasOpenedAndThenLeadsOut) {
    for (const ScreenShape screen : {ScreenShape::Notched, ScreenShape::Wide}) {
        settings.screen = screen;
        Relaunch();
        // Without the pit in the way.
        AddQuietScene("Markers: {children: {SectionAnchorNameC: {position: [9, 0, -0.3]}}}");
        Begin("Quiet");
        WinAll();
        Wait(kFirstBoxes + 0.2f);
        Hero()->SetX(1.95f);
        Step();
        WinAll();
        Wait(21);  // every box of the second fight has reported
        Hero()->SetX(kLastAnchorX);
        Step();
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_NEAR(camera->rightLimit.x, X("RightWallMarker") - (screen == ScreenShape::Notched ? 0.625f : 0.5285f),
                    1e-5);
        EXPECT_EQ(Director("waveCount").As<int>(), 0) << "the earlier fights' boxes count for nothing here";
        // Just short of the second box's report. The 0.1 s after it takes waveCount to 2 and lets
        // the first enemy in.
        Wait(20.15f);
        EXPECT_EQ(GroupA().spawnedCount, 0) << "none before its boxes have opened";
        Wait(0.1f);
        EXPECT_EQ(GroupA().spawnedCount, 1) << "then one at once, into the empty pit";
        EXPECT_EQ(Director("waveCount").As<int>(), 2);
        Wait(0.8f);
        EXPECT_EQ(GroupA().spawnedCount, 1) << "it is still alive";
        // Beats the enemies while waveCount is still 2, so that the third box alone holds the
        // walls.
        GroupA().spawnedCount = GroupA().killedCount = 7;
        Step();
        EXPECT_LT(X("RightWallMarker"), 7) << "the third box has still to report";
        ASSERT_TRUE(WaitUntil([] { return X("RightWallMarker") > 7; }, 1.5f));
        EXPECT_FLOAT_EQ(X("AuxMarkerNameB"), 15);
        Hero()->SetX(7.3f);
        Wait(0.2f);
        EXPECT_TRUE(ControlsShown());
        Hero()->SetX(7.4f);
        Step(2);
        EXPECT_FALSE(ControlsShown()) << "the way out";
    }
}

TEST_F(QuarryTest, AWaveToldByNameCountsWhateverFightRuns) {
    Begin("21");
    // Sent before the first box comes at about 2 s, so the two messages make up the whole count.
    Stage()->Send(msg::CountWave);
    Stage()->Send(msg::CountWave);
    EXPECT_EQ(Director("waveCount").As<int>(), 2);
}

TEST_F(QuarryTest, ItsSongAndAmbienceFollowTheSettings) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("21");
        Step();
        EXPECT_EQ(AudioController::IsPlaying(sound::Stage21Music), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
    }
}

TEST_F(QuarryTest, AClearSavesOnlyWhatIsNew) {
    // Progress of 21 rises to 22, while 24 is already ahead and must not fall back. The next scene
    // is 22 either way.
    for (const auto& [before, after] : {std::pair(21, 22), std::pair(24, 24)}) {
        SaveApi::Save(save::stageProgress, before);
        Load("21");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "22");
    }
}

}  // namespace
}  // namespace cinder
