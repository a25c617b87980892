#include <set>

#include "combat_test.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using SceneryTest = CombatTest;

TEST_F(SceneryTest, APopLastsItsWholeLifeAgainWhenItIsReused) {
    for (int life = 0; life < 3; ++life) {
        const Ref<GameObject> pop = Pool(pool::StagePool).Spawn(Prefab("PopSparkPrefab"), spot + kUp * 0.2f);
        Wait(0.3f);
        EXPECT_GT(pop->Get<Sprite>()->color.a, 0.9f) << life;
        const float born = Time::Now() - 0.3f;
        ASSERT_TRUE(WaitUntil([&] { return !pop->IsActive(); }, 2));
        EXPECT_NEAR(Time::Now() - born, 0.5f + 1 / 1.5f, 0.05f) << life;
    }
}

TEST_F(SceneryTest, VentsSpreadTheirEffectsAcrossTheirWidthAtTheirOwnPace) {
    struct Case {
        const char* vent;
        const char* effect;
        float width, shortest, longest;
    };
    for (const Case c : {Case{"EmberVent", "TimedEffectPrefab", 0.3f, 0.4f, 0.7f},
                         Case{"SteamVent", "IntervalEffectPrefab", 0.12f, 0.15f, 0.3f}}) {
        SCOPED_TRACE(c.vent);
        const Ref<GameObject> vent = Place(c.vent, kRight);
        std::set<GameObject*> seen;
        std::vector<float> births;
        for (int step = 0; step < 600; ++step) {
            Step();
            for (const Ref<GameObject>& effect : Live(c.effect)) {
                if (!seen.insert(&*effect).second) continue;
                births.push_back(Time::Now());
                EXPECT_LE(Abs(effect->Position().x - vent->Position().x), c.width / 2 + 0.02f);
            }
            // A copy that is reused counts again.
            std::erase_if(seen, [](GameObject* effect) { return !effect->IsActive(); });
        }
        ASSERT_GT(births.size(), 10u);
        for (std::size_t i = 1; i < births.size(); ++i) {
            EXPECT_GE(births[i] - births[i - 1], c.shortest - 0.01f);
            EXPECT_LE(births[i] - births[i - 1], c.longest + 0.02f);
        }
        vent->Destroy();
        Wait(2);
        EXPECT_TRUE(Live(c.effect).empty());
    }
}

TEST_F(SceneryTest, ACartRollsOffOnlyWhenToldAndOnlyWhileTheSceneryMoves) {
    const Ref<GameObject> cart = Place("RollingCart", kRight);
    const float x = cart->Position().x;
    stage->moverSpeedFactor = 1;
    Wait(1);
    EXPECT_EQ(cart->Position().x, x);
    cart->Send(msg::StartMoving);
    stage->moverSpeedFactor = 0;
    Wait(1);
    EXPECT_EQ(cart->Position().x, x);
    stage->moverSpeedFactor = 1;
    Wait(2);
    // From 0.6 to full speed in 0.67 s, after a second of gaining speed standing still.
    EXPECT_NEAR(cart->Position().x - x, 0.67f * 0.8f + 1.33f, 0.03f);
}

}  // namespace
}  // namespace cinder
