/*
 * Checks how pooled objects are reused: which messages each life brings, how timed despawns,
 * limits and culling act, and what order the live ones keep. The tests spawn from one small prefab
 * whose Probe components note the messages they receive. TakeNotes hands over what was noted since
 * it was last called and TakeErrors counts matching reports, so each is called right after the
 * steps it covers.
 */
#include "platform/engine/probe.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr PrefabName kThing{"T"};

class PoolTest : public EngineTest {
protected:
    PoolTest() {
        AddContent("prefabs", R"(
T:
  Probe: {notes: Awake Start SpawnedMessage DespawnedMessage OnDisable}
  children: {Child: {Probe: {notes: SpawnedMessage}}}
)");
    }
    Ref<SpawnPool> things = SpawnPool::Create(PoolName("Things"));
};

TEST_F(PoolTest, AnInstanceIsToldOfEachLifeAndKeepsItsFields) {
    const Ref<GameObject> first = things->Spawn(kThing, kUp);
    Step();
    first->Get<Probe>()->level = 3;
    things->Despawn(first);
    // Awake runs before the instance is numbered, hence "T" and then "T001", while Start waits for
    // the Step and so follows SpawnedMessage. The child lists only SpawnedMessage in its notes, so
    // nothing else it receives shows up.
    EXPECT_EQ(TakeNotes(),
              "T.Awake T001.SpawnedMessage Child.SpawnedMessage T001.Start T001.DespawnedMessage T001.OnDisable ");
    things->Despawn(first);
    EXPECT_EQ(TakeErrors("not a live instance"), 1);

    EXPECT_EQ(Pool(PoolName("Things")).Spawn(kThing, kRight), first);
    Step();
    EXPECT_EQ(TakeNotes(), "T001.SpawnedMessage Child.SpawnedMessage ");
    EXPECT_EQ(first->Get<Probe>()->level, 3);
    EXPECT_EQ(first->Position(), kRight);
    EXPECT_THROW(Pool(PoolName("Others")), Error);
    EXPECT_THROW(things->Spawn(PrefabName("Unknown"), {}), Error);
}

TEST_F(PoolTest, ATimedDespawnDoesNotReachIntoTheNextLife) {
    const Ref<GameObject> thing = things->Spawn(kThing, {});
    things->DespawnAfter(thing, 0.1f);
    things->Despawn(thing);
    // This reuses the same object, whose first life left a timer of 0.1. At 0.4 that timer is past
    // and the new one, 0.5, is not, so only a stale timer could have made it inactive.
    things->DespawnAfter(things->Spawn(kThing, {}), 0.5f);
    Wait(0.4f);
    EXPECT_TRUE(thing->IsActive());
    Wait(0.1f);
    EXPECT_EQ(things->Count(), 0);
}

TEST_F(PoolTest, ARunThatDespawnsItsOwnObjectFinishesItsStep) {
    const Ref<Probe> probe = things->Spawn(kThing, {})->Get<Probe>();
    // Silences the root alone; the child still notes its SpawnedMessage, which marks the respawn
    // between "first" and "second".
    probe->notes.clear();
    probe->inSecondStep = [&] {
        things->Despawn(*probe);
        things->Spawn(kThing, {});
    };
    TakeNotes();
    probe->Send(kTimed, 0);
    Step(4);
    EXPECT_EQ(TakeNotes(), "first Child.SpawnedMessage second ");
}

TEST_F(PoolTest, PreloadsLimitsAndCulling) {
    things->CreatePrefabPool({.prefab = kThing, .preload = 2, .limit = 2, .cullAbove = 1, .cullDelay = 0.1f});
    EXPECT_EQ(TakeNotes(), "T.Awake T001.OnDisable T.Awake T002.OnDisable ");
    const Ref<GameObject> oldest = things->Spawn(kThing, {}), second = things->Spawn(kThing, {});
    const Ref<GameObject> refused = things->Spawn(kThing, {});
    EXPECT_FALSE(refused);
    // Told to take back what it refused, it says so, and its caller goes on.
    things->DespawnAfter(refused, 0.5f);
    EXPECT_EQ(TakeErrors("nothing to despawn"), 1);

    things->CreatePrefabPool({.prefab = kThing, .limit = 2, .recycle = true, .cullAbove = 1, .cullDelay = 0.1f});
    EXPECT_EQ(things->Spawn(kThing, {}), oldest);
    things->DespawnAll();
    Wait(0.2f);
    // Two free instances with cullAbove 1 leave one after the delay. Which one goes is left open,
    // so the test asks only that exactly one reference is still set.
    EXPECT_NE(static_cast<bool>(oldest), static_cast<bool>(second));
}

TEST_F(PoolTest, TheLiveStayInSpawnOrderThroughDespawnsAndDestruction) {
    things->CreatePrefabPool({.prefab = kThing, .limit = 3});
    const Ref<GameObject> a = things->Spawn(kThing, {}), b = things->Spawn(kThing, {}), c = things->Spawn(kThing, {});
    things->Despawn(b);
    EXPECT_FALSE(things->IsSpawned(b));
    EXPECT_EQ(things->Count(), 2);
    c->Destroy();
    Step();
    // The free one comes back first, and the destroyed one no longer holds a place.
    const Ref<GameObject> d = things->Spawn(kThing, {}), e = things->Spawn(kThing, {});
    EXPECT_EQ(d, b);
    EXPECT_FALSE(things->Spawn(kThing, {}));
    ASSERT_EQ(things->Count(), 3);
    EXPECT_EQ(things->GetSpawned(0), a);
    EXPECT_EQ(things->GetSpawned(1), d);
    EXPECT_EQ(things->GetSpawned(2), e);
    EXPECT_TRUE(things->IsSpawned(e));
    TakeNotes();
}

}  // namespace
}  // namespace cinder
