/*
 * Checks the demo scripts: a frame rate text, rows of pooled instances, a clamped follow and
 * pooled particle effects. Most tests build their objects from inline descriptions, let game time
 * run and then compare the rounded x of a pool's live instances, which Row lists oldest first.
 * Starts that are meant to fail are checked by taking the expected number of logged errors. Waits
 * add up within a test, so changing one shifts the checks after it.
 */
#include <cmath>

#include "platform/pools/spawn_pool.h"
#include "platform/sprites/gui_text.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class Demos : public GameTest {
protected:
    /// The local x of each live instance, oldest first.
    static std::vector<long> Row(std::string_view poolName) {
        const SpawnPool& row = Pool(PoolName::From(poolName));
        std::vector<long> places;
        // Rounding lets places reached by float steps be compared exactly with whole numbers.
        for (int i = 0; i < row.Count(); ++i) places.push_back(std::lround(row.GetSpawned(i)->LocalPosition().x));
        return places;
    }
    using Places = std::vector<long>;
};

TEST_F(Demos, TheFrameRateSurvivesAPause) {
    const Ref<GUIText> text = Make("{GUIText: {}, FrameRateText: {}}")->Get<GUIText>();
    Step(10);
    // Ten frames pass with time standing still in the middle of the count, and the reading must
    // still come out at exactly 60.
    Time::SetScale(0);
    Step(10);
    Time::SetScale(1);
    ASSERT_TRUE(WaitUntil([&] { return !text->Text().empty(); }));
    EXPECT_EQ(text->Text(), "FPS 60");

    const Ref<GameObject> textless = Make("FrameRateText: {}");
    Step(60);
    // With no GUIText beside it to write to, the script turns itself off.
    EXPECT_FALSE(textless->Scripts()[0]->IsEnabled());
}

TEST_F(Demos, RowsGrowThenGoNewestFirst) {
    Load("PoolDemo");
    EXPECT_TRUE(Find(ObjectName{"SpawnedInstanceName"}));
    // Counted from the load, the checks below fall at about 0.6, 3.1, 3.6, 5.85 and 6.85 seconds.
    Wait(0.6f);
    EXPECT_EQ(Row("RowPool"), (Places{2, 3, 4}));
    EXPECT_EQ(Row("RuntimePoolDefaultName"), (Places{0, 1, 2}));
    Wait(2.5f);
    EXPECT_EQ(Row("RuntimePoolDefaultName"), (Places{8, 9, 10, 11, 12}));
    // Five live instances and five children: the group holds no leftovers of the earlier places 0
    // to 7.
    EXPECT_EQ(Pool(PoolName{"RuntimePoolDefaultName"}).GetGroup()->Children().size(), 5u);
    Wait(0.5f);
    // Of 8 to 12, the two newest, 11 and 12, have gone first.
    EXPECT_EQ(Row("RuntimePoolDefaultName"), (Places{8, 9, 10}));
    Wait(2.25f);
    EXPECT_EQ(Row("RowPool"), (Places{2, 3}));
    Wait(1);
    EXPECT_EQ(Row("RowPool"), Places{});
}

TEST_F(Demos, ARuntimePoolStandsBesideItsMakerAndAFailedStartStopsWhereItFails) {
    AddContent("prefabs", "Peg: {}");
    const Ref<GameObject> lender = Make("{name: LookupPoolName, SpawnPool: {}}");
    const Ref<GameObject> bare = Make("{rotation: [0, 90, 0], RuntimePoolSpawner: {poolName: RowPool}}");
    Step();
    EXPECT_EQ(TakeErrors("RuntimePoolSpawner"), 1);
    const Ref<GameObject> group = Pool(PoolName{"RowPool"}).GetGroup();
    EXPECT_EQ(group->Parent(), bare);
    // The offset is local to the maker, so the maker's quarter turn carries the group round with
    // it while the group's own rotation stays at none.
    EXPECT_EQ(group->LocalPosition(), (Vector3{1.5f, 0, 0}));
    EXPECT_EQ(group->LocalRotation(), Quaternion{});
    EXPECT_FALSE(Find(ObjectName{"SpawnedInstanceName"})) << "no prefab ends the start before the borrowing";

    // Borrowing from a pool that keeps no such prefab, or from none, fails; the row still walks.
    Make("RuntimePoolSpawner: {prefab: Peg, spawnCount: 3}");
    Step();
    EXPECT_EQ(TakeErrors("keeps no 'LookupPrefabName'"), 1);
    // With the lender gone, the same start now fails for want of the pool itself rather than of
    // the prefab.
    lender->Destroy();
    Step();
    Make("RuntimePoolSpawner: {prefab: Peg, spawnCount: 3, poolName: SparkPool}");
    Step();
    EXPECT_EQ(TakeErrors("there is no pool 'LookupPoolName'"), 1);
    EXPECT_FALSE(Find(ObjectName{"SpawnedInstanceName"}));
    Wait(0.6f);
    EXPECT_EQ(Row("RuntimePoolDefaultName"), (Places{0, 1, 2}));
    EXPECT_EQ(Row("SparkPool"), (Places{0, 1, 2}));
}

TEST_F(Demos, AFollowWithoutWhatItMovesFailsAsItStarts) {
    Make("{name: Goal, position: [5, 0, 0]}");
    Make("ClampedFollow: {target: /Goal, followFactor: 0.5}");
    Step(2);
    EXPECT_EQ(TakeErrors("ClampedFollow on 'Fixture2', in Start"), 1);
    // Start fails once, but LateUpdate goes on failing, once for each of the two frames stepped.
    EXPECT_EQ(TakeErrors("in LateUpdate"), 2);
}

TEST_F(Demos, EffectsReturnToTheirPool) {
    AddContent("prefabs", "LongSparks: {position: [5, 0, 0], ParticleSystem: {rate: 0, burst: 1, life: [7, 7]}}");
    Make("{name: SparkPool, SpawnPool: {}}");
    Make("{name: RowPool, SpawnPool: {}}");
    Make("PoolSpawnExercise: {poolName: RowPool, count: 0, particlePoolName: SparkPool, particlePrefab: LongSparks}");
    // The first is found dead at 9 s; the second is cut short at 11 s for the third, which lives its time.
    const std::pair<float, Places> timeline[] = {{6.9f, {5}},  {7.2f, {}},   {8.9f, {}}, {9.1f, {5}},
                                                 {11.1f, {5}}, {17.9f, {5}}, {18.2f, {}}};
    for (const auto& [time, live] : timeline) {
        // The times are absolute, so each wait covers only what is left. The third effect starts
        // at about 11 s and lives 7 s: still there at 17.9, gone by 18.2.
        Wait(time - Time::Now());
        EXPECT_EQ(Row("SparkPool"), live) << time;
    }

    const Ref<GameObject> fountain =
        Make("DelayedPoolSpawn: {poolName: SparkPool, particlePrefab: LongSparks, delay: 0.5}");
    Wait(0.6f);
    fountain->SetX(3);
    Wait(0.6f);
    fountain->Scripts()[0]->SetEnabled(false);
    Wait(2);
    // Two effects came before the move and one after it. They stand at the fountain's x, not at
    // the prefab's 5, and none is added once the script is disabled.
    EXPECT_EQ(Row("SparkPool"), (Places{0, 0, 3}));
}

}  // namespace
}  // namespace cinder
