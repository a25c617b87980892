/*
 * Checks the two shop rooms, scenes 1001 and 1002, from the hero's walk in to his way out by the
 * left door. The joystick's stickEnabled tells whether he has control, and a chest's layer whether
 * it is closed. Clears and losses are also sent as messages, to see what each writes to the save.
 * The last test loads rooms short of a marker and expects them to stop before a hero is made.
 */
#include "game/input/directional_joystick.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

class ShopRoomsTest : public StageTest {
protected:
    // Finds the joystick anew at each call, so it holds across reloads, and being static without
    // arguments it can be passed to WaitUntil as it is.
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    static bool Closed(const char* chest) { return Named(chest)->Layer() == layer::kProp; }
};

TEST_F(ShopRoomsTest, TheHeroHasControlOnlyOnceInsideAndLeavesByTheLeftDoorOnEveryScreen) {
    const struct {
        const char* room;
        ScreenShape screen;
        // The exit is at the door, -0.1982389, wherever the wall lets him get that far. On the
        // three by two screen the wall at -0.1955 stops him first, so the exit moves to 0.01
        // inside it, -0.1855.
        float leftWall, exitX;
    } cases[] = {
        {"1001", ScreenShape::ThreeByTwo, -0.1955f, -0.1855f},  // the wall stands short of the door
        {"1001", ScreenShape::Wide, -0.2785f, -0.1982389f},    {"1001", ScreenShape::Notched, -0.2785f, -0.1982389f},
        {"1002", ScreenShape::Notched, -0.1985f, -0.1982389f},  // the wall stands just beyond the door
        {"1002", ScreenShape::Tablet, -0.2785f, -0.1982389f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(Concat(row.room, " ", static_cast<int>(row.screen)));
        settings.screen = row.screen;
        Relaunch();
        // Saved so that the check after the exit can show that clearing a shop leaves the stage
        // progress alone.
        SaveApi::Save(save::stageProgress, 21);
        Load(row.room);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        // No control, and no way out, until he has walked in and stopped.
        Wait(1);
        EXPECT_FALSE(ControlsShown());
        ASSERT_TRUE(WaitUntil(ControlsShown, 3));
        EXPECT_NEAR(Hero()->Position().x, 0.07369385f, 0.01f);
        Hero()->SetX(row.exitX + 0.003f);
        Wait(1.5f);
        EXPECT_EQ(Scenes::Current().Text(), row.room) << "short of the door";
        // In each row the wall lies at or beyond the exit, so standing against it is enough to
        // leave.
        Hero()->SetX(row.leftWall);  // held at the wall
        ASSERT_TRUE(Reaches(scene::LoadingScene, 1.6f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 21);
        EXPECT_EQ(SaveApi::Load<int>(save::specialClearFlag), 1);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());
    }
}

TEST_F(ShopRoomsTest, AClearKeepsAnEarlierFlagAndALossLeadsToStageEight) {
    // A first clear writes 1 here, so a 5 that survives shows that a flag already saved is not
    // overwritten.
    SaveApi::Save(save::specialClearFlag, 5);
    for (const char* room : {"1001", "1002"}) {
        Load(room);
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::specialClearFlag), 5) << room;
        // Replaces the scene name the clear has just saved; finding the dash again afterwards
        // proves that a loss writes no next scene.
        SaveApi::Save(save::nextSceneKey, std::string("-"));
        Load(room);
        Stage()->Send(msg::StageFail);
        EXPECT_TRUE(Reaches(SceneName("8"), 0.5f)) << room;
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "-");
    }
}

TEST_F(ShopRoomsTest, TheSecondKeeperRestocksTheFirstTwoChestsWhenTheHeroReachesTheBack) {
    Load("1002");
    ASSERT_TRUE(WaitUntil(ControlsShown, 3));
    for (const char* chest : {"ChestA", "ChestB", "ChestC"})
        while (Closed(chest)) {
            // One blow and one step at a time until the chest leaves the prop layer, so the test
            // does not depend on how many blows a chest takes.
            Named(chest)->Send(msg::HitCountMessage, 1);
            Step();
        }
    Hero()->SetX(2.15f);
    Wait(0.6f);

    EXPECT_FALSE(ControlsShown()) << "the keeper takes the stage";
    // About 6 seconds after he reaches the back the first two chests are shut again while the
    // third stays open, and control returns within another 1.5.
    Wait(5.4f);
    EXPECT_TRUE(Closed("ChestA"));
    EXPECT_TRUE(Closed("ChestB"));
    EXPECT_FALSE(Closed("ChestC"));
    Wait(1.5f);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(ShopRoomsTest, BothRoomsKeepToTheMusicAndSoundSettings) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("1001");
        // Checked right after the load with no step between, so the room has to start its sounds
        // while loading.
        EXPECT_EQ(AudioController::IsPlaying(sound::FinaleMusic), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
        Load("1002");
        EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), on == 1);
    }
}

TEST_F(ShopRoomsTest, ARoomShortOfASpareMarkerStopsBeforeTheHeroComesIn) {
    for (const char* room : {"1001", "1002"}) {
        SCOPED_TRACE(room);
        AddContent("scenes", Concat("NoMarker", room, ": {extends: '", room,
                                    "', children: {Markers: {children: {AuxMarkerNameA: {active: false}}}}}"));
        Load(Concat("NoMarker", room));
        EXPECT_EQ(TakeErrors("AuxMarkerNameA"), 1);
        // With no hero made, the marker must be looked up before he is.
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        TakeErrors("");  // the room's other scripts then miss the hero
    }
    // The second room keeps the rig's four section markers too.
    AddContent("scenes",
               "NoSection: {extends: '1002', children: {Markers: {children: {SectionAnchorNameD: {active: false}}}}}");
    Load("NoSection");
    EXPECT_EQ(TakeErrors("SectionAnchorNameD"), 1);
    EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
    TakeErrors("");
}

}  // namespace
}  // namespace cinder
