#include <string>
#include <utility>

#include "game/names/combat.h"
#include "game/names/ground.h"
#include "game/names/layers.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

constexpr float kLeftDoorX = 0.229f, kRightDoorX = 0.868f;

class ClockMazeTest : public StageTest {
protected:
    /// The room whose pieces stand, by its main piece; the scene starts with room 1's.
    static int Room() {
        for (int room = 1; room <= 5; ++room)
            if (Find(ObjectName::From(Concat("RoomPath", room)))) return room;
        return Find(ObjectName("RoomPiece")) ? 1 : 0;
    }
    static float DoorX(const char* door) { return Named(door)->Position().x; }

    /// Strikes every chest of room 1 until it has opened or let its gull out.
    static void OpenChests() {
        for (char chest = 'A'; chest <= 'H'; ++chest) {
            const Ref<GameObject> target = Named(Concat("Chest", chest).c_str());
            for (int blow = 0; blow < 4 && target->Layer() == layer::kProp; ++blow) target->Send(msg::HitCountMessage);
        }
    }

    /// Clears the room the hero stands in: room 1's chests, or every count.
    void ClearRoom(int room) {
        if (room == 3) Wait(12);  // the steam room's cases are wound first
        if (room == 1) {
            OpenChests();
            Count(EnemyGroupId::B, 99, 99);
        }
        WinPhase();
        Wait(1);
    }

    /// Steps off the door, then stands on it until the next room has been put up.
    void TakeDoor(float x) {
        // Those counted fallen leave: left standing, one could strike the hero off his spot.
        Pool(pool::UnitPool).DespawnAll();
        Hero()->SetPosition({0.55f, kGroundY, -0.3f});
        Wait(0.7f);
        Hero()->SetPosition({x, kGroundY, -0.2f});
        Wait(0.8f + 3.4f);
    }

    /// From the start into room 3 in its first look, by whichever doors lead there.
    void GoToRoom3() {
        ClearRoom(1);
        TakeDoor(kRightDoorX);
        if (Room() == 3) return;
        // Room 1's right door led to room 2, so its left one leads to room 3.
        ClearRoom(2);
        TakeDoor(kRightDoorX);
        if (Room() == 3) return;
        ClearRoom(1);
        TakeDoor(kLeftDoorX);
    }
};

TEST_F(ClockMazeTest, TheRoomsAreFoughtThroughDoorByDoorToTheLastAndItsExit) {
    SaveApi::Save(save::stageProgress, 31);
    Enter("31", 0.5f);
    EXPECT_EQ(Room(), 1);

    // The chests' room waits for all eight chests and for the gulls that three of them hide.
    WinPhase();
    Wait(1);
    EXPECT_FLOAT_EQ(DoorX("DoorA"), -1) << "no chest opened yet";
    for (EnemyGroupId id : {EnemyGroupId::A, EnemyGroupId::B, EnemyGroupId::C}) Count(id, 0, 0, 0);
    OpenChests();
    Wait(0.1f);
    EXPECT_EQ(Group(EnemyGroupId::B).spawnedCount, 3);
    Count(EnemyGroupId::B, 3, 2);
    Wait(1);
    EXPECT_FLOAT_EQ(DoorX("DoorA"), -1) << "a gull is left";
    Count(EnemyGroupId::B, 3, 3);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(DoorX("DoorA"), -1) << "the doors come 0.8 s after the clear";
    EXPECT_EQ(Hero()->Layer(), layer::kDead) << "out of reach meanwhile";
    Wait(0.4f);
    EXPECT_FLOAT_EQ(DoorX("DoorA"), kLeftDoorX);
    EXPECT_FLOAT_EQ(DoorX("DoorB"), kRightDoorX);
    EXPECT_EQ(Group(EnemyGroupId::B).spawnedCount, 0) << "every group starts again";

    // Each room's door that leads back is remembered, so the next visit takes the other.
    bool rightLeadsBack[5] = {};
    int rooms = 0;
    for (int room = 1; room != 5; ++rooms) {
        ASSERT_LT(rooms, 12) << "the maze goes on";
        const bool right = !rightLeadsBack[room - 1];
        TakeDoor(right ? kRightDoorX : kLeftDoorX);
        const int next = Room();
        SCOPED_TRACE(Concat(room, " -> ", next));
        ASSERT_NE(next, 0);
        if (room == 1)
            EXPECT_TRUE(next == 2 || next == 3) << "both of room 1's doors lead on";
        else
            EXPECT_EQ(std::abs(next - room), 1);
        if (next < room) rightLeadsBack[room - 1] = right;
        room = next;
        // Within the first blow's shove of the room's fighters, and far from either door.
        EXPECT_NEAR(Hero()->Position().x, 0.5447462f, 0.1f) << "set down in the middle";
        EXPECT_EQ(Hero()->Layer(), layer::kHero);
        EXPECT_FLOAT_EQ(DoorX("DoorA"), -1);
        EXPECT_FLOAT_EQ(DoorX("DoorB"), 2);
        EXPECT_EQ(Require(object::DoorSignNameB)->Get<Renderer>()->IsEnabled(), room != 5);
        ClearRoom(room);
    }
    EXPECT_FLOAT_EQ(DoorX("DoorA"), -1) << "the last room has no doors";
    // Held just short of the exit, or a blow from the room's last fighters might knock him through it.
    for (int step = 0; step < 1.5f * kStepsPerSecond && Scenes::Current() != scene::LoadingScene; ++step) {
        Hero()->SetX(1.09f);
        Step();
    }
    EXPECT_NE(Scenes::Current(), scene::LoadingScene) << "short of the exit";
    Hero()->SetX(1.1f);
    ASSERT_TRUE(Reaches(scene::LoadingScene, 2.5f));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 32);
}

TEST_F(ClockMazeTest, TheChestsBlowsAndADoorPassageMayAlsoBeCalledByName) {
    Enter("31", 0.5f);
    for (int hit = 0; hit < 7; ++hit) Stage()->Send(msg::CountTargetHit);
    WinPhase();
    Wait(1);
    EXPECT_FLOAT_EQ(DoorX("DoorA"), -1) << "seven blows are one short";
    Stage()->Send(msg::CountTargetHit);
    Wait(1);
    ASSERT_FLOAT_EQ(DoorX("DoorA"), kLeftDoorX);
    Hero()->SetX(kRightDoorX);
    Stage()->Send(msg::EnterDoor);
    Wait(3.4f);
    EXPECT_TRUE(Room() == 2 || Room() == 3) << Room();
}

TEST_F(ClockMazeTest, TheFourthReturnIntoARoomAlreadySeenEarnsTheAwardOnce) {
    Enter("31", 0.5f);
    // Always back towards room 1 where a door is known to lead there; room 1 itself is first seen on a return.
    bool rightLeadsDown[5] = {};
    bool seen[5] = {};
    int room = 1, returns = 0;
    for (int move = 0; move < 10; ++move) {
        ClearRoom(room);
        const bool right = rightLeadsDown[room - 1];
        TakeDoor(right ? kRightDoorX : kLeftDoorX);
        const int next = Room();
        ASSERT_NE(next, 5) << "this walk stays among the first rooms";
        rightLeadsDown[room - 1] = (next < room) == right;
        room = next;
        if (std::exchange(seen[room - 1], true)) ++returns;
        Wait(2.1f);
        // Marked after the award, so that a second one would show.
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(10), 0), returns < 4    ? 0
                                                              : returns == 4 ? 1
                                                                             : 2)
            << "after return " << returns;
        if (returns == 4) SaveApi::Save(save::AwardOnceKey(10), 2);
    }
    EXPECT_GT(returns, 4);
}

TEST_F(ClockMazeTest, TheRoomsWallsFitEachScreenAndItsSoundsFollowTheirClocksAndSettings) {
    const struct {
        ScreenShape screen;
        float leftLimit, rightLimit, leftWall, rightWall;
    } cases[] = {{ScreenShape::ThreeByTwo, 0.23f, 0.85f, -0.2155f, 1.2955f},
                 {ScreenShape::Wide, 0.23f, 0.85f, -0.2985f, 1.3785f},
                 {ScreenShape::Notched, 0.387f, 0.693f, -0.2985f, 1.3785f},
                 {ScreenShape::Tablet, 0.23f, 0.85f, -0.2985f, 1.3785f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        settings.screen = row.screen;
        Relaunch();
        Load("31");
        Step();
        EXPECT_NEAR(CameraController::Find()->leftLimit.x, row.leftLimit, 1e-5);
        EXPECT_NEAR(CameraController::Find()->rightLimit.x, row.rightLimit, 1e-5);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-5);
    }
    Wait(1.9f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::BackgroundAudioB));
    Wait(0.15f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::BackgroundAudioB)) << "2 s in";
    Wait(32.8f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::BackgroundAudioA));
    Wait(0.15f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::BackgroundAudioA)) << "35 s in";

    // No music of its own: whatever played stops at once, and the ambience follows the sound setting.
    for (const int on : {0, 1}) {
        Relaunch();
        SaveApi::Save(save::soundEnabled, on);
        AudioController::PlayMusic(sound::StageCueB);
        Load("31");
        Step();
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageCueB));
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleAmbience), on == 1);
    }
}

TEST_F(ClockMazeTest, TheWalkOutHidesTheControlsWithoutInsistingThatTheyAnswer) {
    Load("31");
    for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
    Step();
    Stage()->Send(msg::StartOutro);
    Step();
    EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 0);
    engine->Errors().clear();
}

TEST_F(ClockMazeTest, AHallShortOfAMarkerStopsBeforeTheHeroComesIn) {
    for (const char* marker : {"AuxMarkerNameA", "AuxMarkerNameB", "SectionAnchorNameA"}) {
        SCOPED_TRACE(marker);
        AddContent("scenes", Concat("No", marker, ": {extends: '31', children: {Markers: {children: {", marker,
                                    ": {active: false}}}}}"));
        Load(Concat("No", marker));
        EXPECT_EQ(TakeErrors(marker), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        TakeErrors("");  // the hall's other scripts then miss the hero
    }
}

TEST_F(ClockMazeTest, ARoomWithNoEnemyToSpawnSaysSoAsItGoesUp) {
    // Rooms 2 and 3 spawn these two: either door of room 1 leads into one of them.
    AddContent("scenes",
               "Test: {extends: '31', children: {Stage: {StageDirector31: {nearPrefabA: '', nearPrefabB: ''}}}}");
    Enter("Test", 0.5f);
    EXPECT_EQ(TakeErrors("no prefab"), 0) << "room 1 spawns nothing of its own";
    ClearRoom(1);
    TakeDoor(kLeftDoorX);
    EXPECT_TRUE(Room() == 2 || Room() == 3);
    EXPECT_EQ(TakeErrors("no prefab"), 1);
}

TEST_F(ClockMazeTest, AFirstRoomWithoutChestsStopsTheOpeningInsteadOfDrawingFromNone) {
    AddContent("scenes", "Test: {extends: '31', children: {Stage: {StageDirector31: {targets: []}}}}");
    Load("Test");
    EXPECT_EQ(TakeErrors("range"), 1);
    const float start = Hero()->Position().x;
    Wait(2);
    EXPECT_FLOAT_EQ(Hero()->Position().x, start) << "the hero never walks on";
}

TEST_F(ClockMazeTest, ASteamRoomShortOfItsSevenCasesSetsOutThoseItHasAndSaysSo) {
    AddContent("scenes",
               "Test: {extends: '31', children: {Stage: {StageDirector31: "
               "{hazards: [CaseA, CaseB, CaseC, CaseD, CaseE, CaseF]}}}}");
    Enter("Test", 0.5f);
    GoToRoom3();
    ASSERT_EQ(Room(), 3);
    EXPECT_EQ(TakeErrors("range"), 1);
    EXPECT_NEAR(Named("CaseF")->Position().x, 0.321f, 1e-5);
}

TEST_F(ClockMazeTest, TheMazeSavesOnlyWhatIsNewAndALossRestartsIt) { ExpectClearAndFailSave("31", "32"); }

}  // namespace
}  // namespace cinder
