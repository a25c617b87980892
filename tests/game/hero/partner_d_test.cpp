/*
 * Runs the courier on a moving carrier and checks her riding, jumping, injuries, the push zone and
 * the edge, and what happens when the scene lacks something she needs. The fixture builds the
 * carrier, puts her on it as a child and adds a watcher that counts her going down. The tests then
 * steer her through the input axes and keys or send her messages, and measure her position
 * relative to the carrier. Health, the unhurt and edgeArmed flags and the scale of time show how
 * each incident ended.
 */
#include "game/hero/partners/partner_d.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "hero_test.h"
#include "platform/engine/animation.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Counts what the stage hears of the run.
class RunWatcher final : public Script {
public:
    static void Describe(ScriptType<RunWatcher>& type) {
        type.On(msg::PlayerCharacterDownMessage, [](RunWatcher& self) { ++self.downs; });
    }
    int downs = 0;
};

/// The courier on a carrier that runs right along the arena, as on her stage: the push zone rides ahead of her,
/// the edge behind. The hero is parked far off.
class CourierRun : public HeroTest {
protected:
    // Makes the watcher's type known before SetUp adds one to the stage's object.
    CourierRun() { UseScripts<RunWatcher>(); }

    void SetUp() override {
        Enter();
        // The hero listens to the same axes and keys that the tests feed to the courier, so its
        // input is locked.
        hero->Send(msg::LockInputMessage);
        hero->SetPosition(hero->Position().WithX(-100));
        watcher = Require(tag::StageStateTag)->Add<RunWatcher>();
        // The carrier goes from -1.2 to 2 in 8 seconds, which is 0.4 a second to the right.
        carrier = Make(
            "{position: [-1.2, 0.1981766, -0.4], Animation: {play: Run, clips: {Run: {tracks: {position.x: [[0, -1.2], "
            "[8, 2]]}}}}, children: {PushZoneMarker: {}}}");
        // Created as the carrier's child, so her local position leaves out the carrier's own
        // motion.
        courier = Instantiate(prefab::PartnerD, carrier)->Get<PartnerControllerD>();
        Require(tag::JumpButtonTag)->Send(msg::FindReceiverA);
        CameraController::Find()->target = courier->Object();
        Wait(1);
    }

    float X() const { return courier->LocalPosition().x; }
    int Health() const { return courier->health->health; }

    /// How far she gets along the carrier in half a second.
    float Steer(float x, float z = 0) {
        const float from = X();
        Feed().SetAxis(key::HorizontalAxis, x);
        Feed().SetAxis(key::VerticalAxis, z);
        Wait(0.5f);
        Feed().SetAxis(key::HorizontalAxis, 0);
        Feed().SetAxis(key::VerticalAxis, 0);
        // The step after letting go is part of the measured distance, and lets her take in the
        // released stick before the next call.
        Step();
        return X() - from;
    }

    /// Holds the stick right until she runs into the push zone.
    void RideIntoThePushZone() {
        Feed().SetAxis(key::HorizontalAxis, 1);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return courier->pushed; }, 3));
        Feed().SetAxis(key::HorizontalAxis, 0);
    }

    Ref<GameObject> carrier;
    Ref<PartnerControllerD> courier;
    Ref<RunWatcher> watcher;
};

TEST_F(CourierRun, RidesAtHerOwnPaceAndJumpsOnTheButton) {
    EXPECT_EQ(Health(), courier->health->maxHealth);
    EXPECT_TRUE(courier->grounded);
    // Half a second at 0.44 is 0.22 to the left. The carrier's own pace does not show, as the
    // measure is local.
    EXPECT_NEAR(Steer(-1), -0.44f * 0.5f, 0.01f);
    // Both axes at once: a little slower, and no faster along the diagonal.
    const float z = courier->LocalPosition().z;
    const float along = Steer(1, 1);
    // The two axes are measured together as one length: 0.42 * 0.5 = 0.21. If each axis moved her
    // at full speed, the diagonal would come to about 0.3.
    EXPECT_NEAR(std::hypot(along, courier->LocalPosition().z - z), 0.42f * 0.5f, 0.01f);

    Tap(Require(tag::JumpButtonTag));
    float highest = 0;
    // Heights are counted from the carrier's floor. A take-off at 1.58 against a pull of 4.5 peaks
    // at 1.58 * 1.58 / 9, or about 0.28.
    for (int i = 0; i < 30; ++i, Step()) highest = Max(highest, courier->Position().y - 0.1981766f);
    EXPECT_NEAR(highest, 0.28f, 0.015f) << "take-off at 1.58, then a glide under 4.5";
    Press(key::DashButtonKey);
    EXPECT_FALSE(courier->grounded) << "a jump in the air";
    ASSERT_TRUE(WaitUntil([&] { return courier->grounded; }, 1));
    EXPECT_TRUE(courier->unhurt);
}

TEST_F(CourierRun, AGliderHurtsHerOnTheGroundButPassesUnderAJump) {
    // Sends a glider at her from 0.6 ahead of wherever she is now, so both launches are alike
    // although the carrier has moved on.
    const auto launch = [&] {
        const Vector3 ahead = courier->Position() + Vector3{0.6f, 0, 0};
        Pool(pool::EffectPool).Spawn(PrefabName("DivingGliderPrefab"), ahead)->Send(msg::PlayMoveClipA);
    };
    launch();
    // The jump is timed to have her in the air as the glider passes; the longer wait afterwards
    // gives it time to go by before her health is read.
    Wait(0.25f);
    Press(key::DashButtonKey);
    Wait(1.2f);
    EXPECT_EQ(Health(), courier->health->maxHealth);
    EXPECT_TRUE(courier->unhurt);

    launch();
    ASSERT_TRUE(WaitUntil([&] { return Health() < courier->health->maxHealth; }, 1.5f));
    EXPECT_EQ(Health(), courier->health->maxHealth - 5);
    EXPECT_FALSE(courier->unhurt);
    EXPECT_EQ(Live(prefab::HeroDamageNumberPrefab).size(), 1u);
    EXPECT_TRUE(courier->Object()->FindChild(object::ModelChild)->Get<BoneAnimation>()->IsPlaying(clip::clipHurtA));
}

TEST_F(CourierRun, AHitInTheAirTurnsHerRightAndShowsNoNumber) {
    // Turns her to the left first, so that facing right after the hit can only come from the hit
    // itself.
    Steer(-1);
    Press(key::DashButtonKey);
    Wait(0.2f);
    courier->Object()->Send(msg::HazardDamageMessage, 4);
    EXPECT_EQ(Health(), courier->health->maxHealth - 4);
    EXPECT_GT(courier->Object()->FindChild(object::ModelChild)->LocalScale().x, 0);
    EXPECT_TRUE(Live(prefab::HeroDamageNumberPrefab).empty());
}

TEST_F(CourierRun, ADamageReportPassesItsBlowToThePlayersObjectAndABlowFromBehindFlinchesHerForward) {
    // Both totals are kept, because this message takes its 3 from the hero and leaves the
    // courier's own health alone.
    const int full = Health(), heroHealth = hero->health->health;
    courier->Object()->Send(msg::ShowDamage, 3);
    EXPECT_EQ(hero->health->health, heroHealth - 3) << "the player's object takes the blow";
    EXPECT_EQ(Health(), full);
    const auto numbers = Live(prefab::HazardNumberPrefab);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->Get<TextMesh>()->Text(), "3");
    EXPECT_NEAR(numbers[0]->Position().x, courier->Position().x, 1e-4f);
    EXPECT_EQ(numbers[0]->Parent(), Require(tag::AltTargetTag)) << "it travels with the camera's focus";
    Wait(0.75f);
    EXPECT_TRUE(Live(prefab::HazardNumberPrefab).empty());

    const Ref<BoneAnimation> figure = courier->Object()->FindChild(object::ModelChild)->Get<BoneAnimation>();
    ASSERT_GT(courier->Object()->FindChild(object::ModelChild)->LocalScale().x, 0) << "she faces right";
    // This message plays the flinch and shows a number without taking health. She faces right, and
    // the clip for a blow from behind has to play, not the other one.
    courier->Object()->Send(msg::HurtBack, 2.f);
    EXPECT_TRUE(figure->IsPlaying(clip::clipHurtB));
    EXPECT_FALSE(figure->IsPlaying(clip::clipHurtA));
    EXPECT_EQ(Live(prefab::HeroDamageNumberPrefab).size(), 1u);
    EXPECT_EQ(Health(), full) << "the flinch alone costs nothing";

    // The lock is the flag of her own layout that lets her through the walls.
    const Ref<StageLayout> layout = courier->Get<StageLayout>();
    courier->Object()->Send(msg::LockControls);
    EXPECT_TRUE(layout->skipSideLimits);
    courier->Object()->Send(msg::UnlockControls);
    EXPECT_FALSE(layout->skipSideLimits);
}

TEST_F(CourierRun, ThePushZoneThrowsHerBackToTheEdgeWhichCostsAOneTwentiethAndRecoils) {
    RideIntoThePushZone();
    ASSERT_TRUE(WaitUntil([&] { return !courier->pushed; }, 3));
    // The cost is a share of her full health, not of what is left: a full 100 would drop to 95.
    EXPECT_EQ(Health(), courier->health->maxHealth * 95 / 100);
    EXPECT_FALSE(courier->unhurt);
    // The edge is disarmed while the recoil carries her off it, so that one touch is not charged
    // again on the following frames. It arms itself once she is clear.
    EXPECT_FALSE(courier->edgeArmed);
    Wait(1);
    EXPECT_GT(X(), -0.3820452f + 0.1f) << "the recoil clears the edge";
    EXPECT_TRUE(courier->edgeArmed);
    EXPECT_EQ(watcher->downs, 0);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(CourierRun, AtTheEdgeWithNoHealthLeftSheGoesDownOnceAndIsCarriedOff) {
    // Leaves exactly 3, so that the edge's cost brings her to 0 and not below.
    courier->Object()->Send(msg::HazardDamageMessage, courier->health->maxHealth - 3);
    EXPECT_EQ(Health(), 3);
    Wait(1);
    RideIntoThePushZone();
    // The stop of a telling blow: slowed time for a moment.
    ASSERT_TRUE(WaitUntil([&] { return Time::Scale() < 1; }, 3));
    EXPECT_FLOAT_EQ(Time::Scale(), 0.15f);
    EXPECT_EQ(Health(), 0);
    ASSERT_TRUE(WaitUntil([&] { return watcher->downs > 0; }, 3));
    // Normal speed must be back by the time the stage hears that she is down.
    EXPECT_EQ(Time::Scale(), 1);
    Wait(2);
    // Two more seconds at the edge bring no second report, since it stays disarmed and she is
    // carried on past it.
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_LT(X(), -1.5f) << "pushed off for good";
    EXPECT_FALSE(courier->edgeArmed);
}

TEST_F(CourierRun, OnceTheRunIsOverNothingPushesOrHurtsHerAtTheEdge) {
    courier->Object()->Send(msg::PartnerDEndMessage);
    // Four half-seconds at 0.44 allow up to 0.88 to the right, and the eight below up to 1.76
    // back. That takes her through both the push zone and the edge at about -0.38.
    for (int i = 0; i < 4; ++i) Steer(1);
    EXPECT_GT(X(), 0.5f);
    EXPECT_FALSE(courier->pushed);
    for (int i = 0; i < 8; ++i) Steer(-1);
    EXPECT_LT(X(), -0.5f);
    EXPECT_EQ(Health(), courier->health->maxHealth);
    EXPECT_TRUE(courier->unhurt);
}

TEST_F(CourierRun, InASceneShortOfThePoolOfHerEffectsSheStopsAsSheStarts) {
    const auto make = [&] { return Instantiate(prefab::PartnerD, carrier); };
    // The missing pool is reported once, under her own script's name.
    EXPECT_EQ(StartErrorsWithout(pool::StagePool, courier->Object(), make, "PartnerControllerD"), 1);
}

TEST_F(CourierRun, InASceneWithoutTheBackdropOfSlowedTimeSheStopsAsSheWakes) {
    // The courier from SetUp is already awake, so the backdrop is removed and a second one made,
    // which then wakes without it.
    for (GameObject* object : AllObjects())
        if (object->GetTag() == tag::SlowMotionOverlayTag) object->Destroy();
    Step();
    Instantiate(prefab::PartnerD, carrier);
    EXPECT_EQ(TakeErrors("PartnerControllerD on 'PartnerD', in Awake"), 1);
    Step();
    TakeErrors("");  // and whatever the half-woken one breaks after
}

TEST_F(CourierRun, FollowsADirectorsWalkAndTurnsAsTold) {
    // The mark is a fixed point in the world, so the carrier has to stand still or it would carry
    // her away from it.
    carrier->Get<Animation>()->StopAll();
    const Vector3 mark = courier->Position() + Vector3{-0.15f, 0, 0.05f};
    courier->Object()->Send(msg::WalkToMessage, mark);
    courier->Object()->Send(msg::FaceOnArrivalMessage, false);
    // Frozen after the walk is ordered, she must keep the order and not move: the distance stays
    // at about 0.158 until she is released.
    courier->Object()->Send(msg::Freeze);
    Wait(0.5f);
    courier->Object()->Send(msg::Unfreeze);
    EXPECT_NEAR(Distance(courier->Position(), mark), std::hypot(0.15f, 0.05f), 0.001f) << "frozen, she stood still";
    ASSERT_TRUE(WaitUntil([&] { return Distance(courier->Position(), mark) < 0.015f; }, 3));
    // She walks left to the mark, so ending up turned right shows that the order to face was
    // obeyed. The two steps give her time to turn after arriving.
    Step(2);
    EXPECT_GT(courier->Object()->FindChild(object::ModelChild)->LocalScale().x, 0) << "facing as told on arrival";
}

}  // namespace
}  // namespace cinder
