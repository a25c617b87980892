/*
 * Checks the gun cart the hero rides: its steering, the pace of its fire, the two kinds of hit,
 * its wreck and its exit to the next scene. The fixture moves the hero's body aside, spawns the
 * cart on a lead point at x 0, and adds the same watcher to the stage's object and to the hero, so
 * a test can tell who heard what. The stick moves the lead point and the cart follows, so
 * distances are mostly read from the point. Delays between messages come from the times the
 * watcher stores.
 */
#include <algorithm>

#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "game/widgets/partner.h"
#include "hero_test.h"

namespace cinder {
namespace {

/// Writes down what the stage and the hero hear of the ride.
class RideWatcher final : public Script {
public:
    static void Describe(ScriptType<RideWatcher>& type) {
        for (Message told : {msg::VehicleHitMessage, msg::VehicleWreckedMessage, msg::PlayerCharacterDownMessage,
                             msg::NextSceneKeyMessage, msg::RiderEjectMessage})
            type.On(told, [told](RideWatcher& self) { self.heard.push_back({told, Time::Real()}); });
    }
    int Times(Message message) const {
        return static_cast<int>(std::ranges::count(heard, message, &std::pair<Message, float>::first));
    }
    // Gives the first time the message was heard, or -1 if it was not, so callers first make sure
    // that it came.
    float When(Message message) const {
        for (const auto& [told, time] : heard)
            if (told == message) return time;
        return -1;
    }
    std::vector<std::pair<Message, float>> heard;
};

/// The hero rides the gun cart in the arena, seated; his own body waits out of the way.
class CartRide : public HeroTest {
protected:
    CartRide() { UseScripts<RideWatcher>(); }

    void SetUp() override {
        Enter();
        hero->Send(msg::LockInputMessage);
        hero->SetPosition(hero->Position().WithX(-1.8f));
        stage = Require(tag::StageStateTag)->Add<RideWatcher>();
        heroEars = hero->Object()->Add<RideWatcher>();
        Make("{name: RunnerLeadPoint}")->SetPosition({0, kGroundY, -0.3f});
        cart = Instantiate(prefab::PartnerG, Vector3{0, kGroundY, -0.3f});
        Require(tag::ActionButtonTagA)->Send(msg::FindPartnerG);
        Wait(0.5f);
    }

    float Lead() const { return Require(object::RunnerLeadPoint)->Position().x; }
    int Health() const { return cart->Get<PlayerHealth>()->health; }
    // Counts only shots still live, so it must be read soon after firing.
    std::size_t Shots() const { return Live(prefab::ShotPrefab, pool::EffectPool).size(); }

    Ref<GameObject> cart;
    Ref<RideWatcher> stage, heroEars;
};

TEST_F(CartRide, SteersAfterTheStickAndFiresAtMostEvery1Point3SecondsStandingStillAfterEachShot) {
    float from = Lead();
    Feed().SetAxis(key::HorizontalAxis, 1);
    Wait(0.5f);
    EXPECT_NEAR(Lead() - from, 0.25f, 0.01f);
    // The shot leaves 0.14 s after the tap: none at 0.1 s, one at 0.2 s. The stick stays held, so
    // the standstill comes from the shot.
    Tap(Require(tag::ActionButtonTagA));
    from = Lead();
    Wait(0.1f);
    EXPECT_EQ(Shots(), 0u) << "0.14 s after the press";
    Wait(0.1f);
    EXPECT_EQ(Shots(), 1u);
    Press(key::AttackKey);
    Wait(0.2f);
    EXPECT_EQ(Shots(), 1u) << "not again within 1.3 s";
    EXPECT_NEAR(Lead(), from, 0.02f) << "the stick is ignored for 0.5 s after a shot";
    // Now 1.4 s after the tap. The stick counts again from 0.5 s, and 0.9 s at 0.5 a second is
    // about 0.45, well over the 0.2 asked.
    Wait(1);
    EXPECT_GT(Lead(), from + 0.2f);
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_GT(cart->Position().x, 0.5f) << "the body follows";
}

TEST_F(CartRide, ItsRiderWakesIdleAndRunsOnceTheRideStarts) {
    const Ref<GameObject> seat = cart->FindChild(ObjectName("ModelChild/Seat"));
    ASSERT_TRUE(seat && !seat->Children().empty());
    const auto rider = seat->Children().front()->Get<BoneAnimation>();
    EXPECT_TRUE(rider->IsPlaying(clip::RunClip));
    EXPECT_FALSE(rider->IsPlaying(clip::StageClipE));
}

TEST_F(CartRide, TakesTheShotsAimedAtItButTheGuardedKindOnlyEveryHalfSecond) {
    const int full = Health();
    Pool(pool::EffectPool).Spawn(PrefabName("InkBoltPrefab"), cart->Position() + Vector3{0.5f, 0.1f, 0});
    ASSERT_TRUE(WaitUntil([&] { return Health() < full; }, 2)) << "an ink bolt flies into it";
    const int struck = Health();
    EXPECT_EQ(stage->Times(msg::VehicleHitMessage), 1);
    // The bolt's hit also starts the half second that this guarded kind waits for; the other kind
    // lands twice in a row.
    cart->Send(msg::TakeHitB, 5);
    EXPECT_EQ(Health(), struck) << "within 0.5 s of the last";
    cart->Send(msg::TakeHitA, 5);
    cart->Send(msg::TakeHitA, 5);
    EXPECT_EQ(Health(), struck - 10);
    Wait(0.55f);
    cart->Send(msg::TakeHitB, 5);
    EXPECT_EQ(Health(), struck - 15);
}

TEST_F(CartRide, AWreckThrowsTheHeroOutTellsTheStageTwoSecondsLaterAndDoesBothAgainAtABlow) {
    cart->Send(msg::TakeHitA, Health());
    EXPECT_TRUE(cart->Get<Partner>()->untouched) << "until the wreck is over";
    EXPECT_EQ(stage->Times(msg::VehicleWreckedMessage), 1);
    EXPECT_EQ(heroEars->Times(msg::RiderEjectMessage), 1);
    EXPECT_LT(Distance(hero->Position(), cart->Position()), 0.45f) << "set down where he sat";
    EXPECT_EQ(cart->Layer(), 14);
    Wait(0.5f);
    EXPECT_GT(Live(prefab::ExplosionPrefab, pool::EffectPool).size(), 1u);
    // Moves him 0.5 off, beyond the 0.45 allowed below, so the second check passes only if he is
    // set down anew.
    hero->SetPosition(hero->Position() + kLeft * 0.5f);
    const int wrecked = Health();
    cart->Send(msg::TakeHitA, 5);
    EXPECT_EQ(Health(), wrecked) << "nothing left to lower";
    EXPECT_EQ(stage->Times(msg::VehicleWreckedMessage), 2);
    EXPECT_EQ(heroEars->Times(msg::RiderEjectMessage), 2);
    EXPECT_LT(Distance(hero->Position(), cart->Position()), 0.45f) << "set down where he sat, again";
    ASSERT_TRUE(WaitUntil([&] { return stage->Times(msg::PlayerCharacterDownMessage) > 0; }, 3));
    // Both times are of the first telling, so this measures the first wreck, not the one that the
    // later blow began.
    EXPECT_NEAR(stage->When(msg::PlayerCharacterDownMessage) - stage->When(msg::VehicleWreckedMessage), 2, 0.02f);
    EXPECT_FALSE(cart->Get<Partner>()->untouched);
    // The second wreck began half a second after the first, so its own message is in by now.
    Wait(2.5f);
    EXPECT_EQ(stage->Times(msg::PlayerCharacterDownMessage), 2);
    EXPECT_EQ(stage->Times(msg::VehicleHitMessage), 2 * (1 + 17)) << "each blow and each of two fires' bursts";
    cart->Send(msg::RigExitMessage);
    // Longer than the 4.5 s an exit takes, so a drive begun by the message would have shown.
    Wait(5);
    EXPECT_EQ(stage->Times(msg::NextSceneKeyMessage), 0) << "a wreck drives nowhere";
}

TEST_F(CartRide, InASceneShortOfThePoolOfItsShotsAndBlastsItStopsAsItStarts) {
    const auto make = [] { return Instantiate(prefab::PartnerG, Vector3{0, kGroundY, -0.3f}); };
    // Like the riders' tests: one error from the new cart's controller, with the effect pool
    // lacking.
    EXPECT_EQ(StartErrorsWithout(pool::EffectPool, cart, make, "PartnerControllerG"), 1);
}

TEST_F(CartRide, TheExitDrivesToItsMarkAndOffTheSectionBeforeTheStageMovesOn) {
    // Brings the right wall in to x 1, so that ending beyond 1.5 shows the cart drove through it.
    Require(object::RightWallMarker)->SetPosition(Require(object::RightWallMarker)->Position().WithX(1));
    const float from = Lead(), start = Time::Real();
    cart->Send(msg::RigExitMessage);
    Wait(1);
    // One second at the usual 0.5 a second.
    EXPECT_NEAR(Lead() - from, 0.5f, 0.02f) << "toward its mark";
    ASSERT_TRUE(WaitUntil([&] { return stage->Times(msg::NextSceneKeyMessage) > 0; }, 4));
    EXPECT_NEAR(stage->When(msg::NextSceneKeyMessage) - start, 4.5f, 0.02f);
    EXPECT_GT(cart->Position().x, 1.5f) << "on past the walls";
}

TEST_F(CartRide, ItsExitRoutineAnswersToItsOwnNameToo) {
    // The same drive asked for by another message; the 5 s leave room for its 4.5.
    cart->Send(msg::ExitRoutine);
    EXPECT_TRUE(WaitUntil([&] { return stage->Times(msg::NextSceneKeyMessage) > 0; }, 5));
}

}  // namespace
}  // namespace cinder
