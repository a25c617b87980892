/*
 * Puts the pooled unit EnemyUnit12 through its life, from coming out of the pool to leaving behind
 * the EnemyFighterC that ends its count. The tests spawn it beside the fixture's still hero, drive
 * it by messages or by letting time pass, then read back its hit points, layer, position and
 * logged errors. Group B's counters and slots in the shared stage state show how far its arrival
 * and death have got. Later tests take away a marker, a pool or the hero's tag, and the errors and
 * counts that follow show which steps came before the failure. Where lives follow one another in a
 * loop, the pool is cleared of the last before the next is spawned.
 */
#include "enemy_test.h"
#include "game/combat/character_shadow.h"
#include "game/combat/combat_test.h"
#include "game/enemies/enemy_fighter_c.h"
#include "game/stage/stage_stat_table.h"

namespace cinder {
namespace {

using BlinkCutter = EnemyTest;

TEST_F(BlinkCutter, GoesOnceAndItsBlotTakesTheLastBlowAndTheCount) {
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.45f);
    EXPECT_EQ(stage->groupB.aliveCount, 1);
    EXPECT_EQ(stage->groupB.spawnedCount, 1);
    cutter->Send(msg::DamageMessage, 30);
    cutter->Send(msg::DamageMessage, 30);
    // A second blow of the same sweep finds it at no hit points.
    cutter->Send(msg::DamageMessageB, 30);
    // It comes with 60 hit points, so two blows of 30 bring it to 0 and the third to -30. That
    // third blow still counts against it, but must not bring a second blot.
    EXPECT_EQ(cutter->hp, -30);
    EXPECT_EQ(LiveCount(prefab::EnemyFighterC), 1);
    Step(3);
    EXPECT_FALSE(cutter->Object()->IsActive());
    EXPECT_EQ(stage->groupB.aliveCount, 1) << "the blot holds its place";
    EXPECT_EQ(stage->groupB.spawnedCount, 1);
    // The pool empties once both the unit and its blot are gone, so the counts below are read
    // after the whole death: one alive becomes none, with a single kill for the two bodies.
    ASSERT_TRUE(WaitUntil([] { return Pool(pool::UnitPool).Count() == 0; }, 8));
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(TakenSlots(), 0);
}

TEST_F(BlinkCutter, ItsBlotTurnsToTheSideTheKillingBlowCameFrom) {
    for (const auto& [side, facing] : {std::pair{msg::HitSideAMessage, 1.f}, {msg::HitSideBMessage, -1.f}}) {
        SCOPED_TRACE(side.Text());
        const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.45f);
        cutter->Send(side);
        // One blow of 60 takes all its hit points, and the blot is in the pool as soon as the
        // message returns, so the search needs no step before it.
        cutter->Send(msg::DamageMessage, 60);
        Ref<EnemyFighterC> blot;
        for (int i = 0; i < Pool(pool::UnitPool).Count(); ++i)
            if (const auto found = Pool(pool::UnitPool).GetSpawned(i)->Get<EnemyFighterC>()) blot = found;
        ASSERT_TRUE(blot);
        // The blot faces the hero as it comes: only the forwarded side turns it.
        blot->Object()->FindChild(object::ModelChild)->SetScaleX(-facing * 0.001f);
        Step(2);
        EXPECT_EQ(blot->Facing(), facing);
        // The search above keeps the last match it meets, so a blot left from the first side could
        // be mistaken for the second's.
        ASSERT_TRUE(WaitUntil([] { return Pool(pool::UnitPool).Count() == 0; }, 8));
    }
}

// The side of the last blow that brought one outlives the life it came in.
TEST_F(BlinkCutter, ItsBlotTurnsToTheLastSideABlowCameFromEvenInAnEarlierLife) {
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.45f);
    cutter->Send(msg::HitSideAMessage);
    Pool(pool::UnitPool).Despawn(*cutter);
    // The pool must hand back the same object, or nothing from the earlier life could carry over
    // and the test would prove nothing.
    ASSERT_EQ(Pool(pool::UnitPool).Spawn(prefab::EnemyUnit12, hero->Position() + kRight * 0.45f), cutter->Object());
    Wait(1.2f);
    // No side is sent in this life, so a facing of 1 must come from the message sent before the
    // despawn.
    cutter->Send(msg::DamageMessage, 60);
    Ref<EnemyFighterC> blot;
    for (int i = 0; i < Pool(pool::UnitPool).Count(); ++i)
        if (const auto found = Pool(pool::UnitPool).GetSpawned(i)->Get<EnemyFighterC>()) blot = found;
    ASSERT_TRUE(blot);
    blot->Object()->FindChild(object::ModelChild)->SetScaleX(-0.001f);
    Step(2);
    EXPECT_EQ(blot->Facing(), 1);
}

// Gone from sight as it blinks, it keeps its shadow on the ground; the shadow goes only with the unit itself.
TEST_F(BlinkCutter, KeepsItsShadowThroughItsBlink) {
    // Counted before the spawn, so that shadows already in the scene do not matter.
    const int shadows = LiveCount(prefab::GroundShadow);
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.45f);
    EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows + 1);
    // Seeing kTarget first makes the kDead that follows a change of layer during its life, not one
    // it came with.
    ASSERT_TRUE(WaitUntil([&] { return cutter->Layer() == layer::kTarget; }, 1));
    ASSERT_TRUE(WaitUntil([&] { return cutter->Layer() == layer::kDead; }, 6));
    Wait(0.5f);
    EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows + 1) << "while it is out of sight";
    ASSERT_TRUE(WaitUntil([&] { return cutter->Layer() == layer::kTarget; }, 6));
    EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows + 1);
    Pool(pool::UnitPool).Despawn(*cutter);
    Step();
    EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows);
}

TEST_F(BlinkCutter, BlinksFromAHeroWhoComesNearToHisBackWhereTheWallLeavesRoom) {
    struct Case {
        float distance, leftWall;  ///< From the hero.
        bool blinks;
        float from, to;  ///< Where it lands, from the hero.
    };
    // With the distance set to 0.5, a hero 0.49 away is near enough and one 0.51 away is not. A
    // wall at -0.6 leaves the stretch from -0.5 to -0.2 behind him clear; one at -0.4 cuts into
    // it, so the unit lands on its own side, at 0.2 to 0.5.
    for (const Case& each : {Case{0.49f, -0.6f, true, -0.5f, -0.2f}, Case{0.49f, -0.4f, true, 0.2f, 0.5f},
                             Case{0.51f, -0.6f, false, 0.51f, 0.51f}}) {
        SCOPED_TRACE(each.leftWall);
        const float heroX = hero->Position().x;
        Require(object::LeftWallMarker)->SetX(heroX + each.leftWall);
        const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, each.distance);
        cutter->SetField("teleportDistance", 0.5f);
        const float spawnedAt = cutter->Position().x;
        const bool moved = WaitUntil([&] { return Abs(cutter->Position().x - spawnedAt) > 0.001f; }, 6);
        // Checked apart from the landing range, because in the second case its starting place,
        // 0.49, already lies between 0.2 and 0.5.
        EXPECT_EQ(moved, each.blinks);
        const float landed = cutter->Position().x - heroX;
        EXPECT_GE(landed, each.from - 0.001f);
        EXPECT_LE(landed, each.to + 0.001f);
        Pool(pool::UnitPool).Despawn(*cutter);
    }
}

TEST_F(BlinkCutter, WithoutADepthMarkItStopsAsItStartsButStillComesOut) {
    Require(object::BackLimitMarker)->SetName(ObjectName::From("Elsewhere"));
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.8f);
    EXPECT_GE(TakeErrors("BackLimitMarker"), 1);
    EXPECT_EQ(cutter->hp, 60) << "its placement runs on";
    EXPECT_EQ(stage->groupB.aliveCount, 1);
    // Its start ended before it found the hero, so each step stops where it would turn to him.
    EXPECT_GE(TakeErrors("in Update"), 1);
}

TEST_F(BlinkCutter, LooksForItsDepthLimitsBeforeItsWalls) {
    Require(object::BackLimitMarker)->SetName(ObjectName::From("Elsewhere"));
    Require(object::LeftWallMarker)->SetName(ObjectName::From("Nowhere"));
    Spawn(prefab::EnemyUnit12, 0.8f);
    // With both markers renamed, an error for this one and none for the wall shows that the first
    // failed lookup ends the search.
    EXPECT_GE(TakeErrors("BackLimitMarker"), 1);
    EXPECT_EQ(TakeErrors("LeftWallMarker"), 0);
    TakeErrors("in Update");
}

TEST_F(BlinkCutter, ShortOfWhatItSpawnsItTakesItsSlotButRaisesNoCountAsItComes) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    // Spawned straight from the pool, without the two steps that Spawn adds, so the checks see it
    // as it came.
    Pool(pool::UnitPool).Spawn(prefab::EnemyUnit12, hero->Position() + Vector3{0.8f, 0, 0});
    EXPECT_GE(TakeErrors("StagePool"), 1);
    // The slot is taken before the failing lookup and the counts are raised after it; these three
    // checks hold that order.
    EXPECT_EQ(TakenSlots(), 1);
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(stage->groupB.spawnedCount, 0);
}

TEST_F(BlinkCutter, ComesOutWithoutAHeroAndStopsOnlyAsItStarts) {
    // Under another tag he is still in the scene, but a lookup by the player's tag no longer finds
    // him.
    hero->SetTag(tag::PartnerDTag);
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.8f);
    EXPECT_GE(TakeErrors("in Start"), 1);
    EXPECT_EQ(cutter->hp, 60) << "its placement runs on";
    EXPECT_EQ(stage->groupB.spawnedCount, 1);
    TakeErrors("in Update");
}

TEST_F(BlinkCutter, DrawsNoWayToRoamAndFlipsItsGleamWhetherOrNotOneCame) {
    // The stage's own picks would draw beside it.
    stage->SetEnabled(false);
    std::uint64_t before = State().random.State();
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.8f);
    EXPECT_EQ(DrawsSince(before), 2) << "its first wait and the sigil's phase";
    Pool(pool::UnitPool).Despawn(*cutter);
    Step();

    // Over its first strike, out of the hero's reach, with room for its gleam and then none.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        Pool(pool::EffectPool).DespawnAll();
        Pool(pool::EffectPool).CreatePrefabPool({.prefab = prefab::Unit12PrefabGleam, .limit = full ? 1 : 2});
        // This gleam fills one place: a limit of 2 leaves room for the striker's own, a limit of 1
        // leaves none. The draws must be the same either way.
        ASSERT_TRUE(Pool(pool::EffectPool).Spawn(prefab::Unit12PrefabGleam, {}));
        const Ref<PooledEnemy> striker = Spawn(prefab::EnemyUnit12, 0.8f);
        // Taken again after the spawn, so that the two draws of its arrival are not counted with
        // those of the strike.
        before = State().random.State();
        Wait(3);
        EXPECT_EQ(DrawsSince(before), 2) << "its next wait and the flip";
        Pool(pool::UnitPool).Despawn(*striker);
        Step();
    }
}

TEST_F(BlinkCutter, TakesAMarkAndLetsItGoByName) {
    const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12, 0.8f);
    EXPECT_FALSE(cutter->GetField("mark").As<bool>());
    cutter->Send(msg::SetMark);
    EXPECT_TRUE(cutter->GetField("mark").As<bool>());
    cutter->Send(msg::ClearMark);
    EXPECT_FALSE(cutter->GetField("mark").As<bool>());
}

// Level 2 reads row 1 and level 15 reads row 14, but level 1 also reads row 1 rather than a row 0.
TEST_F(BlinkCutter, TakesTheHitPointsOfTheRowBelowTheStagesLevel) {
    // No row: outside the table's levels it keeps what it had.
    const struct { int level, row; } cases[] = {{1, 1}, {2, 1}, {15, 14}, {16, 0}, {0, 0}};
    for (const auto& [level, row] : cases) {
        SCOPED_TRACE(level);
        const Ref<PooledEnemy> cutter = Spawn(prefab::EnemyUnit12);
        // A known 1 shows whether the message wrote anything: it must still be there for levels 16
        // and 0.
        cutter->hp = cutter->maxHp = 1;
        stage->stageLevel = level;
        cutter->Send(msg::ApplyStageStats);
        EXPECT_EQ(cutter->hp, row ? StageStatTable::Find(row)->hitPoints : 1);
        EXPECT_EQ(cutter->maxHp, cutter->hp);
        Pool(pool::UnitPool).Despawn(*cutter);
    }
}

}  // namespace
}  // namespace cinder
