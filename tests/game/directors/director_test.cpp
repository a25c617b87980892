/*
 * Plays the stages in their real scenes and checks what a player or the save would see: walls,
 * camera limits, enemy counts, controls, sound, reported errors and progress. A test loads a
 * scene, moves the hero or sends the stage a message, lets steps pass and reads the result; fights
 * are won by writing the counts in StageState, which the stage reads on its next step. The base
 * fixture holds the shared shortcuts, others extend it for one stage each, and two parameterised
 * suites run a case per stage. Many tests load an altered copy of a scene to see where a stage
 * stops when a piece is absent.
 */
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/combat/ground_units.h"
#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/hero/experience_counter.h"
#include "game/hero/hero_controller.h"
#include "game/hero/partners/partner_d.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/input/tap_handler.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/hero.h"
#include "game/names/names.h"
#include "game/names/skills.h"
#include "game/names/stages.h"
#include "game/names/widgets.h"
#include "game/stage/battle_test.h"
#include "game/stage/camera_controller.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/figure.h"
#include "platform/content/catalog.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_state.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_item.h"
#include "support/game_test.h"
#include "support/stage_test.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

// The look-ups ask the current scene again on each call, so they go on working after a reload. A
// Ref that a test keeps for itself turns empty when its object is destroyed, which several tests
// use to notice the reload.
class DirectorTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static EnemyGroup& Enemies() { return StageState::Find()->groupA; }
    static float WallX(ObjectName wall) { return Require(wall)->Position().x; }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }

    // Steps the game until the scene is reached or the time is up. A false result is useful too:
    // it shows that the change has not come early, and the time spent waiting counts towards the
    // next check.
    bool Reaches(SceneName scene, float seconds) {
        return WaitUntil([scene] { return Scenes::Current() == scene; }, seconds);
    }
    /// The outer quay from its start until its first fight is under way.
    void EnterTheOuterQuaysFirstFight() {
        // The progress is set to this very stage, so that it is played as the newest one. The
        // first wait covers the walk-in, and the second the look at the cargo and the camera's
        // return, after which the fight's enemies have begun to come.
        SaveApi::Save(save::stageProgress, 4);
        Load("4");
        Wait(1.5f);
        Hero()->SetX(0.5f);
        Wait(4.6f);
    }
    /// Counts the running section as beaten.
    void WinSection() {
        // Equal counts mean that nobody is left standing, and 99 spares the caller from knowing
        // the fight's quota. Only the main group is written, so a fight that also waits for a
        // stevedore, a boss or a relay stays closed after this. The step is what makes the stage
        // notice.
        Enemies().spawnedCount = Enemies().killedCount = 99;
        Step();
    }

    static bool Riding() {
        const Ref<HeroController> hero = Hero()->Get<HeroController>();
        return hero->inPartnerB || hero->inPartnerC;
    }
    /// Wins every section on the way to the stage's partner, and jumps in.
    void BoardPartner() {
        // The seat is read while the partner is still parked, before the hero sets off. He walks
        // there on the stick and is then set exactly on it, so that the dash button boards from a
        // known place and not from up to 0.02 short of it.
        const Vector3 seat = Named("Partner")->Position();
        const auto walkRight = [&] {
            WinSection();
            Hero()->Get<PlayerHealth>()->FullHeal();
            Feed().SetAxis(key::HorizontalAxis, 1);
        };
        // The comma runs `walkRight` before each look at his place: a fight that closes on the way
        // is counted as won at once, his health is refilled and the stick stays pushed. The axis
        // has to be let go afterwards, or he would walk on past the seat.
        ASSERT_TRUE(WaitUntil([&] { return walkRight(), Hero()->Position().x >= seat.x - 0.02f; }, 30));
        Feed().SetAxis(key::HorizontalAxis, 0);
        Hero()->SetPosition(seat);
        Press(key::DashButtonKey);
        ASSERT_TRUE(WaitUntil(Riding, 3));
        Wait(2);
    }
    /// A first clear raises the progress to the next stage and a later one keeps it; both name the next scene.
    void ExpectClearSaves(const char* stage, const char* next) {
        // For stage 4 the two pairs are 4 to 5 and 7 to 7: a clear at the newest stage raises the
        // progress by one, and a clear from three stages further on leaves it. The next scene is
        // the same in both.
        const int number = std::stoi(stage);
        for (const auto& [before, after] : {std::pair(number, number + 1), std::pair(number + 3, number + 3)}) {
            SaveApi::Save(save::stageProgress, before);
            Load(stage);
            Stage()->Send(msg::StageClear);
            ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
            EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
            EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), next);
        }
    }
    /// The harbour's first fight won, its stevedore with it.
    void WinTheHarboursFirstFight() {
        SaveApi::Save(save::stageProgress, 5);
        Load("5");
        Wait(1.5f);
        // The stevedore's group is marked as one sent and one beaten before the hero reaches the
        // fight, so the main group's win at the end is all that the fight still waits for.
        EnemyGroup& stevedores = StageState::Find()->groupC;
        stevedores.spawnedCount = stevedores.killedCount = 1;
        Hero()->SetX(0.5f);
        Wait(4.6f);
        WinSection();
    }
    /// Waits for the defeat panel and has it restart the stage.
    void Retry() {
        // The reload is recognised by this reference turning empty, as the scene's name does not
        // change. The panel needs its six seconds to come up before its button can be found and
        // tapped; the last step lets the new scene's scripts start.
        const Ref<GameObject> fallen = Hero();
        Wait(6);
        for (const Ref<Script>& script : FindAll<Script>())
            if (script->ClassName() == "TintButtonC") Tap(script->Object());
        ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 3));
        Step();
    }
};

// One case per stage, so that ctest plays them side by side.
class EachStage : public DirectorTest, public testing::WithParamInterface<const char*> {};

// GoogleTest accepts only letters, digits and underscores in a case name, which a word followed by
// the stage's number satisfies.
std::string StageCaseName(const testing::TestParamInfo<const char*>& info) { return Concat("Stage", info.param); }

class EachStageDies : public EachStage {};

TEST_P(EachStageDies, AHeroWhoOnlyStandsThereDiesAndRetryRestartsTheStage) {
    const char* stage = GetParam();
    Load(stage);
    const Ref<HeroController> hero = Hero()->Get<HeroController>();
    // The enemies of stages 4, 5, 7 and 11 wait until they are sought out.
    if (stage[0] == '4' || stage[0] == '5' || stage[0] == '7') Wait(1.5f), hero->Object()->SetX(0.5f);
    // The wait lets the walk-in run before the hero is put near the first fight; both numbers
    // belong to that one scene and must follow it if its opening or its anchor changes. The whole
    // scene name is compared, since the first character alone would not tell stage 11 from stage
    // 1.
    if (Scenes::Current() == SceneName("11")) Wait(6), hero->Object()->SetX(0.8f);
    if (Scenes::Current() == SceneName("12")) Wait(2), hero->Object()->SetX(0.6f);
    if (Scenes::Current() == SceneName("13")) Wait(2), hero->Object()->SetX(1.3f);
    if (Scenes::Current() == SceneName("18")) Wait(4), hero->Object()->SetX(0.6f);
    if (Scenes::Current() == SceneName("19")) Wait(2), hero->Object()->SetX(0.8f);
    if (Scenes::Current() == SceneName("22")) Wait(8), hero->Object()->SetX(4.7f);
    if (Scenes::Current() == SceneName("23")) Wait(2), hero->Object()->SetX(0.8f);
    if (Scenes::Current() == SceneName("25")) Wait(2.2f), hero->Object()->SetX(0.95f);
    if (Scenes::Current() == SceneName("26")) Wait(2.2f), hero->Object()->SetX(0.8f);
    // Ten minutes is a ceiling and not a wait, as the polling ends on the step in which his health
    // is gone. `hero` is still good to read here because the scene is reloaded only inside Retry.
    ASSERT_TRUE(WaitUntil([&] { return hero->health->health <= 0; }, 600));
    // A fatal assertion inside a helper returns from the helper alone. This wrapper ends the test
    // as well, so that the checks below do not run on a stage that was never restarted.
    ASSERT_NO_FATAL_FAILURE(Retry());
    EXPECT_EQ(Scenes::Current().Text(), stage);
    EXPECT_EQ(Hero()->Get<PlayerHealth>()->health, Hero()->Get<PlayerHealth>()->maxHealth);
}

// Stages 6 and 16 are left out here because their own fixtures cover the fall and the retry: in
// stage 6 it is D who goes down, and stage 16 needs its long opening waited out first.
INSTANTIATE_TEST_SUITE_P(, EachStageDies,
                         testing::Values("1", "2", "3", "4", "5", "7", "8", "9", "10", "11", "12", "13", "14", "17",
                                         "18", "19", "20", "21", "22", "23", "25", "26"),
                         StageCaseName);

TEST_F(DirectorTest, ATapSkipsTheOpeningStraightToTheFight) {
    for (const bool byKey : {false, true}) {
        Relaunch();
        Load("1");
        Wait(1.5f);
        const Ref<DirectionalJoystick> stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
        EXPECT_FALSE(stick->stickEnabled);
        // Both ways of skipping are held to the same result. The key is the one that pauses during
        // a fight, which is why the time scale is checked as well as the controls.
        byKey ? Press(key::PauseKey) : Tap(Vector2{300, 300});
        Wait(0.6f);
        EXPECT_TRUE(stick->stickEnabled) << byKey;
        EXPECT_EQ(Enemies().spawnedCount, 1);
        EXPECT_EQ(Time::Scale(), 1) << "Escape skips, and does not pause as well";
    }
}

// The fight's controls are back while the opening's last lines still play: Esc then skips them, and only the next
// Esc pauses.
TEST_F(DirectorTest, OneEscAtTheEndOfTheOpeningSkipsItAndDoesNotPauseAsWell) {
    Load("1");
    const Ref<DirectionalJoystick> stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
    const Ref<Renderer> caption = Require(ObjectName::From("HudCamera/SkipCaption"))->Get<Renderer>();
    // The controls come back before the last lines end, so half a second later the stick is on and
    // the caption still shows. In that overlap one press has to be used up by the skip, leaving
    // the time scale at 1, and only the second may bring it to 0.
    ASSERT_TRUE(WaitUntil([&] { return stick->stickEnabled; }, 15));
    Wait(0.5f);
    ASSERT_TRUE(caption->IsEnabled());
    Press(key::PauseKey);
    Wait(0.6f);
    EXPECT_FALSE(caption->IsEnabled());
    EXPECT_EQ(Time::Scale(), 1);
    Press(key::PauseKey);
    Wait(0.6f);
    EXPECT_EQ(Time::Scale(), 0);
}

TEST_F(DirectorTest, TheSentrysRoadOpensByDeviceAndANotchedScreensCameraMovesIn) {
    // A 3:2 screen moves the walls in by 0.083 (-0.2485 becomes -0.1655, and 3.7385 becomes
    // 3.6555) and leaves the camera alone. A notched screen does the opposite: its camera limits
    // come in by 0.157, so 0.28 becomes 0.437 and 3.21 becomes 3.053, and the camera starts 0.157
    // further on.
    const struct {
        ScreenShape screen;
        float leftLimit, rightLimit, leftWall, rightWall, cameraShift;
    } cases[] = {{ScreenShape::Tablet, 0.28f, 3.21f, -0.2485f, 3.7385f, 0},
                 {ScreenShape::Wide, 0.28f, 3.21f, -0.2485f, 3.7385f, 0},
                 {ScreenShape::ThreeByTwo, 0.28f, 3.21f, -0.1655f, 3.6555f, 0},
                 {ScreenShape::Notched, 0.437f, 3.053f, -0.2485f, 3.7385f, 0.157f}};
    // Filled by the table's first row and compared with in the later ones, so the first row has to
    // be a screen whose shift is zero.
    std::optional<float> placedCameraX;
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Load("10");
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_NEAR(camera->leftLimit.x, row.leftLimit, 1e-5);
        EXPECT_NEAR(camera->rightLimit.x, row.rightLimit, 1e-5);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-5);
        if (!placedCameraX) placedCameraX = camera->Position().x;
        EXPECT_NEAR(camera->Position().x - *placedCameraX, row.cameraShift, 1e-5);
    }
}

TEST_F(DirectorTest, ASectionClosesTheArenaByDevice) {
    // With the anchor at 1, the walls close 0.5 to its left and 1.044381 to its right. A 3:2
    // screen brings each in by 0.083, giving 0.583 and 1.961381, and a notched one keeps the walls
    // but narrows the camera's limits.
    const struct {
        ScreenShape screen;
        float leftWall, rightWall, leftLimit, rightLimit, openedRightWall;
    } cases[] = {
        {ScreenShape::Tablet, 0.5f, 2.044381f, 1.0285f, 1.515881f, 3.7785f},
        {ScreenShape::ThreeByTwo, 0.583f, 1.961381f, 1.0285f, 1.515881f, 3.6955f},
        {ScreenShape::Notched, 0.5f, 2.044381f, 1.18f, 1.389381f, 3.7385f},
    };
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Load("10");
        // A round number in place of the scene's own anchor makes the table's sums easy to follow.
        // It has to be moved before the section closes, as the walls are set around the anchor at
        // that moment.
        Require(object::SectionAnchorNameA)->SetX(1);
        Wait(6.5f);
        const Ref<CameraController> camera = CameraController::Find();
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-5);
        EXPECT_NEAR(camera->leftLimit.x, row.leftLimit, 1e-5);
        Wait(2);
        EXPECT_EQ(Enemies().spawnedCount, 4);

        WinSection();
        // In these five steps the walls are already open while the camera still has the closed
        // arena's limit, because nobody has walked. Code that sets both at once would pass the
        // first check below and fail the second.
        Step(5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.openedRightWall, 1e-5);
        EXPECT_NEAR(camera->rightLimit.x, row.rightLimit, 1e-5) << "the limits wait for the hero to walk";
        EXPECT_EQ(Enemies().killedCount, 0);
    }
}

TEST_F(DirectorTest, TheSentrysRoadHandsOverOnTheCountdownsTime) {
    for (const auto& [music, sound] : {std::pair(1, 1), std::pair(0, 1), std::pair(0, 0)}) {
        SaveApi::Save(save::musicEnabled, music);
        SaveApi::Save(save::soundEnabled, sound);
        Load("10");
        Step();
        // The loop's variable `sound` does not hide the namespace of that name: before `::` the
        // language looks up only namespaces, types and templates, so `sound::StageMusicA` still
        // means the track.
        EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), music == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), sound == 1);
    }
    // The timing below runs on the last of the three loads, which is already one step old. The
    // references have to be taken after it, since those into an earlier scene would be empty.
    const Ref<CameraController> camera = CameraController::Find();
    const Ref<DirectionalJoystick> stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
    // From the scene's first step: the camera goes to the bell, back to the hero, speeds up; then the controls show.
    const struct {
        float at;
        bool onTheBell, fast, controls;
        int spawned;
    } beats[] = {{2.3f, false, true, false, 0},  {2.5f, true, false, false, 0},  {6.2f, true, false, false, 0},
                 {6.7f, false, false, false, 1}, {7.1f, false, false, false, 2}, {7.4f, false, true, false, 3},
                 {7.7f, false, true, true, 4}};
    // The table gives times from the start, and each turn waits only for the difference: from 2.3
    // to 2.5 it waits 0.2 s. The rows must therefore stay in rising order.
    float now = 0;
    for (const auto& beat : beats) {
        Wait(beat.at - now);
        now = beat.at;
        EXPECT_EQ(camera->target == Named("Bell"), beat.onTheBell) << beat.at;
        EXPECT_EQ(camera->followSpeed == 5, beat.fast) << beat.at;
        EXPECT_EQ(stick->stickEnabled, beat.controls) << beat.at;
        EXPECT_EQ(Enemies().spawnedCount, beat.spawned) << beat.at;
    }
}

TEST_F(DirectorTest, TheSentrysRoadLeavesOnTheWalkOutsTimeAndRestartsSoonerOnALoss) {
    Load("10");
    Wait(8);
    const float startX = Hero()->Position().x;
    Stage()->Send(msg::StartOutro);
    Wait(0.5f);
    EXPECT_FALSE(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled);
    EXPECT_GT(Hero()->Position().x, startX + 0.05f) << "he walks off to the right";
    // Together with the half second above, this puts the departure between 1.3 and 1.5 s after the
    // outro begins: a wait that fails and then one that succeeds bracket the moment from both
    // sides.
    EXPECT_FALSE(Reaches(scene::LoadingScene, 0.8f));
    EXPECT_TRUE(Reaches(scene::LoadingScene, 0.2f));

    Load("10");
    Wait(1);
    const Ref<GameObject> lost = Stage();
    Stage()->Send(msg::StageFail);
    // The restart after a loss is bracketed in the same way: the old stage must still be there
    // after 0.35 s and gone by 0.45 s.
    EXPECT_FALSE(WaitUntil([&] { return !lost; }, 0.35f));
    EXPECT_TRUE(WaitUntil([&] { return !lost; }, 0.1f));
    EXPECT_EQ(Scenes::Current(), SceneName("10"));
}

TEST_F(DirectorTest, AfterAFightTheCameraWidensOnlyWhileTheHeroWalksAndStopsAtItsTargets) {
    settings.screen = ScreenShape::Tablet;
    Relaunch();
    Load("10");
    Wait(6.5f);
    const Ref<CameraController> camera = CameraController::Find();
    const Ref<HeroController> hero = Hero()->Get<HeroController>();
    WinSection();
    const float right = camera->rightLimit.x;
    Wait(1);
    EXPECT_EQ(camera->rightLimit.x, right) << "standing still, the view stays";

    // A limit already beyond its target is put on it by the first step of walking.
    camera->leftLimit.x = 0.1f;
    Feed().SetAxis(key::HorizontalAxis, 1);
    int walking = 0;
    const auto walk = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // He is put back before each step, so he never gets as far as the next fight, whose
            // walls would narrow the limits again. His moveVector still says that he walks, and
            // that is what widens the view.
            Hero()->SetX(0.5f);  // short of the next fight
            Step();
            walking += hero->moveVector.x != 0;
        }
    };
    walk(30);
    EXPECT_GT(walking, 20);
    EXPECT_EQ(camera->leftLimit.x, 0.24f);
    // The view widens by 0.8 a second, but only over steps in which he walked, so the steps are
    // counted and not assumed: the stick may take a few of the thirty to get him going.
    EXPECT_NEAR(camera->rightLimit.x, right + 0.8f * kStepSeconds * walking, 0.02f);
    // Far more steps than the distance needs, so that the limit would run past its target if it
    // were not held there. The exact comparison below asks for the target itself.
    walk(300);
    EXPECT_EQ(camera->rightLimit.x, 3.25f);
    Feed().SetAxis(key::HorizontalAxis, 0);
}

TEST_F(DirectorTest, AClearRaisesProgressButNeverLowersIt) {
    // The zero stands for a save with no progress in it: nothing is written in that round, and the
    // clear must still give 11. It has to come first, since the later rounds leave a value behind.
    for (const auto& [before, after] : {std::pair(0, 11), std::pair(10, 11), std::pair(15, 15)}) {
        if (before) SaveApi::Save(save::stageProgress, before);
        Load("10");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "11");
    }
}

TEST_F(DirectorTest, AStageShortOfAPointStopsBeforeTheHeroIsMade) {
    const std::pair<const char*, const char*> shortOf[] = {
        {"2", "SectionPointName1"}, {"2", "SectionPointName3"}, {"3", "SectionPointName6"}};
    for (const auto& [stage, point] : shortOf) {
        // Look-ups pass over inactive objects, so switching a piece off in a scene that extends
        // the real one takes it away from the director and leaves the rest of the scene as it is.
        AddContent("scenes", Concat("Short: {extends: '", stage, "', children: {", point, ": {active: false}}}"));
        Load("Short");
        // TakeErrors counts the reports that contain the text and removes them from the list. An
        // empty text therefore takes whatever is left, and a check that the list is empty can
        // follow it.
        EXPECT_EQ(TakeErrors(point), 1) << stage << " " << point;
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr) << stage << " " << point;
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, OnlyTheWalkOutAndTheStagesThatAskInsistThatTheControlsAnswer) {
    const struct {
        const char* stage;
        int cuesReported;  ///< Of a show and a hide sent by cue.
    } cases[] = {{"10", 0}, {"16", 0}, {"3", 0}, {"1", 2}, {"4", 2}};
    for (const auto& test : cases) {
        Load(test.stage);
        // The object keeps its tag, so the stage still finds it, but nothing on it answers any
        // more. A cue that insists on an answer is then reported, and one that does not goes by in
        // silence.
        for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
        Step();
        for (Message cue : {msg::ShowControlsMessage, msg::HideControlsMessage}) Stage()->Send(cue);
        EXPECT_EQ(TakeErrors("answers ShowControlsMessage") + TakeErrors("answers HideControlsMessage"),
                  test.cuesReported)
            << test.stage;
        Stage()->Send(msg::StartOutro);
        Step();
        EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 1) << test.stage;
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, TheDroverAndTheScrivenerStagesDoNotInsistThatTheHeroAnswersTheirWalks) {
    for (const char* stage : {"18", "19", "28"}) {
        Load(stage);
        for (Script* script : Hero()->Scripts()) script->Remove();
        Step();
        // Other scripts may already have complained about the stripped hero. Their reports are
        // dropped here, so that the count below is of what the walk's cue causes.
        engine->Errors().clear();
        Stage()->Send(msg::PlacePlayer);
        EXPECT_EQ(TakeErrors("answers WalkToMessage") + TakeErrors("answers FaceOnArrivalMessage"), 0) << stage;
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, EndingsOtherThanTheWalkOutHideTheControlsWithoutInsisting) {
    const struct {
        const char* stage;
        Message ending;
    } cases[] = {{"41", msg::StartEnding}, {"37", msg::HideoutEnterMessage}};
    for (const auto& test : cases) {
        Load(test.stage);
        for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
        Step();
        // These endings send the same hide as the walk-out, but as a cue that may go unanswered,
        // so no report is expected here where the walk-out leaves one.
        Stage()->Send(test.ending);
        Step();
        EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 0) << test.stage;
        engine->Errors().clear();
    }
}

// Its music starts only after the look-ups.
TEST_F(DirectorTest, TheCrownsArrivalInsistsThatTheControlsAnswerBothItsHideAndItsShow) {
    Load("42");
    for (Script* script : Require(tag::HudControlsTag)->Scripts()) script->Remove();
    Step();
    Stage()->Send(msg::StartBossArrival);
    Wait(0.5f);
    // The hide is sent near the start of the arrival and the show near its end, so each is counted
    // at its own time. Both insist on an answer, unlike the hides of the endings above.
    EXPECT_EQ(TakeErrors("answers HideControlsMessage"), 1);
    // What reads the missing stick fails every frame; only so many errors are kept.
    for (int second = 0; second < 19; ++second) {
        Wait(1);
        TakeErrors("empty reference to a DirectionalJoystick");
    }
    EXPECT_EQ(TakeErrors("answers ShowControlsMessage"), 1);
    engine->Errors().clear();
}

TEST_F(DirectorTest, AStageShortOfAnEnemyStopsBeforeItsMusicStarts) {
    const struct {
        const char *stage, *field;
        SoundId music;
    } shortOf[] = {{"01", "enemyPrefab", sound::Stage01IntroMusic}, {"02", "enemyPrefab", sound::StageMusicA},
                   {"04", "enemyPrefabA", sound::StageMusicA},      {"04", "enemyPrefabC", sound::StageMusicA},
                   {"05", "enemyPrefabC", sound::StageMusicA},      {"07", "groupCPrefab", sound::StageMusicA},
                   {"07", "figurePrefab", sound::StageMusicA},      {"09", "enemyPrefabC", sound::StageMusicA},
                   {"40", "enemyPrefabB", sound::BossMusic},        {"40", "pairPrefab", sound::BossMusic},
                   {"18", "minionPrefab", sound::BattleMusicB},     {"19", "spawnPrefab", sound::StageMusicA},
                   {"20", "enemyPrefabB", sound::OpeningMusicB},    {"21", "enemyPrefabA", sound::Stage21Music},
                   {"22", "enemyPrefabB", sound::BattleMusicB},     {"23", "enemyPrefabA", sound::Stage24Music},
                   {"24", "enemyPrefabB", sound::Stage24Music},     {"25", "groupBPrefab", sound::BattleMusicD},
                   {"26", "effectPrefab", sound::BattleMusicD},     {"28", "enemyPrefabA", sound::Stage28Music},
                   {"29", "nearPrefabA", sound::StageCueB},         {"30", "nearPrefab", sound::StageCueB},
                   {"33", "sidePrefab", sound::BackgroundAudioA},   {"34", "summonPrefab", sound::MusicTrackC},
                   {"35", "fixedEffectPrefab", sound::MusicTrackC}, {"08", "enemyPrefabA", sound::StageMusicA},
                   {"08", "figurePrefab", sound::StageMusicA},      {"08", "figureEffectPrefab", sound::StageMusicA}};
    for (const auto& row : shortOf) {
        // The director's name keeps the leading zero and the scene's does not: row "04" loads
        // scene "4" and alters StageDirector04. Going through a number drops the zero and leaves
        // "40" as it is.
        const std::string scene = std::to_string(std::stoi(row.stage));
        AddContent("scenes", Concat("Short: {extends: '", scene, "', children: {Stage: {StageDirector", row.stage,
                                    ": {", row.field, ": ''}}}}"));
        Load("Short");
        // Loading runs Awake, while music is begun once the scene steps. Without this step the
        // track would be silent however far the stage had got, and the check on it would prove
        // nothing.
        Step();
        EXPECT_EQ(TakeErrors("no prefab"), 1) << row.stage << " " << row.field;
        EXPECT_FALSE(AudioController::IsPlaying(row.music)) << row.stage << " " << row.field;
    }
}

TEST_F(DirectorTest, TheLiftStopsBeforeItsMusicWithoutEitherGateOrTheHorologistThatItsPoolKeeps) {
    for (const PrefabName missing : {prefab::Stage03EnemyPrefabA, prefab::Stage03EnemyPrefabB, prefab::HostClip1}) {
        // Each round starts from the whole catalogue again, so that exactly one prefab is absent
        // and the report can be held to its name.
        Relaunch();
        Catalog::Of("prefabs").Remove(missing.Text());
        Load("3");
        Step();
        EXPECT_EQ(TakeErrors(Concat("no prefab '", missing, "'")), 1) << missing.Text();
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageMusicA)) << missing.Text();
    }
}

TEST_F(DirectorTest, TheCagesCallsStopAtACageWithoutItsRelay) {
    AddContent("scenes", "Short: {extends: '11', children: {Cage5: {StageEventRelay: remove}}}");
    Load("Short");
    Wait(2.5f);
    Hero()->SetX(1.8f);
    Wait(3);
    // The failure happens inside a routine, which ends that routine and not the stage. One report
    // and nothing after it shows that the calls stop at the cage that cannot answer and are not
    // tried again.
    EXPECT_EQ(TakeErrors("StageDirector11 on 'Stage', in a routine: used an empty reference to a HitRelay"), 1);
    // GoogleTest builds the message only if the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
    engine->Errors().clear();
}

TEST_F(DirectorTest, TheShoreShortOfItsCaptiveStopsBeforeTheHeroIsMade) {
    AddContent("scenes", "Short: {extends: '12', children: {Stage: {StageDirector12: {figure: ''}}}}");
    Load("Short");
    EXPECT_EQ(TakeErrors("StageDirector12 on 'Stage', in Awake: "), 1);
    EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
    engine->Errors().clear();
}

// Short of what they never use they play on; short of their audio they stop at their music, and short of an enemy
// at its first spawn.
TEST_F(DirectorTest, TheArenasOfTheSecondChapterLeaveWhatTheyCannotFindEmptyAndFailWhereItIsFirstUsed) {
    const struct {
        const char* stage;
        SoundId music;
        bool spawnsByCue = true;  ///< Else its enemies are its own, not the scene's, and no cue brings one.
    } stages[] = {{"11", sound::StageMusicA},  {"12", sound::StageMusic12}, {"13", sound::StageMusic12},
                  {"14", sound::Stage14Music}, {"16", sound::StageMusic16}, {"17", sound::Stage17Music, false}};
    const struct {
        const char* missing;
        const char* error;      ///< As the stage begins; none if empty.
        const char* only = "";  ///< The stage whose scene alone has it, if one.
    } shortOf[] = {
        {"Markers: {children: {AuxMarkerNameA: {active: false}}}", ""},
        {"Markers: {children: {AuxMarkerNameB: {active: false}}}", ""},
        {"Result: {active: false}", "", "17"},
        {"Audio: {children: {Interface: {active: false}}}", "in Start: used an empty reference to a AudioController"},
        {"Stage: {StageDirector@: {enemyPrefabA: '', enemyPrefabB: ''}}", ""},
    };
    for (const auto& stage : stages) {
        for (const auto& row : shortOf) {
            SCOPED_TRACE(Concat(stage.stage, " ", row.missing));
            // Stage 17 has no such fields to blank, so the row about enemy prefabs is passed over
            // for it.
            if (!stage.spawnsByCue && std::string_view(row.missing).find("enemyPrefab") != std::string_view::npos)
                continue;
            if (*row.only && std::string_view(row.only) != stage.stage) continue;
            std::string missing = row.missing;
            // One row serves several stages: the `@` is replaced by the stage's own number, so for
            // stage 12 the override names StageDirector12. Rows without the sign are used as they
            // stand.
            if (const auto at = missing.find('@'); at != std::string::npos) missing.replace(at, 1, stage.stage);
            // A track left over from the previous round would make IsPlaying true for a stage that
            // never started it, so the music is silenced before each load.
            AudioController::StopMusicNow();
            AddContent("scenes", Concat("Short: {extends: '", stage.stage, "', children: {", missing, "}}"));
            Load("Short");
            Wait(0.2f);
            EXPECT_NE(FindWithTag(tag::PlayerTag), nullptr);
            // The row's error text is tested by its first character: an empty one means that the
            // stage plays on and its music must be heard, and any other that it stops in Start
            // before the music.
            EXPECT_EQ(AudioController::IsPlaying(stage.music), !*row.error);
            if (*row.error) {
                EXPECT_EQ(TakeErrors(Concat("StageDirector", stage.stage, " on 'Stage', ", row.error)), 1);
            }
            EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
            Stage()->Send(msg::SpawnA);
            // A blank prefab name does no harm until an enemy is asked for. The rows that leave
            // the prefabs alone must spawn without a report, and stage 17, which does not answer
            // this cue, reports nothing either.
            EXPECT_EQ(TakeErrors("no prefab ''"), missing.find("enemyPrefab") != std::string::npos ? 1 : 0);
            engine->Errors().clear();
        }
    }
}

TEST_F(DirectorTest, TheDuneRoadShortOfItsMoleBeginsAndStopsWhereTheFirstWouldComeUp) {
    Relaunch();
    Catalog::Of("prefabs").Remove(prefab::GroundUnitPrefab.Text());
    Load("17");
    Wait(1);
    EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
    EXPECT_TRUE(AudioController::IsPlaying(sound::Stage17Music));
    // The prefab is looked for at the first spawn and not as the stage begins: a whole second has
    // passed without a report and with the music playing, and the error comes only when the first
    // mole is due.
    EXPECT_TRUE(WaitUntil([&] { return !engine->Errors().empty(); }, 10));
    EXPECT_EQ(TakeErrors("StageDirector17 on 'Stage', in a routine: "), 1);
    engine->Errors().clear();
}

TEST_F(DirectorTest, ARunShortOfAPoolStopsBeforeItsMusicStarts) {
    const struct {
        const char *stage, *pool;
        SoundId music;
    } shortOf[] = {{"15", "UnitPool", sound::ConvoyClipC},  {"15", "EffectPool", sound::ConvoyClipC},
                   {"15", "StagePool", sound::ConvoyClipC}, {"17", "EffectPool", sound::Stage17Music},
                   {"17", "UnitPool", sound::Stage17Music}, {"17", "StagePool", sound::Stage17Music}};
    for (const auto& row : shortOf) {
        AudioController::StopMusicNow();
        AddContent("scenes", Concat("Short: {extends: '", row.stage, "', children: {Pools/", row.pool, ": remove}}"));
        Load("Short");
        Step();
        // More than one script of the scene may miss the same pool, so the count is a lower bound.
        // What matters is that the director stopped before its music.
        EXPECT_GE(TakeErrors(Concat("there is no pool '", row.pool, "'")), 1) << row.stage << " " << row.pool;
        EXPECT_FALSE(AudioController::IsPlaying(row.music)) << row.stage << " " << row.pool;
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, AStageShortOfItsEffectsStopsBeforeItsSoundStarts) {
    const struct {
        const char* stage;
        SoundId sound;
    } shortOf[] = {{"27", sound::RunMusic}, {"32", sound::BattleAmbience}, {"21", sound::Stage21Music}};
    for (const auto& row : shortOf) {
        AddContent("scenes", Concat("Short: {extends: '", row.stage, "', children: {Pools/EffectPool: remove}}"));
        Load("Short");
        Step();
        EXPECT_GE(TakeErrors("EffectPool"), 1) << row.stage;
        EXPECT_FALSE(AudioController::IsPlaying(row.sound)) << row.stage;
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, ARigShortOfAnAudioControllerOrASpareMarkerStopsBeforeTheHeroIsMade) {
    const struct {
        const char* stage;
        const char* missing;
        const char* named;
    } shortOf[] = {
        {"28", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"28", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "AuxMarkerNameB"},
        {"29", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"29", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "AuxMarkerNameA"},
        {"32", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"33", "Audio: {children: {Effects: {active: false}}}", "AudioControllerTag2"},
        {"33", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "AuxMarkerNameB"},
        {"34", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"34", "Markers: {children: {SectionAnchorNameD: {active: false}}}", "SectionAnchorNameD"},
        {"35", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "AuxMarkerNameA"},
        {"35", "Markers: {children: {EventMarkerName35: {active: false}}}", "EventMarkerName35"},
        {"36", "Markers: {children: {Stage36MarkerName6: {active: false}}}", "Stage36MarkerName6"},
        {"19", "Result: {active: false}", "ResultPanelTag"},
        {"22", "Markers: {children: {SectionAnchorNameC: {active: false}}}", "SectionAnchorNameC"},
        {"25", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "AuxMarkerNameA"},
        {"26", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "AuxMarkerNameB"},
        {"30", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "AuxMarkerNameB"},
        {"40", "Result: {active: false}", "ResultPanelTag"},
        {"01", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"02", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag"},
        {"04", "BurstPoint: {active: false}", "BurstPoint"},
        {"06", "CameraRig/Shake/MainCamera: {active: false}", "MainCameraTag"},
        {"07", "Markers: {children: {SectionMarker3: {active: false}}}", "SectionMarker3"},
        {"08", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "AuxMarkerNameB"},
    };
    for (const auto& row : shortOf) {
        // The last column only labels a failure. The check below accepts any report from the
        // director's Awake, so the name tells the reader which piece was meant.
        SCOPED_TRACE(Concat(row.stage, " ", row.named));
        const std::string scene = std::to_string(std::stoi(row.stage));
        AddContent("scenes", Concat("Short: {extends: '", scene, "', children: {", row.missing, "}}"));
        Load("Short");
        EXPECT_GE(TakeErrors(Concat("StageDirector", row.stage, " on 'Stage', in Awake: ")), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, TheSentrysRoadPlaysOnShortOfWhatItNeverUsesAndFailsOnlyWhereAMissingPieceIsFirstUsed) {
    const struct {
        const char* missing;
        const char* removedPrefab;
        const char* error;  ///< Once section A starts; none if empty.
    } shortOf[] = {
        {"Markers: {children: {AuxMarkerNameA: {active: false}}}", "", ""},
        {"Markers: {children: {AuxMarkerNameB: {active: false}}}", "", ""},
        {"Markers: {children: {SectionAnchorNameD: {active: false}}}", "", ""},
        {"", "StageObjectName", ""},
        {"Markers: {children: {SectionAnchorNameA: {active: false}}}", "", "empty reference"},
        {"Stage: {StageDirector10: {enemyPrefabA: ''}}", "", "no prefab ''"},
    };
    for (const auto& row : shortOf) {
        SCOPED_TRACE(Concat(row.missing, row.removedPrefab));
        Relaunch();
        if (*row.removedPrefab) Catalog::Of("prefabs").Remove(row.removedPrefab);
        AddContent("scenes", Concat("Short: {extends: '10', children: {", row.missing, "}}"));
        Load("Short");
        // Six seconds end before section A sends its first enemy, which the timing test above
        // places between 6.2 and 6.7 s. Up to here a missing anchor or enemy must not have been
        // noticed.
        Wait(6);
        EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
        EXPECT_NE(FindWithTag(tag::PlayerTag), nullptr);
        EXPECT_TRUE(AudioController::IsPlaying(sound::StageMusicA));
        // This brings the time to 7.8 s, just past the 7.7 s at which the controls are shown. They
        // must come even in the rows where the section fails, because an error there does not end
        // the intro.
        Wait(1.8f);
        EXPECT_TRUE(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled) << "the intro ran to its end";
        if (*row.error) {
            EXPECT_GE(TakeErrors(row.error), 1);
        } else {
            EXPECT_GT(Enemies().spawnedCount, 0);
        }
        EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, AStageShortOfTwoThingsReportsTheOneItLooksForFirst) {
    // The chosen hero has no prefab of his own until the last rows give him one.
    constexpr const char* kNoHero = "there is no prefab 'HeroPrefab13'";
    // Hero 13 has no prefab, and each row takes away one more thing. The text that is reported
    // then tells which of the two the director looks for first: with the boss also gone, stage 09
    // names the boss, and with only its anchor gone it names the hero.
    const struct {
        const char *stage, *missing, *prefabs, *reported;
        const char* director = nullptr;  ///< For a stage off the road, with its scene in `stage`.
    } shortOf[] = {
        {"10", "Markers: {children: {SectionAnchorNameA: {active: false}}}", "",
         "content/prefabs: no file holds 'HeroPrefab13'"},
        {"20", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero},
        {"13", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "",
         "content/prefabs: no file holds 'HeroPrefab13'"},
        {"17", "Result: {active: false}", "", "content/prefabs: no file holds 'HeroPrefab13'"},
        {"09", "Boss: {active: false}, Markers: {children: {SectionAnchorNameA: {active: false}}}", "",
         "no active object is tagged BossTag"},
        {"09", "Markers: {children: {SectionAnchorNameA: {active: false}}}", "", kNoHero},
        {"08", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "", kNoHero},
        {"07", "Markers: {children: {SectionMarker3: {active: false}}}", "", kNoHero},
        {"07", "Stage: {StageDirector07: {cutscene: ''}}, Markers: {children: {SectionMarker3: {active: false}}}", "",
         "the cooperage road has no cut-scene"},
        {"06", "CameraRig/Shake/MainCamera: {active: false}", "", kNoHero},
        {"04", "BurstPoint: {active: false}", "", kNoHero},
        {"02", "SectionPointName1: {active: false}", "", kNoHero},
        {"19", "Result: {active: false}", "", kNoHero},
        {"31", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero},
        {"33", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "", kNoHero},
        {"35", "Markers: {children: {EventMarkerName35: {active: false}}}", "", kNoHero},
        {"36", "Markers: {children: {Stage36MarkerName6: {active: false}}}", "", kNoHero},
        {"37", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero},
        {"40", "Result: {active: false}", "", kNoHero},
        {"25", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero},
        {"26", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "", kNoHero},
        {"28", "Markers: {children: {AuxMarkerNameB: {active: false}}}", "", kNoHero},
        {"38", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero},
        {"1001", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", kNoHero, "SpecialStageDirectorA"},
        {"ExtraA", "Markers: {children: {RightWallMarker: {active: false}}}", "", kNoHero, "ExtraStageDirectorA"},
        {"20", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "HeroPrefab13: {extends: HeroPrefab0}",
         "there is no prefab 'HeroPennantPrefab13'"},
        {"23", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "", "there is no prefab 'HeroExtraPrefab13'"},
        {"37", "Markers: {children: {AuxMarkerNameA: {active: false}}}", "",
         "there is no prefab 'VariantPrefabPath13'"},
    };
    SaveApi::Save(save::selectedHero, 13);
    for (const auto& row : shortOf) {
        SCOPED_TRACE(Concat(row.stage, " ", row.missing));
        // What is added stays for the rows that follow. Row 20 gives hero 13 a prefab, so rows 23
        // and 37 after it, which add nothing, get past the hero and report the next thing they
        // want. The last three rows cannot be moved up.
        if (*row.prefabs) AddContent("prefabs", row.prefabs);
        // `std::stoi` throws on a name such as "ExtraA", so a row that names its own director has
        // its scene taken as written.
        const std::string scene = row.director ? row.stage : std::to_string(std::stoi(row.stage));
        const std::string director = row.director ? row.director : Concat("StageDirector", row.stage);
        AddContent("scenes", Concat("Short: {extends: '", scene, "', children: {", row.missing, "}}"));
        Load("Short");
        EXPECT_EQ(TakeErrors(Concat(director, " on 'Stage', in Awake: ", row.reported)), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, TheMireRoadMakesTheHeroAndThenStopsShortOfHisFigure) {
    AddContent("prefabs", "HeroPrefab13: {extends: HeroPrefab0}");
    SaveApi::Save(save::selectedHero, 13);
    Load("14");
    EXPECT_EQ(TakeErrors("StageDirector14 on 'Stage', in Awake: content/prefabs: no file holds 'HeroFigurePrefab13'"),
              1);
    // This stage makes the hero first and looks for his figure afterwards, so unlike in the test
    // above he is there when Awake stops.
    EXPECT_NE(FindWithTag(tag::PlayerTag), nullptr);
    engine->Errors().clear();
}

TEST_F(DirectorTest, AFightsEndLightsTheSignThatBeckonsBeforeTheOther) {
    // The sign that should light second is pointed at `Markers`, which has no Renderer, so
    // lighting it stops the stage on the spot. If the beckoning sign is lit all the same, it was
    // lit before the failure, and that proves the order.
    const struct {
        const char* stage;
        const char* other;  ///< Pointed at something that cannot be lit.
        const char* beckoning;
        Message cue = msg::SectionCleared;
    } cases[] = {{"34", "goSignA", "GoSignB"},
                 {"35", "goSignA", "GoSignB", msg::SectionClearedFinal},  // its halls end themselves
                 {"36", "goSignA", "GoSignB"},
                 {"20", "goSignA", "GoSignB"},
                 {"03", "goSignB", "GoSignA"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stage);
        const std::string scene = std::to_string(std::stoi(row.stage));
        AddContent("scenes", Concat("Unlit: {extends: '", scene, "', children: {Stage: {StageDirector", row.stage,
                                    ": {", row.other, ": Markers}}}}"));
        Load("Unlit");
        Step();
        Stage()->Send(row.cue);
        Wait(0.6f);  // the moor's way on opens half a second after its fight
        // Exactly one report: the way on stops at the sign that cannot be lit and does not try
        // again on later steps.
        EXPECT_EQ(TakeErrors("empty reference to a Renderer"), 1) << "the other sign stops the end";
        EXPECT_TRUE(Named(row.beckoning)->Get<Renderer>()->IsEnabled());
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, TheOuterQuayTellsItsOneSignToPlayAndSwitchesNoOther) {
    // A second sign that cannot be lit is never touched.
    AddContent("scenes", "Signed: {extends: '4', children: {Stage: {StageDirector04: {goSignB: Markers}}}}");
    Load("Signed");
    Wait(1.5f);
    const Ref<Renderer> arrow = Named("GoSignA")->Get<Renderer>(), word = Named("GoSignB")->Get<Renderer>();
    EXPECT_FALSE(arrow->IsEnabled() || word->IsEnabled());
    Hero()->SetX(0.5f);
    Wait(4.6f);
    WinSection();
    // This fight also waits for its stevedore, so his fall has to be counted beside the main
    // group's. Until then the signs would stay dark, although WinSection has already been called.
    StageState::Find()->groupC.killedCount = 1;
    Step();
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_TRUE(arrow->IsEnabled() && word->IsEnabled()) << "the sign shows itself as it plays";
    Wait(3.1f);
    EXPECT_FALSE(arrow->IsEnabled() || word->IsEnabled());
}

TEST_F(DirectorTest, TheRunsAndTheEndingLookForNoWallsAsTheyWake) {
    const struct {
        const char *scene, *wall, *director;
    } stages[] = {{"15", "Markers/LeftWallMarker", "StageDirector15"},
                  {"27", "Markers/BackLimitMarker", "StageDirector27"},
                  {"Ending", "Ride/CameraAnchor/RightWallMarker", "EventStageDirector"}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.scene);
        AddContent("scenes",
                   Concat("Short: {extends: '", stage.scene, "', children: {", stage.wall, ": {active: false}}}"));
        Load("Short");
        // Only the director's own Awake is judged. Other scripts may still miss the wall later on,
        // and their reports are cleared at the end of the round.
        EXPECT_EQ(TakeErrors(Concat(stage.director, " on 'Stage', in Awake")), 0);
        EXPECT_TRUE(FindWithTag(tag::PlayerTag));
        engine->Errors().clear();
    }
}

TEST_F(DirectorTest, TheGasworksShortOfItsEffectsStopsBeforeDIsPutAway) {
    AddContent("scenes", "Short: {extends: '6', children: {Pools/EffectPool: remove}}");
    Load("Short");
    Step();
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_TRUE(Require(tag::PartnerDTag)->IsActive());
    EXPECT_FALSE(AudioController::IsPlaying(sound::Stage06Music));
    engine->Errors().clear();
}

TEST_F(DirectorTest, TheCooperageRoadHidesItsPropsOnceAndAnotherCallStopsAtTheFirstStep) {
    Load("7");
    Step();
    Stage()->Send(msg::HideProps);
    EXPECT_EQ(TakeErrors(""), 0);
    // The first call destroys the props, so the second meets empty references. A single report
    // shows that it stops at the first of them and does not work through the rest.
    Stage()->Send(msg::HideProps);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
}

// The storehouse door's bubble is told no tail and shows the bubble's own right one; the road's others pick theirs.
TEST_F(DirectorTest, TheCooperageRoadsDoorBubbleIsToldNoTail) {
    for (const auto& [cue, told] : {std::pair(msg::SpawnHintC, true), std::pair(msg::SpawnAtEntranceB, false)}) {
        SCOPED_TRACE(cue.Text());
        Load("7");
        StageState::Find()->hintsOn = true;
        Step();
        Stage()->Send(cue);
        Step();
        Ref<GameObject> bubble;
        // The bubble is found by the class of a script it carries, and the active one is kept, as
        // an inactive object with that script may also be in the scene.
        for (const Ref<Script>& script : FindAll<Script>())
            if (script->ClassName() == "UnscaledTimeAnimator" && script->Object()->IsActive())
                bubble = script->Object();
        ASSERT_TRUE(bubble);
        // Whether the bubble was told is seen from the clip that turns its tail. The right tail
        // shows in both rounds, so looking at the tails alone could not tell the two cases apart.
        EXPECT_EQ(bubble->FindChild(ObjectName::From("Body"))->Get<Animation>()->IsPlaying(clip::SwitchClipA), told);
        EXPECT_TRUE(bubble->FindChild(ObjectName::From("Body/RightMark/RightTail"))->Get<Renderer>()->IsEnabled());
        EXPECT_FALSE(bubble->FindChild(ObjectName::From("Body/LeftMark/LeftTail"))->Get<Renderer>()->IsEnabled());
    }
}

TEST_F(DirectorTest, TheCooperageRoadLetGoOfItsSceneryStopsEachCueThatReachesForIt) {
    for (const Message cue : {msg::HideProps, msg::SpawnAtEntranceA, msg::SpawnHintE, msg::PlayCutscene}) {
        SCOPED_TRACE(cue.Text());
        Load("7");
        Step();
        // Letting go reports nothing by itself; the failure comes from the next cue that reaches
        // for the scenery. The stage is loaded anew in each round, since the references do not
        // come back.
        Stage()->Send(msg::ReleaseReferences);
        EXPECT_EQ(TakeErrors(""), 0);
        Stage()->Send(cue);
        EXPECT_EQ(TakeErrors("empty reference"), 1);
    }
}

TEST_F(DirectorTest, AHeroWithNoCompanionForTheCooperageRoadIsNotEvenMade) {
    AddContent("prefabs", "HeroPrefab13: {extends: HeroPrefab0}");
    SaveApi::Save(save::selectedHero, 13);
    Load("7");
    EXPECT_EQ(TakeErrors("no prefab 'CompanionPrefab13'"), 1);
    EXPECT_FALSE(FindWithTag(tag::PlayerTag));
    TakeErrors("");  // the rest of the scene finds no hero
}

TEST_F(DirectorTest, TheGasworksAndTheRoadShortOfWhatTheyUseAreNotEvenGivenAHero) {
    for (const auto& [stage, missing] : {std::pair("6", "Boss"), {"7", "Storehouse"}, {"7", "DoorA"}, {"7", "DoorB"}}) {
        SCOPED_TRACE(missing);
        AddContent("scenes", Concat("Short: {extends: '", stage, "', children: {", missing, ": remove}}"));
        Load("Short");
        EXPECT_GE(TakeErrors("in Awake"), 1);
        EXPECT_FALSE(FindWithTag(tag::PlayerTag));
        TakeErrors("");
    }
}

TEST_F(DirectorTest, TheQuaysPlayTheirMusicOnlyWhenMusicIsOn) {
    for (const char* stage : {"4", "5"}) {
        for (const int music : {0, 1}) {
            SaveApi::Save(save::musicEnabled, music);
            Load(stage);
            Step();
            EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), music == 1) << stage;
        }
    }
}

TEST_F(DirectorTest, TheHarbourAndTheRoadsBeyondItPlayTheBattlesAmbience) {
    for (const char* stage : {"5", "6", "7", "8", "9"}) {
        Load(stage);
        Step();
        EXPECT_TRUE(AudioController::IsPlaying(sound::BattleAmbience)) << stage;
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageAmbience)) << stage;
    }
}

TEST_F(DirectorTest, FromThePitToTheLastStageEachStagePlaysItsOwnAmbience) {
    // A default id marks a stage without ambience. It equals neither track, so both checks below
    // expect silence, and it tests as false, which picks out the one row that has to wait for the
    // fade.
    const SoundId battle = sound::BattleAmbience, stage = sound::StageAmbience, none{};
    const struct {
        const char* stage;
        SoundId ambience;
    } stages[] = {{"24", stage},  {"25", stage},  {"26", stage},  {"27", stage},  {"28", stage},  {"29", battle},
                  {"30", battle}, {"31", battle}, {"32", battle}, {"33", battle}, {"34", battle}, {"35", battle},
                  {"36", none},   {"37", battle}, {"38", stage},  {"39", stage},  {"40", stage},  {"41", stage}};
    for (const auto& row : stages) {
        SCOPED_TRACE(row.stage);
        Load(row.stage);
        Step();
        if (!row.ambience) Wait(3.1f);  // the ambience before it fades out over 3 s
        EXPECT_EQ(AudioController::IsPlaying(battle), row.ambience == battle);
        EXPECT_EQ(AudioController::IsPlaying(stage), row.ambience == stage);
    }
}

TEST_F(DirectorTest, TheHarbourCanPlayTheThemeOnceThroughBeforeItsOwnMusic) {
    for (const int music : {0, 1}) {
        SaveApi::Save(save::musicEnabled, music);
        Load("5");
        Step();
        Stage()->Send(msg::StartMusic);
        // The two checks bracket the end of the theme, between 30.9 and 31.1 s after the cue. With
        // music switched off neither track may be heard at either time.
        Wait(30.9f);
        EXPECT_EQ(AudioController::IsPlaying(sound::Stage01IntroMusic), music == 1);
        EXPECT_FALSE(AudioController::IsPlaying(sound::StageMusicA));
        Wait(0.2f);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), music == 1);
    }
}

// A scene that stopped the camera following still sees the opening's fly-over and release follow again.
TEST_F(DirectorTest, TheQuaysOpeningCameraMovesTurnFollowingBackOn) {
    for (const auto& [stage, view] : {std::pair("4", "CargoView"), std::pair("5", "NetsView")}) {
        SCOPED_TRACE(stage);
        SaveApi::Save(save::stageProgress, 5);
        Load(stage);
        Wait(1.5f);
        const Ref<CameraController> camera = CameraController::Find();
        camera->follow = false;
        Hero()->SetX(0.5f);
        Wait(1);
        EXPECT_TRUE(camera->follow) << "the fly to the target";
        EXPECT_EQ(camera->target, Named(view));
        // The fly-over has already turned following on again, so it is switched off a second time;
        // otherwise the check after the release would pass without the release doing anything.
        camera->follow = false;
        Wait(3);
        EXPECT_TRUE(camera->follow) << "the release to the hero";
        EXPECT_EQ(camera->target, Hero());
    }
}

TEST_F(DirectorTest, TheOuterQuayWaitsForItsStevedoreAndThenOpens) {
    EnterTheOuterQuaysFirstFight();
    EnemyGroup& stevedores = StageState::Find()->groupC;
    ASSERT_EQ(stevedores.spawnedCount, 1);
    for (const Ref<Script>& script : FindAll<Script>())
        if (script->ClassName() == "EnemyFighterM") {
            EXPECT_EQ(script->Get<Character>()->HitPoints(), 120);
        }
    EXPECT_NEAR(WallX(object::RightWallMarker), 1.81149f, 1e-4);

    WinSection();
    EXPECT_NEAR(WallX(object::RightWallMarker), 1.81149f, 1e-4) << "the stevedore is still standing";
    stevedores.killedCount = 1;
    Step();
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.76582f, 1e-4);
    // None of these counts can be negative, so the sum is zero only if each of them is. A won
    // fight must start both groups again, the stevedores' as well as the main one.
    EXPECT_EQ(stevedores.spawnedCount + stevedores.killedCount + Enemies().killedCount, 0);

    ExpectClearSaves("4", "5");
}

// Neither cue is sent by the quay itself: a scene may clear a fight, or bring the second fight's stevedore, who is not
// told his hit points.
TEST_F(DirectorTest, TheOuterQuayClearsAFightAndBringsAPlainStevedoreByCue) {
    EnterTheOuterQuaysFirstFight();
    EnemyGroup& stevedores = StageState::Find()->groupC;
    ASSERT_EQ(stevedores.spawnedCount, 1);
    EXPECT_NEAR(WallX(object::RightWallMarker), 1.81149f, 1e-4);
    // The cue ends the fight although neither group has been counted as beaten. The wall going
    // from 1.81149 to 3.76582 and the stevedore's count going back to zero show that it was
    // handled as a real win.
    Stage()->Send(msg::SectionClearedFinal);
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.76582f, 1e-4);
    EXPECT_EQ(stevedores.spawnedCount, 0);

    Stage()->Send(msg::SpawnC2);
    Step();
    EXPECT_EQ(stevedores.spawnedCount, 1);
    // Both stevedores are now in the scene, and the checks rely on the first of them being listed
    // first: he has the 120 points that the director gave him, and the second keeps those of his
    // prefab.
    std::vector<int> hitPoints;
    for (const Ref<Script>& script : FindAll<Script>())
        if (script->ClassName() == "EnemyFighterM") hitPoints.push_back(script->Get<Character>()->HitPoints());
    ASSERT_EQ(hitPoints.size(), 2u);
    EXPECT_EQ(hitPoints[0], 120);
    EXPECT_NE(hitPoints[1], 120);
}

// The bubble over the quay's first enemy asks the hint switch only as the enemy comes.
TEST_F(DirectorTest, TheOuterQuaysFirstEnemyBubbleShowsThoughTheHintsAreSwitchedOffWhileItWaits) {
    // Compares the start of the name, so that a spawned bubble still counts if something follows
    // the prefab's name. Waiting copies in a pool are inactive and are left out.
    const auto bubbles = [] {
        int count = 0;
        for (GameObject* object : AllObjects())
            count += object->IsActive() && object->GetName().Text().starts_with(prefab::HintPrefab.Text());
        return count;
    };
    SaveApi::Save(save::stageProgress, 4);
    Load("4");
    StageState::Find()->hintsOn = true;
    Wait(1.5f);
    Hero()->SetX(0.5f);
    ASSERT_TRUE(WaitUntil([] { return Enemies().spawnedCount > 0; }, 6));
    // The switch is turned off after the enemy has come and before the bubble shows, some 2.4 to
    // 2.6 s later. A stage that asked again at the showing would bring none.
    StageState::Find()->hintsOn = false;
    Wait(2.4f);
    EXPECT_EQ(bubbles(), 0);
    Wait(0.2f);
    EXPECT_EQ(bubbles(), 1);
}

/// Notes the progress saved when the screen is told to darken.
class FadeWatch final : public Script {
public:
    static void Describe(ScriptType<FadeWatch>& type) {
        type.On(msg::SceneExitMessage,
                [](FadeWatch& self) { self.progress = SaveApi::LoadOr(save::stageProgress, 0); });
    }

    // Stays at -1 if the screen is never told to darken, which keeps that case apart from a save
    // without progress, which is noted as 0.
    int progress = -1;
};

TEST_F(DirectorTest, TheFirstStageSavesBeforeItFadesAndTheSecondAfter) {
    UseScripts<FadeWatch>();
    for (const auto& [stage, atFade] : {std::pair("1", 2), std::pair("2", 1)}) {
        SaveApi::Save(save::stageProgress, 1);
        Load(stage);
        // The watch is put on the fade's own object, which is made anew with each scene, so it has
        // to be added after the load and before the clear.
        const Ref<FadeWatch> watch = Require(tag::SceneExitTag)->Add<FadeWatch>();
        Stage()->Send(msg::StageClear);
        // Read without a step in between: the fade's message is sent while the clear is still
        // being handled, and what was noted then is the order of saving and fading.
        EXPECT_EQ(watch->progress, atFade) << stage;
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
    }
}

TEST_F(DirectorTest, TheSecondStagesFightsStartOnceEachAndTheFirstCancelsAnEarlySecond) {
    Load("2");
    const Ref<CameraController> camera = CameraController::Find();
    const float pointX = Require(object::SectionPointName3)->Position().x;
    Hero()->SetX(pointX);
    Step();
    EXPECT_FLOAT_EQ(camera->rightLimit.x, 1.79f) << "walked past the point before the first fight was armed";
    // The first fight's limit of 0.79 takes the place of the second's 1.79, so arming the first
    // while the second is already closing has to take the arena over from it.
    Stage()->Send(msg::ArmSection.Numbered(1));
    Step();
    EXPECT_FLOAT_EQ(camera->rightLimit.x, 0.79f);
    WinSection();
    Hero()->SetX(pointX + 0.1f);
    // A full second gives a second fight still waiting somewhere time to close its walls or send
    // an enemy. The walls staying open and the count staying at zero rule out both.
    Wait(1);
    EXPECT_GT(WallX(object::RightWallMarker), 2.6f) << "the second fight was set up once, and is not again";
    EXPECT_EQ(Enemies().spawnedCount, 0) << "nor does the cancelled one go on";
}

TEST_F(DirectorTest, TheSecondStageHandsOverOnlyWhenItsScriptSaysResumeAndOnlyOnce) {
    Load("2");
    const Ref<DirectionalJoystick> stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
    Stage()->Send(msg::WalkArrivedMessage);
    Step();
    EXPECT_FALSE(stick->stickEnabled) << "an arrival is no cue to hand over";
    ASSERT_TRUE(WaitUntil([&] { return stick->stickEnabled; }, 8));
    EXPECT_NEAR(Hero()->Position().x, 0.0920287f, 0.011f) << "the script says it once the hero has walked in";
    // Taken away by hand, because a second Resume could not be noticed while the controls were
    // still on.
    stick->Object()->Send(msg::HideControlsMessage);
    Stage()->Send(msg::Resume);
    Step();
    EXPECT_FALSE(stick->stickEnabled) << "a second Resume does nothing";
}

TEST_F(DirectorTest, AStageCanBeClearedWhileRidingItsPartner) {
    for (const char* stage : {"10", "11"}) {
        SCOPED_TRACE(stage);
        Relaunch();
        Load(stage);
        Wait(8);
        const Ref<HeroController> hero = Hero()->Get<HeroController>();
        ASSERT_NO_FATAL_FAILURE(BoardPartner());
        // WinSection is what moves time forward here, so it has to stay in the loop; without it
        // the clock would stand still and the 60 s ceiling would never be reached. Health is
        // refilled each turn, so that the ride cannot end in a fall.
        while (Scenes::Current() != scene::LoadingScene && Time::SinceSceneLoad() < 60) {
            ASSERT_TRUE(Riding());
            hero->health->FullHeal();
            Feed().SetAxis(key::HorizontalAxis, 1);
            WinSection();
        }
        EXPECT_EQ(Scenes::Current(), scene::LoadingScene);
    }
}

TEST_F(DirectorTest, AStageCanBeFailedAndRetriedWhileRidingItsPartner) {
    for (const char* stage : {"10", "11"}) {
        SCOPED_TRACE(stage);
        Relaunch();
        Load(stage);
        Wait(8);
        ASSERT_NO_FATAL_FAILURE(BoardPartner());
        ASSERT_TRUE(Riding());
        // The blow is sent to the ridden partner and not to the hero, with far more damage than a
        // usual hit, so that the partner's loss alone has to bring up the defeat panel.
        Named("Partner")->Send(msg::HeroDamageMessageA, 999);
        ASSERT_NO_FATAL_FAILURE(Retry());
        EXPECT_EQ(Scenes::Current().Text(), stage);
        EXPECT_FALSE(SaveApi::Exists(save::stageProgress));
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_FALSE(Riding());
        EXPECT_EQ(Hero()->Get<PlayerHealth>()->health, Hero()->Get<PlayerHealth>()->maxHealth);

        // Walking and the jump button are the hero's again, and the partner can be boarded anew.
        Wait(8);
        ASSERT_NO_FATAL_FAILURE(BoardPartner());
    }
}

TEST_F(DirectorTest, ClosingWallsLeaveAVacantPartnerWhereItStands) {
    for (const char* stage : {"10", "11"}) {
        SCOPED_TRACE(stage);
        Load(stage);
        const float parkedX = Named("Partner")->Position().x;
        Wait(8);
        Hero()->SetX(0.8f);
        Wait(1);
        // Compared exactly: the closing walls hold the hero between them, but a partner with
        // nobody in it must not be moved by even a rounding error.
        EXPECT_EQ(Named("Partner")->Position().x, parkedX);
    }
}

TEST_F(DirectorTest, TheFourthCageEarnsItsAwardAndTheDirectorOnlyTopsUp) {
    Load("11");
    Wait(5);
    Hero()->SetX(0.8f);
    Wait(7);
    EXPECT_EQ(Enemies().spawnedCount, 1);
    // One enemy is out before the cages are struck, and each opened cage adds one, so the count
    // ends at 1 + 4 = 5. The award is checked before each blow, which proves that three cages do
    // not yet earn it.
    for (const char* cage : {"Cage1", "Cage2", "Cage3", "Cage4"}) {
        EXPECT_FALSE(StageState::HasAward(3));
        Named(cage)->Send(msg::DamageMessage, 5);
        Step(2);
    }
    EXPECT_TRUE(StageState::HasAward(3));
    EXPECT_EQ(Enemies().spawnedCount, 5);
}

TEST_F(DirectorTest, TheShoreKeepsItsSpiritsBackUntilTheBoundSentrysKeeperFalls) {
    Load("12");
    Wait(2);
    EnemyGroup &keeper = StageState::Find()->groupA, &spirits = StageState::Find()->groupB;
    const Ref<GameObject> stake = Named("Stake");
    const Vector3 bound = Named("Bound")->Position();
    Hero()->SetX(Require(object::SectionAnchorNameA)->Position().x);
    // The keeper is let loose between 1.5 and 1.6 s after the walls close. His stake goes in the
    // same moment, and he appears where the bound figure stood.
    Wait(1.5f);
    EXPECT_EQ(keeper.spawnedCount, 0);
    EXPECT_TRUE(stake->IsActive());
    Wait(0.1f);
    ASSERT_EQ(keeper.spawnedCount, 1);
    EXPECT_FALSE(stake->IsActive());
    const Ref<GameObject> released = Pool(pool::UnitPool).GetSpawned(0);
    EXPECT_NEAR(released->Position().z, bound.z, 0.05f);
    EXPECT_NEAR(released->Position().x, bound.x, 0.1f);

    // Wraps a condition so that the hero is healed on each poll before it is asked. `until` is
    // captured by value because the inner lambda outlives the call, while a reference to the
    // argument would not.
    const auto healed = [&](auto until) {
        return [&, until] { return Hero()->Get<PlayerHealth>()->FullHeal(), until(); };
    };
    Wait(3);
    EXPECT_EQ(spirits.spawnedCount, 0) << "nothing rises while the keeper stands";
    // Once he is down, the mire hands come about the hero, but never closer to a wall than half a metre before
    // their spread, and three at a time.
    keeper.killedCount = 1;
    // At 0.1 he stands so near the left wall that the spawn's centre is held half a metre from it.
    // A spread of half a metre to either side then covers the wall itself up to one metre inside,
    // which are the bounds checked below with 0.01 to spare.
    Hero()->SetX(0.1f);
    const float left = WallX(object::LeftWallMarker);
    for (int spawned = 1; spawned <= 3; ++spawned) {
        ASSERT_TRUE(WaitUntil(healed([&] { return spirits.spawnedCount == spawned; }), 2));
        const Vector3 at = Pool(pool::UnitPool).GetSpawned(Pool(pool::UnitPool).Count() - 1)->Position();
        EXPECT_GE(at.x, left - 0.01f);
        EXPECT_LE(at.x, left + 1.01f);
    }
    Wait(2);
    EXPECT_EQ(spirits.spawnedCount, 3);

    spirits.spawnedCount = spirits.killedCount = 6;
    Step();
    EXPECT_EQ(keeper.spawnedCount + keeper.killedCount + spirits.spawnedCount + spirits.killedCount, 0);
    // A win clears the spawned and killed counts of both groups but not the number alive, which
    // limits how many may be up at once and has to stay true to the field.
    EXPECT_EQ(spirits.aliveCount, 3) << "those still up stay counted";

    // The second fight's spirits hover in from the far wall.
    Hero()->SetX(Require(object::SectionAnchorNameB)->Position().x);
    ASSERT_TRUE(WaitUntil(healed([&] { return spirits.spawnedCount == 1; }), 2));
    const Ref<GameObject> hovering = Pool(pool::UnitPool).GetSpawned(Pool(pool::UnitPool).Count() - 1);
    EXPECT_NEAR(hovering->Position().y, kGroundY + 0.2f, 0.02f);
}

TEST_F(DirectorTest, TheToadsFightEndsOnlyWhenTheHeroHasTheControlsBack) {
    Load("13");
    Wait(2);
    const Ref<GameObject> boss = Named("Boss");
    const Vector3 panelAway = Named("BossPanel")->Position();
    Hero()->SetX(Require(object::SectionAnchorNameA)->Position().x + 0.05f);
    Wait(1.1f);
    EXPECT_EQ(boss->Layer(), layer::kTarget) << "its walls closing wake the toad";
    EXPECT_NE(Named("BossPanel")->Position(), panelAway);
    const float closedRight = WallX(object::RightWallMarker);
    WinSection();
    Wait(3);
    EXPECT_EQ(WallX(object::RightWallMarker), closedRight) << "no count ends the toad's fight";
    EXPECT_EQ(StageState::Find()->groupA.aliveCount, 0);

    Stage()->Send(msg::StartControlReturn);
    // The walls open between 1.4 and 1.55 s after the return of control begins. Neither the counts
    // set above nor the three seconds of waiting could open them.
    Wait(1.4f);
    EXPECT_EQ(WallX(object::RightWallMarker), closedRight);
    Wait(0.15f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.7785f, 1e-5);
    EXPECT_EQ(StageState::Find()->groupB.spawnedCount + StageState::Find()->groupB.killedCount, 0);
}

TEST_F(DirectorTest, TheShoresCuesReachTheRightFightAndTheRightEnemy) {
    const auto rightWallOf = [](ObjectName anchor) { return Require(anchor)->Position().x + kUsualReach.right; };
    Load("12");
    Wait(2);
    // A hero carried past the last anchor while the keeper's fight runs does not start the last fight.
    Hero()->SetX(Require(object::SectionAnchorNameA)->Position().x);
    Step();
    Hero()->SetX(Require(object::SectionAnchorNameC)->Position().x + 0.1f);
    Step(2);
    EXPECT_NEAR(WallX(object::RightWallMarker), rightWallOf(object::SectionAnchorNameA), 1e-4);
    Stage()->Send(msg::SectionCleared);

    // Asked for, the second fight starts: it is the stage's section C.
    Hero()->SetX(0.2f);
    Stage()->Send(msg::ActivateSectionC);
    Step();
    EXPECT_NEAR(WallX(object::RightWallMarker), rightWallOf(object::SectionAnchorNameB), 1e-4);

    // The cues' draws: on the shore the low half of an even draw is the keeper's kind; at the toad's mire one
    // draw in ten is the rare one.
    const struct {
        const char* stage;
        Message cue;
        bool low;
        float cut;
        const char* expected;
    } draws[] = {{"12", msg::SpawnB, true, 0.5f, "EnemyFighterA"}, {"13", msg::SpawnA, false, 0.9f, "EnemyFighterA"}};
    for (const auto& row : draws) {
        Load(row.stage);
        Wait(2);
        // Peeks at the coming draw: the generator is built from the present state as a copy, so
        // nothing is used up. The loop below throws draws away until the next one falls on the
        // wanted side of the cut, under 0.5 for stage 12 and at 0.9 or above for stage 13, so the
        // cue's own draw is known beforehand.
        const auto next = [] { return RandomGenerator(State().random).Value(); };
        while ((next() < row.cut) != row.low) Random::Value();
        Stage()->Send(row.cue);
        SpawnPool& units = Pool(pool::UnitPool);
        ASSERT_GT(units.Count(), 0);
        EXPECT_TRUE(units.GetSpawned(units.Count() - 1)->GetName().Text().starts_with(row.expected)) << row.stage;
    }

    // At the toad's mire the even-odds cues and a call for a third fight find nothing to do, and draw nothing.
    Load("13");
    Wait(2);
    const std::uint64_t seedBefore = State().random.State();
    for (Message cue : {msg::SpawnB, msg::SpawnC, msg::ActivateSectionC}) Stage()->Send(cue);
    EXPECT_EQ(State().random.State(), seedBefore);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
}

TEST_F(DirectorTest, TheShoresNotchedOpeningsAndTheirExitsOnEveryScreen) {
    const struct {
        const char* stage;
        float notchLeftLimit, notchShift;
    } openings[] = {{"12", 0.447f, 0.157f}, {"13", 0.517f, 0.226f}};
    for (const auto& row : openings) {
        float cameraX[2];
        for (const ScreenShape screen : {ScreenShape::Wide, ScreenShape::Notched}) {
            settings.screen = screen;
            Relaunch();
            Load(row.stage);
            const bool notched = screen == ScreenShape::Notched;
            // The flag serves as the index: the wide screen's camera goes into 0 and the notched
            // one's into 1, so that the difference taken after the loop is the notch's shift.
            cameraX[notched] = CameraController::Find()->Position().x;
            if (notched) {
                EXPECT_NEAR(CameraController::Find()->leftLimit.x, row.notchLeftLimit, 1e-5);
            }
        }
        EXPECT_NEAR(cameraX[1] - cameraX[0], row.notchShift, 1e-4) << row.stage;
    }
    // The exit stands at 3.75226, or just short of the opened wall if a narrow screen's is nearer.
    const struct {
        ScreenShape screen;
        float shortOf, at;
    } exits[] = {{ScreenShape::Wide, 3.7f, 3.753f}, {ScreenShape::ThreeByTwo, 3.68f, 3.6865f}};
    for (const auto& row : exits) {
        settings.screen = row.screen;
        Relaunch();
        Load("12");
        Wait(2);
        for (ObjectName anchor : {object::SectionAnchorNameA, object::SectionAnchorNameB, object::SectionAnchorNameC}) {
            Hero()->SetX(Require(anchor)->Position().x);
            // The stage's fights count different groups, and a win sets the counts back to zero.
            // Both groups are therefore written again at each anchor, whichever of them the fight
            // waits for.
            StageState::Find()->groupA.spawnedCount = StageState::Find()->groupA.killedCount = 1;
            StageState::Find()->groupB.spawnedCount = StageState::Find()->groupB.killedCount = 99;
            Step(2);
        }
        Hero()->SetX(row.shortOf);
        Wait(2);
        EXPECT_EQ(Scenes::Current().Text(), "12");
        Hero()->SetX(row.at);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 3));
    }
}

TEST_F(DirectorTest, EachStageOfTheShoreLeadsOnToTheNext) {
    ExpectClearSaves("11", "12");
    ExpectClearSaves("12", "13");
    ExpectClearSaves("13", "14");
}

TEST_F(DirectorTest, ChapterEndsAlternateAndFlagOnlyTheFirstClear) {
    AddContent("scenes", "Test: {extends: '14', children: {Stage: {StageDirector14: {chapterEndScenes: ['1', '2']}}}}");
    SaveApi::Save(save::alternatingKey, 1);
    for (const char* next : {"1", "2", "1"}) {
        // In the first round nothing is saved, so the default of 1 is what a first clear has to
        // write. After each round the flag is put to 0 by hand, and the later clears, no longer
        // the first, must leave that 0 alone. This has to be read before the load.
        const int flag = SaveApi::LoadOr(save::FirstClearFlag(14), 1);
        Load("Test");
        Stage()->Send(msg::StageClear);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), next);
        EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(14)), flag);
        SaveApi::Save(save::FirstClearFlag(14), 0);
    }
}

TEST_F(DirectorTest, TheMillRoadsLastTwoFightsEachWaitForARelayOfTheirOwn) {
    SaveApi::Save(save::stageProgress, 8);
    Load("8");
    Wait(5);
    WinSection();
    Hero()->SetX(2.7f);
    Wait(6);  // every cask of the first two fights has opened
    WinSection();
    // Makes a condition that fells whatever has come on each poll: the pool is emptied, nobody
    // counts as alive, and the killed are made equal to the spawned. The fight then sends its
    // enemies as fast as it can, until it ends or holds the next one back.
    const auto fallUntil = [](int spawned) {
        return [spawned] {
            Pool(pool::UnitPool).DespawnAll();
            Enemies().aliveCount = 0;
            Enemies().killedCount = Enemies().spawnedCount;
            return Enemies().spawnedCount >= spawned;
        };
    };
    Stage()->Send(msg::ArmSection.Numbered(3));
    EXPECT_FALSE(WaitUntil(fallUntil(15), 8));
    EXPECT_EQ(Enemies().spawnedCount, 14);
    Stage()->Send(msg::RelayTriggeredMessage);
    ASSERT_TRUE(WaitUntil(fallUntil(15), 1));
    Step();
    EXPECT_EQ(Enemies().spawnedCount, 0) << "the third fight is won";

    Hero()->SetX(9.0f);
    const Ref<BoneAnimation> lastCask = Named("Cask6/Model")->Get<BoneAnimation>();
    EXPECT_TRUE(WaitUntil([&] { return lastCask->IsPlaying(clip::FigureReleaseClipB); }, 4)) << "the last cask opens";
    // The last fight stops at nineteen, as the third stopped at fourteen, and its last enemy waits
    // for a relay that has to be triggered anew. A flag left set from the third fight would let
    // the twentieth come at once.
    EXPECT_FALSE(WaitUntil(fallUntil(20), 10));
    EXPECT_EQ(Enemies().spawnedCount, 19) << "the third fight's relay does not count for the last";
    Stage()->Send(msg::RelayTriggeredMessage);
    EXPECT_TRUE(WaitUntil(fallUntil(20), 1));
    // The freed millers cheer through the finale, and wave the hero on once the road is the player's again.
    const Ref<BoneAnimation> miller = Named("Backdrop/CheerB")->Get<BoneAnimation>();
    Wait(6);
    EXPECT_TRUE(miller->IsPlaying(clip::FigureClipD));
    EXPECT_TRUE(WaitUntil([&] { return miller->IsPlaying(clip::GuideClipA); }, 2.5f));

    ExpectClearSaves("8", "9");
}

TEST_F(DirectorTest, TheMillRoadsThirdFightBubbleIsDecidedAsTheFightIsWon) {
    const std::string line = *GlobalSettings::FindText("hints", 36);
    // Looks for an active bubble with exactly this line. The name is tested before the words, as
    // an object of another kind has no `Body/Words` to be asked for its text.
    const auto shown = [&] {
        for (GameObject* object : AllObjects())
            if (object->IsActive() && object->GetName().Text().starts_with(prefab::HintPrefab.Text()) &&
                object->FindChild(ObjectName{"Body/Words"})->Get<TextMesh>()->Text() == line)
                return true;
        return false;
    };
    for (const bool hintsAtTheWin : {true, false}) {
        SCOPED_TRACE(hintsAtTheWin);
        SaveApi::Save(save::stageProgress, 8);
        Load("8");
        StageState::Find()->hintsOn = hintsAtTheWin;
        Wait(5);
        WinSection();
        Stage()->Send(msg::ArmSection.Numbered(3));
        Step();
        WinSection();
        // Flipped right after the win and before the bubble is due. A stage that asked the switch
        // only at the showing would do the opposite of what is expected in both rounds.
        StageState::Find()->hintsOn = !hintsAtTheWin;
        Wait(0.6f);
        EXPECT_EQ(shown(), hintsAtTheWin);
    }
}

TEST_F(DirectorTest, TheMillRoadsCarterStandsForEveryHero) {
    for (const int chosen : {0, 9, 12}) {
        SCOPED_TRACE(chosen);
        SaveApi::Save(save::selectedHero, chosen);
        Load("8");
        Step();
        const Ref<GameObject> carter = Find(ObjectName::From(prefab::Stage08CompanionPrefab.Numbered(chosen).Text()));
        ASSERT_NE(carter, nullptr);
        EXPECT_EQ(carter->Position(), Named("Markers/CompanionPoint")->Position());
    }
    SaveApi::Save(save::selectedHero, 0);
}

TEST_F(DirectorTest, AStageLooksForItsHerosOwnPropBeforeTheHeroIsMade) {
    const struct {
        const char *stage, *prop;
    } rows[] = {{"8", "'Stage08CompanionPrefab13'"}, {"20", "'HeroPennantPrefab13'"}, {"37", "'VariantPrefabPath13'"}};
    // A hero with a prefab but neither a figure nor a prop of his own.
    AddContent("prefabs", "HeroPrefab13: {extends: HeroPrefab0}");
    SaveApi::Save(save::selectedHero, 13);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stage);
        Load(row.stage);
        EXPECT_EQ(TakeErrors(row.prop), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr);
        engine->Errors().clear();
    }
    SaveApi::Save(save::selectedHero, 0);
}

/// Writes down the cues that reach the hero and have no receiver of their own there.
class HeroEar final : public Script {
public:
    // One receiver is registered for each cue, and each takes its cue by value: the loop variable
    // is gone by the time a message arrives.
    static void Describe(ScriptType<HeroEar>& type) {
        for (Message cue : {msg::OutroHeroMessage, msg::UnlockHeroMessage})
            type.On(cue, [cue](HeroEar& self) { self.heard.push_back(cue); });
    }
    std::vector<Message> heard;
};

/// Writes down the road's cues that reach an object.
class RoadCueEar final : public Script {
public:
    static void Describe(ScriptType<RoadCueEar>& type) {
        for (Message cue : {msg::ObjectCueMessageA, msg::ObjectCueMessageB})
            type.On(cue, [cue](RoadCueEar& self) { self.heard.push_back(cue); });
    }
    std::vector<Message> heard;
};

TEST_F(DirectorTest, TheMillRoadsCuesReachTheLamplighterAndTheWatchmanOnceEachByTheirOwnNames) {
    UseScripts<RoadCueEar>();
    SaveApi::Save(save::stageProgress, 8);
    Load("8");
    const Ref<RoadCueEar> lamplighter = Named("Lamplighter")->Add<RoadCueEar>();
    const Ref<RoadCueEar> watchman = Named("Watchman")->Add<RoadCueEar>();
    Stage()->Send(msg::SectionClearedFinal);  // the walls open to the road's end
    Step();
    // He passes each of the two places, goes back behind it and passes it again. One cue for each
    // listener then shows that the second passing is ignored, and that neither hears the other's.
    for (const float x : {5.76f, 5.0f, 5.8f, 8.74f, 8.0f, 8.8f}) {
        Hero()->SetX(x);
        Step();
    }
    EXPECT_EQ(lamplighter->heard, std::vector{msg::ObjectCueMessageA});
    EXPECT_EQ(watchman->heard, std::vector{msg::ObjectCueMessageB});
}

TEST_F(DirectorTest, TheMillRoadsWalkOutAndTheYardsUnlockTellTheHero) {
    UseScripts<HeroEar>();
    SaveApi::Save(save::stageProgress, 8);
    Load("8");
    Ref<HeroEar> ear = Hero()->Add<HeroEar>();
    Stage()->Send(msg::StartOutro);
    EXPECT_EQ(ear->heard, std::vector{msg::OutroHeroMessage});

    Load("9");
    ear = Hero()->Add<HeroEar>();
    Wait(5);  // the walk-in has arrived and given control
    // The walk-in's arrival has already been used to give control, so a further arrival would do
    // nothing by itself. Arming the unlock first is what makes the next one count as the hero's
    // coming to it.
    Stage()->Send(msg::ArmUnlock);
    Stage()->Send(msg::WalkArrivedMessage);
    Wait(0.6f);
    EXPECT_EQ(ear->heard, std::vector{msg::UnlockHeroMessage});
}

TEST_F(DirectorTest, TheRoadHomeAskedForItsOutroRunsItsOwnAndNotTheWalkOut) {
    SaveApi::Save(save::stageProgress, 17);
    Load("17");
    Wait(3);
    const float x = Hero()->Position().x;
    Stage()->Send(msg::StartOutro);
    Wait(1);
    EXPECT_NEAR(Hero()->Position().x, x, 0.01f);  // the walk-out would be taking him off already
}

/// Writes down, with the time, the cues that reach the object it is put on.
class CueEar final : public Script {
public:
    static void Describe(ScriptType<CueEar>& type) {
        for (Message cue : {msg::PlayAppearClip, msg::IntroSoundA, msg::BossCueMessageC, msg::PlayRoarClip,
                            msg::BeginBattle, msg::SheatheMessage})
            type.On(cue, [cue](CueEar& self) { self.heard.push_back({cue, Time::Now()}); });
    }
    struct Heard {
        Message cue;
        float at;
    };
    std::vector<Heard> heard;
};

/// The cooperage yard, its two fights won and the hero at the cask's doors; the cask's cues reach the ear.
class CaskEntranceTest : public DirectorTest {
protected:
    Ref<CueEar> ComeToTheDoors() {
        UseScripts<CueEar>();
        SaveApi::Save(save::stageProgress, 9);
        Load("9");
        const Ref<CueEar> ear = Named("Boss")->Add<CueEar>();
        Wait(2);
        WinSection();
        const float bossX = Named("SectionAnchorNameC")->Position().x;
        // The same place serves twice. Standing at the boss's doors he is also past the second
        // fight's anchor, so that fight closes first; only when it is won does setting him there
        // again start the boss's. Each move needs its own step to be noticed.
        Hero()->SetX(bossX);
        Step();
        WinSection();
        Hero()->SetX(bossX);
        Step();
        return ear;
    }
};

TEST_F(CaskEntranceTest, TheCasksEntranceCuesItInTurnAndStartlesTheHeroAsItLands) {
    const Ref<CueEar> ear = ComeToTheDoors();
    const Ref<HeroController> hero = Hero()->Get<HeroController>();
    ASSERT_TRUE(WaitUntil([&] { return !ear->heard.empty(); }, 8));
    // The first cue is due at 6.85 s, so the start of the entrance is reckoned back from the time
    // it was heard. That cue sets the clock, and the later ones are measured against it.
    const float start = ear->heard.front().at - 6.85f;
    EXPECT_TRUE(hero->actionGate);
    // The landing follows the burst by 7.48 - 6.85 = 0.63 s, so 0.7 s is just enough. The gate is
    // checked as open beforehand, since only then does its closing mean something.
    ASSERT_TRUE(WaitUntil([&] { return !hero->actionGate; }, 0.7f)) << "the landing startles the hero";
    EXPECT_NEAR(Time::Now() - start, 7.48f, 0.05f);
    ASSERT_TRUE(WaitUntil([&] { return ear->heard.size() == 5; }, 5));
    const struct {
        Message cue;
        float at;
    } expected[] = {{msg::PlayAppearClip, 6.85f},
                    {msg::IntroSoundA, 6.85f},
                    {msg::BossCueMessageC, 7.48f},
                    {msg::PlayRoarClip, 9.08f},
                    {msg::BeginBattle, 10.97f}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ear->heard[i].cue, expected[i].cue) << i;
        EXPECT_NEAR(ear->heard[i].at - start, expected[i].at, 0.05f) << i;
    }
}

TEST_F(CaskEntranceTest, TheCaskStandsIdleBetweenBurstingOutAndItsRoar) {
    const Ref<CueEar> ear = ComeToTheDoors();
    const Ref<BoneAnimation> bones = ear->Object()->FindChild(ObjectName("ModelChild"))->Get<BoneAnimation>();
    const auto heard = [&](Message cue) {
        return std::ranges::any_of(ear->heard, [cue](const CueEar::Heard& each) { return each.cue == cue; });
    };
    ASSERT_TRUE(WaitUntil([&] { return heard(msg::PlayAppearClip); }, 8));
    // The clips are read on the very step in which the matching cue is heard, so each check sees
    // the change of pose as it happens: bursting out, then idle, then the roar.
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipAppear));
    ASSERT_TRUE(WaitUntil([&] { return heard(msg::BossCueMessageC); }, 1));
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipIdle));
    ASSERT_TRUE(WaitUntil([&] { return heard(msg::PlayRoarClip); }, 5));
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipRoar));
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipIdle));
}

// The boss fight's spawn clock stands still from its walls closing until the cask's minions come, so the first
// minion comes a full three seconds less only what the second fight left on the clock.
TEST_F(CaskEntranceTest, TheCasksFirstMinionWaitsOutTheClockFromTheMomentMinionsCome) {
    UseScripts<CueEar>();
    SaveApi::Save(save::stageProgress, 9);
    AddContent("scenes", "NoFirstFight: {extends: '9', children: {Stage: {StageDirector09: {sectionActiveA: false}}}}");
    Load("NoFirstFight");
    const Ref<CueEar> ear = Named("Boss")->Add<CueEar>();
    Wait(2);
    const float bossX = Named("SectionAnchorNameC")->Position().x;
    Hero()->SetX(bossX);
    Step();        // the second fight closes and its clock runs one frame
    WinSection();  // and one more
    Hero()->SetX(bossX);
    Step();  // the boss fight closes
    const auto began = [&] {
        return std::ranges::any_of(ear->heard, [](const CueEar::Heard& each) { return each.cue == msg::BeginBattle; });
    };
    ASSERT_TRUE(WaitUntil(began, 15));
    const int before = Enemies().spawnedCount;
    const int steps = StepsUntil([&] { return Enemies().spawnedCount > before; }, 4);
    int expected = 0;  // the second fight's two steps are on the clock; it turns once the sum reaches 3 s
    // Adds the frames up as the clock does, so that rounding falls the same way in both. Dividing
    // three seconds by the length of a step could come out one frame off, and the comparison is
    // exact.
    for (float clock = 2 * kStepSeconds; clock < 3.0f; clock += kStepSeconds) ++expected;
    EXPECT_EQ(steps, expected);
}

TEST_F(DirectorTest, TheCooperageYardsFirstClearFlagsTheChapterAndItsBossOnce) {
    for (const auto& [before, after] : {std::pair(9, 10), std::pair(12, 12)}) {
        SaveApi::Save(save::stageProgress, before);
        Load("9");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(9)), before == 9 ? 1 : 0);
        // This flag is not set back between the rounds, while the chapter's is. In the second
        // round the boss still counts as beaten and the chapter's end is not announced again.
        EXPECT_EQ(SaveApi::Load<int>(save::BossClearFlag(9)), 1);
        EXPECT_TRUE(LeadsToABonusStage());
        SaveApi::Save(save::FirstClearFlag(9), 0);  // as the menu does once it has shown the new chapter
    }
}

TEST_F(DirectorTest, TheCasksHoopOpensTheSecondTierOnlyWhenDroppedAndOnlyOnce) {
    UseScripts<CueEar>();
    for (const int tier : {1, 2}) {
        Relaunch();
        SaveApi::Save(save::stageProgress, 9);
        SaveApi::Save(save::unlockTier, tier);
        Load("9");
        const Ref<GameObject> hoop = Named("Hoop");
        // The drop is announced before the walk-in has arrived. The arrival that follows belongs
        // to the walk-in, so it must give control and must not be taken for the hero's reaching
        // the hoop.
        Stage()->Send(msg::BossDropMessage);
        Wait(2);
        EXPECT_TRUE(Hero()->Get<HeroController>()->joystick->stickEnabled) << "the walk-in's arrival gives control";
        EXPECT_TRUE(hoop->IsActive()) << "and takes nothing up";

        const Ref<CueEar> stage = Stage()->Add<CueEar>();
        hoop->SetPosition(Hero()->Position() + kRight * 0.3f);
        Stage()->Send(msg::BossDefeatEndMessage);
        Wait(0.9f);
        EXPECT_TRUE(stage->heard.empty());
        Wait(0.6f);
        // With the first tier he walks the 0.3 to the hoop and takes it, so it is gone and the
        // tier becomes 2. With the second already open the hoop is left lying. Both rounds end
        // with the tier at 2, in the save and in StageState.
        EXPECT_EQ(hoop->IsActive(), tier == 2) << tier;
        // Once the tier is open the hero skips the hoop, and a second later sheathes his blade.
        EXPECT_EQ(stage->heard.size(), tier == 2 ? 1u : 0u) << tier;
        EXPECT_EQ(SaveApi::Load<int>(save::unlockTier), 2);
        EXPECT_EQ(StageState::Find()->unlockTier, 2);
    }
}

TEST_F(DirectorTest, TimeRunsAgainHoweverTheFinishEnds) {
    for (const char* stage : {"5", "9", "14", "17", "19", "24", "28", "35"}) {
        for (const bool failed : {false, true}) {
            Load(stage);
            Stage()->Send(msg::StartFinish);
            Step(30);
            EXPECT_EQ(Time::Scale(), 0.15f);
            if (failed) {
                // The stage reloads itself while the finish still holds time back.
                const Ref<GameObject> before = Hero();
                Stage()->Send(msg::StageFail);
                ASSERT_TRUE(WaitUntil([&] { return !before; }, 3));
            } else {
                Wait(4);
            }
            EXPECT_EQ(Time::Scale(), 1) << stage;
        }
    }
}

TEST_F(DirectorTest, TheHarbourOpensOnlyAfterItsBossAndKeepsItsStevedoreCounted) {
    WinTheHarboursFirstFight();
    EXPECT_EQ(StageState::Find()->groupC.killedCount, 1) << "a won fight forgets only the main group";
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.76582f, 1e-4);

    Hero()->SetX(2.4f);
    Wait(4.5f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.19294f, 1e-4);
    WinSection();
    Wait(1);
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.19294f, 1e-4) << "the walls wait for the boss";
    // The boss's fall saves the progress at once, while the walls are still closed. Opening them
    // waits for the result to be done, so a stage left in between has already been saved.
    Stage()->Send(msg::BossDefeatMessageA);
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 6);
    Stage()->Send(msg::ResultDoneMessage);
    Wait(2.8f);
    EXPECT_NEAR(WallX(object::RightWallMarker), 3.76582f, 1e-4);
    EXPECT_EQ(Hero()->Layer(), layer::kHero);
}

TEST_F(DirectorTest, BossEntrancesAndCheersRunOnTheStageAndEndWithIt) {
    const auto director = [] { return Stage()->Get<StageDirector>(); };
    // The stage runs the boss's sequence under its name; the boss itself runs none of it.
    const auto runsOnStage = [&](Message sequence) {
        EXPECT_TRUE(director()->IsRunning(sequence)) << sequence.Text();
        for (Script* script : Named("Boss")->Scripts()) EXPECT_FALSE(script->IsRunning(sequence)) << sequence.Text();
    };
    WinTheHarboursFirstFight();
    Hero()->SetX(2.4f);
    Step();
    runsOnStage(msg::AppearRoutine);

    // The cheer after the boss: the harbour's and the moor's aftermath, the shore's return of control.
    for (const auto& [stage, cue] : {std::pair("5", msg::ResultDoneMessage), std::pair("17", msg::StartControlReturn),
                                     std::pair("19", msg::ResultDoneMessage)}) {
        // The harbour is still loaded from the check above and is used as it stands; the other two
        // stages are loaded fresh.
        if (Scenes::Current().Text() != stage) Load(stage);
        Stage()->Send(cue);
        Wait(0.6f);
        const Ref<CutsceneSequence> cheer = Named("Cheering")->Get<CutsceneSequence>();
        ASSERT_TRUE(cheer->IsPlaying()) << stage;
        // Ending the stage's routines must stop the cheering as well. If it kept playing, the
        // sequence would be running on its own object and would outlast the stage that began it.
        director()->StopAllRoutines();
        EXPECT_FALSE(cheer->IsPlaying()) << stage << ": the cheer halts with the stage";
    }

    Load("14");
    Stage()->Send(msg::StartBossEntrance);
    Wait(3.3f);
    runsOnStage(msg::AppearRoutine);

    Load("13");
    Wait(2);
    Hero()->SetX(Require(object::SectionAnchorNameA)->Position().x + 0.05f);
    Step();
    runsOnStage(msg::AppearRoutine);

    Load("17");
    Wait(5.5f);
    Stage()->Get<GroundUnitDirector>()->groundSpawned = 8;  // the moles give way to the rifts
    Wait(3);
    Enemies().spawnedCount = Enemies().killedCount = 24;
    ASSERT_TRUE(WaitUntil([&] { return director()->IsRunning(msg::ShockwaveRoutine); }, 8));
    runsOnStage(msg::ShockwaveRoutine);
    ASSERT_TRUE(WaitUntil([&] { return director()->IsRunning(msg::EntranceRoutine); }, 4));
    runsOnStage(msg::EntranceRoutine);
}

/// Counts the cues a released enemy gets as it jumps down.
class ReleaseWatch final : public Script {
public:
    static void Describe(ScriptType<ReleaseWatch>& type) {
        type.On(msg::FigureReleaseMessage, [](ReleaseWatch& self) { ++self.releases; });
        // A pooled enemy may come back as the same object, so what was counted in its earlier life
        // is forgotten as it leaves.
        type.On(msg::DespawnedMessage, [](ReleaseWatch& self) { self.releases = 0; });
    }

    int releases = 0;
};

// The cues go to the road's latest spawn a frame later, so a door's cooper let out meanwhile takes them.
TEST_F(DirectorTest, ACasksCuesGoToWhicheverCooperCameLast) {
    UseScripts<ReleaseWatch>();
    AddContent("prefabs", "WatchedCooper: {extends: EnemyFighterK, ReleaseWatch: {}}");
    AddContent("scenes",
               "Test: {extends: '7', children: {Stage: {StageDirector07: "
               "{figurePrefab: WatchedCooper, enemyPrefabA: WatchedCooper}}}}");
    SaveApi::Save(save::stageProgress, 7);
    Load("Test");
    Wait(1.5f);
    Hero()->SetX(0.6f);
    ASSERT_TRUE(WaitUntil([] { return Enemies().spawnedCount == 1; }, 5));
    // Waiting ends on the step in which the cask's cooper is counted, and his cues go out a frame
    // later. Sent in between, this cue makes the door's cooper the latest spawn by the time they
    // do.
    Stage()->Send(msg::SpawnAtEntranceA);  // in the very frame the cask bursts
    Step(2);
    const float caskX = Named("Cask1")->Position().x;
    int counted = 0;
    for (const Ref<ReleaseWatch>& cooper : FindAll<ReleaseWatch>()) {
        const bool fromTheCask = Abs(cooper->Position().x - caskX) < 0.1f;
        // The cask's own cooper, told by his place within 0.1 of it, hears nothing, and the other
        // gets the release meant for him. The count below makes sure that both were found, as the
        // loop would also pass on an empty list.
        EXPECT_EQ(cooper->releases, fromTheCask ? 0 : 1) << cooper->Position().x;
        ++counted;
    }
    EXPECT_EQ(counted, 2);
}

// On the mill road too, a cask's cues go to the latest spawn: a wall's cooper let out meanwhile takes them.
TEST_F(DirectorTest, AMillCasksCuesGoToWhicheverCooperCameLast) {
    UseScripts<ReleaseWatch>();
    // Only those who come from the walls carry the watch, so a release counted by it must have
    // been a cask's cue that went to the wrong one.
    AddContent("prefabs", "WallCooper: {extends: EnemyFighterK, ReleaseWatch: {}}");
    AddContent("scenes",
               "Test: {extends: '8', children: {Stage: {StageDirector08: "
               "{unitPrefabs: [WallCooper, WallCooper, WallCooper, WallCooper]}}}}");
    SaveApi::Save(save::stageProgress, 8);
    Load("Test");
    Wait(5);
    Stage()->Send(msg::ArmSection.Numbered(3));
    // A cask bursts on each of sixty frames while the third fight keeps coming from the walls.
    for (int frame = 0; frame < 60 + 210; ++frame, Step()) {
        if (frame < 60) Stage()->Send(msg::StartFigure6);
        // Nobody alive and nobody spawned, set again on each frame, keeps the fight from reaching
        // its limit, so wall coopers go on coming. The 210 frames after the last cask leave time
        // for the cues still on their way.
        Enemies().aliveCount = Enemies().spawnedCount = 0;
    }
    int cued = 0;
    for (const Ref<ReleaseWatch>& cooper : FindAll<ReleaseWatch>()) cued += cooper->releases;
    EXPECT_GT(cued, 0) << "no wall cooper took a cask's cues";
}

TEST_F(DirectorTest, TheCooperageRoadsThirdFightWaitsForItsCooperAndItsLastForTheCart) {
    SaveApi::Save(save::stageProgress, 7);
    Load("7");
    HoldSideChecks();
    Wait(1.5f);
    Hero()->SetX(0.6f);
    Step();
    WinSection();
    EXPECT_NEAR(WallX(object::RightWallMarker), 7.8685f, 1e-4);
    // The storehouse doors open the second fight.
    Hero()->SetX(2.2f);
    Wait(2.5f);
    EXPECT_NEAR(WallX(object::LeftWallMarker), 2.3f - 0.519717f, 1e-4);
    Wait(3.5f);  // its cask opens
    WinSection();

    Hero()->SetX(3.8f);
    Step();
    EXPECT_NEAR(WallX(object::LeftWallMarker), 3.7f - 0.519717f, 1e-4);
    EnemyGroup& coopers = StageState::Find()->groupC;
    WinSection();
    // The cooper comes with the fight's second cask, between 4.2 and 4.8 s after this win is
    // counted. The main group's quota is met long before, so from here on the fight waits for him
    // alone.
    Wait(4.2f);
    EXPECT_EQ(coopers.spawnedCount, 0) << "none comes before the fight's second cask opens";
    Wait(0.6f);
    ASSERT_EQ(coopers.spawnedCount, 1);
    const Ref<GameObject> cart = Named("RoadCart");
    EXPECT_NE(cart->Layer(), layer::kTarget);
    // His fall completes the fight, and in the same step the cart becomes a target. Before that it
    // could not be hit, so it cannot be broken ahead of its own fight.
    coopers.killedCount = 1;
    Step();
    EXPECT_EQ(cart->Layer(), layer::kTarget);
    EXPECT_NEAR(WallX(object::RightWallMarker), 7.8685f, 1e-4);

    // The last fight: every enemy falls as it comes, and the count stops one short until the cart is broken.
    Hero()->SetX(5.8f);
    Step();
    // Fells whoever has come on each poll and asks whether the road has opened. An open right wall
    // stands at 7.8685, well beyond 7.5, while that of a closed fight is nearer.
    const auto fallUntilItOpens = [] {
        Pool(pool::UnitPool).DespawnAll();
        Enemies().aliveCount = 0;
        Enemies().killedCount = Enemies().spawnedCount;
        return WallX(object::RightWallMarker) > 7.5f;
    };
    EXPECT_FALSE(WaitUntil(fallUntilItOpens, 8));
    EXPECT_EQ(Enemies().spawnedCount, 14);
    Stage()->Send(msg::RelayTriggeredMessage);
    EXPECT_TRUE(WaitUntil(fallUntilItOpens, 1));
    EXPECT_EQ(Enemies().spawnedCount, 0) << "a won fight starts the counts again";

    ExpectClearSaves("7", "8");
}

TEST_F(DirectorTest, TheCooperageRoadsLongOpeningIsDoneOnlyAfterItsLastClip) {
    AddContent("scenes", "Test: {extends: '7', children: {Stage: {StageDirector07: {introEnabled: true}}}}");
    SaveApi::Save(save::stageProgress, 7);
    Load("Test");
    Wait(11.75f);
    EXPECT_FALSE(StageState::Find()->introDone);
    Wait(0.25f);
    EXPECT_TRUE(StageState::Find()->introDone);
}

TEST_F(DirectorTest, TheResultPanelAddsUpItsRows) {
    Load("Arena");
    const Ref<GameObject> panel = Instantiate(PrefabName("ResultPanel"));
    Wait(61.5f);
    StageState::Find()->groupB.killedCount = 4;
    StageState::Find()->combo.bestCombo = 10;
    StageState::Find()->hitsTaken = 3;
    panel->Send(msg::ComputeScore);
    panel->Send(msg::PlayResult);
    Wait(6);
    EXPECT_EQ(Named("Time/Line/Points")->Get<TextMesh>()->Text(), "1:01");
    // The sum is 4390 + 400 + 500 + 8080 - 600 = 12770. Four kills bring 100 each, a combo of ten
    // 50 for each hit, and three hits taken cost 200 each; the time's 4390 fits 5000 less 10 for
    // each of the 61 full seconds.
    EXPECT_EQ(Named("Total/Line/Points")->Get<TextMesh>()->Text(), Concat(4390 + 400 + 500 + 20 * 404 - 600));
    // The arena has nobody who answers the panel's closing message, so one report is expected, and
    // it also shows that the panel ran to its end.
    EXPECT_EQ(TakeErrors("answers ResultDoneMessage"), 1);
}

TEST_F(DirectorTest, AResultPanelWithoutAHeroStopsAsItStarts) {
    Load("Arena");
    Hero()->Destroy();
    Step();
    engine->Errors().clear();
    Instantiate(PrefabName("ResultPanel"));
    Step();
    EXPECT_EQ(TakeErrors("tagged PlayerTag"), 1);
    engine->Errors().clear();
}

TEST_F(DirectorTest, AResultPanelRatesTheHerosHealthWhileTheHudIsAway) {
    Load("Arena");
    const Ref<GameObject> panel = Instantiate(PrefabName("ResultPanel"));
    Step();
    // The bar is switched off before the score is worked out, so the health has to come from the
    // hero. A panel that read it from the bar would find none.
    Require(tag::HealthBarTag)->SetActive(false);
    panel->Send(msg::ComputeScore);
    panel->Send(msg::ShowRatingRow);
    Wait(1.5f);
    // A 5000 time bonus gives 100, and a full bar 300.
    EXPECT_EQ(Named("Rating/Line/Count")->Get<TextMesh>()->Text(), "400");
}

/// Stage 6: the Warden's hold, broken by taps, then D's run to the lane's end.
class GasworksTest : public DirectorTest {
protected:
    // Empty until the run begins: D is put away during the hold, and look-ups by tag pass over
    // inactive objects. The tests use this to tell the hold from the run.
    static Ref<PartnerControllerD> Courier() { return FindWithTag<PartnerControllerD>(tag::PartnerDTag); }

    /// Taps until the hold breaks, by key or by touch; says whether it held until the last tap.
    bool BreakFree(bool byKey) {
        const Ref<TapHandler> taps = Named("TapHandler")->Get<TapHandler>();
        if (!WaitUntil([&] { return taps->armed; }, 15)) return false;
        const Vector2 middle{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2};
        for (int tap = 1; tap <= 37; ++tap) {
            // Checked before each of the 37 taps, so a hold that breaks too soon fails here, and
            // the check after the loop catches one that does not break at all. Together they fix
            // the number exactly.
            if (!taps->armed || Courier()) return false;
            byKey ? Press(key::AttackKey) : Tap(middle);
            Wait(0.1f);
        }
        return !taps->armed;
    }

    /// Rides the run out, with D kept out of the reach of gliders and clinker unless `hurt`.
    void RideToTheEnd(bool hurt) {
        ASSERT_TRUE(WaitUntil([] { return !!Courier(); }, 15));
        const Ref<PartnerControllerD> courier = Courier();
        EXPECT_EQ(Hero()->Position().x, -100);
        if (hurt) courier->Object()->Send(msg::HazardDamageMessage, 5);
        const auto clear = [&] {
            // The scene is asked first: once the run is over and the next scene has come,
            // `courier` is empty and must not be touched.
            if (Scenes::Current() != SceneName("6")) return true;
            if (hurt) return false;
            // Done again on each poll, because new flyers keep coming. The layer takes D out of
            // reach of what is on the ground, and the shots are lifted to a height at which they
            // pass over her.
            courier->Object()->SetLayer(layer::kDead);
            for (const Ref<Script>& shot : FindAll<Script>())
                if (shot->ClassName().starts_with("ShadowedFlyer")) shot->Object()->SetY(5);
            return false;
        };
        ASSERT_TRUE(WaitUntil(clear, 120));
    }
};

TEST_F(GasworksTest, TheWardensPanelComesAndGoesWhereItStandsAndOnlyATabletPlacesIt) {
    const struct {
        ScreenShape screen;
        Vector3 place;
        float scale;
    } cases[] = {{ScreenShape::Wide, {0.306523f, -0.221087f, 31.258f}, 0.00080283f},
                 {ScreenShape::Tablet, {0.306f, -0.221f, 31.258f}, 0.0006f}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Load("6");
        Step();
        const Ref<GameObject> panel = Named("BossPanelMount")->FindChild(ObjectName("BossPanel"));
        EXPECT_FALSE(panel->IsActive());
        Stage()->Send(msg::StartBossReady);
        Wait(1.3f);
        EXPECT_TRUE(panel->IsActive() && panel->FindChild(ObjectName("Name"))->IsActive());
        // The place is the same while the panel shows and after it is hidden, so it is switched on
        // and off where it stands. A panel that slid in would be caught by one of the two checks.
        EXPECT_LT(Distance(panel->LocalPosition(), row.place), 1e-4);
        EXPECT_NEAR(panel->LocalScale().x, row.scale, 1e-8);
        Stage()->Send(msg::HideBossPanel);
        EXPECT_FALSE(panel->IsActive());
        EXPECT_LT(Distance(panel->LocalPosition(), row.place), 1e-4);
    }
}

TEST_F(GasworksTest, AHeroShortOfAnyOfItsGasworksPrefabsIsNotEvenMade) {
    constexpr PrefabName kOwn[] = {prefab::Stage06CompanionPrefab, prefab::HeroFigurePrefab, prefab::PartnerDPrefab};
    for (int missing = 0; missing < 3; ++missing) {
        // Each round uses a hero number of its own, 13 to 15, because added prefabs stay: with a
        // shared number, the one left out in one round would have been supplied by another.
        const int hero = 13 + missing;
        SCOPED_TRACE(kOwn[missing].Text());
        AddContent("prefabs", Concat("HeroPrefab", hero, ": {extends: HeroPrefab0}"));
        for (int other = 0; other < 3; ++other)
            if (other != missing)
                AddContent("prefabs", Concat(kOwn[other].Numbered(hero), ": {extends: ", kOwn[other].Numbered(0), "}"));
        SaveApi::Save(save::selectedHero, hero);
        Load("6");
        EXPECT_EQ(TakeErrors(Concat("no prefab '", kOwn[missing].Numbered(hero), "'")), 1);
        EXPECT_FALSE(FindWithTag(tag::PlayerTag));
        TakeErrors("");  // the rest of the scene finds no hero
    }
}

// D and the parked hero each keep their health running on the run: the bar shows whichever changed last.
TEST_F(GasworksTest, OnTheRunTheBarShowsDsHealthAndStillThatOfTheParkedHero) {
    Relaunch();
    SaveApi::Save(save::stageProgress, 6);
    SaveApi::Save(save::savedHealth, 30);
    Load("6");
    ASSERT_TRUE(BreakFree(true));
    ASSERT_TRUE(WaitUntil([] { return !!Courier(); }, 15));
    const Ref<PlayerHealth> courier = Courier()->Get<PlayerHealth>(), hero = Hero()->Get<PlayerHealth>();
    const Ref<UiProgressBar> bar = FindWithTag<UiProgressBar>(tag::HealthBarTag);
    Wait(1);
    EXPECT_TRUE(hero->IsEnabled());
    Courier()->Object()->Send(msg::HazardDamageMessage, 5);
    Wait(0.1f);
    EXPECT_LT(courier->health, courier->maxHealth);
    EXPECT_FLOAT_EQ(bar->GetValue(), static_cast<float>(courier->health) / static_cast<float>(courier->maxHealth));
    // Lowered by hand, as nothing can reach the parked hero. The bar has just shown D's share and
    // must now change to his, which proves that both still write to it.
    hero->health -= 10;
    Wait(0.1f);
    EXPECT_FLOAT_EQ(bar->GetValue(), static_cast<float>(hero->health) / static_cast<float>(hero->maxHealth));
}

TEST_F(GasworksTest, ThirtySevenTapsByKeyOrTouchBreakTheHoldAndOnlyAnUnhurtRunEarnsTheAward) {
    // A hurt run first: it earns nothing, and does not stand in the way of a later one.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        Relaunch();
        SaveApi::Save(save::stageProgress, 6);
        Load("6");
        ASSERT_TRUE(BreakFree(byKey));
        // The first round taps the screen and is hurt, the second uses the key and is not, so two
        // rides cover both inputs and both outcomes. The hurt one has to come first to show that
        // it does not bar a later award.
        ASSERT_NO_FATAL_FAILURE(RideToTheEnd(!byKey));
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(1), 0), byKey ? 1 : 0);
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 7);
        EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(6)), 1);
    }
}

// J counts as a tap does, so the prompt names it beside the taps.
TEST_F(GasworksTest, TheHoldsPromptNamesJWhichBreaksItAndFitsEveryScreenInBothLanguages) {
    OnEveryScreenInEachLanguage<PromptWords>(
        {{"en", "Tap", "press J"}, {"es", "Toca", "pulsa J"}}, [&](const PromptWords& words) {
            SaveApi::Save(save::stageProgress, 6);
            Load("6");
            ASSERT_TRUE(WaitUntil([] { return !!Find(ObjectName{"TapPrompt"}); }, 20));
            ExpectNamesBothAndFits(*Named("TapPrompt")->Get<TextMesh>(), words);
            // The words name the key, and this shows that the key really does break the hold.
            EXPECT_TRUE(BreakFree(true));
        });
}

// A level-up that the save keeps for its frame comes on the stage's first one, while the scene has the controls away.
TEST_F(GasworksTest, ALevelUpOnTheFirstFrameShowsItsNoticeWhichClosesByTouchOrKeyAndTheStageGoesOn) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        Relaunch();
        SaveApi::Save(save::stageProgress, 6);
        SaveApi::Save(save::heroLevel, 4);
        int total = 0;
        for (int level = 1; level <= 4; ++level) total += ExperienceCounter::ExpToLeave(level);
        // Exactly what it takes to leave level 4, with a total that adds up over the first four
        // levels. The save is consistent in itself, and the level-up is due the moment the stage
        // loads.
        SaveApi::Save(save::heroExp, ExperienceCounter::ExpToLeave(4));
        SaveApi::Save(save::heroExpTotal, total);
        Load("6");
        EXPECT_EQ(SaveApi::Load<int>(save::heroLevel), 5);
        ASSERT_TRUE(WaitUntil([] { return Time::Scale() == 0; }, 2)) << "the notice stops the game";
        ASSERT_TRUE(Find(ObjectName("PopupPrefabA")));
        Wait(1.5f);  // it has typed out its text, and takes a confirm
        byKey ? Press(key::AttackKey) : Tap({200, 400});
        Step();
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_FALSE(FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled)
            << "the scene still has the controls";
        ASSERT_TRUE(BreakFree(byKey));
        ASSERT_NO_FATAL_FAILURE(RideToTheEnd(false));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 7);
    }
}

TEST_F(GasworksTest, DGoingDownRestartsTheStageAndTheRetryClears) {
    SaveApi::Save(save::stageProgress, 6);
    Load("6");
    ASSERT_TRUE(BreakFree(true));
    ASSERT_TRUE(WaitUntil([] { return !!Courier(); }, 15));
    const Ref<GameObject> fallen = Courier()->Object();
    // Held against the push zone she is thrown back to the edge again and again.
    Feed().SetAxis(key::HorizontalAxis, 1);
    ASSERT_TRUE(WaitUntil([&] { return !fallen; }, 120));
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_EQ(Scenes::Current().Text(), "6");
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 6);
    ASSERT_TRUE(BreakFree(false));
    ASSERT_NO_FATAL_FAILURE(RideToTheEnd(false));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 7);
}

TEST_F(GasworksTest, AClearSavesOnlyWhatIsNewAndTakesTheChapterEndsInTurn) {
    // The menu has shown the chapter's end and set the flag back; the stage is cleared again from further on.
    for (const auto& [progress, turn] : {std::pair(6, 1), std::pair(9, 2)}) {
        SaveApi::Save(save::stageProgress, progress);
        SaveApi::Save(save::alternatingKey, turn);
        Load("6");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        // The stage asks for at least 7: from 6 the progress rises to 7, and from 9 it stays at 9.
        // The turn changes with both clears, 1 to 2 and then 2 to 1, while the flag is raised by
        // the first alone.
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), Max(progress, 7));
        EXPECT_EQ(SaveApi::Load<int>(save::FirstClearFlag(6)), turn == 1 ? 1 : 0);
        EXPECT_EQ(SaveApi::Load<int>(save::alternatingKey), turn == 1 ? 2 : 1);
        SaveApi::Save(save::FirstClearFlag(6), 0);
    }
}

TEST_F(GasworksTest, EachBlowStaggersTheWardenAnotherWayThanTheLast) {
    SaveApi::Save(save::stageProgress, 6);
    Load("6");
    Wait(3);  // the Warden has come out for the hero
    const Ref<BoneAnimation> warden = Named("Boss")->GetInChildren<BoneAnimation>();
    constexpr ClipName kStaggers[] = {clip::BossClipA, clip::BossClipB, clip::BossClipC, clip::BossClipD};
    const auto playing = [&] {
        // Gives the clip's place in the list, or 4 if none of them is playing, as the search then
        // returns the end. The assertion in the loop has to catch that 4 before it is used as an
        // index into `seen`.
        return static_cast<int>(std::ranges::find_if(kStaggers, [&](ClipName c) { return warden->IsPlaying(c); }) -
                                std::begin(kStaggers));
    };
    std::array<int, 4> seen{};
    int last = 0;  // the first choice avoids the first clip
    for (int blow = 0; blow < 60; ++blow) {
        Stage()->Send(msg::ChooseBossClip);
        const int now = playing();
        ASSERT_LT(now, 4);
        EXPECT_NE(now, last);
        ++seen[now];
        // Choosing and remembering are separate cues. Without this one the next choice would steer
        // clear of an older clip, and could repeat the one just played.
        Stage()->Send(msg::RememberBossClip);
        last = now;
        Step();
    }
    EXPECT_TRUE(std::ranges::all_of(seen, [](int n) { return n > 0; }));
}

TEST_F(GasworksTest, TheRunStartsOnTimeBehindTheCarrierAndWidensTheView) {
    SaveApi::Save(save::stageProgress, 6);
    Load("6");
    Wait(1);
    const auto live = [](std::string_view kind) {
        return std::ranges::count_if(FindAll<Script>(), [&](const Ref<Script>& s) { return s->ClassName() == kind; });
    };
    const auto shots = [&] { return live("ShadowedFlyerA") + live("ShadowedFlyerB"); };
    Stage()->Send(msg::BossDefeat);
    // The shots begin between 9.1 and 9.3 s after the defeat. Earlier in the run D must find none
    // in her way.
    Wait(9.1f);
    EXPECT_EQ(shots(), 0);
    Wait(0.2f);
    EXPECT_GT(shots(), 0);
    const Ref<CameraController> camera = CameraController::Find();
    EXPECT_EQ(camera->target, Require(tag::AltTargetTag));
    EXPECT_FALSE(camera->clampToLimits || camera->lookAheadOn);
    // The first wave comes four seconds after the waves begin, at 11.2 s.
    Wait(15.1f - 9.3f);
    // 9.3 s had passed, and the wait brings the time to 15.1, a tenth short of 11.2 + 4 = 15.2.
    // The next check, at 15.3, must find the whole first wave of three.
    EXPECT_EQ(live("HazardTrapB"), 0);
    Wait(0.2f);
    EXPECT_EQ(live("HazardTrapB"), 3);
    const Ref<Camera> lens = FindWithTag<Camera>(tag::MainCameraTag);
    Wait(3);
    EXPECT_GE(lens->fieldOfView, 1.2f);
    EXPECT_LT(lens->fieldOfView, 1.21f);
}

TEST_F(GasworksTest, ASecondBossDefeatLeavesTheHeroOutOfPlay) {
    SaveApi::Save(save::stageProgress, 6);
    Load("6");
    Wait(1);
    Stage()->Send(msg::BossDefeat);
    Wait(7);
    ASSERT_NEAR(Hero()->Position().x, -100, 1e-3f);
    // The second defeat comes when the hero has already been parked at -100. It must not repeat
    // the part that handles him on the field, or he would stand in the lane again, visible and
    // within reach.
    Stage()->Send(msg::BossDefeat);
    Wait(0.5f);
    EXPECT_NEAR(Hero()->Position().x, -100, 1e-3f);
    EXPECT_FALSE(Hero()->GetInChildren<Renderer>()->IsEnabled());
}

// Only the walls move with the screen; the barrier stands where the scene put it, beyond the farthest wall.
TEST_F(DirectorTest, TheQuaysBarrierStaysPutBeyondTheRightWallOnEveryScreen) {
    for (const ScreenShape shape : kEveryScreenShape) {
        settings.screen = shape;
        Relaunch();
        Load("1");
        Step();
        const float barrierX = Named("Barrier")->Position().x;
        EXPECT_NEAR(barrierX, 1.855f, 1e-5f) << "screen " << static_cast<int>(shape);
        EXPECT_GE(barrierX - WallX(object::RightWallMarker), 0.08f - 1e-4f) << "screen " << static_cast<int>(shape);
        Stage()->Send(msg::OpenStageEnd);
        EXPECT_EQ(Named("Wreckage")->Position().x, barrierX) << "it breaks where it stood";
    }
}

TEST_F(DirectorTest, TheTutorialsDuelsComeOneAtATimeSevenInAllAndOfferTheHintOnce) {
    SaveApi::Save(save::stage01PromptFlag, 0);
    Load("1");
    const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
    health->maxHealth = health->health = 1000000;
    Stage()->Send(msg::ArmSection.Numbered(1));
    Step();
    Enemies().aliveCount = 0;
    for (int duel = 1; duel <= 7; ++duel) {
        ASSERT_TRUE(WaitUntil([duel] { return Enemies().spawnedCount == duel; }, 0.6f)) << duel;
        // As long as the next duellist would take at most, so a count that has not moved shows
        // that the one still alive holds the next back. Clearing `aliveCount` at the end of the
        // round lets him come.
        Wait(0.6f);
        EXPECT_EQ(Enemies().spawnedCount, duel) << "one at a time";
        // The hint is offered at the fifth duel, and the flag is saved as it is offered. The guide
        // then has to be told that it is done, so that the sixth duel can follow.
        if (duel == 5) {
            EXPECT_EQ(SaveApi::Load<int>(save::stage01PromptFlag), 1) << "offered at the fifth";
            Wait(0.7f);
            Stage()->Send(msg::GuideDoneMessage);
        }
        Enemies().aliveCount = 0;
        // The kill is counted as well as the empty field. Seven of both end the section, which is
        // seen from the count going back to zero.
        ++Enemies().killedCount;
    }
    Wait(0.6f);
    EXPECT_EQ(Enemies().spawnedCount, 0) << "the seventh down ends the duels";
}

TEST_F(DirectorTest, TheTutorialDressesEveryFiguresFirstLookBeforeAnySecond) {
    AddContent("scenes", "Bare: {extends: '1', children: {Figure2: {StageFigure: {secondBones: []}}}}");
    Load("Bare");
    Stage()->Send(msg::PlaceAllFigures);
    Stage()->Send(msg::SetFigureLooks);
    // The one report comes from figure 2. Figure 3 stands after it in the order and still wears
    // its first look, so the first looks were given out before the second ones began.
    EXPECT_EQ(TakeErrors("SetFigureLooks"), 1) << "figure 2 has no second look to take";
    const auto look = [](const char* figure, const char* bone) {
        return Named(figure)->GetInChildren<Figure>()->SwappedArt(ObjectName::From(bone));
    };
    EXPECT_EQ(look("Figure3", "EnemyBoneDefeatB"), SpriteName("LampCap"));
    EXPECT_EQ(look("Figure1", "key"), SpriteName("WindingKey"));
}

TEST_F(DirectorTest, WithTheHintsOffTheTutorialsMarkersShowNothingAndLookForNoParent) {
    Load("1");
    StageState::Find()->hintsOn = false;
    Stage()->Send(msg::PlaceAllFigures);
    // One of the figures that a marker could hang on is gone. If the parent were looked for before
    // the hint switch was asked, that marker would leave a report.
    Named("Figure3")->Destroy();
    Step();
    const int before = Pool(pool::StagePool).Count();
    for (int n = 1; n <= 17; ++n) Stage()->Send(msg::ShowMarker.Numbered(n, 2));
    Step();
    EXPECT_EQ(Pool(pool::StagePool).Count(), before);
    EXPECT_EQ(engine->Errors(), std::vector<std::string>());
}

TEST_F(DirectorTest, APassingFigureHiddenOnItsWayStaysHiddenAsItBreaksIntoARunAndIsThenRemoved) {
    Load("1");
    Stage()->Send(msg::StartWalkerRoutineA);
    const Ref<GameObject> walker = Named("Creeper");
    Wait(1);
    walker->SetActive(false);
    Wait(2.5f);
    // Asks for the object's own switch, which the walk's next stage must leave off. Three seconds
    // later the reference is empty, so being hidden does not keep the figure from being removed.
    EXPECT_FALSE(walker->IsActiveSelf());
    Wait(3);
    EXPECT_FALSE(walker);
}

// A suite of its own, so that it can be given its own list of stages: GoogleTest runs each
// parameterised suite with the lists instantiated for it.
class EachStageCue : public EachStage {};

// Every cue a stage answers works in its own scene, but for the few its scene leaves unusable, named below.
TEST_P(EachStageCue, EveryCueFindsWhatItNeedsInItsScene) {
    constexpr Message kSkipped[] = {msg::Awake,      msg::Start,      msg::StageClear,    msg::StageFail,
                                    msg::StartOutro, msg::ShowHint45, msg::StartDeparture};
    const char* stage = GetParam();
    Load(stage);
    // The list of receivers belongs to the class and not to the loaded object, so it stays good
    // through the reloads in the loop. The director is taken to be the last script on the stage's
    // object.
    const ScriptClass& director = Stage()->Scripts().back()->Class();
    for (const Receiver& cue : director.receivers) {
        // Stages 10 to 13 and the ember ring answer the cut-scene cues, but their scenes hold no cut-scene to play;
        // nothing calls for the first camera target of 34, 35 and 39, and their scenes set none.
        const bool needsCutscene = cue.message == msg::PlayCutscene || cue.message == msg::StopCutscene;
        const bool noCutscene = std::set<std::string_view>{"10", "11", "12", "13", "1003"}.contains(stage);
        const bool noTargetA =
            cue.message == msg::FollowTargetA && std::set<std::string_view>{"34", "35", "39"}.contains(stage);
        if (std::ranges::count(kSkipped, cue.message) || (needsCutscene && noCutscene) || noTargetA) continue;
        // A fresh scene for each cue, so that none of them meets what an earlier one has moved,
        // spent or destroyed. The wait below gives the routines that a cue starts time to fail.
        Load(stage);
        Stage()->Send(cue.message);
        Wait(4);
        EXPECT_EQ(engine->Errors(), std::vector<std::string>()) << stage << " " << cue.message.Text();
        engine->Errors().clear();
        // A cue may leave time slowed or stopped, and the next round's four seconds have to pass
        // at the normal rate.
        Time::SetScale(1);
    }
}

INSTANTIATE_TEST_SUITE_P(, EachStageCue,
                         testing::Values("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                         "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27",
                                         "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40",
                                         "41", "1003"),
                         StageCaseName);

// What the scenes may ask of a stage by name, besides what its own steps call.
TEST_F(DirectorTest, EachStageAnswersItsOwnStepsByName) {
    using namespace msg;
    const std::map<std::string, std::vector<Message>> steps{
        {"18", {StopSpawning}},
        {"24", {StartUnlockTier, WalkToUnlockPoint, PlaceEntrancePanel, HideEntrancePanel, StopSpawning, StopBossIdle}},
        {"26", {SpawnGroupC, SpawnAmbientEffect}},
        {"27", {StartClosingPhase, BreakObstacle}},
        {"33",
         {StartStrikeRun, SpawnStrike, StartDropIns, RandomCameraShake, ScrollTiles, StartSummonSmall, StartSummonLarge,
          SpawnSide, StartBursts, SpawnBurst, SpawnFlare}},
    };
    for (const auto& [stage, cues] : steps) {
        Load(stage.c_str());
        // Only asks whether there is a receiver and sends nothing, so a step that needs the stage
        // in a certain state can be listed here too.
        const std::vector<Receiver>& receivers = Stage()->Scripts().back()->Class().receivers;
        for (Message cue : cues)
            EXPECT_TRUE(
                std::ranges::any_of(receivers, [&](const Receiver& receiver) { return receiver.message == cue; }))
                << stage << " " << cue.Text();
    }
}

// A stage answers the shared cues its own script has and no others: the cut-scene's only where there is a cut-scene
// to play by cue, each flag's only where its scenes raise it, and none of those its script leaves out.
TEST_F(DirectorTest, EachStageAnswersOnlyTheSharedCuesItsScriptHas) {
    using namespace msg;
    const std::set<std::string> withCutscene{"2", "6", "7", "8", "10", "11", "12", "13", "14", "40", "1003"};
    const std::set<std::string> withHoldCue{"29", "30"};
    const std::set<std::string> withEventFlagCue{"9",  "10", "11", "12", "13", "16", "17", "19",  "20",
                                                 "21", "22", "23", "24", "28", "41", "42", "1003"};
    const std::map<std::string, std::vector<Message>> lacking{
        {"6",
         {SpawnA, SpawnB, SpawnC, StartFinish, SaveProgress, ActivateSectionC, PlayUiClipA, PlayUiClipB,
          SectionClearedFinal}},
        {"13", {SpawnB, SpawnC, ActivateSectionC}},
        {"15", {PlacePlayer}},
        {"14", {ActivateSectionC}},
        {"16", {SpawnB, SpawnC}},
        {"17", {SpawnA, SpawnB, SpawnC, ActivateSectionC}},
        {"18", {SpawnA, SpawnB, SpawnC, FollowTargetB}},
        {"19", {SpawnA, SpawnB, SpawnC}},
        {"20", {SaveProgress, StartFinish, ShowBossPanel, HideBossPanel}},
        {"22", {FollowTargetB}},
        {"23", {FollowTargetB, SpawnC}},
        {"25", {SpawnB, SpawnC, FollowTargetA, FollowTargetB, StartCameraRelease, PlayUiClipA, PlayUiClipB}},
        {"26", {SpawnB, SpawnC, SectionClearedFinal, ActivateSectionC, FollowTargetB, PlayUiClipA, PlayUiClipB}},
        {"27", {PlacePlayer}},
        {"30", {FollowTargetB}},
        {"32", {SectionClearedFinal}},
        {"33", {SpawnB, SpawnC, ActivateSectionC}},
        {"34", {SpawnA, SpawnB, SpawnC, FollowTargetB}},
        {"35", {SpawnA, SpawnB, SpawnC, ActivateSectionC, FollowTargetB, SectionCleared}},
        {"36",
         {SpawnA, SpawnB, SpawnC, ActivateSectionC, FollowTargetB, SaveProgress, StartFinish, ShowBossPanel,
          HideBossPanel}},
        {"37", {SpawnB, SpawnC}},
        {"38", {SpawnC, ActivateSectionC}},
        {"39", {SpawnA, SpawnB, SpawnC}},
        {"40", {SpawnB, SpawnC, ActivateSectionC, FollowTargetB}},
        {"Ending", {StageFail}},
        {"ExtraB", {ShowResult, NextSceneKeyMessage}},
    };
    std::vector<std::string> stages{"42", "1001", "1002", "1003", "Ending", "ExtraA", "ExtraB"};
    for (int number = 1; number <= 41; ++number) stages.push_back(std::to_string(number));
    for (const std::string& stage : stages) {
        Load(stage.c_str());
        const std::vector<Receiver>& receivers = Stage()->Scripts().back()->Class().receivers;
        const auto answers = [&](Message cue) {
            return std::ranges::any_of(receivers, [&](const Receiver& receiver) { return receiver.message == cue; });
        };
        // Compared with membership in the set, so this fails both ways: a listed stage that does
        // not answer and an unlisted one that does. The table of lacking cues works one way only
        // and says nothing of the cues it leaves out.
        for (Message cue : {PlayCutscene, StopCutscene})
            EXPECT_EQ(answers(cue), withCutscene.contains(stage)) << stage << " " << cue.Text();
        EXPECT_EQ(answers(SetHoldFlag), withHoldCue.contains(stage)) << stage;
        EXPECT_EQ(answers(SetEventFlag), withEventFlagCue.contains(stage)) << stage;
        const auto lacks = lacking.find(stage);
        // A stage without an entry gives the end of the map, which must not be read, so an empty
        // list takes its place.
        for (Message cue : lacks == lacking.end() ? std::vector<Message>() : lacks->second)
            EXPECT_FALSE(answers(cue)) << stage << " " << cue.Text();
    }
}

TEST_F(DirectorTest, StageShotsHitWhatTheyPassAndReturnToTheirPool) {
    Load("Arena");
    SpawnPool& effects = Pool(pool::EffectPool);
    struct Dummy final : Script {
        static void Describe(ScriptType<Dummy>& type) {
            type.On(msg::StruckMessage, [](Dummy& self) { ++self.struck; });
            type.On(msg::TargetedHitMessage, [](Dummy& self, int damage) { self.damage = damage; });
        }
        int struck = 0, damage = 0;
    };
    UseScripts<Dummy>();
    const Ref<Dummy> enemy =
        Make("{layer: 9, position: [-1, 1, 0], SphereCollider: {radius: 0.05}, Dummy: {}}")->Get<Dummy>();
    const Ref<Dummy> vehicle =
        Make("{layer: 10, tag: PartnerGTag, position: [-1, 1, 0], SphereCollider: {radius: 0.05}, Dummy: {}}")
            ->Get<Dummy>();
    for (const char* shot : {"RaycastShotPrefab", "TargetedShotPrefab", "WarnedHitPrefab"})
        effects.Spawn(PrefabName::From(shot), kUp);
    Wait(3.1f);
    EXPECT_GT(enemy->struck, 1);
    EXPECT_EQ(vehicle->damage, 10);
    EXPECT_EQ(effects.Count(), 0);
}

// A row shot strikes the cart while the two are close along the row, before the ball itself touches it.
TEST_F(DirectorTest, ARowShotHurtsTheCartWithinItsReachAlongTheRow) {
    Load("Arena");
    struct Cart final : Script {
        static void Describe(ScriptType<Cart>& type) {
            // Adds up what it is dealt, so a value of 10 means a single hit. Two hits in the one
            // step would show as 20.
            type.On(msg::TargetedHitMessage, [](Cart& self, int damage) { self.damage += damage; });
        }
        int damage = 0;
    };
    UseScripts<Cart>();
    const Ref<GameObject> cart =
        Make("{layer: 10, tag: PartnerGTag, position: [-1, 1, 0], SphereCollider: {radius: 0.05}, Cart: {}}");
    // The distances are those at the spawn. After one step's flight 0.28 has become about 0.263
    // and still hurts, while 0.34 has become about 0.323 and does not. Across the row 0.085 is
    // within reach and 0.1 is not.
    const struct {
        float x, z;
        bool hurts;
    } cases[] = {{0.28f, 0, true}, {0.34f, 0, false}, {0.2f, 0.085f, true}, {0.2f, 0.1f, false}};
    for (const char* shot : {"RowHazardPrefab", "TargetedShotPrefab"}) {
        for (const auto& row : cases) {
            cart->Get<Cart>()->damage = 0;
            Pool(pool::EffectPool).Spawn(PrefabName::From(shot), cart->Position() + Vector3{row.x, 0, row.z});
            Step();  // one frame's flight, 1/60 of a unit, then the test
            EXPECT_EQ(cart->Get<Cart>()->damage, row.hurts ? 10 : 0) << shot << " " << row.x << " " << row.z;
            Pool(pool::EffectPool).DespawnAll();
        }
    }
}

TEST_F(DirectorTest, AWallSpawnComesAwayFromTheHeroAndATieBringsOneOrTwo) {
    Load("10");
    Arena arena;
    arena.FindParts(DeviceClass::PhoneWide);
    const float left = WallX(object::LeftWallMarker), right = WallX(object::RightWallMarker);
    const float middle = (left + right) / 2;
    // Reads where the enemies came up and empties the pool for the next case. Sorted, so that a
    // tie that brings one from each wall compares equal whichever came first.
    const auto spawnedAt = [] {
        std::vector<float> xs;
        const SpawnPool& units = Pool(pool::UnitPool);
        for (int i = 0; i < units.Count(); ++i) xs.push_back(units.GetSpawned(i)->Position().x);
        Pool(pool::UnitPool).DespawnAll();
        std::ranges::sort(xs);
        return xs;
    };
    // A hero left of the middle gets an enemy from the right wall, and one right of it from the
    // left. On the middle itself the call for one picks the right wall, and the other call sends
    // one from each.
    const struct {
        float heroX;
        bool one;
        std::vector<float> walls;
    } cases[] = {
        {middle - 0.1f, true, {right}},  {middle + 0.1f, true, {left}},  {middle, true, {right}},
        {middle - 0.1f, false, {right}}, {middle, false, {left, right}},
    };
    for (const auto& row : cases) {
        const PrefabName enemy = PrefabName::From("EnemyFighterK");
        row.one ? arena.SpawnAtOneFarWall(enemy, row.heroX, middle) : arena.SpawnAtFarWall(enemy, row.heroX, middle);
        EXPECT_EQ(spawnedAt(), row.walls) << row.heroX << " " << row.one;
    }
}

class BridgeTest : public DirectorTest {
protected:
    static EnemyGroup& Shades() { return StageState::Find()->groupB; }
    static bool ControlsShown() { return FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled; }
    // Unlike WinSection this does not step, so the stage learns of it only with the next one. A
    // test can therefore count the shades as beaten together with another change.
    static void WinShades() { Shades().spawnedCount = Shades().killedCount = 99; }

    /// Past the opening, with the hero where the fights will start at once and out of harm's way.
    void StandAt(float x) {
        Load("16");
        // The controls are shown between 8 and 9 s after the load, so after nine the opening is
        // done and will not move the hero from where he is put.
        Wait(9);
        Hero()->SetX(x);
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
    }
};

TEST_F(BridgeTest, TheOpeningSetsTheHeroAshoreAndHandsOverOnTime) {
    Load("16");
    const Ref<CameraController> camera = CameraController::Find();
    Wait(2.8f);
    EXPECT_FALSE(camera->follow);
    EXPECT_FALSE(Hero()->Get<HeroController>()->modelVisible) << "aboard, out of sight";
    Wait(0.2f);
    EXPECT_TRUE(camera->follow);
    EXPECT_EQ(camera->target, Named("Ferry"));
    EXPECT_FLOAT_EQ(camera->followSpeed, 0.5f);
    EXPECT_NEAR(Named("Gangplank")->Position().x, 0.09121805f, 1e-6);
    // 7.75 s after the load the hero has been set on the shore and can be seen. The controls are
    // still held back at 8 s and must have come by 9.
    Wait(4.75f);
    EXPECT_NEAR(Hero()->Position().x, 0.03125846f, 1e-6);
    EXPECT_NEAR(Hero()->Position().z, -0.4225117f, 1e-6);
    EXPECT_TRUE(Hero()->Get<HeroController>()->modelVisible);
    Wait(0.25f);
    EXPECT_FALSE(ControlsShown());
    Wait(1);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(BridgeTest, WithoutItsFerryOrItsPlankTheOpeningNeverHandsOver) {
    for (const char* missing : {"introActor", "introMarker"}) {
        SCOPED_TRACE(missing);
        Relaunch();
        AddContent("scenes",
                   std::string("Test: {extends: '16', children: {Stage: {StageDirector16: {") + missing + ": null}}}}");
        Load("Test");
        // A second longer than the opening takes, so controls that are still hidden show that it
        // stopped and is not merely late.
        Wait(10);
        EXPECT_EQ(TakeErrors("empty"), 1);
        EXPECT_TRUE(CameraController::Find()->follow);
        EXPECT_FALSE(ControlsShown());
    }
}

TEST_F(BridgeTest, TheBridgeAnswersNoCutSceneAndNoSpawnsButItsOwn) {
    Load("16");
    for (Message spare : {msg::SpawnB, msg::SpawnC, msg::PlayCutscene, msg::StopCutscene}) {
        Stage()->Send(spare);
        Step();
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0) << spare.Text();
    }
}

// The quarry, the kiln yard and the crusher yard have no cut-scene; only the quarry has a second camera target,
// and only the kiln yard a third spawn.
TEST_F(DirectorTest, TheYardsIgnoreTheCuesTheyHaveNoUseFor) {
    const struct {
        const char* stage;
        std::vector<Message> unused;
    } cases[] = {
        {"21", {msg::PlayCutscene, msg::StopCutscene}},
        {"22", {msg::PlayCutscene, msg::StopCutscene, msg::FollowTargetB}},
        {"23", {msg::PlayCutscene, msg::StopCutscene, msg::FollowTargetB, msg::SpawnC}},
    };
    for (const auto& row : cases) {
        Load(row.stage);
        Wait(0.3f);
        const Ref<GameObject> target = CameraController::Find()->target;
        for (Message cue : row.unused) {
            // Counted anew before each cue, so that an enemy that came before it is not put down
            // to it.
            const int units = Pool(pool::UnitPool).Count();
            Stage()->Send(cue);
            Step();
            EXPECT_EQ(engine->Errors(), std::vector<std::string>()) << row.stage << " " << cue.Text();
            engine->Errors().clear();
            EXPECT_EQ(CameraController::Find()->target, target) << row.stage << " " << cue.Text();
            EXPECT_EQ(Pool(pool::UnitPool).Count(), units) << row.stage << " " << cue.Text();
        }
    }
}

TEST_F(BridgeTest, ANotchedScreenKeepsItsCameraAndGetsItsOwnWalls) {
    // A 3:2 screen draws both walls in by 0.083, so -0.2285 becomes -0.1455 and 6.5885 becomes
    // 6.5055. A notched one moves only the left limit, 0.3 + 0.157 = 0.457; unlike on stage 10,
    // the camera itself starts where it does on a wide screen.
    const struct {
        ScreenShape screen;
        float leftWall, rightWall, leftLimit;
    } cases[] = {
        {ScreenShape::ThreeByTwo, -0.1455f, 6.5055f, 0.3f},
        {ScreenShape::Tablet, -0.2285f, 6.5885f, 0.3f},
        {ScreenShape::Notched, -0.2285f, 6.5885f, 0.457f},
    };
    Load("16");
    const float wideCameraX = CameraController::Find()->Position().x;
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Load("16");
        EXPECT_EQ(CameraController::Find()->Position().x, wideCameraX);
        EXPECT_NEAR(WallX(object::LeftWallMarker), row.leftWall, 1e-5);
        EXPECT_NEAR(WallX(object::RightWallMarker), row.rightWall, 1e-5);
        EXPECT_NEAR(CameraController::Find()->leftLimit.x, row.leftLimit, 1e-5);
    }
}

TEST_F(BridgeTest, TheShadesComeTwoAtATimeEveryTwoSeconds) {
    StandAt(1.1f);
    WinSection();
    Hero()->SetX(2.7f);
    Step();
    ASSERT_EQ(Enemies().spawnedCount, 0) << "the first fight is over and the shades' has begun";
    // The first shade is due between 1.65 and 2.05 s, and each later check comes two seconds after
    // the one before, so each falls shortly after a turn of the clock.
    Wait(1.65f);
    EXPECT_EQ(Shades().spawnedCount, 0);
    Wait(0.4f);
    EXPECT_EQ(Shades().spawnedCount, 1);
    Wait(2);
    EXPECT_EQ(Shades().spawnedCount, 2);
    Wait(2);
    EXPECT_EQ(Shades().spawnedCount, 2) << "two are alive";
    // Two alive is the limit, and the turn above passed without a spawn. Making room lets the next
    // turn bring the third.
    Shades().aliveCount = 1;
    Wait(2);
    EXPECT_EQ(Shades().spawnedCount, 3);
    EXPECT_EQ(Enemies().spawnedCount, 0);
}

TEST_F(BridgeTest, TheShadesComeAboutTheMiddleOfTheirFightWhereverTheMarkerWasLeft) {
    // The marker is put at 0, far from the second fight. If the shades still come up within 0.6 of
    // the arena's middle, the fight has moved the marker there itself.
    AddContent("scenes",
               "Test: {extends: '16', children: {Markers: {children: {MidMarker: {position: [0, 0, -0.3]}}}}}");
    Load("Test");
    Wait(9);
    Hero()->SetX(1.1f);
    Hero()->Get<PlayerHealth>()->maxHealth = Hero()->Get<PlayerHealth>()->health = 1000000;
    WinSection();
    Hero()->SetX(2.7f);
    Step();
    const float middle = (WallX(object::LeftWallMarker) + WallX(object::RightWallMarker)) / 2;
    EXPECT_NEAR(Named("MidMarker")->Position().x, middle, 1e-5);
    ASSERT_TRUE(WaitUntil([] { return Shades().spawnedCount > 0; }));
    const SpawnPool& units = Pool(pool::UnitPool);
    for (int i = 0; i < units.Count(); ++i) EXPECT_NEAR(units.GetSpawned(i)->Position().x, middle, 0.6f + 1e-4);
}

// The bridge's shades and the pass's bell walkers come up between the depth limits, a little short of the front
// one and of the back one.
TEST_F(DirectorTest, ShadesAndBellWalkersComeUpALittleShortOfEitherDepthLimit) {
    const struct {
        const char* stage;
        Message cue;
        float frontInset, backInset;
    } cases[] = {{"16", msg::SpawnAtMid, 0.06f, 0.08f}, {"25", msg::StartEntrantPair, 0.01f, 0.01f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stage);
        Load(row.stage);
        const float front = Named("FrontLimitMarker")->Position().z, back = Named("BackLimitMarker")->Position().z;
        ASSERT_LT(front, back);
        SpawnPool& units = Pool(pool::UnitPool);
        // Each starts at the opposite limit, so the first spawn replaces both, and two hundred
        // draws then narrow down the range really used.
        float nearest = back, farthest = front;
        for (int i = 0; i < 200; ++i) {
            units.DespawnAll();
            Stage()->Send(row.cue);
            ASSERT_EQ(units.Count(), 1);
            const float z = units.GetSpawned(0)->Position().z;
            nearest = std::min(nearest, z);
            farthest = std::max(farthest, z);
        }
        // Each end is checked twice. For the bridge's front the nearest must lie at least 0.06
        // inside, so that the margin is kept, and less than 0.12, so that the range really reaches
        // down to the margin and is not simply narrower.
        EXPECT_GE(nearest, front + row.frontInset - 1e-5f);
        EXPECT_LT(nearest, front + row.frontInset * 2);
        EXPECT_LE(farthest, back - row.backInset + 1e-5f);
        EXPECT_GT(farthest, back - row.backInset * 2);
    }
}

TEST_F(BridgeTest, TheLastFightBringsBothGroupsTogetherAndEndsOnlyWhenBothAreBeaten) {
    StandAt(1.1f);
    WinSection();
    Hero()->SetX(2.7f);
    Step();
    WinShades();
    Hero()->SetX(4.2f);
    Step();
    ASSERT_TRUE(WaitUntil([] { return Enemies().spawnedCount > 0; }));
    EXPECT_EQ(Enemies().spawnedCount, 1);
    EXPECT_EQ(Shades().spawnedCount, 1) << "one of each on the same turn";
    const float closedRightWall = WallX(object::RightWallMarker);

    WinSection();
    Wait(1);
    EXPECT_EQ(WallX(object::RightWallMarker), closedRightWall) << "the shades still fight";
    // The main group is counted again, as the fight went on during the second of waiting. The
    // shades follow before the next step, which then finds both groups beaten.
    WinSection();
    WinShades();
    Step();
    EXPECT_GT(WallX(object::RightWallMarker), 6);
    EXPECT_EQ(Shades().killedCount, 0);

    // The way out begins between 5.45 and 5.5. Short of it the controls have to stay with the
    // player, although the last fight is won.
    Hero()->SetX(5.45f);
    Wait(0.5f);
    EXPECT_TRUE(ControlsShown()) << "the way out is further";
    Hero()->SetX(5.5f);
    Step();
    EXPECT_FALSE(ControlsShown());
    EXPECT_EQ(CameraController::Find()->target, Named("FarShore"));
    Wait(0.45f);
    const SpawnPool& stagePool = Pool(pool::StagePool);
    int hints = 0;
    // The hint is known by its place and its tilt and not by a name, so the count of one shows
    // both that it came and that it did not come twice.
    for (int i = 0; i < stagePool.Count(); ++i)
        if (const Ref<GameObject> spawned = stagePool.GetSpawned(i);
            Distance(spawned->Position(), {6.006f, 0.412f, -0.073f}) < 1e-5 && spawned->Rotation() == kTilt)
            ++hints;
    EXPECT_EQ(hints, 1);
    ASSERT_TRUE(Reaches(scene::LoadingScene, 2));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 17);
}

TEST_F(BridgeTest, AClearSavesOnlyWhatIsNewAndALossRestartsTheBridge) {
    ExpectClearSaves("16", "17");
    Relaunch();
    Load("16");
    Wait(9);
    Hero()->SetX(1.1f);
    const Ref<HeroController> hero = Hero()->Get<HeroController>();
    ASSERT_TRUE(WaitUntil([&] { return hero->health->health <= 0; }, 600));
    ASSERT_NO_FATAL_FAILURE(Retry());
    EXPECT_EQ(Scenes::Current().Text(), "16");
}

TEST_F(BridgeTest, TheSkysFlashShowsEachColourOneStepLate) {
    Load("16");
    const Ref<Renderer> sky = Named("Sky")->Get<Renderer>();
    // Two rounds, so that a flash which left its last colour behind after the reset would start
    // the second one wrong.
    for (int flash = 0; flash < 2; ++flash) {
        Stage()->Send(msg::StartTintFlash);
        Wait(0.2f);
        EXPECT_LT(sky->color.r, 1.6f) << "the last colour is kept back";
        EXPECT_GT(sky->color.r, 1.f);
        Stage()->Send(msg::ResetTint);
        EXPECT_EQ(sky->color, kWhite);
    }
}

TEST_F(BridgeTest, TheDeckTilesLeapOverEachOtherOnlyInsideTheirRange) {
    const LeapfrogTiles tiles{{0.932f, 4.3f}, 1.23f, 0.06f};
    // Tiles 1.23 long, with 0.06 to spare. At 2.3 the follower is past 2.23 + 0.06 = 2.29, so both
    // move on by 1.23; at 1.05 it is short of 1.0 + 0.06 = 1.06, so both move back. 4.3 and 0.932
    // would each cause a leap, but lie on the range's bounds, which are not part of it.
    const struct {
        float follower, rear, front, rearAfter, frontAfter;
    } cases[] = {
        {2.3f, 1.0f, 2.23f, 2.23f, 3.46f},   // past the front tile
        {1.05f, 1.0f, 2.23f, -0.23f, 1.0f},  // back over the rear one
        {1.5f, 1.0f, 2.23f, 1.0f, 2.23f},    // between them
        {4.3f, 1.0f, 2.23f, 1.0f, 2.23f},    // at the bounds, nothing moves
        {0.932f, 1.0f, 2.23f, 1.0f, 2.23f},
    };
    for (const auto& row : cases) {
        const Ref<GameObject> rear = Make("{}"), front = Make("{}");
        rear->SetX(row.rear);
        front->SetX(row.front);
        tiles.Follow(row.follower, *rear, *front);
        EXPECT_FLOAT_EQ(rear->Position().x, row.rearAfter) << row.follower;
        EXPECT_FLOAT_EQ(front->Position().x, row.frontAfter) << row.follower;
    }
}

}  // namespace
}  // namespace cinder
