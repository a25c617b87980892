/*
 * Sets the ride's units in the skiff's way and checks whom they hurt, how many blows they stand
 * and when they leave. The spawning helper steps once, so a unit's start and first touch are over
 * when a test gets it. Tests that run several lives rely on the pool handing out used units, which
 * must begin like new. A second fixture lays out four strike points and asks whether a porter is
 * smashed at a given place and how fast it then goes.
 */
#include "game/combat/character_shadow.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "skiff_test.h"

namespace cinder {
namespace {

class RideUnitTest : public SkiffTest {
protected:
    // The height is the fixed one of the skiff's place, so a skiff that has moved up or down does
    // not take the unit's lane with it. The step runs the unit's Start, which the tests of missing
    // pools count on.
    Ref<GameObject> Spawn(PrefabName prefab, float ahead) {
        const Vector3 at = skiff->Position().WithY(kSkiffPlace.y) + kRight * ahead;
        const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(prefab, at);
        Step();
        return unit;
    }

    static Ref<GameObject> Body(const Ref<GameObject>& unit) { return unit->FindChild(ObjectName{"Body"}); }
    // Read by the field's name, so it serves different unit scripts; renaming that field breaks
    // these tests without a compile error.
    static int HitsLeft(const Ref<GameObject>& unit) { return unit->Get<Script>()->GetField("hitsLeft").As<int>(); }
    // The units hit through this lose one hit per blow, however large its damage: 999 takes a ray
    // from 5 to 4.
    static void Hit(const Ref<GameObject>& unit) { unit->Send(msg::DamageMessage, 999); }
};

TEST_F(RideUnitTest, WithoutThePoolOfTheirBreaksTheRidersStopAsTheyStart) {
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    for (const PrefabName prefab : {prefab::EnemyUnit03, prefab::EnemyUnit05, prefab::EnemyUnit04}) {
        SCOPED_TRACE(prefab.Text());
        const Ref<GameObject> unit = Spawn(prefab, 1.5f);
        EXPECT_EQ(TakeErrors("in Start: there is no pool 'EffectPool'"), 1);
        if (prefab == prefab::EnemyUnit04) {
            // A clip still at its plain speed shows that Start ended at the pool it could not
            // find, before it got to this setting.
            EXPECT_EQ(unit->Get<Animation>()->State(clip::Unit04ClipHit).speed, 1) << "its hit clip is sped up after";
        }
        Pool(pool::UnitPool).Despawn(unit);
    }
}

TEST_F(RideUnitTest, WithoutThePoolOfItsHitStarsTheStrikerStopsAsItStarts) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    const Ref<GameObject> unit = Spawn(prefab::EnemyUnit10, 1.5f);
    // The text names script, object and phase, so another script's error about the same pool is
    // not counted here.
    EXPECT_EQ(TakeErrors("EnemyUnit10 on 'EnemyUnit10001', in Start: there is no pool 'StagePool'"), 1);
    // Its shadow wants the pool too.
    TakeErrors("StagePool");
    Pool(pool::UnitPool).Despawn(unit);
    TakeErrors("in Update");
}

TEST_F(RideUnitTest, TheSawAndTheTendrilLookForTheViewTheyFallBehindAsTheyWake) {
    const Ref<GameObject> view = Require(tag::AltTargetTag);
    for (const PrefabName prefab : {prefab::EnemyUnit04, prefab::EnemyUnit06}) {
        SCOPED_TRACE(prefab.Text());
        view->SetActive(false);
        // Spawned straight from the pool, because the helper would run a step while the view is
        // off. Only the waking is to miss the view, which is back on as soon as Spawn returns.
        const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(prefab, view->Position() + kRight);
        view->SetActive(true);
        EXPECT_EQ(TakeErrors("in Awake: no active object is tagged AltTargetTag"), 1);
        Pool(pool::UnitPool).Despawn(unit);
    }
}

TEST_F(RideUnitTest, TheRayRidesItsClipBitesWhatIsAheadAndFiveHitsKnockItAwayInEveryLife) {
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        // Heals the bites of the life before, so that a loss seen below belongs to this one.
        skiff->health->health = skiff->health->maxHealth;
        const Ref<GameObject> ray = Spawn(prefab::EnemyUnit03, 0.5f);
        EXPECT_EQ(Body(ray)->Layer(), layer::kDead);
        EXPECT_NEAR(Body(ray)->LocalPosition().x, 0, 0.01f) << "each life starts at the head of its clip";
        ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 2)) << "it bites her";
        Wait(0.6f);
        EXPECT_EQ(Body(ray)->Layer(), layer::kTarget);

        const Ref<Renderer> figure = Body(ray)->FindChild(object::ModelChild)->Get<Renderer>();
        const Color rest = figure->color;
        // Five hits less four leaves 1. No step passes between them, so each counts without a
        // pause.
        for (int hit = 1; hit <= 4; ++hit) Hit(ray);
        Step(2);
        EXPECT_NE(figure->color, rest) << "every hit flashes";
        EXPECT_EQ(HitsLeft(ray), 1);
        EXPECT_EQ(ray->Get<Animation>()->State(clip::Unit03ClipRoot).speed, 0) << "held still while it reels";
        const float held = Body(ray)->LocalPosition().x;
        // The reel ends between 0.35 and 0.45 s after the two steps already taken: the body has
        // not moved at the first look, and the clip runs again at the second.
        Wait(0.35f);
        EXPECT_NEAR(Body(ray)->LocalPosition().x, held, 0.001f);
        Wait(0.1f);
        EXPECT_EQ(ray->Get<Animation>()->State(clip::Unit03ClipRoot).speed, 1);
        Hit(ray);
        EXPECT_EQ(Body(ray)->Layer(), layer::kDead);
        EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 1);
        // The count goes on below zero, from 0 to -1, and this blow adds a knockout of its own.
        // Both knockouts must be back in their pool before the next life's fifth hit, which
        // expects just one.
        Hit(ray);
        EXPECT_EQ(HitsLeft(ray), -1);
        EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 2)
            << "a blow past the last knocks again";
        Wait(1.05f);
        EXPECT_FALSE(ray->IsActive());
        EXPECT_EQ(LiveCount(pool::UnitPool, prefab::EnemyUnit03), 0);
    }
}

TEST_F(RideUnitTest, ARayThatIsNeverHitLeavesAtTheEndOfItsLaneAndComesBackAtItsHead) {
    const Ref<GameObject> ray = Spawn(prefab::EnemyUnit03, 3);
    Wait(4.8f);
    EXPECT_TRUE(ray->IsActive());
    // An unhit ray leaves between 4.8 and 5 s after its first step. The pool then gives out the
    // same object, and its being active 1 s later shows that its time began anew.
    Wait(0.2f);
    EXPECT_FALSE(ray->IsActive());
    EXPECT_EQ(Spawn(prefab::EnemyUnit03, 3), ray);
    Wait(1);
    EXPECT_TRUE(ray->IsActive());
}

TEST_F(RideUnitTest, TheJellyDriftsLeftStingsAndGoesAtOneHitOrOnceLeftBehind) {
    const Ref<GameObject> jelly = Spawn(prefab::EnemyUnit05, 0.4f);
    // A bystander with a collider, set on the jelly's body to count the blows it deals to
    // something other than the skiff.
    const Ref<BlowCounter> neighbour = Make("{layer: 9, SphereCollider: {radius: 0.05}}")->Add<BlowCounter>();
    neighbour->SetPosition(Body(jelly)->Position());
    const float start = jelly->Position().x;
    Wait(1);
    EXPECT_NEAR(start - jelly->Position().x, 0.2f, 0.005f);
    EXPECT_GE(neighbour->blows, 1) << "it stings whatever it drifts into, not the hero's side alone";
    ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 3)) << "it drifts into her";
    Hit(jelly);
    EXPECT_EQ(HitsLeft(jelly), 0);
    // Taken after the hit, so earlier stings do not matter and any change from here would be a new
    // one.
    const int stung = SkiffHealth();
    Wait(0.5f);
    EXPECT_EQ(SkiffHealth(), stung) << "knocked away, it stings no more";
    EXPECT_EQ(LiveCount(pool::EffectPool, prefab::RideUnitPrefabKnockout), 0) << "only the tail of a shoal bursts";
    EXPECT_TRUE(WaitUntil([&] { return !jelly->IsActive(); }, 0.6f));

    // Sped up, and left behind by the ride: 0.94 to the left of it.
    const Ref<GameObject> straggler = Spawn(prefab::EnemyUnit05, 0);
    straggler->Send(msg::RideCueMessageB);
    const Vector3 ride = Require(tag::AltTargetTag)->Position();
    // From 0.925 the limit of 0.94 is 0.015 away. At the plain 0.2 a second that would take 0.075
    // s; sped up, the jelly is still there after 0.03 s and gone by 0.06 s.
    straggler->SetPosition(straggler->Position().WithX(ride.x - 0.925f));
    Wait(0.03f);
    EXPECT_TRUE(straggler->IsActive());
    Wait(0.03f);
    EXPECT_FALSE(straggler->IsActive());
}

TEST_F(RideUnitTest, AJellySetDownInTheSceneRatherThanFromThePoolStillHasItsHitToLose) {
    const Ref<GameObject> jelly = Instantiate(prefab::EnemyUnit05, skiff->Position().WithY(kSkiffPlace.y));
    // No pool spawned this one, so its single hit must be there without anything done on a pool's
    // spawning.
    EXPECT_EQ(HitsLeft(jelly), 1);
    ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 1)) << "it stings her";
}

constexpr PrefabName kSawPieces[] = {prefab::Unit04PrefabPiece1, prefab::Unit04PrefabPiece2, prefab::Unit04PrefabPiece3,
                                     prefab::Unit04PrefabPiece4, prefab::Unit04PrefabPiece5, prefab::Unit04PrefabPiece6,
                                     prefab::Unit04PrefabPiece7, prefab::Unit04PrefabPiece8};

TEST_F(RideUnitTest, TheSawCutsFromItsFirstStepAndBreaksIntoEightPiecesAtTheFifthBlow) {
    const auto pieces = [] {
        int count = 0;
        for (const PrefabName piece : kSawPieces) count += LiveCount(pool::EffectPool, piece);
        return count;
    };
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE(life);
        // Read anew in each life, since nothing here restores the 10 that the cut of the first
        // life took.
        const int full = SkiffHealth();
        const Ref<GameObject> saw = Spawn(prefab::EnemyUnit04, 0);
        EXPECT_EQ(SkiffHealth(), full - 10) << "it cuts while it is still out of reach";
        EXPECT_EQ(Body(saw)->Layer(), layer::kDead);
        Wait(1);
        EXPECT_EQ(Body(saw)->Layer(), layer::kTarget);
        saw->SetPosition(skiff->Position() + kRight * 0.5f);
        // Four sweeps are eight messages but four hits, so the saw is still whole. The fifth hit
        // breaks it inside Send, and the pieces are out before another step.
        for (int blow = 1; blow < 5; ++blow) {
            // A sweep's two damage messages are one hit.
            saw->Send(msg::DamageMessage, 30);
            saw->Send(msg::DamageMessageB, 30);
        }
        EXPECT_TRUE(saw->IsActive());
        Hit(saw);
        EXPECT_FALSE(saw->IsActive());
        EXPECT_EQ(pieces(), 8);
        EXPECT_EQ(LiveCount(pool::EffectPool, prefab::Unit04PrefabShatter), 1);
        // The next life expects eight pieces again, so these have to be gone first.
        ASSERT_TRUE(WaitUntil([&] { return pieces() == 0; }, 10)) << "the pieces return to their pool";
    }
}

TEST_F(RideUnitTest, TheTendrilStingsWhatTouchesItNoBlowReachesItAndItGoesOnceLeftBehind) {
    const int full = SkiffHealth();
    const Ref<GameObject> tendril = Spawn(prefab::EnemyUnit06, 0.05f);
    EXPECT_EQ(SkiffHealth(), full - 10);
    // The false return is the check: the blow finds no taker on the tendril.
    EXPECT_FALSE(tendril->Send(msg::DamageMessage, 30));
    const Ref<GameObject> ride = Require(tag::AltTargetTag);
    for (const PrefabName prefab : {prefab::EnemyUnit04, prefab::EnemyUnit06}) {
        SCOPED_TRACE(prefab.Text());
        // At 0.93 behind, the unit stays. The ride moving on by 0.02 makes it 0.95, and the unit
        // goes on the next step.
        const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(prefab, ride->Position() + Vector3{-0.93f, 0, 0.3f});
        Step(2);
        EXPECT_TRUE(unit->IsActive());
        ride->SetX(ride->Position().x + 0.02f);
        Step();
        EXPECT_FALSE(unit->IsActive());
        ride->SetX(ride->Position().x - 0.02f);
    }
}

/// The run stage's porters, among its four strike points.
class Porters : public SkiffTest {
protected:
    void SetUp() override {
        SkiffTest::SetUp();
        // The points stand 0.5 apart from x = 0, so a place is easy to read as an offset: 1.15 is
        // 0.15 past C.
        for (const auto& [name, x] : {std::pair{"Unit10StrikePointA", 0.f},
                                      {"Unit10StrikePointB", 0.5f},
                                      {"Unit10StrikePointC", 1.f},
                                      {"Unit10StrikePointD", 1.5f}})
            Make(Concat("{name: ", name, ", position: [", x, ", 0.2, -0.3]}"));
        Make("{name: Unit10StrikePointRenderer, Sprite: {sprite: Disc}}");
    }

    /// Stands a porter still at `x`, and says whether it is smashed, and how fast it would then go.
    std::pair<bool, float> Place(float x, float z, float speed = 0) {
        // The speed is sent before the step, because a smash in that step multiplies it. The
        // results are copied out before the porter returns to its pool.
        const Ref<GameObject> porter = Pool(pool::UnitPool).Spawn(prefab::EnemyUnit10, {x, kGroundY, z});
        porter->Send(msg::SetSpeed, speed);
        Step();
        const std::pair result{porter->Layer() == layer::kDead,
                               porter->GetByClassName("EnemyUnit10")->GetField("speed").As<float>()};
        Pool(pool::UnitPool).Despawn(porter);
        return result;
    }
};

TEST_F(Porters, AreSmashedInsideEachStrikeWindowBothEndsIncluded) {
    struct Case {
        float x, z;
        bool smashed;
    };
    // Depth decides as well as x. At 0.15 past C a porter is smashed at z = -0.29 but not at -0.3;
    // at 0.15 past D it is the other way round.
    for (const Case& each : {Case{0.4f, -0.3f, true},
                             {0.65f, -0.3f, false},
                             {1.15f, -0.29f, true},
                             {1.15f, -0.3f, false},
                             {1.65f, -0.3f, true},
                             {1.65f, -0.29f, false}}) {
        SCOPED_TRACE(Concat(each.x, ", ", each.z));
        EXPECT_EQ(Place(each.x, each.z).first, each.smashed);
    }
    EXPECT_EQ(Place(0.0f, -0.3f).second, 0) << "a smash doubles a standstill";
    // Done last, since the renderer stays off for the rest of the test.
    Require(object::Unit10StrikePointRenderer)->Get<Renderer>()->SetEnabled(false);
    EXPECT_FALSE(Place(0.05f, -0.3f).first) << "A is closed while its renderer is off";
}

TEST_F(Porters, FlyOnAtTwiceTheirPaceAndFourTimesWhereTwoWindowsMeet) {
    EXPECT_FLOAT_EQ(Place(0.45f, -0.3f, 0.3f).second, 0.6f);
    // C moves from 1 to 0.55, so x = 0.5 lies in the windows of both B and C, and each doubles the
    // pace: 0.3 x 2 x 2 = 1.2. The depth is -0.29, at which C took its porter in the test above.
    Require(object::Unit10StrikePointC)->SetX(0.55f);
    EXPECT_FLOAT_EQ(Place(0.5f, -0.29f, 0.3f).second, 1.2f);
}

TEST_F(Porters, LetGoOfTheirShadowsByName) {
    const Ref<GameObject> porter = Pool(pool::UnitPool).Spawn(prefab::EnemyUnit10, {3, kGroundY, -0.3f});
    Step();
    // Other figures may have shadows out too, so one fewer is asked for, not none. At x = 3 the
    // porter stands well past the last strike point, at 1.5.
    const int shadows = LiveCount(pool::StagePool, prefab::GroundShadow);
    ASSERT_GE(shadows, 1);
    porter->Send(msg::ReleaseShadow);
    EXPECT_EQ(LiveCount(pool::StagePool, prefab::GroundShadow), shadows - 1);
    EXPECT_TRUE(porter->IsActive()) << "the porter walks on";
}

}  // namespace
}  // namespace cinder
