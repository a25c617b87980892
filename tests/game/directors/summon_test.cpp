/*
 * Checks how a portal, its bursts and an enemy are summoned, where a summoning spot may fall, and
 * how a single burst piece bounces. A probe script owns a Summoner and starts it on a message, so
 * a test picks the look and the spot, sends the message, and reads the portal and burst at once
 * and the enemy some frames later. Pools are shared between the rounds of a test, so rounds that
 * count instances empty them in between.
 */
#include "game/directors/summon.h"

#include <algorithm>

#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {
namespace {

const Message kSummonNow = Message::From("SummonNow");
// The only enemy on offer, so whatever choice the summoner makes, the outcome is known.
const PrefabName kEnemy = PrefabName::From("EnemyFighterS");

/// Summons at a spot it is given, in a look it is given.
class SummonProbe final : public Script {
public:
    static void Describe(ScriptType<SummonProbe>& type) {
        // The look is dereferenced here and starts out null, so a test must set it before sending
        // the message. The enemy is handed back through the last argument, and kept stays as it
        // was until one has come up.
        type.On(kSummonNow, [](SummonProbe& self) {
            return self.summoner.Summon(*self.look, self.spot, {&kEnemy, 1}, Require(tag::PlayerTag), self.kept);
        });
    }

    Summoner summoner;
    const SummonLook* look = nullptr;
    Vector3 spot;
    Ref<GameObject> kept;
};

class SummonTest : public GameTest {
protected:
    // Registered in the constructor, before a test body can make a probe from its text.
    SummonTest() { UseScripts<SummonProbe>(); }
};

TEST_F(SummonTest, APortalThrowsFourBurstsAndTheEnemyComesUpBesideItOnTheSideTheLookSays) {
    static constexpr SummonLook kSmall{.portalScale = 0.00098f};
    // Of the four offsets beside the portal this test reads the second and the fourth: with the
    // hero on the left, the enemy stands 0.017 to the left of the spot when the portal faces right
    // and 0.0107 to the right of it when the portal faces left.
    static constexpr SummonLook kLarge{
        .portalScale = 0.0012f, .portalShifts = false, .besidePortal = {{-0.0097f, -0.017f, 0.01618f, 0.0107f}}};
    Load("25");
    Wait(2.5f);
    const Ref<SummonProbe> probe = Make("SummonProbe: {}")->Get<SummonProbe>();
    const float heroX = Require(tag::PlayerTag)->Position().x;
    int turned = 0;
    // Which way the portal turns is not set by the test, so each look is tried four times and the
    // expected places are worked out from the side found. A left turn moves the small portal by
    // -0.0225, while the large one stays on the spot.
    for (const SummonLook* look : {&kSmall, &kLarge, &kSmall, &kLarge, &kSmall, &kLarge, &kSmall, &kLarge}) {
        probe->look = look;
        probe->spot = {heroX + 0.3f, kGroundY, -0.3f};
        probe->Object()->Send(kSummonNow);
        const Ref<GameObject> portal = probe->summoner.portal;
        ASSERT_TRUE(portal);
        const bool facesRight = portal->LocalScale().x > 0;
        turned += !facesRight;
        EXPECT_FLOAT_EQ(portal->LocalScale().y, look->portalScale);
        const float shift = facesRight ? 0 : -0.0225f;
        EXPECT_NEAR(portal->Position().x, probe->spot.x + (look->portalShifts ? shift : 0), 1e-5f);
        EXPECT_NEAR(portal->Position().y, 0.1944f, 1e-5f);
        EXPECT_NEAR(portal->Position().z, -0.327f, 1e-5f);
        const Ref<GameObject> burst = probe->summoner.burst;
        EXPECT_NEAR(burst->Position().x - probe->spot.x, shift, 0.05f) << "the bursts always move with the turn";
        // One portal and four bursts make five. Effects from earlier rounds may still be there, so
        // this is a lower bound.
        EXPECT_EQ(Pool(pool::EffectPool).Count() >= 5, true);

        Wait(0.1f);
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0) << "the enemy waits for the bursts";
        ASSERT_TRUE(WaitUntil([&] { return Pool(pool::UnitPool).Count() > 0; }, 1));
        ASSERT_EQ(probe->kept, Pool(pool::UnitPool).GetSpawned(0));
        const float beside = look->besidePortal ? (*look->besidePortal)[facesRight ? 1 : 3] : 0;
        EXPECT_NEAR(probe->kept->Position().x, probe->spot.x + beside, 0.002f) << "the hero stands left of the spot";
        // The next round expects an empty unit pool and reads its enemy at index 0.
        Pool(pool::UnitPool).DespawnAll();
    }
    EXPECT_GT(turned, 0);
    EXPECT_LT(turned, 8) << "the portal turns either way";
}

TEST_F(SummonTest, ASpotNearTheHeroLiesUpToALittleBeyondEitherDepthLimitAndOffTheWalls) {
    Load("34");
    Arena arena;
    arena.FindParts(DeviceClass::PhoneWide);
    const float front = Require(object::FrontLimitMarker)->Position().z;
    const float back = Require(object::BackLimitMarker)->Position().z;
    // The hero stands right at the left wall, so spots to his left would fall outside the arena
    // unless they were pushed back in.
    const float heroX = arena.leftWall->Position().x;
    // Each extreme starts at the opposite limit, so that the draws have to carry it across. Over
    // 200 draws both must end between 0.04 and 0.05 beyond their limit, which shows that the
    // spread reaches past the limits but no further than 0.05.
    float nearest = back, farthest = front;
    for (int i = 0; i < 200; ++i) {
        const Vector3 spot = SummonSpot{}.Near(arena, heroX);
        nearest = std::min(nearest, spot.z);
        farthest = std::max(farthest, spot.z);
        EXPECT_GE(spot.x, heroX + 0.05f - 1e-5f) << "kept off the wall";
    }
    EXPECT_LT(nearest, front - 0.04f);
    EXPECT_GE(nearest, front - 0.05f);
    EXPECT_GT(farthest, back + 0.04f);
    EXPECT_LE(farthest, back + 0.05f);
}

TEST_F(SummonTest, ABurstThatDoesNotAnswerItsCuesIsReportedOnlyWhereTheLookInsists) {
    static constexpr SummonLook kInsists{.portalScale = 0.001f},
        kLets{.portalScale = 0.001f, .burstsMustAnswer = false};
    Load("25");
    const Ref<SummonProbe> probe = Make("SummonProbe: {}")->Get<SummonProbe>();
    probe->summoner.burstPrefab = prefab::SummonEffectNameA;  // a portal answers neither cue
    for (const SummonLook* look : {&kInsists, &kLets}) {
        probe->look = look;
        probe->spot = {1, kGroundY, -0.3f};
        probe->Object()->Send(kSummonNow);
        EXPECT_EQ(TakeErrors("answers") > 0, look == &kInsists);
        // Lets the first summon get past its bursts before the second look takes over the same
        // probe.
        Wait(0.2f);
    }
    engine->Errors().clear();
}

TEST_F(SummonTest, APortalOrBurstThatAFullPoolRefusesEndsTheSummonOnlyWhereTheLookSaysSo) {
    static constexpr SummonLook kEnds{.portalScale = 0.001f, .refusedEffectEnds = true}, kGoesOn{.portalScale = 0.001f};
    Load("25");
    const Ref<SummonProbe> probe = Make("SummonProbe: {}")->Get<SummonProbe>();
    SpawnPool& effects = Pool(pool::EffectPool);
    for (PrefabName full : {prefab::SummonEffectNameA, prefab::SummonEffectNameB}) {
        // With room for one and that one taken below, the summoner's own request is refused. In
        // the bursts' rounds the portal's limit of one still holds, but DespawnAll has freed its
        // place, so only the burst fails.
        effects.CreatePrefabPool({.prefab = full, .limit = 1});
        for (const SummonLook* look : {&kEnds, &kGoesOn}) {
            effects.DespawnAll();
            Pool(pool::UnitPool).DespawnAll();
            // This instance takes the only place. It stands at -5, well away from the spot at 1.
            ASSERT_TRUE(effects.Spawn(full, {-5, 0, 0}));
            probe->look = look;
            probe->spot = {1, kGroundY, -0.3f};
            probe->Object()->Send(kSummonNow);
            Wait(0.2f);
            const bool ends = look == &kEnds;
            // Where the look ends the summon, there is one error and no enemy; otherwise the enemy
            // comes within the 0.2 s and nothing is reported.
            EXPECT_EQ(TakeErrors("empty reference"), ends ? 1 : 0) << full.Text();
            EXPECT_EQ(Pool(pool::UnitPool).Count(), ends ? 0 : 1) << full.Text();
        }
    }
    engine->Errors().clear();
}

TEST_F(SummonTest, ABurstStartsWithALowHopAndTakesItsWeightFromTheMessageItIsSent) {
    Load("25");
    const Vector3 floor{1, kGroundY, -0.3f};
    const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::SummonEffectNameB, floor);
    piece->SendRequired(msg::ShowFrame.Numbered(8));
    piece->SendRequired(msg::PickGravityHeavy);
    const float gravity = piece->GetByClassName("BouncingDebrisB")->GetField("gravity").As<float>();
    EXPECT_GE(gravity, 4.4f);
    EXPECT_LE(gravity, 4.5f);
    // The height of a hop is its speed squared over twice the gravity: 0.5 * 0.5 / 9 is about
    // 0.028 and 0.6 * 0.6 / 8.8 about 0.041. The limits checked below leave a little room on both
    // sides.
    float top = 0;
    for (int i = 0; i < 12; ++i, Step()) top = Max(top, piece->Position().y - kGroundY);
    // Its first hop, at 0.5 to 0.6 against 4.4 to 4.5, rises 0.027 to 0.041; a heavier one's second rises more.
    EXPECT_GT(top, 0.025f);
    EXPECT_LT(top, 0.045f);
    EXPECT_TRUE(WaitUntil([&] { return !piece->IsActive(); }, 3)) << "it leaves at its second landing";

    // It goes back to the effects pool alone: one spawned from another stays where it landed.
    const Ref<GameObject> stray = Pool(pool::StagePool).Spawn(prefab::SummonEffectNameB, floor);
    stray->SendRequired(msg::PickGravityHeavy);
    Wait(3);
    // One error in three seconds: the piece tries to leave once and does not ask again on later
    // frames.
    EXPECT_EQ(TakeErrors("is not a live instance of EffectPool"), 1);
    EXPECT_TRUE(stray->IsActive());
}

}  // namespace
}  // namespace cinder
