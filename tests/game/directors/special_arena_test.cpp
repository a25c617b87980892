/*
 * Plays ring 1003 from entry to exit on two screen shapes, then checks where a clear and a loss
 * lead, the music setting and two broken setups. The fights are not fought: Count sets the
 * fighters' tallies by hand, and the wall positions and spawnedCount then show which phase the
 * ring has reached.
 */
#include <utility>

#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

using SpecialArenaTest = StageTest;

TEST_F(SpecialArenaTest, TheFirstHeroFightsTwiceAndTheWallsOpenTwoSecondsAfterEachFight) {
    // A 3:2 screen's walls stand 0.083 further in; its last wall, 3.7555, still lies beyond the way out.
    for (const auto& [screen, inset] :
         {std::pair(ScreenShape::Wide, 0.f), std::pair(ScreenShape::ThreeByTwo, 0.083f)}) {
        SCOPED_TRACE(static_cast<int>(screen));
        settings.screen = screen;
        Relaunch();
        SaveApi::Save(save::selectedHero, 3);
        Enter("1003", 1.25f);
        EXPECT_EQ(Hero()->GetName().Text(), "HeroPrefab0") << "whoever was chosen";
        EXPECT_NEAR(WallX(object::RightWallMarker), 1.2f + 1.044381f - inset, 1e-5) << "the second anchor's fight";
        EXPECT_EQ(Fighters().spawnedCount, 0) << "the first fight is never armed by the stage";

        // Ten spawned and none left standing ends the fight. The looks come 1.9 s and 2.1 s later,
        // on either side of the two-second delay, and spawnedCount is then back at 0 for the next
        // fight.
        Count(EnemyGroupId::A, 10, 10, 0);
        Wait(1.9f);
        EXPECT_NEAR(WallX(object::RightWallMarker), 1.2f + 1.044381f - inset, 1e-5);
        Wait(0.2f);
        EXPECT_NEAR(WallX(object::RightWallMarker), 3.31f + 0.5285f - inset, 1e-5) << "the last arena: 0.25 to 3.31";
        EXPECT_EQ(Fighters().spawnedCount, 0);

        Hero()->SetX(2.6f);
        Wait(1);
        // The closed left wall shows that another fight has begun: it stands at 2.080283 on the
        // wide screen and 0.083 further in, at 2.163283, on the 3:2 one.
        EXPECT_NEAR(WallX(object::LeftWallMarker), 2.6f - 0.519717f + inset, 1e-5);
        Count(EnemyGroupId::A, 9, 0, 3);
        Wait(1);
        EXPECT_EQ(Fighters().spawnedCount, 9) << "the third fight waits while three stand";
        Count(EnemyGroupId::A, 10, 10, 0);
        Wait(2.1f);
        // The way out begins between 3.749 and 3.753, so the first spot must not leave the ring
        // and the second must.
        Hero()->SetX(3.749f);
        EXPECT_FALSE(Reaches(scene::LoadingScene, 1.5f));
        Hero()->SetX(3.753f);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 1.5f));
    }
}

TEST_F(SpecialArenaTest, AClearKeepsTheProgressAndALossReturnsToStageTenAfterAPause) {
    for (const int progress : {11, 30}) {
        SaveApi::Save(save::stageProgress, progress);
        Load("1003");
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 0.5f));
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), progress);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());
    }
    // A loss goes straight to stage 10 without naming a next scene, so this mark must survive it.
    // The first Reaches uses up 2.35 s of the pause and the second allows 0.1 s more.
    SaveApi::Save(save::nextSceneKey, std::string("-"));
    Load("1003");
    Stage()->Send(msg::StageFail);
    EXPECT_FALSE(Reaches(SceneName("10"), 2.35f));
    EXPECT_TRUE(Reaches(SceneName("10"), 0.1f));
    EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "-");
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 30);
}

TEST_F(SpecialArenaTest, ItsMusicKeepsToThePlayersSetting) {
    for (const int on : {0, 1}) {
        SaveApi::Save(save::musicEnabled, on);
        Load("1003");
        EXPECT_EQ(AudioController::IsPlaying(sound::StageMusicA), on == 1);
    }
}

TEST_F(SpecialArenaTest, ARingShortOfAnEnemyOrASpareMarkerStopsBeforeTheHeroComesIn) {
    // A prefab that nothing spawns is still looked up as the stage begins.
    AddContent("scenes", "NoPrefab: {extends: '1003', children: {Stage: {SpecialStageDirectorC: {enemyPrefabD: ''}}}}");
    Load("NoPrefab");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    Wait(3);
    EXPECT_LT(Hero()->Position().x, 0) << "no walk on";
    EXPECT_LT(WallX(object::RightWallMarker), 7) << "nor the opening's arena";

    AddContent("scenes",
               "NoMarker: {extends: '1003', children: {Markers: {children: {AuxMarkerNameB: {active: false}}}}}");
    Load("NoMarker");
    EXPECT_EQ(TakeErrors("AuxMarkerNameB"), 1);
    // This stops earlier than the missing prefab does: there the hero was made but never walked
    // on, here he is not made.
    EXPECT_EQ(FindWithTag(tag::PlayerTag), nullptr) << "no hero";
    TakeErrors("");  // the ring's other scripts then miss the hero
}

}  // namespace
}  // namespace cinder
