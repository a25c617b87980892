/*
 * Plays stage 27, where a partner runner takes the road in the hero's place, and checks its
 * obstacles and their pace, the finale, the award, the retry, the fit to each screen and the
 * errors at start-up. SetUp adds shortened scenes, and some tests add more that extend them with
 * other quotas or intervals. A test loads one and polls with WaitUntil or Step, often keeping the
 * runner from harm at each check. A run has ended in a clear once the loading scene is current,
 * and the save is read after that.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/directors/scrolling_tiles.h"
#include "game/hero/partners/partner_e.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/partners.h"
#include "game/names/stages.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/sprites/renderer.h"
#include "support/game_test.h"

// Stage 27, the run over the pass.
namespace cinder {
namespace {

/// The run with short quotas and nothing rolling down the lanes, unless a test asks for it.
constexpr const char* kShortRun = R"(
ShortRun:
  extends: "27"
  children:
    Stage:
      StageDirector27: {obstacleQuota: 2, closingQuota: 2, laneIntervalMin: 1000, laneIntervalMax: 1000}
NoWarnedObstacles: {extends: ShortRun, children: {Stage: {StageDirector27: {obstacleQuota: 0}}}}
)";

/// The intro ends this long after the scene starts: its waits, and at most 0.7 s after each of the three porters.
constexpr float kIntroAtMost = 0.2f + 1 + 0.8f + 1 + 3 * 0.7f + 4;

class PassRunTest : public GameTest {
protected:
    // ShortRun must be there before a test adds a scene that extends it, as LongRun, PacedRun and
    // LaneRun do. Its lane interval of 1000 s is far longer than the 120 s that a whole run is
    // given, which keeps the lanes empty.
    void SetUp() override {
        GameTest::SetUp();
        AddContent("scenes", kShortRun);
    }

    // Gives an empty reference when there is no runner, unlike Require, so callers can test for
    // her before she is made or after she is gone.
    static Ref<PartnerControllerE> Runner() { return FindWithTag<PartnerControllerE>(tag::PartnerETag); }
    static float X(ObjectName name) { return Require(name)->Position().x; }
    // Matches the start of the name, so copies with something added after the prefab's name count
    // too, while objects that are switched off do not.
    static int Active(PrefabName prefab) {
        int count = 0;
        for (GameObject* object : AllObjects())
            count += object->IsActive() && object->GetName().Text().starts_with(prefab.Text());
        return count;
    }
    // One post stands for the whole bar: its renderer is off while the bar is broken.
    static bool BarWhole() { return Require(ObjectName{"LowBarMarker/Art/PostFar"})->Get<Renderer>()->IsEnabled(); }
    /// Plays the run to its end with a runner who cannot be knocked; says whether it was cleared.
    bool RunThrough() {
        // The loading scene is looked for first, so the runner is not touched once the run is
        // over. Her flag is set at each check and not just once, because a restart makes a new
        // runner. If 120 s pass without a clear, the result is false.
        return WaitUntil(
            [&] {
                if (Scenes::Current() == scene::LoadingScene) return true;
                if (const Ref<PartnerControllerE> runner = Runner()) runner->vulnerable = false;
                return false;
            },
            120);
    }
};

TEST_F(PassRunTest, TheRoadJumpsAheadOnlyOnceTheAnchorIsTheMarginPastATile) {
    constexpr float kWidth = 3.808f, kMargin = 0.465f;
    const ScrollingTiles road{{Make("{position: [0, 0, 0]}"), Make("{position: [3.808, 0, 0]}")}};
    const auto at = [&] { return std::pair(road.tiles[0]->Position().x, road.tiles[1]->Position().x); };
    // The anchor must be more than the margin past a tile, so 0.465 moves nothing. At 0.5 the
    // stray tile at 9 is set to 0 + 3.808. At 4.308 the anchor is past 3.808 + 0.465 = 4.273, so
    // the first tile goes to 2 * 3.808 = 7.616.
    road.Leapfrog(kMargin, kWidth, kMargin);
    EXPECT_EQ(at(), std::pair(0.f, kWidth)) << "at the margin itself, nothing moves";
    road.tiles[1]->SetX(9);
    road.Leapfrog(0.5f, kWidth, kMargin);
    EXPECT_EQ(at(), std::pair(0.f, kWidth)) << "past it, the other tile comes back to the first one's side";
    road.Leapfrog(kWidth + 0.5f, kWidth, kMargin);
    EXPECT_EQ(at().first, 2 * kWidth);
}

TEST_F(PassRunTest, AClearSavesTheNextStageAndTheAwardGoesOnlyToARunnerNeverHurt) {
    const struct {
        bool hurt;
        int progressBefore, progressAfter;
        bool awardedBefore;
    } cases[] = {{false, 27, 28, false}, {true, 27, 28, false}, {false, 30, 30, true}};
    for (const auto& [hurt, before, after, awardedBefore] : cases) {
        SCOPED_TRACE(testing::Message() << hurt << before);
        SaveApi::Save(save::stageProgress, before);
        // The save outlives a row, so the award is set or deleted each time; otherwise the first
        // row's award would still be there in the second.
        if (awardedBefore)
            SaveApi::Save(save::AwardOnceKey(9), 1);
        else
            SaveApi::Delete(save::AwardOnceKey(9));
        Load("ShortRun");
        Wait(3);
        // The message alone costs her the award. In the other rows the flag set below keeps her
        // from being hurt on the way.
        if (hurt) Require(tag::StageStateTag)->Send(msg::RunnerHurtEndMessage);
        bool bannerShown = false;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (Scenes::Current() == scene::LoadingScene) return true;
                // Once seen, the banner is remembered, because it may be gone by the time the
                // loading scene is current.
                bannerShown = bannerShown || Active(PrefabName{"AwardBannerPrefab"}) > 0;
                Runner()->vulnerable = false;
                return false;
            },
            120));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "28");
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(9), 0), hurt ? 0 : 1);
        EXPECT_EQ(bannerShown, !hurt && !awardedBefore);
    }
}

TEST_F(PassRunTest, EachWarnedObstacleComesFromTheRightEdgeAfterTheWarningsOfItsLanes) {
    const struct {
        ObjectName obstacle;
        int warnings;
    } kObstacles[] = {{object::LowBarMarker, 3},
                      {object::HurdleMarker, 3},
                      {object::NearLaneObstacleMarker, 1},
                      {object::FarLaneObstacleMarker, 1}};
    // A quota of 40 keeps the finale from starting within the six placements watched here.
    AddContent("scenes", "LongRun: {extends: ShortRun, children: {Stage: {StageDirector27: {obstacleQuota: 40}}}}");
    Load("LongRun");
    for (int placement = 0; placement < 6; ++placement) {
        ASSERT_TRUE(WaitUntil([] { return Active(prefab::LaneWarningPrefab) > 0; }, 15));
        const int warnings = Active(prefab::LaneWarningPrefab);
        // By now the obstacle has been set at the right edge. The warnings must be gone too, or
        // the next round would count this placement again.
        Wait(1.6f);
        int arrived = 0;
        for (const auto& [obstacle, lanes] : kObstacles) {
            // An obstacle left of 2.1 is not the one just sent. Exactly one may be further right,
            // and the number of warnings must match the lanes it blocks: three for the bar and the
            // hurdle, one for the others.
            if (X(obstacle) < 2.1f) continue;
            ++arrived;
            EXPECT_EQ(warnings, lanes) << obstacle.Text();
            EXPECT_NEAR(X(obstacle), 2.2f, 0.04f);
        }
        EXPECT_EQ(arrived, 1);
        // This runner can be hit, so she is healed after each placement to last through all six.
        Runner()->Get<PlayerHealth>()->FullHeal();
    }
}

TEST_F(PassRunTest, WarnedObstaclesComeEveryThreeSecondsTillFifteenHaveComeAndThenEveryTwo) {
    AddContent("scenes", "PacedRun: {extends: ShortRun, children: {Stage: {StageDirector27: {obstacleQuota: 40}}}}");
    Load("PacedRun");
    const ObjectName obstacles[] = {object::LowBarMarker, object::HurdleMarker, object::NearLaneObstacleMarker,
                                    object::FarLaneObstacleMarker};
    std::map<std::string_view, float> lastX;
    std::vector<float> placed;
    // Nineteen placements have 18 gaps between them, 15 of 3 s and 3 of 2 s, or 51 s in all. With
    // an intro of at most 9.1 s that fits well into 90 s.
    for (int step = 1; step <= 90 * kStepsPerSecond && placed.size() < 19; ++step) {
        Step();
        if (const Ref<PartnerControllerE> runner = Runner()) {
            runner->vulnerable = false;
            runner->Get<PlayerHealth>()->FullHeal();
        }
        for (const ObjectName obstacle : obstacles) {
            // Obstacles travel to the left, so an x that has grown by more than 0.05 since the
            // last step means the obstacle was sent back to the right edge. The first step only
            // fills the map, as there is nothing to compare with yet.
            const float x = X(obstacle);
            if (lastX.contains(obstacle.Text()) && x > lastX[obstacle.Text()] + 0.05f)
                placed.push_back(static_cast<float>(step) / kStepsPerSecond);
            lastX[obstacle.Text()] = x;
        }
    }
    ASSERT_EQ(placed.size(), 19u);
    // Gap i lies between placements i and i + 1, counted from one. The gap between the 15th and
    // 16th is still 3 s, and the one between the 16th and 17th is the first of 2 s.
    for (std::size_t i = 1; i < placed.size(); ++i) EXPECT_NEAR(placed[i] - placed[i - 1], i <= 15 ? 3 : 2, 0.05f) << i;
}

TEST_F(PassRunTest, WithNoWarnedObstaclesTheFirstTickArmsTheFinaleAndBringsTheChargingPylon) {
    Load("NoWarnedObstacles");
    // The limit is the longest intro, 9.1 s, and 2.6 s more, so the finale has to be armed within
    // 11.7 s.
    ASSERT_TRUE(WaitUntil([] { return Runner()->finaleArmed; }, kIntroAtMost + 1 + 1.5f + 0.1f));
    EXPECT_EQ(Active(prefab::LaneWarningPrefab), 0);
    EXPECT_FLOAT_EQ(X(object::FinaleMarker), 5) << "the pylon waits ahead until it is sent";
    Wait(1.05f);
    EXPECT_LT(X(object::FinaleMarker), 2.2f);
    EXPECT_GT(X(object::FinaleMarker), 2.1f);
    // The pylon charges the runner, the road speeds up, and she smashes through the closing obstacles.
    ASSERT_TRUE(WaitUntil([] { return X(object::LowBarMarker) > 2 || X(object::HurdleMarker) > 2; }, 10));
    const float road = X(ObjectName{"RoadA"});
    Step();
    // The road's way in one step, times 60 steps, gives its speed in a second: 1.4 means about
    // 0.0233 a step.
    EXPECT_NEAR((road - X(ObjectName{"RoadA"})) * 60, 1.4f, 0.01f) << "the run goes at its top speed";
    ASSERT_TRUE(RunThrough());
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 28);
}

TEST_F(PassRunTest, HazardsRollDownTheLanesToTheEndWhilePortersStopComingAtTheClosingQuota) {
    AddContent("scenes",
               "LaneRun: {extends: ShortRun, children: {Stage: {StageDirector27: {laneIntervalMin: 0.5, "
               "laneIntervalMax: 0.5}}}}");
    Load("LaneRun");
    // Holds the objects that were active at the last check. An object is counted only when it
    // newly enters the set, and it is taken out when switched off, so one that is used again
    // counts again.
    std::set<GameObject*> wasActive;
    std::set<float> depths;
    int hazards = 0, hazardsAfterEnd = 0, porters = 0, portersAfterEnd = 0;
    const auto isOne = [](const GameObject& object, PrefabName prefab) {
        return object.GetName().Text().starts_with(prefab.Text());
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Scenes::Current() == scene::LoadingScene) return true;
            const Ref<PartnerControllerE> runner = Runner();
            if (!runner) return false;
            // So many hazards would wear down even an untouchable runner, between her spells of safety.
            runner->vulnerable = false;
            runner->Get<PlayerHealth>()->FullHeal();
            for (GameObject* object : AllObjects()) {
                if (!object->IsActive()) {
                    wasActive.erase(object);
                    continue;
                }
                if (!wasActive.insert(object).second) continue;
                const Vector3 at = object->Position();
                if (isOne(*object, prefab::LaneObstaclePrefabA) || isOne(*object, prefab::LaneObstaclePrefabB)) {
                    ++hazards;
                    // Adds 1 only if the run was already over when the hazard appeared; the
                    // porters are counted in the same way below.
                    hazardsAfterEnd += runner->runOver;
                    EXPECT_NEAR(at.x, 2, 0.03f);
                    EXPECT_FLOAT_EQ(at.y, 0.198f);
                    EXPECT_TRUE(at.z <= -0.12f && at.z >= -0.448f) << at.z;
                    // The exact depth is kept, so the lookup at the end finds a lane only if a
                    // hazard was set precisely on it.
                    depths.insert(at.z);
                } else if (isOne(*object, prefab::RunEnemyPrefab)) {
                    ++porters;
                    portersAfterEnd += runner->runOver;
                    EXPECT_NEAR(at.x, 2.2f, 0.03f);
                    EXPECT_TRUE(at.z <= -0.12f && at.z >= -0.448f) << at.z;
                }
            }
            return false;
        },
        120));
    EXPECT_GT(hazards, 20);
    for (const float lane : {-0.12f, -0.283f, -0.448f}) EXPECT_TRUE(depths.contains(lane)) << lane;
    EXPECT_GT(hazardsAfterEnd, 0) << "the lanes run on through the finale";
    EXPECT_GE(porters, 3) << "three porters in the intro, then the waves";
    EXPECT_EQ(portersAfterEnd, 0) << "the waves stop at the closing quota";
}

TEST_F(PassRunTest, TheBarBreaksIntoFifteenPiecesOnceAndIsWholeAgainWhenItIsSentBack) {
    Load("ShortRun");
    const Ref<GameObject> stage = Require(tag::StageStateTag);
    stage->Send(msg::BarBrokenMessage);
    EXPECT_EQ(Active(prefab::DebrisPiecePrefab), 15);
    EXPECT_FALSE(BarWhole());
    stage->Send(msg::BarBrokenMessage);
    EXPECT_EQ(Active(prefab::DebrisPiecePrefab), 15) << "a broken bar breaks no further";
    // The bar is past 2 only when it has been sent to the right edge again, and by then it must
    // have been mended.
    ASSERT_TRUE(WaitUntil([] { return X(object::LowBarMarker) > 2; }, kIntroAtMost + 14));
    EXPECT_TRUE(BarWhole());
}

TEST_F(PassRunTest, ARunnerKnockedDownRestartsTheRunAsItStartedAndSavesNothing) {
    SaveApi::Save(save::stageProgress, 27);
    // Come in nearly spent from the stage before, one obstacle is enough to lose the run.
    SaveApi::Save(save::savedHealth, 10);
    Load("ShortRun");
    Wait(3);
    const Ref<PartnerControllerE> runner = Runner();
    EXPECT_EQ(runner->health->health, 10);
    // The hit of 15 is more than the 10 she has left, so it ends the run.
    runner->TakeHit(15);
    // The restart loads the same scene, so it shows in the old runner's reference turning empty
    // and not in the scene's name.
    ASSERT_TRUE(WaitUntil([&] { return !runner; }, 4));
    Step();
    EXPECT_EQ(Scenes::Current().Text(), "ShortRun");
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 27);
    EXPECT_FALSE(SaveApi::Exists(save::nextSceneKey));
    Wait(1);
    // The lost run must not have written its own health to the save, or she would not start from
    // 10 again.
    EXPECT_EQ(Runner()->health->health, 10) << "as the lost run started";
    ASSERT_TRUE(RunThrough()) << "a retry clears";
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 28);
}

TEST_F(PassRunTest, TheHeroWaitsOffTheRunWhileTheRunnerRunsIt) {
    Load("ShortRun");
    const Ref<GameObject> hero = Require(tag::PlayerTag);
    // The waits add up, so the hero is looked at after 0.1 s, 9.2 s and 14.2 s: at the start,
    // after the intro and during the run.
    for (const float seconds : {0.1f, kIntroAtMost, 5.f}) {
        Wait(seconds);
        EXPECT_NEAR(hero->Position().x, -100, 1e-4) << "the stage's walls must not pull him in";
    }
}

TEST_F(PassRunTest, OnlyANotchedScreenResizesTheTopOfThePass) {
    for (const ScreenShape screen :
         {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched, ScreenShape::Tablet}) {
        settings.screen = screen;
        Relaunch();
        Load("27");
        const bool notched = screen == ScreenShape::Notched;
        const Ref<GameObject> caption = Require(ObjectName{"View/Finale/Caption"});
        // The caption is smaller on a notched screen and also sits higher, at 0.282 in place of
        // 0.2424766, so its words keep above the same height of 0.48.
        EXPECT_FLOAT_EQ(caption->LocalScale().x, notched ? 0.1220429f : 0.15f);
        EXPECT_FLOAT_EQ(caption->Position().y, notched ? 0.282f : 0.2424766f);
        EXPECT_GT(Require(ObjectName{"View/Finale/Caption/Text"})->Position().y, 0.48f)
            << "the words stay over the runner's head";
        EXPECT_FLOAT_EQ(Require(ObjectName{"View/Finale/Gate"})->LocalScale().x, notched ? 0.895f : 1);
        EXPECT_FLOAT_EQ(X(object::RunnerLeadPoint), 0.3f) << "the run itself is the same on every screen";
    }
}

TEST_F(PassRunTest, TheRunnerIsMadeBeforeTheHeroAndARunShortOfItsAudioOrItsHeroStopsBeforeEither) {
    Load("27");
    const auto objects = AllObjects();
    // Gives an object's place in the list of all objects, so a smaller number stands for the one
    // that comes first.
    const auto made = [&](const GameObject& object) { return std::ranges::find(objects, &object) - objects.begin(); };
    EXPECT_LT(made(*Runner()->Object()), made(*Require(tag::PlayerTag))) << "so she steps before him";
    // With the Interface object inactive, the director's search for an active one with the audio
    // tag fails in Awake. Neither the runner nor the hero may exist afterwards, so the search has
    // to come before both are made.
    AddContent("scenes", "Short: {extends: '27', children: {Audio: {children: {Interface: {active: false}}}}}");
    Load("Short");
    EXPECT_EQ(TakeErrors("StageDirector27 on 'Stage', in Awake: no active object is tagged AudioControllerTag"), 1);
    EXPECT_FALSE(Runner());
    EXPECT_FALSE(FindWithTag(tag::PlayerTag));
    engine->Errors().clear();

    // A hero with a runner of his own but no prefab.
    AddContent("prefabs", "RunAvatarPrefab13: {extends: RunAvatar}");
    // Hero 13 has a runner prefab from the line above but no prefab of his own. Were the runner
    // made first, she would be left in the scene when his lookup fails.
    SaveApi::Save(save::selectedHero, 13);
    Load("27");
    EXPECT_EQ(TakeErrors("StageDirector27 on 'Stage', in Awake: there is no prefab 'HeroPrefab13'"), 1);
    EXPECT_FALSE(Runner()) << "his prefab is looked for before she is made";
    engine->Errors().clear();
}

TEST_F(PassRunTest, TheRunsSongAndWindFollowTheSettings) {
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        // The settings are saved before the stage is loaded, so it starts with them already in
        // force.
        Relaunch();
        SaveApi::Save(save::musicEnabled, on);
        SaveApi::Save(save::soundEnabled, on);
        Load("27");
        EXPECT_EQ(AudioController::IsPlaying(sound::RunMusic), on == 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::StageAmbience), on == 1);
    }
}

}  // namespace
}  // namespace cinder
