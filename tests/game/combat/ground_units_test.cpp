/*
 * Sends ground units up from a pool on a test stage, lets them sink, bite, or be knocked away, and
 * checks what they report and leave behind. UnitCounter sits on the stage object, so the units'
 * counts and awards end up where a test can read them. A test spawns a unit, passes game time with
 * Wait, Step or WaitUntil, then reads the counter, the live effects and the errors raised. Some
 * tests take away a tag or a pool first, to pin down when a unit looks for it.
 */
#include "game/combat/ground_units.h"
#include "combat_test.h"

namespace cinder {
namespace {

/// Stands in for the director of a stage with ground units.
class UnitCounter final : public Script, public GroundUnitDirector {
public:
    static void Describe(ScriptType<UnitCounter>&) {}
    void AwardOnce() override { ++awards; }

    int awards = 0;
};

class GroundUnitsTest : public CombatTest {
protected:
    GroundUnitsTest() {
        MakeHeroIntangible();
        UseScripts<UnitCounter>();
        counter = stage->Object()->Add<UnitCounter>();
    }

    Ref<GameObject> SendUp(Vector3 offset) const {
        // The height becomes -0.021 before the offset is added, so a y part in the offset would
        // lift the unit from there.
        return Pool(pool::UnitPool).Spawn(Prefab("GroundUnitPrefab"), spot.WithY(-0.021f) + offset);
    }

    Ref<UnitCounter> counter;
};

TEST_F(GroundUnitsTest, AUnitCountsItselfInAndOutWhetherItSinksOrIsKnockedAway) {
    struct Case {
        const char* name;
        float hitAt;  ///< Seconds after the spawn; 0: never.
        const char* leavesAs;
        int awards;
    };
    // The last is struck before it is armed, while still low: it must leave once.
    for (const Case c : {Case{"sinks", 0, "AppearEffectPrefab", 0}, Case{"knocked", 0.8f, "LandingEffectPrefab", 1},
                         Case{"struck early", 0.03f, "", 1}}) {
        SCOPED_TRACE(c.name);
        const Ref<GameObject> unit = SendUp(kRight * 0.6f);
        EXPECT_EQ(counter->groundAlive, 1);
        if (c.hitAt > 0) {
            Wait(c.hitAt);
            unit->Send(msg::DamageMessage, 12);
        }
        ASSERT_TRUE(WaitUntil([&] { return !unit->IsActive(); }, 5));
        if (*c.leavesAs) {
            EXPECT_FALSE(Live(c.leavesAs).empty());
        }
        // The landing effect needs this second to go back, so that the next case does not find the
        // last one's effect.
        Wait(1);
        EXPECT_TRUE(Live("LandingEffectPrefab").empty());
        EXPECT_EQ(counter->groundAlive, 0);
        EXPECT_EQ(counter->awards, c.awards);
        // Awards start again from 0 for each case, while groundSpawned runs on through the three
        // cases and is checked once at the end.
        counter->awards = 0;
    }
    EXPECT_EQ(counter->groundSpawned, 3);
}

TEST_F(GroundUnitsTest, AUnitGoesBackToTheUnitPoolAloneWhetherItSinksOrLands) {
    // One spawned from another pool fails to leave and stays where it ended.
    for (const bool knocked : {false, true}) {
        SCOPED_TRACE(knocked);
        const Ref<GameObject> stray =
            Pool(pool::StagePool).Spawn(Prefab("GroundUnitPrefab"), spot.WithY(-0.021f) + kRight * 0.6f);
        if (knocked) {
            Wait(0.8f);
            stray->Send(msg::DamageMessage, 12);
        }
        Wait(5);
        EXPECT_GE(TakeErrors("is not a live instance of UnitPool"), 1);
        EXPECT_TRUE(stray->IsActive());
        Pool(pool::StagePool).Despawn(stray);
    }
}

TEST_F(GroundUnitsTest, AKnockedUnitComingDownBeyondAWallLandsOnlyOnceTheWallIsBeyondIt) {
    const Ref<GameObject> wall = Require(object::RightWallMarker);
    const float farWall = wall->Position().x;
    const Ref<GameObject> unit = SendUp(kRight * 0.6f);
    const Ref<GameObject> probe = unit->FindChild(ObjectName::From("Body/Figure/Probe"));
    Wait(0.8f);
    // Knocked away from the hero, to the right, over the wall.
    wall->SetX(probe->Position().x + 0.01f);
    unit->Send(msg::DamageMessage, 12);
    // The probe may start below the landing height, so it gets time to rise first; without this
    // the next wait could end before the unit had flown at all.
    Wait(0.35f);
    ASSERT_TRUE(WaitUntil([&] { return probe->Position().y <= 0.4065f; }, 1));
    Step();
    ASSERT_TRUE(unit->IsActive());
    EXPECT_EQ(counter->groundAlive, 1);
    wall->SetX(farWall);
    Step();
    EXPECT_FALSE(unit->IsActive());
    EXPECT_EQ(Live("LandingEffectPrefab").size(), 1u);
    EXPECT_EQ(counter->groundAlive, 0);
}

TEST_F(GroundUnitsTest, AUnitFindsItsDirectorAsItWakesAndItsEffectsAsItStarts) {
    // With the tag moved elsewhere the look-up finds no stage, and the error must be there
    // straight after Make, before any step.
    stage->Object()->SetTag(tag::ZoneTagA);
    const Ref<GameObject> lost = Make("{extends: GroundUnitPrefab}");
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
    stage->Object()->SetTag(tag::StageStateTag);
    lost->Destroy();

    // Now the stage is found but its pool is gone. No error after Make and one after the next step
    // place the search for effects in the unit's start.
    LosePool(pool::StagePool);
    Make("{extends: GroundUnitPrefab}");
    EXPECT_EQ(TakeErrors("no pool"), 0) << "not yet";
    Step();
    EXPECT_EQ(TakeErrors("LegacyAnimEnemy"), 1);
    TakeErrors("no pool");
}

TEST_F(GroundUnitsTest, ItsBiteReachesOnlyTheFirstThingsItMeetsUntilItIsRearmed) {
    struct Case {
        int layer;
        Message blow;
        int low, high;
    };
    for (const Case c :
         {Case{layer::kHero, msg::HeroDamageMessageA, 3, 4}, Case{layer::kTarget, msg::DamageMessage, 5, 5}}) {
        SCOPED_TRACE(c.layer);
        // Both victims stand in the same place, so a single bite meets the two of them and each
        // must hear exactly one blow.
        const Ref<Witness> victim = AddVictim(c.layer, kLeft * 0.09f), neighbour = AddVictim(c.layer, kLeft * 0.09f);
        const Ref<GameObject> unit = SendUp({});
        unit->Send(msg::WalkLeft);
        Wait(0.5f);
        for (const Ref<Witness>& struck : {victim, neighbour}) {
            ASSERT_EQ(struck->heard.size(), 1u);
            EXPECT_EQ(struck->heard[0].message, c.blow);
            EXPECT_GE(struck->heard[0].amount, c.low);
            EXPECT_LE(struck->heard[0].amount, c.high);
        }
        // Bitten again once rearmed: enemies no more.
        unit->Send(msg::RapidUnitMessage);
        Step();
        EXPECT_EQ(victim->heard.size(), c.layer == layer::kHero ? 2u : 1u);
        Pool(pool::UnitPool).DespawnAll();
        victim->Object()->Destroy();
        neighbour->Object()->Destroy();
    }
}

}  // namespace
}  // namespace cinder
