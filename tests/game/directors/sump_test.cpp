/*
 * Plays stage 35 from its first hall to its way out and checks what the stage does to walls,
 * camera, pools, named objects and saves. Tests put the hero at a place, write the spawned, killed
 * and standing counts of a group, or send the stage a message, then let steps or seconds pass
 * before they look. Screen shape and saved values are set before the stage loads, because they are
 * meant to shape how it opens. Tests that remove a script, a marker or a pool's room do so to
 * provoke errors, count them, and empty the error list before they end.
 */
#include <string>

#include "game/directors/arena.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

constexpr EnemyGroupId B = EnemyGroupId::B;
constexpr float kSump = 5.3f;  // the scene's marker of the sump

class SumpTest : public StageTest {
protected:
    static float LeftWallX() { return WallX(object::LeftWallMarker); }
    static float RightWallX() { return WallX(object::RightWallMarker); }
    static Ref<CameraController> Camera() { return CameraController::Find(); }

    // The order matters: the screen is chosen before the relaunch, the progress saved after it,
    // and both come before the stage is entered. Progress 35 is the stage's own number, so a win
    // has something new to save, namely 36.
    void EnterOn(ScreenShape screen, float x) {
        settings.screen = screen;
        Relaunch();
        SaveApi::Save(save::stageProgress, 35);
        Enter("35", x);
    }
    /// Past both halls, at the sump's marker.
    void ReachSump(ScreenShape screen) {
        EnterOn(screen, 0.95f);
        // Two turns finish two halls. Entering at 0.95 has closed the first; ten spawned, ten
        // killed and none standing end it, and the move to 3.1 closes the second. The next turn
        // ends that one and moves the hero on to 5.3. The step between count and move lets the
        // stage notice the end before he is elsewhere.
        for (const float hall : {3.1f, kSump}) {
            Count(B, 10, 10, 0);
            Step();
            Hero()->SetX(hall);
            Step();
        }
    }
};

TEST_F(SumpTest, TheSumpSavesOnlyWhatIsNewAndALossRestartsIt) { ExpectClearAndFailSave("35", "36"); }

TEST_F(SumpTest, EachHallSummonsTenDrudgesBesideTheHeroWhileFewerThanFourStand) {
    Enter("35", 0.95f);
    // The hero stands at 0.95, just past the hall's own place at 0.9, and the wall goes up at 0.9
    // + 1.044381 = 1.944381.
    EXPECT_NEAR(RightWallX(), 0.9f + 1.044381f, 1e-5) << "the first hall closes";
    const SpawnPool& units = Pool(pool::UnitPool);
    Wait(0.9f);
    EXPECT_EQ(Group(B).spawnedCount, 0) << "the first comes after a second";
    Wait(0.3f);
    ASSERT_EQ(Group(B).spawnedCount, 1);
    const Vector3 drudge = units.GetSpawned(0)->Position();
    EXPECT_LE(std::abs(drudge.x - Hero()->Position().x), 0.5f);
    EXPECT_GE(Pool(pool::EffectPool).Count(), 5) << "through a portal with four bursts";
    // Only its side is set on the portal: it keeps its prefab's height and depth.
    Ref<GameObject> portal;
    // Names are matched by their beginning, and inactive objects are passed over, so a portal
    // resting in the pool is not taken for the one in use. If several matched, the last would be
    // kept.
    for (GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with("SummonEffectNameC")) portal = Ref<GameObject>(each);
    ASSERT_TRUE(portal);
    // The side is carried by the sign of the x scale, which may be either here, so only its size
    // is compared. Height and depth must keep their sign too.
    EXPECT_FLOAT_EQ(std::abs(portal->LocalScale().x), 0.0009809104f);
    EXPECT_FLOAT_EQ(portal->LocalScale().y, 0.0009809104f);
    EXPECT_FLOAT_EQ(portal->LocalScale().z, 0.0009809104f);

    // A full hall or four standing bring nobody, and the clock still turns.
    for (const auto& [spawned, alive] : {std::pair(10, 0), std::pair(5, 4)}) {
        // The first pair has used up the hall's ten though nobody stands; the second has five
        // still to come but four standing. Each limit has to hold by itself, over a wait longer
        // than the clock needs for a summon.
        Count(B, spawned, 0, alive);
        Wait(3.2f);
        EXPECT_EQ(Group(B).spawnedCount, spawned);
    }
    // Nine spawned and three standing is one below both limits, so exactly one more may come. It
    // arrives within 1.6 s because the clock was not held back during the waits above.
    Count(B, 9, 0, 3);
    Wait(1.6f);
    EXPECT_EQ(Group(B).spawnedCount, 10);
    // All ten have come and none is counted as standing, yet nine kills do not end the hall: the
    // kill count decides.
    Count(B, 10, 9, 0);
    Step();
    EXPECT_NEAR(RightWallX(), 0.9f + 1.044381f, 1e-5) << "until the tenth falls";
    Count(B, 10, 10, 0);
    Step();
    // The wall moves out to 5.3 + 2.31 + 0.5285 = 8.1385. The spawned count is back at 0 in the
    // same step, ready for the next hall.
    EXPECT_NEAR(RightWallX(), kSump + 2.31f + 0.5285f, 1e-5) << "then the whole stage opens";
    EXPECT_EQ(Group(B).spawnedCount, 0);

    Hero()->SetX(3.1f);
    Step();
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "and the second hall closes in turn";

    // The scene's own single spawns: a mire hand off the walls beside the hero, a flare at its fixed place.
    Hero()->SetX(RightWallX());
    Stage()->Send(msg::SpawnNear);
    const Ref<GameObject> hand = units.GetSpawned(units.Count() - 1);
    // The two checks together leave the range from one unit left of the wall up to the wall
    // itself. With the hero right at the wall, a place picked evenly on both sides of him could
    // land beyond it.
    EXPECT_NEAR(hand->Position().x, RightWallX() - 0.5f, 0.5f);
    EXPECT_LE(hand->Position().x, RightWallX());
    const SpawnPool& effects = Pool(pool::EffectPool);
    Stage()->Send(msg::SpawnFixedEffect);
    EXPECT_EQ(effects.GetSpawned(effects.Count() - 1)->Position(), (Vector3{0.238f, 0.535f, -0.167f}));
}

TEST_F(SumpTest, BurstsThatDoNotAnswerTheirCuesAndAColossusThatDoesNotWakeAreReported) {
    Enter("35", 0.95f);
    // Bursts left without their scripts are all the pool has for the first summon.
    SpawnPool& effects = Pool(pool::EffectPool);
    std::vector<Ref<GameObject>> deaf;
    // The bursts are all taken out first so that their scripts can be removed, then handed back
    // after a step. The summon below is then served from these.
    for (int i = 0; i < 64; ++i) deaf.push_back(effects.Spawn(prefab::SummonEffectNameD, {}));
    for (const Ref<GameObject>& burst : deaf) burst->GetByClassName("BouncingDebrisB")->Remove();
    Step();
    for (const Ref<GameObject>& burst : deaf) effects.Despawn(burst);
    // Errors raised while preparing the pool must not be counted among the eight expected below.
    engine->Errors().clear();
    ASSERT_TRUE(WaitUntil([] { return Group(B).spawnedCount > 0; }, 2));
    EXPECT_EQ(TakeErrors("answers"), 8) << "two cues to each of the four bursts";

    // With no script left on the boss, nothing can answer the wake-up cue. The wait of 0.55 s
    // reaches just past the moment at which the boss is brought in.
    for (Script* script : Named("Boss")->Scripts()) script->Remove();
    Step();
    Stage()->Send(msg::ObjectBrokenMessage);
    Wait(0.55f);
    EXPECT_EQ(TakeErrors("answers StageButtonHighlightMessage"), 1);
    engine->Errors().clear();
}

TEST_F(SumpTest, ASummonWhosePortalAFullPoolRefusesBringsNobody) {
    Enter("35", 0.95f);
    SpawnPool& effects = Pool(pool::EffectPool);
    effects.CreatePrefabPool({.prefab = prefab::SummonEffectNameC, .limit = 1});
    // Kept full: a portal leaves by itself once its look has played.
    for (int step = 0; step < 90; ++step, Step()) effects.Spawn(prefab::SummonEffectNameC, {-5, 0, 0});
    EXPECT_EQ(Group(B).spawnedCount, 0);
    // One error in ninety steps: the failed summon is reported and not tried again at every step.
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    engine->Errors().clear();
}

TEST_F(SumpTest, OnlyTheCueThatClosesAHallStopsItTheWayOutLeavesItFighting) {
    // Both cues move the right wall out by 0.6, so the wall alone cannot tell them apart. The
    // director's field does: it turns false after the first cue and stays true after the second.
    for (const Message cue : {msg::SectionClearedFinal, msg::StartExitOpening}) {
        Enter("35", 0.95f);
        const Ref<Script> director = Stage()->GetByClassName("StageDirector35");
        const float wall = RightWallX();
        Stage()->Send(cue);
        Wait(2.1f);
        EXPECT_NEAR(RightWallX(), wall + 0.6f, 1e-5) << cue.Text();
        EXPECT_EQ(director->GetField("sectionActiveA").As<bool>(), cue == msg::StartExitOpening) << cue.Text();
    }
}

TEST_F(SumpTest, TheWalkwayFollowsTheHeroInItsOwnStepEvenWhenTheFightsStepFails) {
    Enter("35", 0.3f);
    Named("EventMarkerName35")->Destroy();  // the fights' step now fails at the sump's marker every frame
    Step();
    const Ref<GameObject> rear = Named("WalkwayA"), front = Named("WalkwayB");
    const float frontX = front->Position().x;
    // Once the hero is past the front tile, the pair moves on by one tile length of 2.881606: the
    // rear takes the front's old place and the front goes one length further.
    Hero()->SetX(frontX + 0.1f);
    Step();
    // Without this check the test could pass with the fights' step running normally, and would
    // show nothing about the two being independent.
    EXPECT_FALSE(engine->Errors().empty()) << "the fights' step fails";
    EXPECT_FLOAT_EQ(rear->Position().x, frontX);
    EXPECT_FLOAT_EQ(front->Position().x, frontX + 2.881606f);
    engine->Errors().clear();
}

TEST_F(SumpTest, TheWalkwaySinksAtTheSumpAndTheBrokenPostWakesTheColossus) {
    // The inset draws each wall towards the hero, and the limit inset is how far the camera's
    // limit lies inside its wall. With the hero at 5.3 on the notched screen, the walls stand at
    // 4.780283 and 6, the left limit at 5.460283 and the right one at 5.345, so left exceeds
    // right.
    const struct {
        ScreenShape screen;
        float inset;
        Span limitInset;
    } cases[] = {{ScreenShape::ThreeByTwo, 0.083f, {0.4455f, 0.4455f}},
                 {ScreenShape::Wide, 0, {0.5285f, 0.5285f}},
                 {ScreenShape::Notched, 0, {0.68f, 0.655f}},
                 {ScreenShape::Tablet, 0, {0.5285f, 0.5285f}}};
    for (const auto& row : cases) {
        ReachSump(row.screen);
        const float h = Hero()->Position().x;
        const Ref<GameObject> tile = Named("WalkwayA"), post = Named("SluicePost"), boss = Named("Boss");
        Wait(3.5f);
        EXPECT_LT(tile->Position().y, 1) << "the walkway is still there";
        Wait(0.2f);
        EXPECT_EQ(tile->Position().y, 10);
        const float left = h - 0.519717f + row.inset, right = h + 0.7f - row.inset;
        EXPECT_NEAR(LeftWallX(), left, 1e-5);
        EXPECT_NEAR(RightWallX(), right, 1e-5);
        // On a notched screen the limits cross in so narrow a pit, and each keeps its own side.
        EXPECT_NEAR(Camera()->leftLimit.x, left + row.limitInset.left, 1e-5);
        EXPECT_NEAR(Camera()->rightLimit.x, right - row.limitInset.right, 1e-5);
        Wait(2.1f);
        const float middle = (left + right) / 2;
        EXPECT_NEAR(post->Position().x, middle, 1e-5) << "the post stands between the walls";
        EXPECT_EQ(post->Layer(), 14) << "out of reach while it fades in";
        Wait(1);
        EXPECT_EQ(post->Layer(), 15);

        Stage()->Send(msg::ObjectBrokenMessage);
        // The two waits enclose the wake-up: at 0.45 s the boss is still at its resting place of
        // -5, at 0.55 s it stands midway between the walls.
        Wait(0.45f);
        EXPECT_EQ(boss->Position().x, -5) << "the Colossus is still away";
        Wait(0.1f);
        EXPECT_NEAR(boss->Position().x, middle, 1e-5);
        EXPECT_FLOAT_EQ(Camera()->offset.z, -29.65f);
        Wait(2);
        EXPECT_EQ(Named("Grate")->LocalPosition().y, 10) << "its grate has gone up";
    }
}

TEST_F(SumpTest, TheColossusFallsAndTheHallComesBackThenTheResultOpensTheWayOut) {
    const struct {
        ScreenShape screen;
        float opening;
    } cases[] = {{ScreenShape::ThreeByTwo, 0.517f}, {ScreenShape::Notched, 0.6f}, {ScreenShape::Tablet, 0.6f}};
    for (const auto& row : cases) {
        ReachSump(row.screen);
        Wait(6.5f);
        Stage()->Send(msg::ObjectBrokenMessage);
        Wait(3);
        const Ref<GameObject> panel = Named("BossPanel");
        Stage()->Send(msg::EntranceCueMessage);
        // The range takes in both 3.726 and 3.759, the heights that the panel's own test expects
        // on a 3:2 screen and a tablet.
        EXPECT_GT(panel->Position().y, 3.7f);
        EXPECT_LT(panel->Position().y, 3.8f);

        Stage()->Send(msg::BossDefeatMessageA);
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 36);
        Stage()->Send(msg::StageCueMessageA);
        Step(3);
        EXPECT_EQ(Time::Scale(), 0.15f) << "the last blow in slow motion";
        Wait(4);
        EXPECT_EQ(Time::Scale(), 1);
        Stage()->Send(msg::StageCueMessageC);
        EXPECT_GT(panel->Position().y, 13);
        Stage()->Send(msg::Boss10FinalCueMessage);
        EXPECT_EQ(Named("Boss")->Position().x, -5);
        EXPECT_NEAR(Named("WalkwayA")->Position().y, 0.5462562f, 1e-6) << "the walkway is back";
        EXPECT_EQ(Named("Lamps/A/Light")->Get<Renderer>()->color.a, 1);
        EXPECT_FALSE(Named("SumpShade")->Get<Renderer>()->IsEnabled());

        // Read before the result is reported, because the opening is measured from where the wall
        // stands now. It must still be there after 2 s and have moved by 2.1 s.
        const float wall = RightWallX();
        Stage()->Send(msg::ResultDoneMessage);
        Wait(2);
        EXPECT_EQ(RightWallX(), wall) << "the way opens once the controls are back";
        Wait(0.1f);
        EXPECT_NEAR(RightWallX(), wall + row.opening, 1e-5);
        // The way out begins 0.15 short of the wall. One thousandth further in, the hero stays in
        // stage 35; on the edge itself he leaves.
        Hero()->SetX(RightWallX() - 0.151f);
        Wait(0.5f);
        EXPECT_EQ(Scenes::Current().Text(), "35");
        Hero()->SetX(RightWallX() - 0.15f);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 2));
    }
}

TEST_F(SumpTest, TheThirtiethMireHandOfAPlayEarnsTheAwardOnce) {
    // With 0 saved, the first 29 leave it at 0 and the thirtieth turns it to 1. With 1 saved, the
    // value stays 1 throughout.
    for (const int saved : {0, 1}) {
        Relaunch();
        SaveApi::Save(save::AwardOnceKey(11), saved);
        Load("35");
        for (int hand = 1; hand <= 29; ++hand) Stage()->Send(msg::UnitDownMessage);
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(11), 0), saved);
        Stage()->Send(msg::UnitDownMessage);
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(11), 0), 1);
    }
    // The award goes by the flag read as the stage opened, not by the save as it stands later.
    Relaunch();
    SaveApi::Save(save::AwardOnceKey(11), 1);
    Load("35");
    // Deleting the key makes a second award visible: if the stage looked at the save again, the
    // thirtieth hand would write the key anew.
    SaveApi::Delete(save::AwardOnceKey(11));
    for (int hand = 1; hand <= 30; ++hand) Stage()->Send(msg::UnitDownMessage);
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(11)));
}

TEST_F(SumpTest, TheBossPanelIsPlacedByScreenAndLiftedAwayByItsOwnCues) {
    const struct {
        ScreenShape screen;
        Vector3 shown;
        // Zero means that this screen keeps the scale the panel has in the scene; it is read below
        // before the panel is shown.
        float scale;
    } cases[] = {{ScreenShape::Tablet, {0.45f, 3.759f, 0.031f}, 0.226f},
                 {ScreenShape::ThreeByTwo, {0.647f, 3.726f, 0.031f}, 0}};
    for (const auto& row : cases) {
        settings.screen = row.screen;
        Relaunch();
        Load("35");
        const Ref<GameObject> panel = Named("BossPanel");
        const float scale = row.scale ? row.scale : panel->LocalScale().x;
        Stage()->Send(msg::ShowTopPanel);
        EXPECT_NEAR(Distance(panel->Position(), row.shown), 0, 1e-5);
        EXPECT_FLOAT_EQ(panel->LocalScale().x, scale);
        Stage()->Send(msg::HideTopPanel);
        // Hiding adds 10 to the height and leaves the other two coordinates as they were.
        EXPECT_NEAR(Distance(panel->Position(), row.shown + Vector3{0, 10, 0}), 0, 1e-5);
    }
}

TEST_F(SumpTest, TheWorksPlayTheirSongAndHumOnlyWithTheSettingsOn) {
    for (const int on : {0, 1}) {
        Relaunch();
        // Both settings change together and are written before the load, since the sounds are
        // looked for as soon as the stage is there.
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("35");
        EXPECT_EQ(AudioController::IsPlaying(sound::MusicTrackC), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::BattleAmbience), on == 1);
    }
}

}  // namespace
}  // namespace cinder
