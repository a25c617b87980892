#include "combat_test.h"
#include "game/enemies/enemy.h"
#include "game/names/battle.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using RelaysTest = CombatTest;

struct RelayCase {
    std::string name;
    int hitPoints;
    bool forwardsLatest;
};
const RelayCase kRelays[] = {{"RattlingCrate", 200, false}, {"CoveredCart", 50, true}, {"WindupBox", 200, false}};

TEST_F(RelaysTest, TwoBlowsInOneStepLetOutTwoEnemiesAndBothReachTheLatest) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    for (const RelayCase& relay : kRelays) {
        SCOPED_TRACE(relay.name);
        const Ref<GameObject> placed = Place(relay.name, kRight * 0.5f);
        director->heard.clear();
        placed->Send(msg::HitSideBMessage);
        placed->Send(msg::DamageMessageB, 7);
        placed->Send(msg::DamageMessage, 9);
        ASSERT_EQ(Pool(pool::UnitPool).Count(), 2);
        const Ref<GameObject> first = Pool(pool::UnitPool).GetSpawned(0), second = Pool(pool::UnitPool).GetSpawned(1);
        for (const Ref<GameObject>& unit : {first, second}) EXPECT_EQ(unit->Get<Enemy>()->hp, relay.hitPoints);
        const Ref<Witness> early = first->Add<Witness>(), late = second->Add<Witness>();
        Step(2);
        EXPECT_TRUE(early->heard.empty());
        ASSERT_EQ(late->heard.size(), 2u);
        EXPECT_EQ(late->heard[0].message, msg::DamageMessageB);
        EXPECT_EQ(late->heard[0].amount, relay.forwardsLatest ? 9 : 7);
        EXPECT_EQ(late->heard[1].message, msg::DamageMessage);
        EXPECT_EQ(late->heard[1].amount, 9);
        EXPECT_EQ(placed->Layer(), layer::kDead);
        Wait(1.6f);
        // Only the box reports the enemies that it let out.
        EXPECT_EQ(director->Count(msg::UnitReleasedMessage), relay.name == "WindupBox" ? 2 : 0);
        placed->Destroy();
        Pool(pool::UnitPool).DespawnAll();
    }
}

TEST_F(RelaysTest, TheHerosBladeLetsOutOneEnemyAndThenPassesThroughWhatIsLeft) {
    for (const char* name : {"RattlingCrate", "CoveredCart"}) {
        SCOPED_TRACE(name);
        const Ref<GameObject> relay = Place(name, kRight * 0.15f);
        for (int blow = 0; blow < 2; ++blow) {
            hero->SetPosition(spot);
            controller->FaceRight();
            Press(key::AttackKey);
            Wait(0.9f);
            EXPECT_EQ(Pool(pool::UnitPool).Count(), 1);
            EXPECT_EQ(relay->Layer(), layer::kDead);
        }
        relay->Destroy();
        Pool(pool::UnitPool).DespawnAll();
        Wait(0.5f);
    }
}

TEST_F(RelaysTest, AWoundBoxLetsItsEnemyOutByItselfIfNobodyStrikesIt) {
    const Ref<GameObject> box = Place("WindupBox", kRight * 0.5f);
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    Wait(2);
    EXPECT_EQ(box->Layer(), layer::kDead);
    box->Send(msg::ActivateRoutine);
    EXPECT_EQ(box->Layer(), layer::kTarget);
    Wait(1.15f);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    Wait(0.1f);
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    EXPECT_EQ(Pool(pool::UnitPool).GetSpawned(0)->Get<Enemy>()->hp, 200);
    EXPECT_EQ(box->Layer(), layer::kDead);
    Wait(1.4f);
    EXPECT_EQ(director->Count(msg::UnitReleasedMessage), 0);
    Wait(0.15f);
    EXPECT_EQ(director->Count(msg::UnitReleasedMessage), 1);
    EXPECT_EQ(director->Count(msg::RelayTriggeredMessage), 0);
}

TEST_F(RelaysTest, TheCartsBubblesFollowTheEnemyWhenMarkersAreOn) {
    stage->hintsOn = true;
    const Ref<GameObject> cart = Place("CoveredCart", kRight * 0.5f);
    ASSERT_EQ(Live("HintPrefab").size(), 1u);
    cart->Send(msg::DamageMessage, 3);
    Step(3);
    const auto markers = Live("HintPrefab");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->Parent(), Pool(pool::UnitPool).GetSpawned(0));
    Wait(2.1f);
    EXPECT_TRUE(Live("HintPrefab").empty());
}

TEST_F(RelaysTest, ACartThatLetGoOfItsLooksIsSpentAndLetsNobodyOut) {
    const Ref<GameObject> cart = Place("CoveredCart", kRight * 0.5f);
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    cart->Send(msg::ClearRenderers);
    cart->Send(msg::DamageMessage, 9);
    Step(3);
    EXPECT_EQ(cart->Layer(), layer::kDead);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    EXPECT_TRUE(director->heard.empty());
}

}  // namespace
}  // namespace cinder
