/*
 * Tests the walking bell that crosses the floor from wall to wall, strikes what stands in its way
 * and lets out a pilot when beaten. Walker takes one from the units' pool and sets it walking
 * left, and the tests then place an ear in its path or watch its position against the wall
 * markers. Its layer tells whether it can be hit at that moment. The hero's collider is off
 * throughout, so the walker meets only what a test puts there.
 */
#include "enemy_test.h"
#include "game/combat/character_shadow.h"
#include "game/names/combat.h"
#include "platform/engine/physics.h"

namespace cinder {
namespace {

class Unit11Test : public EnemyTest {
protected:
    Unit11Test() { UseScripts<StruckEar>(); }

    void SetUp() override {
        EnemyTest::SetUp();
        hero->Get<Collider>()->SetEnabled(false);
    }

    // Facing is given by message after the spawn, and the step lets the walker act on it before a
    // test looks. Only x varies: each walker starts in the lane where the ears stand.
    Ref<GameObject> Walker(float x) {
        const Ref<GameObject> walker = Pool(pool::UnitPool).Spawn(prefab::EnemyUnit11, {x, kGroundY, lane});
        walker->Send(msg::FaceLeft);
        Step();
        return walker;
    }

    float lane = -0.3f;
};

// Walking left from 0.6, it meets the ear at 0. One strike sends three messages, and hearing just
// three after 4 s shows that it does not strike again while it passes.
TEST_F(Unit11Test, StrikesWhatStandsInItsWayOnceAWalk) {
    const Ref<GameObject> ear = Make("{layer: 24, BoxCollider: {size: [0.05, 0.2, 0.05]}, StruckEar: {}}");
    ear->SetPosition({0, kGroundY + 0.1f, lane});
    Walker(0.6f);
    Wait(4);
    const StruckEar& heard = *ear->Get<StruckEar>();
    ASSERT_EQ(heard.heard.size(), 3u);
    EXPECT_EQ(heard.heard[0], msg::HitSideAMessage);
    EXPECT_EQ(heard.heard[1], msg::DamageMessageB);
    EXPECT_EQ(heard.heard[2], msg::HitCountMessage);
    EXPECT_TRUE(heard.amounts[0] == 7 || heard.amounts[0] == 8) << heard.amounts[0];
}

// The ear stands where the test above has it struck. Here it must hear nothing, and the errors
// from Update show that the walker was left without what its start should have found.
TEST_F(Unit11Test, WithoutThePoolOfItsNumbersItStopsAsItComesAndNeverArms) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    const Ref<GameObject> ear = Make("{layer: 24, BoxCollider: {size: [0.05, 0.2, 0.05]}, StruckEar: {}}");
    ear->SetPosition({0, kGroundY + 0.1f, lane});
    Walker(0.6f);
    EXPECT_GE(TakeErrors("StagePool"), 1);
    Wait(4);
    EXPECT_TRUE(ear->Get<StruckEar>()->heard.empty());
    EXPECT_GE(TakeErrors("in Update"), 1) << "nor found its walls";
}

// Built from the bare script instead of its prefab, so every number keeps its default. The
// position is compared exactly because it must not move at all.
TEST_F(Unit11Test, OneItsPrefabGivesNoPaceNoWayAndNoHitPointsStandsWhereItCame) {
    const Ref<GameObject> walker =
        Make("{EnemyUnit11: {}, children: {ModelChild: {Figure: {figure: BellWalker}, BoneAnimation: {}}}}");
    walker->SetPosition({0.6f, kGroundY, lane});
    walker->Send(msg::SpawnedMessage);
    Wait(0.5f);
    EXPECT_EQ(walker->Position().x, 0.6f);
    EXPECT_EQ(walker->GetInChildren<Character>()->HitPoints(), 0);
}

TEST_F(Unit11Test, TurnsPastAWallIntoANewLaneAndIsOutOfReachOutsideTheWalls) {
    const float left = Require(object::LeftWallMarker)->Position().x;
    const Ref<GameObject> walker = Walker(left + 0.3f);
    EXPECT_EQ(walker->Layer(), layer::kTarget);
    ASSERT_TRUE(WaitUntil([&] { return walker->Position().x <= left - 0.104f; }, 3));
    // The layer follows the position a step later, here and at the return below.
    Step();
    EXPECT_EQ(walker->Layer(), layer::kDead);
    // Past 0.6 it turns, and comes back from 0.34 beyond the wall.
    ASSERT_TRUE(WaitUntil([&] { return walker->FindChild(object::ModelChild)->LocalScale().x < 0; }, 5));
    // It does not walk back from where it turned, 0.6 out, but is set down 0.34 beyond the wall in
    // a lane between the two depth limits.
    EXPECT_NEAR(walker->Position().x, left - 0.34f, 0.01f);
    const float back = Require(object::BackLimitMarker)->Position().z;
    const float front = Require(object::FrontLimitMarker)->Position().z;
    EXPECT_GE(walker->Position().z, Min(back, front) - 0.011f);
    EXPECT_LE(walker->Position().z, Max(back, front) + 0.011f);
    ASSERT_TRUE(WaitUntil([&] { return walker->Position().x > left + 0.06f; }, 3));
    Step();
    EXPECT_EQ(walker->Layer(), layer::kTarget);
}

// The blow of 100 beats the bell, and the 9 that follows in the same step goes to the pilot,
// leaving him 131 of 140. Had the bell let out a pilot for each blow, the count would be two.
TEST_F(Unit11Test, BeatenItLetsOutOnePilotWhoTakesTheLastBlowThenWalksOffAndGoes) {
    const Ref<GameObject> walker = Walker(0.6f);
    walker->Send(msg::HitSideBMessage);
    walker->Send(msg::DamageMessage, 100);
    // A second blow in the same step, as a double hit sends: still one pilot, and he takes this last blow.
    walker->Send(msg::DamageMessageD, 9);
    Step(2);
    EXPECT_EQ(LiveCount(prefab::Unit11PrefabSecondForm), 1);
    EXPECT_EQ(walker->Layer(), layer::kDead);
    Ref<Enemy> pilot;
    for (GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::Unit11PrefabSecondForm.Text()))
            pilot = each->Get<Enemy>();
    ASSERT_TRUE(pilot);
    EXPECT_EQ(pilot->hp, 140 - 9);
    // The empty bell can still be sent blows, but must let out no one else.
    walker->Send(msg::DamageMessage, 5);
    Step(2);
    EXPECT_EQ(LiveCount(prefab::Unit11PrefabSecondForm), 1);
    // The empty bell walks on, and goes once it is past a wall, taking its shadow with it.
    const int shadows = LiveCount(prefab::GroundShadow);
    EXPECT_TRUE(WaitUntil([&] { return !walker->IsActive(); }, 15));
    EXPECT_LE(walker->Position().x, Require(object::LeftWallMarker)->Position().x - 0.3f);
    // The shadow goes a step after its walker, so it is counted only now.
    Step();
    EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows - 1);
}

}  // namespace
}  // namespace cinder
