#include "enemy_test.h"
#include "game/hero/hero_controller.h"

namespace cinder {
namespace {

using Grabber = EnemyTest;

TEST_F(Grabber, ClingsAndBitesUntilTheHeroShakesItOff) {
    const Ref<HeroController> controller = hero->Get<HeroController>();
    const Ref<PooledEnemy> leech = Spawn(prefab::EnemyFighterF, 0.12f);
    Wait(1);
    leech->SetPosition(hero->Position() + kRight * 0.12f);
    leech->Send(msg::FighterFGrabRoutine);
    ASSERT_TRUE(WaitUntil([&] { return controller->grabbed; }, 1));
    Wait(0.3f);
    // It rides the hero, whom it bites now and then.
    const Vector3 held = leech->Position() - hero->Position();
    EXPECT_NEAR(held.y, 0.0788f, 0.001f);
    health->FullHeal();
    EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 3));
    controller->EscapeGrab();
    Wait(1.5f);
    EXPECT_FALSE(controller->grabbed);
    EXPECT_NEAR(leech->Position().y, kGroundY, 0.001f);
    EXPECT_GT(Abs(leech->Position().x - hero->Position().x), 0.01f);
}

TEST_F(Grabber, ADefeatWhileClingingWaitsForTheRelease) {
    const Ref<HeroController> controller = hero->Get<HeroController>();
    const Ref<PooledEnemy> leech = Spawn(prefab::EnemyFighterF, 0.12f);
    Wait(1);
    leech->SetPosition(hero->Position() + kRight * 0.12f);
    leech->Send(msg::FighterFGrabRoutine);
    ASSERT_TRUE(WaitUntil([&] { return controller->grabbed; }, 1));
    Wait(0.3f);
    leech->Send(msg::DamageMessage, 999);
    Wait(3);
    EXPECT_TRUE(leech->Object()->IsActive());
    EXPECT_EQ(stage->groupB.aliveCount, 1);
    controller->EscapeGrab();
    ASSERT_TRUE(Vanishes(leech));
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(TakenSlots(), 0);
}

TEST_F(Grabber, GrabsOnlyOnceTheHeroHasBeenFreeForSevenSeconds) {
    stage->sharedTimer = 3;
    stage->sharedTimerRunning = false;
    Spawn(prefab::EnemyFighterF, 0.12f);
    // Its first `Start` lets the first grab of a stage come at once.
    EXPECT_GE(stage->sharedTimer, 7);
    EXPECT_TRUE(stage->sharedTimerRunning);
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

using Gull = EnemyTest;

TEST_F(Gull, ItsShotFindsAHeroHalfAnArenaAway) {
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 0.5f);
    gull->SetPosition(hero->Position() + kRight * 0.5f);
    gull->Send(msg::FighterGShotRoutine);
    health->FullHeal();
    EXPECT_FALSE(WaitUntil([&] { return health->health < health->maxHealth; }, 1.2f));
    EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 1));
}

TEST_F(Gull, ItBlinksOutAfterItsFallAndLeavesItsSlot) {
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 0.4f);
    gull->Send(msg::DamageMessage, 999);
    Wait(1.8f);
    EXPECT_TRUE(gull->Object()->IsActive());
    ASSERT_TRUE(Vanishes(gull));
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(TakenSlots(), 0);
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

using MireHand = EnemyTest;

TEST_F(MireHand, RisesUntouchableThenRakesAHeroBesideIt) {
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 0.15f);
    EXPECT_EQ(hand->Layer(), layer::kDead);
    Wait(0.8f);
    EXPECT_EQ(hand->Layer(), layer::kTarget);
    EXPECT_TRUE(HeroGetsHurt(10));
}

}  // namespace
}  // namespace cinder
