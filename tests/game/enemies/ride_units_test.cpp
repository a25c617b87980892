#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "skiff_test.h"

namespace cinder {
namespace {

class RideUnitTest : public SkiffTest {
protected:
    Ref<GameObject> Spawn(PrefabName prefab, float ahead) {
        const Vector3 at = skiff->Position().WithY(kSkiffPlace.y) + kRight * ahead;
        const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(prefab, at);
        Step();
        return unit;
    }

    static Ref<GameObject> Body(const Ref<GameObject>& unit) { return unit->FindChild(ObjectName{"Body"}); }
    static int HitsLeft(const Ref<GameObject>& unit) { return unit->Get<Script>()->GetField("hitsLeft").As<int>(); }
    static void Hit(const Ref<GameObject>& unit) { unit->Send(msg::DamageMessage, 999); }
};

TEST_F(RideUnitTest, TheRayRidesItsClipBitesWhatIsAheadAndFiveHitsKnockItAwayInEveryLife) {
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        skiff->health->health = skiff->health->maxHealth;
        const Ref<GameObject> ray = Spawn(prefab::EnemyUnit03, 0.5f);
        EXPECT_EQ(Body(ray)->Layer(), layer::kDead);
        EXPECT_NEAR(Body(ray)->LocalPosition().x, 0, 0.01f) << "each life starts at the head of its clip";
        ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 2)) << "it bites her";
        Wait(0.6f);
        EXPECT_EQ(Body(ray)->Layer(), layer::kTarget);

        for (int hit = 1; hit <= 4; ++hit) Hit(ray);
        EXPECT_EQ(HitsLeft(ray), 1);
        EXPECT_EQ(ray->Get<Animation>()->State(clip::Unit03ClipRoot).speed, 0) << "held still while it reels";
        const float held = Body(ray)->LocalPosition().x;
        Wait(0.35f);
        EXPECT_NEAR(Body(ray)->LocalPosition().x, held, 0.001f);
        Wait(0.1f);
        EXPECT_EQ(ray->Get<Animation>()->State(clip::Unit03ClipRoot).speed, 1);
        Hit(ray);
        EXPECT_EQ(Body(ray)->Layer(), layer::kDead);
        EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 1);
        Hit(ray);
        EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 1) << "knocked away once a life";
        Wait(1.05f);
        EXPECT_FALSE(ray->IsActive());
        EXPECT_EQ(LiveCount(pool::UnitPool, prefab::EnemyUnit03), 0);
    }
}

TEST_F(RideUnitTest, ARayThatIsNeverHitLeavesAtTheEndOfItsLaneAndComesBackAtItsHead) {
    const Ref<GameObject> ray = Spawn(prefab::EnemyUnit03, 3);
    Wait(4.8f);
    EXPECT_TRUE(ray->IsActive());
    Wait(0.2f);
    EXPECT_FALSE(ray->IsActive());
    EXPECT_EQ(Spawn(prefab::EnemyUnit03, 3), ray);
    Wait(1);
    EXPECT_TRUE(ray->IsActive());
}

TEST_F(RideUnitTest, TheJellyDriftsLeftStingsAndGoesAtOneHitOrOnceLeftBehind) {
    const Ref<GameObject> jelly = Spawn(prefab::EnemyUnit05, 0.4f);
    const float start = jelly->Position().x;
    Wait(1);
    EXPECT_NEAR(start - jelly->Position().x, 0.2f, 0.005f);
    ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 3)) << "it drifts into her";
    Hit(jelly);
    EXPECT_EQ(HitsLeft(jelly), 0);
    const int stung = SkiffHealth();
    Wait(0.5f);
    EXPECT_EQ(SkiffHealth(), stung) << "knocked away, it stings no more";
    EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 0) << "only the tail of a shoal bursts";
    EXPECT_TRUE(WaitUntil([&] { return !jelly->IsActive(); }, 0.6f));

    // Sped up, and left behind by the ride: 0.94 to the left of it.
    const Ref<GameObject> straggler = Spawn(prefab::EnemyUnit05, 0);
    straggler->Send(msg::RideCueMessageB);
    const Vector3 ride = Require(tag::AltTargetTag)->Position();
    straggler->SetPosition(straggler->Position().WithX(ride.x - 0.925f));
    Wait(0.03f);
    EXPECT_TRUE(straggler->IsActive());
    Wait(0.03f);
    EXPECT_FALSE(straggler->IsActive());
}

}  // namespace
}  // namespace cinder
