/*
 * Plays scene 22 step by step and checks what the stage has done at given times, places and enemy
 * counts. A test loads the scene, then sets the hero's x, sends a message to the stage object or
 * overwrites the counters of the two enemy groups, and lets the stage react during Step or Wait.
 * Results are read from the wall markers, the camera limits, the unit pool, the save and the
 * current scene. Order matters: a new position or count shows in the walls only once a step has
 * run.
 */
#include <algorithm>
#include <string>

#include "game/directors/leapfrog_tiles.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/combat.h"
#include "game/names/layers.h"
#include "game/names/names.h"
#include "game/names/relays.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/engine_state.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "support/game_test.h"

namespace cinder {
namespace {

// The reaches run from the first anchor to the walls that close around it: 4.6 - 0.519717 =
// 4.080283 on the left and 4.6 + 1.044381 = 5.644381 on the right. They fit Wide, Notched and
// Tablet; ThreeByTwo has its walls 0.083 further in.
constexpr float kAnchorA = 4.6f, kAnchorB = 8.2f, kReachLeft = 0.519717f, kReachRight = 1.044381f;
// ThreeByTwo opens only to 11.3455, which WallsOpen would take for closed.
constexpr float kOpenedRightWall = 11.4285f;
// From the first fight's walls closing: its own crewman, the kiln's three crews, and its spawns of its own.
constexpr float kCrewmanAt = 1.55f, kReadyAt = 21.75f;

// The object getters look things up at each call, so they stay right after a scene is loaded
// again. Crews and Guards return references into the live stage state, so a test can overwrite the
// counters as well as read them.
class KilnYardTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
    static EnemyGroup& Crews() { return StageState::Find()->groupA; }
    static EnemyGroup& Guards() { return StageState::Find()->groupB; }
    static float WallX(ObjectName wall) { return Require(wall)->Position().x; }
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    static Ref<BoneAnimation> Bones(const char* name) {
        const Ref<GameObject> object = Named(name);
        const Ref<GameObject> model = object->FindChild(ObjectName("Model"));
        return (model ? model : object)->Get<BoneAnimation>();
    }
    // Matches only the start of the name, so anything added after it does not matter, and leaves
    // out banners that are switched off.
    static bool BannerShown() {
        for (GameObject* object : AllObjects())
            if (object->IsActive() && object->GetName().Text().starts_with("AwardBannerPrefab")) return true;
        return false;
    }
    // Judges by the right wall alone, with 1e-4 to spare for rounding. It is also true before a
    // fight has closed the walls, so a caller must close them first.
    static bool WallsOpen() { return WallX(object::RightWallMarker) > kOpenedRightWall - 1e-4f; }

    /// Past the opening, and out of harm's way.
    void Begin(const char* scene = "22") {
        Load(scene);
        // The hand-over falls between 6.95 s and 7.05 s, as the first test shows, so this is just
        // past it.
        Wait(7.2f);
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
    /// Closes the first fight's walls and waits until it may end, with its quota counted as met.
    void ClearFirstFight() {
        Hero()->SetX(kAnchorA);
        // The stage closes the walls in this step. Without it WallsOpen would still be true from
        // before the fight and the wait below would end at once.
        Step();
        // Meeting the quota does not end the fight early. The kiln's last crew is called 1.55 + 19
        // s after the walls close and is out about 1.2 s later, which gives the 21.75 s of
        // kReadyAt.
        Crews().spawnedCount = Crews().killedCount = 99;
        ASSERT_TRUE(WaitUntil(WallsOpen, kReadyAt + 0.5f));
    }
};

// Two moments are bracketed from both sides: the captive goes between 4.25 s and 4.35 s, and
// control passes to the hero between 6.95 s and 7.05 s.
TEST_F(KilnYardTest, TheOverseerMakesAnExampleAndTheHeroTakesOverSevenSecondsIn) {
    Load("22");
    const Ref<Renderer> captive = Named("Captive")->FindChild(ObjectName("Model"))->Get<Renderer>();
    Wait(4.25f);
    EXPECT_TRUE(captive->IsEnabled());
    EXPECT_EQ(Crews().spawnedCount, 0);
    EXPECT_EQ(CameraController::Find()->target, Named("OverseerView"));
    Wait(0.1f);
    EXPECT_FALSE(captive->IsEnabled());
    EXPECT_EQ(Crews().spawnedCount, 1) << "let out where the overseer stands";
    EXPECT_TRUE(Bones("Overseer")->IsPlaying(clip::EventFigureClipB));
    EXPECT_TRUE(Bones("CraneA")->IsPlaying(clip::FigureActionClip));

    // Waits for a time on the clock rather than for a length, so the waits above need not be added
    // up.
    Wait(6.95f - Time::Now());
    EXPECT_FALSE(ControlsShown());
    EXPECT_FALSE(Named("Brand")->Get<Renderer>()->IsEnabled());
    Wait(0.1f);
    EXPECT_TRUE(ControlsShown());
    EXPECT_TRUE(Named("Brand")->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Named("Overseer")->LocalPosition(), (Vector3{0.926f, 0.1697f, -0.1373f}));
    for (const char* crane : {"CraneA", "CraneB", "CraneC"})
        EXPECT_TRUE(Bones(crane)->IsPlaying(clip::CrosserClipA)) << crane;
    EXPECT_EQ(CameraController::Find()->target, Hero());
    EXPECT_TRUE(WaitUntil([] { return Crews().killedCount == 1; }, 1.5f)) << "nine blows of 99";
}

TEST_F(KilnYardTest, TheCranesAndTheKilnThatCannotAnswerTheirCallsAreErrors) {
    Load("22");
    // Without their scripts these objects are still found, but nothing on them receives a call.
    // Crane B keeps its scripts, which is why the hand-over gives two errors and not three.
    for (const char* name : {"CraneA", "CraneC", "Kiln"})
        for (Script* script : Named(name)->Scripts()) script->Remove();
    Wait(7.1f);
    EXPECT_EQ(TakeErrors("answers StartTimedClip"), 1) << "crane A's swing";
    EXPECT_EQ(TakeErrors("answers PlayFastClip"), 2) << "cranes A and C, at the hand-over";
    Hero()->SetX(kAnchorA);
    // The kiln's first crew is due 1.55 + 3 = 4.55 s after the walls close, so 4.65 s is just past
    // it.
    Wait(kCrewmanAt + 3.1f);
    EXPECT_EQ(TakeErrors("answers ActivateRoutine"), 1) << "the kiln's first crew";
    engine->Errors().clear();
}

TEST_F(KilnYardTest, EachScreenGetsItsOwnWallsAndLimits) {
    // ThreeByTwo brings the walls in by 0.083, as in 11.4285 - 0.083 = 11.3455, and leaves the
    // camera limits alone. Notched keeps the walls of Wide and narrows the camera's range instead,
    // by 0.157 at either end of the open yard.
    const struct {
        ScreenShape screen;
        Span limits, walls, fightWalls, fightLimits;
    } cases[] = {
        {ScreenShape::ThreeByTwo, {0.19f, 10.9f}, {-0.2555f, 11.3455f}, {4.163283f, 5.561381f}, {4.608783f, 5.115881f}},
        {ScreenShape::Wide, {0.19f, 10.9f}, {-0.3385f, 11.4285f}, {4.080283f, 5.644381f}, {4.608783f, 5.115881f}},
        {ScreenShape::Notched, {0.347f, 10.743f}, {-0.3385f, 11.4285f}, {4.080283f, 5.644381f}, {4.760283f, 4.989381f}},
        {ScreenShape::Tablet, {0.19f, 10.9f}, {-0.3385f, 11.4285f}, {4.080283f, 5.644381f}, {4.608783f, 5.115881f}},
    };
    const auto expectLayout = [](Span limits, Span walls) {
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_NEAR(camera->leftLimit.x, limits.left, 1e-5);
        EXPECT_NEAR(camera->rightLimit.x, limits.right, 1e-5);
        EXPECT_NEAR(WallX(object::LeftWallMarker), walls.left, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), walls.right, 1e-5);
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        settings.screen = row.screen;
        Relaunch();
        Load("22");
        Step();
        expectLayout(row.limits, row.walls);
        Wait(7.2f);
        Hero()->SetX(kAnchorA);
        Step();
        expectLayout(row.fightLimits, row.fightWalls);
    }
}

TEST_F(KilnYardTest, TheFirstFightWaitsForTheKilnsThreeCrewsAndCountsEarlierKills) {
    Begin();
    Hero()->SetX(kAnchorA);
    Step();
    // Later waits are worked out from this moment, so the ones in between cannot add up to a
    // drift. The kiln's crews are due 3, 9 and 19 s after the crewman at 1.55 s.
    const float closedAt = Time::Now();
    EXPECT_NEAR(WallX(object::LeftWallMarker), kAnchorA - kReachLeft, 1e-5);
    EXPECT_NEAR(WallX(object::RightWallMarker), kAnchorA + kReachRight, 1e-5);
    // This is the crewman from the opening: closing the walls does not reset the count.
    EXPECT_EQ(Crews().spawnedCount, 1);
    Wait(kCrewmanAt + 0.05f);
    ASSERT_EQ(Crews().spawnedCount, 2);
    const SpawnPool& units = Pool(pool::UnitPool);
    // The pool may still hold the earlier crewman elsewhere, so units near the kiln are counted
    // instead of trusting an index.
    int atTheKiln = 0;
    for (int i = 0; i < units.Count(); ++i)
        atTheKiln += Distance(units.GetSpawned(i)->Position(), {5.108465f, kGroundY, -0.2141f}) < 0.02f;
    EXPECT_EQ(atTheKiln, 1);

    // However many fall before the kiln is done, the fight ends only once its last crew is out.
    Crews().spawnedCount = Crews().killedCount = 8;
    const Ref<GameObject> kiln = Named("Kiln");
    for (const float wave : {3.f, 9.f}) {
        Wait(closedAt + kCrewmanAt + wave + 0.05f - Time::Now());
        EXPECT_EQ(kiln->Layer(), layer::kTarget) << wave;
        Wait(1.25f);
        EXPECT_NE(kiln->Layer(), layer::kTarget) << "it opened by itself";
    }
    // The 8 set by hand and the crews called at 3 s and 9 s make 10, so the kiln's crews go
    // through the same counter.
    EXPECT_EQ(Crews().spawnedCount, 10);
    Wait(closedAt + kCrewmanAt + 19.05f - Time::Now());
    EXPECT_EQ(kiln->Layer(), layer::kTarget);
    // The last crew comes out as the fight's own spawns may begin, and the fight ends at once.
    Wait(closedAt + kReadyAt - 0.1f - Time::Now());
    EXPECT_FALSE(WallsOpen());
    Wait(0.2f);
    EXPECT_TRUE(WallsOpen());
    // The end of the fight sets the count back to 0.
    EXPECT_EQ(Crews().spawnedCount, 0);
}

TEST_F(KilnYardTest, TheSecondFightBringsTheGuardsAndEndsOnlyWhenBothAreBeaten) {
    Begin();
    // A failed ASSERT inside a helper only leaves the helper; this wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(ClearFirstFight());
    // The first fight's crews may have left the hero flying or down: he is placed once he is back on his feet.
    Pool(pool::UnitPool).DespawnAll();
    ASSERT_TRUE(WaitUntil([] { return !Hero()->Get<HeroController>()->IsKnockedDown(); }, 3));
    // This is further right than the 10.9 that ends the stage below, so the place alone does not
    // open the way out.
    Hero()->SetX(10.95f);
    Wait(0.5f);
    EXPECT_TRUE(ControlsShown()) << "no way out before the last fight";

    // Midway between the walls, a crew comes from each, and the guard from the right.
    Hero()->SetX(kAnchorB + 0.1f);
    Step();
    // The midpoint can be worked out only after the step above has closed the walls.
    Hero()->SetX(Lerp(WallX(object::LeftWallMarker), WallX(object::RightWallMarker), 0.5f));
    Pool(pool::UnitPool).DespawnAll();
    // Units and counters are cleared together, so what is counted next comes from the coming wave
    // alone.
    Crews().spawnedCount = Crews().aliveCount = Guards().spawnedCount = Guards().aliveCount = 0;
    ASSERT_TRUE(WaitUntil([] { return Guards().spawnedCount > 0; }, 1));
    EXPECT_EQ(Crews().spawnedCount, 2);
    EXPECT_EQ(Guards().spawnedCount, 1);
    int atLeft = 0, atRight = 0;
    const SpawnPool& units = Pool(pool::UnitPool);
    for (int i = 0; i < units.Count(); ++i) {
        const float x = units.GetSpawned(i)->Position().x;
        atLeft += std::abs(x - WallX(object::LeftWallMarker)) < 0.02f;
        atRight += std::abs(x - WallX(object::RightWallMarker)) < 0.02f;
    }
    EXPECT_EQ(atLeft, 1);
    // One crew stands at the left wall, and the other crew and the guard at the right: 1 + 2
    // matches the 2 crews and 1 guard counted above.
    EXPECT_EQ(atRight, 2);

    // The crews' 12 are enough, but 3 guards are one short. With the fourth the walls open on the
    // very next step.
    Crews().spawnedCount = Crews().killedCount = 12;
    Guards().spawnedCount = Guards().killedCount = 3;
    Wait(1);
    EXPECT_FALSE(WallsOpen()) << "a guard is still to come";
    Guards().spawnedCount = Guards().killedCount = 4;
    Step();
    EXPECT_TRUE(WallsOpen());
    EXPECT_EQ(Guards().spawnedCount, 0);
    Hero()->SetX(10.9f);
    Step();
    EXPECT_FALSE(ControlsShown());
}

TEST_F(KilnYardTest, TheAwardComesOnceAtTheWayOutUnlessCalledOff) {
    // The order of the rows matters, since a 0 writes nothing and deletes nothing: the second row
    // needs the first to have left no award behind. Only a saved 1 holds the award back; the row
    // that starts from 2 is awarded and ends with 1.
    const struct {
        int savedBefore;  // 0: none
        bool calledOff;
        bool awarded;
    } cases[] = {{0, true, false}, {0, false, true}, {2, false, true}, {1, false, false}};  // one save for all
    for (const auto& row : cases) {
        Relaunch();
        if (row.savedBefore) SaveApi::Save(save::AwardOnceKey(7), row.savedBefore);
        Begin();
        if (row.calledOff) Stage()->Send(msg::CancelAward);
        Stage()->Send(msg::StartOutro);
        Step();
        EXPECT_EQ(BannerShown(), row.awarded) << row.savedBefore << row.calledOff;
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(7), 0), row.awarded ? 1 : row.savedBefore);
        Stage()->Send(msg::CancelAward);  // too late to matter
        // The scene changes about 2.5 s after the outro starts when the banner is shown and about
        // 1 s after when it is not.
        const float wait = row.awarded ? 2.5f : 1;
        Wait(wait - 0.05f);
        EXPECT_EQ(Scenes::Current(), SceneName("22"));
        EXPECT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.6f));
    }
}

TEST_F(KilnYardTest, AClearSavesOnlyWhatIsNewAndALossRestartsTheYard) {
    for (const auto& [before, after] : {std::pair(22, 23), std::pair(25, 25)}) {
        SaveApi::Save(save::stageProgress, before);
        Load("22");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "23");
    }
    SaveApi::Save(save::stageProgress, 22);
    Load("22");
    const Ref<GameObject> fallen = Hero();
    Stage()->Send(msg::StageFail);
    // The scene has the same name before and after the loss, so the name cannot show the restart.
    // The reference to the old hero turns empty once his object is gone, and that does.
    ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 1));
    EXPECT_EQ(Scenes::Current(), SceneName("22"));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 22);
}

TEST_F(KilnYardTest, TheYardsSongAndAmbienceFollowTheSettings) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("22");
        Step();
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleMusicB), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
    }
}

TEST_F(KilnYardTest, AThirdFightCalledForKeepsEveryFightFromStarting) {
    Begin();
    const float openingRightWall = WallX(object::RightWallMarker);
    Stage()->Send(msg::ActivateSectionC);
    for (const float x : {kAnchorA, kAnchorB}) {
        Hero()->SetX(x);
        Wait(2);
        // The comparison is exact because the wall must not move at all. The single spawn counted
        // below is the opening's crewman.
        EXPECT_EQ(WallX(object::RightWallMarker), openingRightWall) << x;
        EXPECT_EQ(Crews().spawnedCount, 1);
    }
}

TEST_F(KilnYardTest, TheSpawnsCalledForByNameBringTheCommonEnemyAndTwoOfThemDrawForItFirst) {
    Begin();
    const float backZ = Require(object::BackLimitMarker)->Position().z;
    const float frontZ = Require(object::FrontLimitMarker)->Position().z;
    SpawnPool& units = Pool(pool::UnitPool);
    for (const auto& [cue, draws] : {std::pair(msg::SpawnA, 0), std::pair(msg::SpawnB, 1), std::pair(msg::SpawnC, 1)}) {
        // A copy of the generator runs ahead and leaves the real one untouched, so the stage then
        // draws the same numbers. For SpawnB the first value is passed over and the second gives
        // z; for SpawnA the first one does.
        RandomGenerator ahead(State().random);
        for (int k = 0; k < draws; ++k) ahead.Value();
        const float z = ahead.Range(backZ, frontZ);
        const int before = units.Count();
        Stage()->Send(cue);
        ASSERT_EQ(units.Count(), before + 1) << cue.Text();
        const Ref<GameObject> spawned = units.GetSpawned(before);
        EXPECT_TRUE(spawned->GetName().Text().starts_with("EnemyFighterN")) << cue.Text();
        EXPECT_FLOAT_EQ(spawned->Position().z, z) << cue.Text();
    }
}

TEST_F(KilnYardTest, TheRailsLeapOneSpanAStepAndStopForTheWayOut) {
    Begin();
    const Ref<GameObject> rear = Named("RailsRear"), front = Named("RailsFront");
    const float heroX = Hero()->Position().x;
    // Left far behind at once, the rails catch up one span a step.
    rear->SetX(heroX + 3);
    front->SetX(heroX + 3 + 2.169f);
    // Seen from the hero, the rear piece goes from 3 to 3 - 2.169 = 0.831 and then to -1.338. The
    // front piece is then at 0.831, the hero stands between the two, and the third step moves
    // nothing.
    for (const float rearX : {heroX + 0.831f, heroX - 1.338f, heroX - 1.338f}) {
        Step();
        EXPECT_NEAR(rear->Position().x, rearX, 1e-4) << "then the hero stands within a span's margin";
        EXPECT_NEAR(front->Position().x, rearX + 2.169f, 1e-4);
    }
    front->SetX(heroX + 0.22f);
    // The rear piece starts at 0.22 - 2.169 = -1.949 from the hero and moves up one span to 0.22,
    // before he has reached the front piece.
    rear->SetX(heroX + 0.22f - 2.169f);
    Step();
    EXPECT_NEAR(rear->Position().x, heroX + 0.22f, 1e-4) << "0.23 short of the span ahead, it leaps";
    Stage()->Send(msg::StartOutro);
    // The same distance made the rails leap at the first step above; after the outro has begun
    // they stay.
    rear->SetX(heroX + 3);
    Step(3);
    EXPECT_NEAR(rear->Position().x, heroX + 3, 1e-4);
}

}  // namespace
}  // namespace cinder
