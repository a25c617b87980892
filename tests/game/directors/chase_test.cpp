/*
 * Checks a chase stage in which a rolling cog follows the hero past eight markers, each of which
 * closes the walls for a fight. The tests set the hero's x to start a fight, then end it by
 * message or by clearing the unit pool, and read the walls to tell which fight is running. An open
 * stage has its right wall beyond 12.5, while a running fight has it 1.044381 past its marker on a
 * wide screen. Fights start one at a time from the lowest marker still pending, so the order of
 * moves and messages matters throughout.
 */
#include <algorithm>
#include <cmath>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

// The x at which each fight closes, in rising order and 1.65 apart; the index is the fight's
// number counted from 0.
constexpr float kMarkers[] = {0.55f, 2.2f, 3.85f, 5.5f, 7.15f, 8.8f, 10.45f, 12.1f};

/// The great cog's chase: eight fights, each ended by the stage's message, and the cog that rolls after the hero.
class ChaseTest : public StageTest {
protected:
    static float RightWallX() { return WallX(object::RightWallMarker); }
    static float LeftWallX() { return WallX(object::LeftWallMarker); }
    static Ref<GameObject> Cog() { return Named("Cog"); }
    static bool HasControl() { return Hero()->Get<HeroController>()->joystick->stickEnabled; }
    static int Health() { return Hero()->Get<PlayerHealth>()->health; }
    // Raises the maximum along with the health, so that the two agree. With a value such as 1000
    // the hero outlives the blows and a single one still shows.
    static void Keep(int health) {
        const Ref<PlayerHealth> hero = Hero()->Get<PlayerHealth>();
        hero->maxHealth = hero->health = health;
    }
};

TEST_F(ChaseTest, TheChaseSavesOnlyWhatIsNewAndALossRestartsIt) {
    SaveApi::Save(save::alternatingKey, 1);
    ExpectClearAndFailSave("36", "ExtraA|ExtraB");
    EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(36)), 1);
    EXPECT_EQ(SaveApi::Load<int>(save::BossClearFlag(36)), 1);
    for (Message end : {msg::StageClear, msg::StageFail}) {
        Load("36");
        const Ref<Script> director = Stage()->GetByClassName("StageDirector36");
        EXPECT_FALSE(director->GetField("ended").As<bool>());
        Stage()->Send(end);
        // Read without a wait in between, so the flag has to be set while the message is being
        // handled.
        EXPECT_TRUE(director->GetField("ended").As<bool>()) << "as it begins: " << end.Text();
    }
}

TEST_F(ChaseTest, AStageShortOfAnEnemyToSummonStopsBeforeTheWalkOn) {
    AddContent("scenes", "Test: {extends: '36', children: {Stage: {StageDirector36: {summonPrefab: ''}}}}");
    Load("Test");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    Wait(3);
    // Once open, the right wall stands at about 13.2, so anything under 12 means that it has not
    // been opened.
    EXPECT_LT(RightWallX(), 12) << "the stage never opens";
    EXPECT_TRUE(Named("Warning")->Get<Renderer>()->IsEnabled()) << "nor does the cog break loose";
}

TEST_F(ChaseTest, TheCogBreaksLooseAsTheWalkOnEndsAndTheControlsComeOnlyAfterItsShown) {
    settings.screen = ScreenShape::Wide;
    Relaunch();
    Load("36");
    const Ref<Renderer> warning = Named("Warning")->Get<Renderer>();
    const float cogStart = Cog()->Position().x;
    Wait(0.3f);
    // This comes to 13.2125, and the left wall to -0.3385. The 0.5285 is how far a wall stands
    // beyond the camera's limit, as the camera check in the next test also has it.
    EXPECT_NEAR(RightWallX(), 12.1f + 0.584f + 0.5285f, 1e-4) << "the whole stage is open";
    EXPECT_NEAR(LeftWallX(), 0.19f - 0.5285f, 1e-4);
    ASSERT_TRUE(WaitUntil([&] { return !warning->IsEnabled(); }, 3)) << "the walk on ends and the cog breaks loose";
    EXPECT_FALSE(HasControl());
    EXPECT_NEAR(Hero()->Position().x, 0.26f, 0.01f);
    const auto debris = [] {
        int count = 0;
        const SpawnPool& effects = Pool(pool::EffectPool);
        for (int i = 0; i < effects.Count(); ++i)
            if (const Ref<GameObject> piece = effects.GetSpawned(i);
                piece && piece->GetName().Text().starts_with("DebrisEffectName"))
                ++count;
        return count;
    };
    Wait(0.95f);
    EXPECT_EQ(debris(), 0) << "the first falls after a second";
    Wait(0.1f);
    EXPECT_EQ(debris(), 1);
    // The waits count from the moment the cog breaks loose: 4.8 s in, the controls are still held,
    // and at 5.5 s they are back.
    Wait(3.75f);
    EXPECT_FALSE(HasControl());
    Wait(0.7f);
    EXPECT_TRUE(HasControl());
    EXPECT_GT(Cog()->Position().x, cogStart) << "it rolls";
    EXPECT_TRUE(AudioController::IsPlaying(sound::ChaseMusic36));
}

TEST_F(ChaseTest, TheStageOpensToItsEndAndAfterTheLastFightToThatFightsWallOnEveryScreen) {
    struct Case {
        ScreenShape screen;
        float openLeft, openRight, lastRight;
    };
    for (const auto& [screen, openLeft, openRight, lastRight] :
         {Case{ScreenShape::ThreeByTwo, -0.2555f, 13.1295f, 13.061381f},
          Case{ScreenShape::Wide, -0.3385f, 13.2125f, 13.144381f},
          Case{ScreenShape::Notched, -0.3385f, 13.2125f, 13.144381f},
          Case{ScreenShape::Tablet, -0.3385f, 13.2125f, 13.144381f}}) {
        settings.screen = screen;
        Relaunch();
        Enter("36", 0.3f);
        EXPECT_NEAR(LeftWallX(), openLeft, 1e-4);
        EXPECT_NEAR(RightWallX(), openRight, 1e-4);
        // Standing past every marker, each fight starts as the one before ends.
        for (int fight = 0; fight < 8; ++fight) {
            // Ends the fight before, so that the step below can start the next; the eighth is left
            // running for the check after the loop.
            if (fight > 0) Stage()->Send(msg::SectionClearedFinal);
            Hero()->SetX(kMarkers[7]);
            Step();
        }
        EXPECT_NEAR(RightWallX(), lastRight, 1e-4) << "the last fight runs";
        Stage()->Send(msg::SectionClearedFinal);
        EXPECT_NEAR(LeftWallX(), openLeft, 1e-4);
        // The left wall goes back to the stage's start, but the right one stays with the last
        // fight and does not return to `openRight`.
        EXPECT_NEAR(RightWallX(), lastRight, 1e-4);
        Hero()->SetX(lastRight - 0.1f);
        Wait(3);
        const CameraController& camera = *CameraController::Find();
        // On a wide screen this is 13.144381 - 0.5285 = 12.615881; a notched one holds the camera
        // back by another 0.157.
        EXPECT_NEAR(camera.rightLimit.x, lastRight - 0.5285f - (screen == ScreenShape::Notched ? 0.157f : 0), 1e-3)
            << "the camera widens to the last wall";
    }
}

TEST_F(ChaseTest, EachFightClosesAtItsMarkerSummonsFourAndEndsOnlyByItsMessage) {
    Enter("36", 0.3f);
    SpawnPool& units = Pool(pool::UnitPool);
    for (int fight = 0; fight < 8; ++fight) {
        Hero()->SetX(kMarkers[fight] - 0.01f);
        Step();
        EXPECT_GT(RightWallX(), 12) << "short of its marker the fight stays open: " << fight;
        Hero()->SetX(kMarkers[fight]);
        Step();
        // For the first fight the walls stand at 1.594381 and 0.030283.
        EXPECT_NEAR(RightWallX(), kMarkers[fight] + 1.044381f, 1e-4) << fight;
        EXPECT_NEAR(LeftWallX(), kMarkers[fight] - 0.519717f, 1e-4) << fight;
        const int before = units.Count();
        Wait(3.5f);
        EXPECT_EQ(units.Count() - before, 4) << fight;
        int large = 0;
        for (int i = 0; i < units.Count(); ++i)
            if (const Ref<GameObject> unit = units.GetSpawned(i); unit && unit->GetByClassName("EnemyFighterW"))
                ++large;
        // Counted from 0, so 5 and 7 are the sixth and the eighth.
        EXPECT_EQ(large, fight == 5 || fight == 7 ? 1 : 0) << "the sixth and the eighth end on the large one";
        Hero()->SetX(kMarkers[fight] + 0.9f);
        Wait(0.5f);
        EXPECT_NEAR(RightWallX(), kMarkers[fight] + 1.044381f, 1e-4) << "its foes still stand";
        // The last fight is ended after the loop, because its wall has to stay where it is.
        if (fight == 7) break;
        // Sent while the four still stand, so it is the message that ends the fight. Clearing the
        // pool first would end it by itself; it is cleared afterwards to give the next fight a
        // clean count.
        Stage()->Send(msg::SectionClearedFinal);
        EXPECT_GT(RightWallX(), 12.5f) << fight;
        EXPECT_NEAR(Named("AuxMarkerNameB")->Position().x, -10, 1e-4) << "the lamps are put away";
        units.DespawnAll();
    }
    Stage()->Send(msg::SectionClearedFinal);
    EXPECT_NEAR(RightWallX(), 12.1f + 1.044381f, 1e-4) << "the last fight's wall stays";
    ASSERT_TRUE(Reaches(scene::LoadingScene, 5)) << "the walk out ends the stage";
}

TEST_F(ChaseTest, TheLargeOneIsDrawnAsFarAsALittleBeyondEitherDepthLimitAndStandsAtTheLimitItPassed) {
    const auto largeOnes = [] {
        std::vector<Ref<GameObject>> large;
        SpawnPool& units = Pool(pool::UnitPool);
        for (int i = 0; i < units.Count(); ++i)
            if (const Ref<GameObject> unit = units.GetSpawned(i); unit && unit->GetByClassName("EnemyFighterW"))
                large.push_back(unit);
        return large;
    };
    std::vector<float> depths;
    // Twenty runs with two large ones each give 40 depths, enough to make it likely that some were
    // drawn beyond a limit.
    for (int run = 0; run < 20; ++run) {
        Enter("36", 0.3f);
        // Past every marker: each fight starts as the one before it ends; the sixth and the eighth bring one each.
        for (int fight = 1; fight <= 8; ++fight) {
            Hero()->SetX(kMarkers[7] + 0.1f);
            Step();
            if (fight == 6 || fight == 8) {
                // Large ones from an earlier fight may still be out, so the test waits for the
                // number to grow and then takes the last in the pool.
                const std::size_t before = largeOnes().size();
                ASSERT_TRUE(WaitUntil([&] { return largeOnes().size() > before; }, 3)) << run;
                depths.push_back(largeOnes().back()->Position().z);
            }
            Stage()->Send(msg::SectionClearedFinal);
        }
    }
    const float front = Named("FrontLimitMarker")->Position().z, back = Named("BackLimitMarker")->Position().z;
    const auto atALimit = [&](float z) { return std::abs(z - front) < 1e-4f || std::abs(z - back) < 1e-4f; };
    EXPECT_GE(std::ranges::min(depths), front - 1e-4f);
    EXPECT_LE(std::ranges::max(depths), back + 1e-4f);
    // A depth drawn freely between the limits would hardly fall within 0.0001 of one, so a match
    // points to a draw that was brought back to the limit.
    EXPECT_TRUE(std::ranges::any_of(depths, atALimit)) << "some drawn beyond one";
}

TEST_F(ChaseTest, AFightEndsOnceAllFourItSummonedAreBeatenAndThenTheNextStartsAlone) {
    Enter("36", 0.3f);
    SpawnPool& units = Pool(pool::UnitPool);
    Hero()->SetX(kMarkers[0]);
    Step();
    Stage()->Send(msg::PropBrokenMessage);
    Wait(0.5f);
    // Clears the first foes before all four have come, when an empty field must not yet count as a
    // win.
    units.DespawnAll();
    Step(2);
    EXPECT_NEAR(RightWallX(), kMarkers[0] + 1.044381f, 1e-4) << "neither its barricade nor the first foes end it";
    Wait(3);
    EXPECT_NEAR(RightWallX(), kMarkers[0] + 1.044381f, 1e-4) << "all four are out and standing";
    units.DespawnAll();
    Step();
    EXPECT_GT(RightWallX(), 12.5f) << "all four beaten";
    // A hero past the second and the third markers as the first fight ends.
    Hero()->SetX(kMarkers[2] + 0.1f);
    Step();
    EXPECT_NEAR(RightWallX(), kMarkers[1] + 1.044381f, 1e-4) << "the lowest pending one, and only it";
    // Ends the second fight with the other of the two messages; it works as SectionClearedFinal
    // does elsewhere.
    Stage()->Send(msg::SectionCleared);
    Hero()->SetX(kMarkers[2] + 0.1f);
    Step(3);
    EXPECT_NEAR(RightWallX(), kMarkers[2] + 1.044381f, 1e-4) << "then the third";
    Stage()->Send(msg::SectionClearedFinal);
    // Past the first two markers, whose fights are over, and short of the fourth, so nothing is
    // left here to start.
    Hero()->SetX(kMarkers[1] + 0.1f);
    Step(3);
    EXPECT_GT(RightWallX(), 12.5f) << "a fight once over never starts again";
}

TEST_F(ChaseTest, TheCogHurtsAHeroAtOrBehindItsReachAtItsPaceAndStopsAcrossTheScreen) {
    // No fight starts to bring in other blows.
    AddContent(
        "scenes",
        "Test: {extends: '36', children: {Markers: {children: {SectionAnchorNameB: {position: [50, 0, -0.3]}}}}}");
    Enter("Test", 0.3f);
    Wait(6);
    Keep(1000);
    const float cog = Cog()->Position().x;
    // Within reach, which ends between 0.057 and 0.0575 ahead of the cog. The hero is placed
    // afresh before each blow because the cog rolls on.
    Hero()->SetX(cog + 0.05f);
    Step();
    ASSERT_LT(Health(), 1000) << "within reach";
    const int hurt = Health();
    Wait(0.6f);
    Hero()->SetX(Cog()->Position().x + 0.05f);
    Step();
    EXPECT_EQ(Health(), hurt) << "not again before the interval";
    // Brings the time since the blow to about 0.9 s. A blow is refused at 0.6 s and lands now, so
    // the interval lies between the two.
    Wait(0.3f);
    Hero()->SetX(Cog()->Position().x + 0.05f);
    Step();
    EXPECT_LT(Health(), hurt);
    Keep(1000);
    Hero()->SetX(Cog()->Position().x + 0.15f);
    Wait(0.9f);
    EXPECT_EQ(Health(), 1000) << "ahead of its reach";
    const Ref<GameObject> edge = Named("CameraRig/RightEdge");
    ASSERT_TRUE(WaitUntil([&] { return Cog()->Position().x >= edge->Position().x - 0.145f; }, 60));
    const float stopped = Cog()->Position().x;
    // Restored, since the cog may have hurt him on its way across and the last check needs a full
    // 1000.
    Keep(1000);
    Hero()->SetX(stopped);
    Wait(1);
    EXPECT_EQ(Cog()->Position().x, stopped) << "once across, it stays";
    EXPECT_EQ(Health(), 1000) << "and hurts no more";
}

TEST_F(ChaseTest, TheCogsReachEndsJustPastItsFront) {
    // A cog held in place, and no fight to bring in other blows.
    AddContent("scenes",
               "Test: {extends: '36', children: {Stage: {StageDirector36: {moverSpeed: 0}}, Markers: {children: "
               "{SectionAnchorNameB: {position: [50, 0, -0.3]}}}}}");
    Enter("Test", 0.3f);
    Wait(6);
    const struct {
        float ahead;
        bool hurt;
    } cases[] = {{0.057f, true}, {0.0575f, false}, {-0.3f, true}};
    for (const auto& [ahead, hurt] : cases) {
        // Keeps him well out of reach for 0.9 s, longer than the interval between blows, so the
        // row before cannot hold back a blow in this one.
        Hero()->SetX(Cog()->Position().x + 1);
        Wait(0.9f);
        Keep(1000);
        Hero()->SetX(Cog()->Position().x + ahead);
        Step();
        EXPECT_EQ(Health() < 1000, hurt) << ahead;
    }
}

}  // namespace
}  // namespace cinder
