/*
 * Sends a runner down a short course in the arena and checks what obstacles, rolling hazards,
 * falls and the armed finale do to her health, her clips and the messages the stage gets. The
 * fixture moves the hero aside, parks the obstacle markers at x 9, spawns her at x 0 and waits
 * until she stands. A test then pulls the markers it needs into her path, feeds axes and buttons,
 * and reads her fields and the stage's log. A marker stays where it was last put, so a test must
 * move one away itself before it tries another.
 */
#include <algorithm>
#include <cmath>

#include "game/hero/partners/partner_e.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/names/stages.h"
#include "hero_test.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Writes down what the stage hears of the run.
class RunLog final : public Script {
public:
    static void Describe(ScriptType<RunLog>& type) {
        // The message is captured by value, so each handler writes down its own. Only the messages
        // listed here reach the log; a zero count for another one proves nothing.
        for (Message told : {msg::RunnerHitMessage, msg::PlayerCharacterDownMessage, msg::BarBrokenMessage,
                             msg::PowerUpStartMessage, msg::PowerUpReadyMessage, msg::RunnerHurtEndMessage})
            type.On(told, [told](RunLog& self) { self.heard.push_back(told); });
    }
    // Counts since the start of the test, as nothing clears the log. A test that wants only the
    // latest blow takes the count beforehand and compares.
    int Times(Message message) const { return static_cast<int>(std::ranges::count(heard, message)); }
    std::vector<Message> heard;
};

/// The runner in the arena, on a course whose markers stand where a test puts them; the hero waits aside.
class ObstacleRun : public HeroTest {
protected:
    // Registers the script type before SetUp adds one to the stage's object.
    ObstacleRun() { UseScripts<RunLog>(); }

    void SetUp() override {
        Enter();
        hero->Send(msg::LockInputMessage);
        hero->SetPosition(hero->Position().WithX(-1.8f));
        log = Require(tag::StageStateTag)->Add<RunLog>();
        // All the markers exist before she is spawned, and x 9 is far beyond where these runs end,
        // so an obstacle a test does not place cannot strike her.
        for (const char* marker : {"RunnerLeadPoint", "LowBarMarker", "HurdleMarker", "NearLaneObstacleMarker",
                                   "FarLaneObstacleMarker", "FinaleMarker"})
            Make(Concat("{name: ", marker, ", position: [9, 0.1981766, -0.3]}"));
        Place(object::RunnerLeadPoint, 0);
        runner = Instantiate(prefab::PartnerE, Vector3{0, kGroundY, -0.3f})->Get<PartnerControllerE>();
        // The buttons are told to look for her only now that she exists; the action button tapped
        // later is what makes her duck.
        Require(tag::JumpButtonTag)->Send(msg::FindReceiverB);
        Require(tag::ActionButtonTagA)->Send(msg::FindPartnerE);
        runner->Object()->Send(msg::LaunchRoutine);
        // A fatal failure in SetUp keeps the test body from running, so no test starts with her
        // still in the air.
        ASSERT_TRUE(WaitUntil([&] { return runner->grounded && runner->physicsOn; }, 3));
        Wait(0.3f);
    }

    // Only x varies. Markers share one depth, so which lane's obstacle strikes depends on her own
    // z.
    void Place(ObjectName marker, float x) const { Require(marker)->SetPosition({x, kGroundY, -0.3f}); }
    int Health() const { return runner->health->health; }
    /// Runs right until she is past that x.
    void RunPast(float x) {
        // She stops a little beyond x, not on it, so callers place the next marker from her actual
        // position. On a timeout the ASSERT leaves only this helper, not the test that called it.
        Feed().SetAxis(key::HorizontalAxis, 1);
        ASSERT_TRUE(WaitUntil([&] { return runner->Position().x > x; }, 5));
        Feed().SetAxis(key::HorizontalAxis, 0);
    }

    Ref<PartnerControllerE> runner;
    Ref<RunLog> log;
};

TEST_F(ObstacleRun, DucksTheBarAndLeapsTheHurdleByTheButtonsButIsHurtWithout) {
    const int full = Health();
    Place(object::LowBarMarker, 0.35f);
    Place(object::HurdleMarker, 0.9f);
    Feed().SetAxis(key::HorizontalAxis, 1);
    // Unlike RunPast, this leaves the axis held, so she keeps running while the buttons are
    // pressed.
    const auto reach = [&](float x) { return WaitUntil([&] { return runner->Position().x > x; }, 5); };
    // The duck comes 0.2 short of the bar at 0.35 and is judged at 0.5, with the bar behind her.
    // The jump likewise comes 0.18 short of the hurdle at 0.9 and is judged at 1.1.
    ASSERT_TRUE(reach(0.15f));
    Tap(Require(tag::ActionButtonTagA));  // duck
    ASSERT_TRUE(reach(0.5f));
    EXPECT_EQ(Health(), full) << "ducked under the bar";
    ASSERT_TRUE(reach(0.72f));
    Press(key::DashButtonKey);  // jump
    ASSERT_TRUE(reach(1.1f));
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_EQ(Health(), full) << "leapt the hurdle";

    // The same bar, now 0.3 ahead of her, with the run ending 0.05 beyond it and no button
    // pressed.
    Place(object::LowBarMarker, runner->Position().x + 0.3f);
    RunPast(runner->Position().x + 0.35f);
    EXPECT_EQ(Health(), full - 15) << "ran into the bar";
    EXPECT_EQ(log->Times(msg::RunnerHitMessage), 1);
    EXPECT_FALSE(runner->vulnerable) << "a second of grace";
    Wait(1.1f);
    EXPECT_TRUE(runner->vulnerable);
}

TEST_F(ObstacleRun, EachLaneHasItsObstacleAndTheDepthChoosesWhichStrikes) {
    const int full = Health();
    Place(object::NearLaneObstacleMarker, 0.3f);
    Place(object::FarLaneObstacleMarker, 0.3f);
    Feed().SetAxis(key::VerticalAxis, -1);
    Wait(0.3f);
    Feed().SetAxis(key::VerticalAxis, 0);
    ASSERT_LT(runner->Position().z, -0.293f);
    // With the near obstacle gone, the 15 lost below can only come from the far one.
    Place(object::NearLaneObstacleMarker, 9);
    RunPast(0.35f);
    EXPECT_EQ(Health(), full - 15) << "the far lane's obstacle";
    Place(object::FarLaneObstacleMarker, 9);
    // Outlasts the second of grace from the first blow; otherwise that grace could hide a blow
    // from the near obstacle and the last check would prove nothing.
    Wait(1.1f);
    Place(object::NearLaneObstacleMarker, runner->Position().x + 0.3f);
    RunPast(runner->Position().x + 0.4f);
    EXPECT_EQ(Health(), full - 15) << "the near lane's, from the far lane";
}

TEST_F(ObstacleRun, TwoBlowsInOneStepThatEndHerLeaveHerDownForGood) {
    // Exactly two blows of 15. Were the second dropped because of the first one's grace, she would
    // keep 15 and not go down.
    runner->health->health = 30;
    Place(object::LowBarMarker, 0.3f);
    Place(object::HurdleMarker, 0.3f);
    Feed().SetAxis(key::HorizontalAxis, 1);
    ASSERT_TRUE(WaitUntil([&] { return runner->knockedDown; }, 3));
    Feed().SetAxis(key::HorizontalAxis, 0);
    EXPECT_LE(Health(), 0) << "both struck in one step";
    EXPECT_EQ(log->Times(msg::RunnerHitMessage), 2);
    // The first blow's second of grace would end now; she lies in reach of both windows again.
    Place(object::LowBarMarker, runner->Position().x);
    Place(object::HurdleMarker, runner->Position().x);
    Wait(1.5f);
    EXPECT_FALSE(runner->vulnerable);
    ASSERT_TRUE(WaitUntil([&] { return log->Times(msg::PlayerCharacterDownMessage) > 0; }, 3));
    // Leaves time for a second down message or another blow to show, so that the count of one
    // below means something.
    Wait(3);
    EXPECT_FALSE(runner->vulnerable) << "the first blow's second of grace is long over";
    EXPECT_EQ(log->Times(msg::PlayerCharacterDownMessage), 1);
    EXPECT_EQ(runner->bouncesLeft, 0) << "five bounces, then she lies";
    ClipState& lying = runner->Object()->FindChild(object::ModelChild)->Get<BoneAnimation>()->State(clip::clipDown);
    EXPECT_GT(lying.time, 0.5f) << "the lying clip runs on, not restarted every step";
    EXPECT_EQ(runner->Object()->Layer(), 14);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(ObstacleRun, TheArmedFinaleChargesHerUpAndThenTheBarBreaks) {
    Place(object::FinaleMarker, 0.3f);
    // She must be armed before she reaches the marker, since passing it is what starts the charge.
    runner->Object()->Send(msg::ArmFinale);
    RunPast(0.3f);
    EXPECT_EQ(log->Times(msg::PowerUpStartMessage), 1);
    Press(key::DashButtonKey);
    EXPECT_TRUE(runner->grounded) << "no jumping once armed";
    // The charge takes about 3 s; the extra tenth lets its ready message arrive.
    Wait(3.1f);
    EXPECT_EQ(log->Times(msg::PowerUpReadyMessage), 1);
    const int health = Health();
    Place(object::LowBarMarker, runner->Position().x + 0.2f);
    RunPast(runner->Position().x + 0.25f);
    EXPECT_GT(log->Times(msg::BarBrokenMessage), 0);
    EXPECT_EQ(Health(), health);

    // What rolls down a lane still knocks her, but she keeps her charge: armed, she could not duck or leap.
    runner->Object()->Send(msg::HazardDamageMessage, 2);
    Wait(0.5f);
    EXPECT_EQ(Health(), health - 2);
    EXPECT_TRUE(runner->Object()->FindChild(object::ModelChild)->Get<BoneAnimation>()->IsPlaying(clip::clipCharge));
    Place(object::HurdleMarker, runner->Position().x + 0.2f);
    // With the 0.5 s above this makes 1.5 s since the hazard's blow, more than a second of grace,
    // so unchanged health is owed to the charge.
    Wait(1);
    RunPast(runner->Position().x + 0.25f);
    EXPECT_EQ(Health(), health - 2) << "she smashes through the hurdle";

    runner->Object()->Send(msg::AvatarFinaleMessage);
    // Far more than her health, so she would fall if the blow counted at all.
    runner->Object()->Send(msg::HazardDamageMessage, 99999);
    Wait(0.5f);
    EXPECT_EQ(Health(), health - 2) << "past the finish, nothing can lose her the run";
    EXPECT_FALSE(runner->knockedDown);
}

TEST_F(ObstacleRun, WhatRollsDownALaneStrikesHerAsABlowWithTheBlowsNumberAlone) {
    // Each obstacle is paired with the most it may take; the loss may be anything from 1 up to
    // that, so the number shown is compared with the health really lost.
    for (const auto& [obstacle, most] : {std::pair{prefab::LaneObstaclePrefabA, 3}, {prefab::LaneObstaclePrefabB, 1}}) {
        const int before = Health(), hits = log->Times(msg::RunnerHitMessage);
        const Ref<GameObject> mover = Pool(pool::EffectPool).Spawn(obstacle, runner->Position() + kRight * 0.3f);
        mover->Send(msg::SetSpeed, 1.f);
        // From 0.3 away at speed 1 it needs about 0.3 s. Its going inactive is the sign that it
        // has struck.
        ASSERT_TRUE(WaitUntil([&] { return !mover->IsActive(); }, 1)) << obstacle.Text();
        const int amount = before - Health();
        EXPECT_GE(amount, 1) << obstacle.Text();
        EXPECT_LE(amount, most) << obstacle.Text();
        const auto numbers = Live(prefab::HeroDamageNumberPrefab);
        ASSERT_EQ(numbers.size(), 1u) << obstacle.Text();
        EXPECT_EQ(numbers[0]->Get<TextMesh>()->Text(), Concat(amount));
        EXPECT_TRUE(Live(prefab::HazardNumberPrefab).empty()) << obstacle.Text() << ": one number, the blow's";
        EXPECT_EQ(log->Times(msg::RunnerHitMessage), hits + 1);
        // Lets the grace and the last number run out, as the next pass expects exactly one number.
        Wait(1.1f);
    }
}

TEST_F(ObstacleRun, ADamageReportShowsItsNumberAndPassesItsBlowToThePlayersObject) {
    const int full = Health(), heroHealth = hero->health->health;
    runner->Object()->Send(msg::ShowDamage, 3);
    const auto numbers = Live(prefab::HazardNumberPrefab);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->Get<TextMesh>()->Text(), "3");
    const Vector3 rise = numbers[0]->Position() - runner->Position();
    EXPECT_NEAR(rise.x, 0, 1e-4f);
    // An offset of 0.22 up and 0.01 in depth, tilted 35 degrees about the x axis: 0.180 + 0.006, a
    // rise of about 0.186.
    EXPECT_NEAR(rise.y, 0.22f * std::cos(35 * kRadiansPerDegree) + 0.01f * std::sin(35 * kRadiansPerDegree), 1e-3f);
    // She is not struck: no health lost, nothing told the stage; the hero, who stands for the player, is.
    EXPECT_EQ(Health(), full);
    EXPECT_TRUE(log->heard.empty());
    EXPECT_EQ(hero->health->health, heroHealth - 3);
    Wait(0.75f);
    EXPECT_TRUE(Live(prefab::HazardNumberPrefab).empty());
}

TEST_F(ObstacleRun, BowledOverInTheAirSheTumblesAtOnceAndEachLandingSwapsTheTumble) {
    Ref<BoneAnimation> figure = runner->Object()->FindChild(object::ModelChild)->Get<BoneAnimation>();
    // Whether she is idle is told only when asked.
    EXPECT_FALSE(runner->isIdle);
    runner->Object()->Send(msg::UpdateIdleFlag);
    EXPECT_TRUE(runner->isIdle) << "running";
    Press(key::DashButtonKey);
    // The blow must find her off the ground, or the first tumble would not be seen in the air.
    ASSERT_TRUE(WaitUntil([&] { return !runner->grounded; }, 1));
    runner->Object()->Send(msg::HazardDamageMessage, Health());
    ASSERT_TRUE(WaitUntil([&] { return runner->knockedDown; }, 1));
    Wait(0.05f);
    ASSERT_FALSE(runner->grounded);
    EXPECT_TRUE(figure->IsPlaying(clip::clipTumbleA)) << "the first bounce tumbles in the air";
    EXPECT_TRUE(runner->isIdle) << "not asked again";
    runner->Object()->Send(msg::UpdateIdleFlag);
    EXPECT_FALSE(runner->isIdle);
    // Five bounces at first, so 4 marks the first landing, which is where the clips swap.
    ASSERT_TRUE(WaitUntil([&] { return runner->bouncesLeft == 4; }, 3));
    Wait(0.1f);
    EXPECT_TRUE(figure->IsPlaying(clip::clipTumbleB));
    EXPECT_FALSE(figure->IsPlaying(clip::clipTumbleA));
}

TEST_F(ObstacleRun, ABlowWhileSheIsDownBringsHerDownAgainAndTellsTheStageAgain) {
    runner->Object()->Send(msg::HazardDamageMessage, Health());
    ASSERT_TRUE(WaitUntil([&] { return log->Times(msg::PlayerCharacterDownMessage) == 1; }, 5));
    Wait(1.5f);
    ASSERT_EQ(runner->bouncesLeft, 0);
    const int down = Health();
    // Her health stays put, yet the blow is told and the bounces start again from five.
    runner->Object()->Send(msg::HazardDamageMessage, 5);
    EXPECT_EQ(Health(), down) << "no lower than she is";
    EXPECT_EQ(log->Times(msg::RunnerHitMessage), 2);
    EXPECT_EQ(runner->bouncesLeft, 5) << "bowled over afresh";
    // The second telling is still to come 1.9 s after the new blow; an early one would show here.
    Wait(1.9f);
    EXPECT_EQ(log->Times(msg::PlayerCharacterDownMessage), 1);
    EXPECT_TRUE(WaitUntil([&] { return log->Times(msg::PlayerCharacterDownMessage) == 2; }, 5));
}

TEST_F(ObstacleRun, InASceneShortOfThePoolOfHerDustSheStopsAsSheStarts) {
    const auto make = [] { return Instantiate(prefab::PartnerE, Vector3{0, kGroundY, -0.3f}); };
    // Expects a single error from her controller when the effect pool is lacking, not one for each
    // step.
    EXPECT_EQ(StartErrorsWithout(pool::EffectPool, runner->Object(), make, "PartnerControllerE"), 1);
}

}  // namespace
}  // namespace cinder
