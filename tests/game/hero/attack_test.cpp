/*
 * Drives the hero through simulated input and direct messages one fixed step at a time, then
 * checks what came out: blows by time, message and amount, plus effects, clips, combo timers and
 * gauge. Tables feed the parameterised move and skill tests, while the other tests set up one
 * situation each. Training dummies, often parented to the hero so that their distance stays fixed,
 * record the blows. Expected times are in real seconds, mostly counted from the press or message,
 * or for specials from the end of their freeze. Saved levels are written before Enter in the tests
 * that set them.
 */
#include <algorithm>
#include <cmath>

#include "game/combat/combat_test.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/hud/options_panel.h"
#include "game/names/battle.h"
#include "game/names/hero_routines.h"
#include "game/names/hud.h"
#include "hero_test.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// Times are seconds from the start of the move. The default hold of 0.03 s is 1.8 steps at 60 a
// second, which rounds to 2, so a quick press still spans whole steps.
struct KeyPress {
    float at;
    Key key;
    float held = 0.03f;
};

/// `count` blows, `apart` seconds from each other, each a share of the blade's damage.
struct Blows {
    // The time of the first blow; blow i of the group is due at `at + i * apart`. AirWheel's four,
    // for example, are due at 0.25, 0.384, 0.518 and 0.652 s.
    float at;
    Message message;
    // Multiplied by the hero's sweepDamage and cut down to a whole number, as the amount sent is
    // an integer.
    float share;
    int count = 1;
    float apart = 0.134f;
};

// One row of the move table. The groups in `blows` must stand in the order they land, because the
// test walks the dummy's record once from front to back.
struct Move {
    const char* name;
    std::vector<KeyPress> presses;
    std::vector<Blows> blows;
    // The hero's level on entering. Rows that show a move is still locked set a lower one, such as
    // 2 for the spin and 4 for the air wheel.
    int level = 10;
};

constexpr Message kLight = msg::DamageMessage, kHeavy = msg::DamageMessageB, kAir = msg::DamageMessageC;
constexpr Key kAttack = key::AttackKey, kJump = key::DashButtonKey, kAbove = key::UpAttackKey,
              kBelow = key::DownAttackKey;

// Rows work in contrasts. A press at 0.5 s joins the running combo and lands at 0.85 s, while one
// at 0.6 s after a lone cut starts over and lands 0.08 s later, just like a first cut. Holding the
// attack 0.6 s spins, 0.3 s gives the plain cut. Empty `blows` means the dummy must hear nothing.
const Move kMoves[] = {
    {"OneCut", {{0, kAttack}}, {{0.08f, kLight, 1}}},
    {"QueuedCombo",
     {{0, kAttack}, {0.1f, kAttack}, {0.3f, kAttack}, {0.5f, kAttack}},
     {{0.08f, kLight, 1}, {0.27f, kLight, 1}, {0.48f, kLight, 1}, {0.85f, kLight, 1}}},
    {"SlowPressesStartOver", {{0, kAttack}, {0.6f, kAttack}}, {{0.08f, kLight, 1}, {0.68f, kLight, 1}}},
    {"Launcher", {{0, kAbove}, {0, kAttack}}, {{0.24f, kHeavy, 1.2f}, {0.48f, kHeavy, 1.3f}, {0.9f, kHeavy, 1.5f}}},
    {"CutIntoLauncher",
     {{0, kAttack}, {0.1f, kAbove}, {0.1f, kAttack}},
     {{0.08f, kLight, 1}, {0.43f, kHeavy, 1.2f}, {0.67f, kHeavy, 1.3f}, {1.1f, kHeavy, 1.5f}}},
    {"HeavyIntoStabs",
     {{0, kBelow}, {0, kAttack}, {0.3f, kAttack}},
     {{0.08f, kLight, 1}, {0.45f, kLight, 1}, {0.75f, kLight, 0.8f, 3}, {1.15f, kHeavy, 1}}},
    {"Spin", {{0, kAttack, 0.6f}}, {{0.08f, kLight, 1}, {0.6f, kLight, 0.5f, 6}, {1.4f, kHeavy, 0.5f}}},
    {"SpinLetGoEarly", {{0, kAttack, 0.3f}}, {{0.08f, kLight, 1}}},
    {"NoSpinBelowLevelThree", {{0, kAttack, 0.6f}}, {{0.08f, kLight, 1}}, 2},
    {"AirCombo", {{0, kJump}, {0.2f, kAttack}, {0.3f, kAttack}}, {{0.28f, kAir, 1}, {0.47f, kAir, 1}}},
    {"AirWheel", {{0, kJump}, {0.25f, kJump}}, {{0.25f, kAir, 1 / 3.f, 4}}},
    {"NoAirWheelBelowLevelFive", {{0, kJump}, {0.25f, kJump}}, {}, 4},
    {"Dive", {{0, kJump}, {0.3f, key::SkillKey}}, {{0.53f, kAir, 1}}},
};

class HeroMoveTest : public HeroTest, public testing::WithParamInterface<Move> {};

// Plays a row's presses over 150 steps, 2.5 s, and only then compares the record. The blows must
// match one for one, with none left over, and the hero must be back in its idle clip and free.
TEST_P(HeroMoveTest, HitsOnTimeAndEndsAtRest) {
    const Move& move = GetParam();
    SaveApi::Save(save::savedLevelA, 90);
    Enter(move.level);
    const Ref<TrainingDummy> dummy = AddDummy(0.18f);
    // Parented to the hero, the dummy stays 0.18 ahead through jumps and lunges, so the timing
    // doesn't depend on how far a move carries the hero.
    dummy->Object()->SetParent(hero->Object());

    // One step ahead of now, because the presses of step 0 take effect in the frame that the
    // loop's first Step runs.
    const float start = Time::Real() + kStepSeconds;
    for (int step = 0; step < 150; ++step) {
        for (const KeyPress& press : move.presses) {
            // Times are rounded to the nearest step: a press at 0.1 s goes down in step 6 and,
            // held 0.03 s, comes up in step 8. Steps that match neither end are skipped.
            const bool down = step == std::lround(press.at * kStepsPerSecond);
            if (!down && step != std::lround((press.at + press.held) * kStepsPerSecond)) continue;
            Feed().SetKey(press.key, down);
            // The up and down keys also move the vertical axis, and both must be set before the
            // Step that sees the attack. Rows therefore list the direction ahead of an attack
            // pressed in the same step.
            if (press.key == kAbove || press.key == kBelow)
                Feed().SetAxis(key::VerticalAxis, !down ? 0.f : press.key == kAbove ? 1.f : -1.f);
        }
        Step();
    }

    // Runs on across the groups, so it is the index into the dummy's whole record and, at the end,
    // the number of blows expected.
    std::size_t next = 0;
    for (const Blows& expected : move.blows) {
        for (int i = 0; i < expected.count; ++i, ++next) {
            SCOPED_TRACE(next);
            // Fatal, because the next line indexes the record and a missing blow would read past
            // its end.
            ASSERT_LT(next, dummy->blows.size());
            const TrainingDummy::Heard& blow = dummy->blows[next];
            // 0.04 s is a little over two steps, which leaves room for waits that are rounded to
            // whole steps.
            EXPECT_NEAR(blow.time - start, expected.at + i * expected.apart, 0.04f);
            EXPECT_EQ(blow.message.Text(), expected.message.Text());
            EXPECT_EQ(blow.amount, static_cast<int>(hero->sweepDamage * expected.share));
        }
    }
    // Catches extra blows, which the loop above would not notice.
    EXPECT_EQ(dummy->blows.size(), next);
    EXPECT_TRUE(hero->idleClipPlaying);
    // A spin's whirlwind may still be alive here, but it must be fully faded. Moves that raise
    // none pass with an empty list.
    for (const Ref<GameObject>& wind : Live(prefab::SpinEffectPrefab)) EXPECT_EQ(wind->Get<Sprite>()->motion.alpha, 0);
    EXPECT_TRUE(IsFree());
}

// The generated test names come from the rows, so each name must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(All, HeroMoveTest, testing::ValuesIn(kMoves),
                         [](const auto& test) { return test.param.name; });

// The spin leaves its whirlwind with the hero, spent, till an action that clears effects takes it back;
// a second spin forgets the first one's, which stays out.
TEST_F(HeroTest, TheSpinsWhirlwindStaysSpentWithTheHeroTillABlowTakesItBack) {
    SaveApi::Save(save::savedLevelA, 90);
    Enter(10);
    Feed().SetKey(kAttack, true);
    Wait(0.6f);
    Feed().SetKey(kAttack, false);
    Wait(0.5f);
    ASSERT_EQ(Live(prefab::SpinEffectPrefab).size(), 1u);
    // 1.1 s after the press the spin is still sweeping, its six sweeps running from 0.6 to 1.27 s,
    // so the whirlwind must be plainly visible.
    EXPECT_GT(Live(prefab::SpinEffectPrefab)[0]->Get<Sprite>()->motion.alpha, 0.5f);
    ASSERT_TRUE(WaitUntil([&] { return hero->idleClipPlaying; }, 4));
    // Kept so that the first whirlwind can be told from the second by identity further down.
    const std::vector<Ref<GameObject>> winds = Live(prefab::SpinEffectPrefab);
    ASSERT_EQ(winds.size(), 1u);
    EXPECT_EQ(winds[0]->Get<Sprite>()->motion.alpha, 0);

    Feed().SetKey(kAttack, true);
    Wait(0.6f);
    Feed().SetKey(kAttack, false);
    Wait(0.5f);
    // Two alive means the second spin raised a new whirlwind and did not take up the spent one
    // again.
    ASSERT_EQ(Live(prefab::SpinEffectPrefab).size(), 2u);
    // The damage interrupts the second spin and takes back that spin's whirlwind alone; the one
    // left must be the first.
    hero->Send(msg::HeroDamageMessageA, 1);
    ASSERT_EQ(Live(prefab::SpinEffectPrefab).size(), 1u);
    EXPECT_EQ(Live(prefab::SpinEffectPrefab)[0], winds[0]);
}

TEST_F(HeroTest, TheFourThirdSweepsCanBeStartedByNameAlone) {
    // 30 gives 10 a sweep. With 2 a third is 0 in whole numbers, and the four sweeps must still
    // land, each with an amount of 0.
    for (const int sweepDamage : {30, 2}) {
        SCOPED_TRACE(sweepDamage);
        Enter(10);
        hero->sweepDamage = sweepDamage;
        const Ref<TrainingDummy> dummy = AddDummy(0.18f);
        dummy->Object()->SetParent(hero->Object());
        // No step is added here, unlike in the move test: the message starts the routine directly,
        // and the first sweep is due at the moment of sending.
        const float start = Time::Real();
        hero->Send(msg::ActionRoutine46);
        Wait(0.6f);
        ASSERT_EQ(dummy->blows.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Each 0.12 s wait is rounded up to whole steps.
            EXPECT_NEAR(dummy->blows[i].time - start, 0.134f * static_cast<float>(i), 0.02f);
            EXPECT_EQ(dummy->blows[i].message.Text(), (i < 3 ? kLight : kHeavy).Text());
            EXPECT_EQ(dummy->blows[i].amount, sweepDamage / 3);
        }
    }
}

TEST_F(HeroTest, DrawingTheWeaponForTheAirWheelLeavesAnUpwardPressQueued) {
    Enter();
    Press(kAttack);
    Wait(0.1f);
    Feed().SetAxis(key::VerticalAxis, 1);
    Feed().SetKey(kAbove, true);
    // Pressed 0.1 s into the first cut with up held, so it is queued as an upward attack instead
    // of starting at once. Letting go of the key and axis afterwards must not empty the queue,
    // which the assertion confirms before the wheel is sent.
    Press(kAttack);
    Feed().SetKey(kAbove, false);
    Feed().SetAxis(key::VerticalAxis, 0);
    ASSERT_TRUE(hero->Parts().input.HasQueuedUpward());
    hero->Send(msg::HeroAirWheelRoutine);
    EXPECT_TRUE(hero->Parts().input.HasQueuedUpward());
}

TEST_F(HeroTest, TheFollowThroughsFirstHitLeavesThePutAwayClockRunningAndItsSecondRestartsIt) {
    Enter();
    hero->Send(msg::ComboStepRoutine06);
    Wait(0.3f);
    // Had the first hit restarted the clock, it would read about 0.18 s here, well outside the
    // tolerance.
    EXPECT_NEAR(hero->Parts().figure.SheatheTimer(), 0.3f, 0.03f) << "the first hit at 0.12 s keeps the clock";
    Wait(0.3f);
    // At 0.6 s a clock restarted at 0.54 s reads about 0.06 s; one left alone would read 0.6 s.
    EXPECT_LT(hero->Parts().figure.SheatheTimer(), 0.1f) << "the second hit at 0.54 s restarts it";
}

TEST_F(HeroTest, DrawingTheWeaponByNameStartsTheFourSweepsAndRestartsTheCombo) {
    Enter();
    hero->DrawWeapon();
    EXPECT_TRUE(hero->IsRunning(msg::ActionRoutine46));
    EXPECT_EQ(hero->Parts().input.comboTimer, 0);
}

TEST_F(HeroTest, TheAirWheelStartsItsFourSweepsByNameAndABlowEndsThem) {
    SaveApi::Save(save::savedLevelA, 90);
    Enter(10);
    const Ref<TrainingDummy> dummy = AddDummy(0.18f);
    dummy->Object()->SetParent(hero->Object());
    Press(kJump);
    Wait(0.25f);
    Press(kJump);
    ASSERT_TRUE(WaitUntil([&] { return hero->IsRunning(msg::ActionRoutine46); }, 0.1f));
    // The damage has to fall after the first sweep and before the second, which comes about 0.134
    // s later; hence the short limit on this wait.
    ASSERT_TRUE(WaitUntil([&] { return !dummy->blows.empty(); }, 0.1f));
    hero->Send(msg::HazardDamageMessage, 1);
    EXPECT_FALSE(hero->IsRunning(msg::ActionRoutine46));
    // Longer than the 0.4 s that the remaining three sweeps would take, so a routine still running
    // would show up as more blows.
    Wait(0.5f);
    EXPECT_EQ(dummy->blows.size(), 1u);
}

TEST_F(HeroTest, TheBladeReachesAheadOnlyAndRewardsEnemiesMoreThanProps) {
    Enter();
    const Ref<TrainingDummy> enemy = AddDummy(0.22f), prop = AddDummy(0.1f, layer::kProp);
    // One dummy beyond the reach, one behind the hero, and one well within reach but on the dead
    // layer. The enemy at 0.22 and this row's 0.34 bracket the blade's reach.
    const Ref<TrainingDummy> spared[] = {AddDummy(0.34f), AddDummy(-0.16f), AddDummy(0.1f, layer::kDead)};
    const int experience = hero->experience->expTotal;
    Press(key::AttackKey);
    Wait(0.5f);

    EXPECT_EQ(enemy->blows.size(), 1u);
    EXPECT_EQ(prop->blows.size(), 1u);
    for (Ref<TrainingDummy> dummy : spared) EXPECT_TRUE(dummy->blows.empty());
    EXPECT_FLOAT_EQ(hero->gauge, 3);
    // Taken as a difference, since the hero may enter with experience already. Two totals are
    // accepted for the pair of blows, so the exact gain isn't fixed.
    const int gained = hero->experience->expTotal - experience;
    EXPECT_TRUE(gained == 3 || gained == 6) << gained;
}

TEST_F(HeroTest, AHeroWhosePrefabNamesNoLayersStrikesOnEveryLayer) {
    // The override goes in before Enter, so that the hero is built from it. Removing sweepMask
    // leaves the blade without a layer filter, and it then reaches the dead layer that the
    // ordinary hero spares.
    AddContent("prefabs",
               "HeroPrefab0: {extends: HeroPrefab, HeroController: {heroType: 0, sweepMask: remove}, "
               "children: {ModelChild: {Figure: {figure: Hero0}}}}");
    Enter();
    const Ref<TrainingDummy> dead = AddDummy(0.1f, layer::kDead);
    Press(key::AttackKey);
    Wait(0.5f);
    EXPECT_EQ(dead->blows.size(), 1u);
}

// Finds arcs by comparing the live list of each step with that of the step before: a newcomer is
// measured on its first frame, and one that has dropped out gets its leaving time. Both sides are
// run, and `side` flips the signs so that one set of bounds serves them.
TEST_F(HeroTest, TheSlashArcsTiltAwayFromTheFacingRideWithTheHeroAndLeaveAfterAHalfSecond) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        Enter();
        if (side < 0) hero->FaceLeft();
        std::vector<Ref<GameObject>> before;
        std::vector<float> shown, gone;
        const float start = Time::Real();
        EXPECT_TRUE(hero->Send(msg::ActionRoutine01));
        // 1.3 s is enough for all four arcs: the last appears about 0.66 s after the first and
        // lives 0.53 s. At those rates up to three are alive together.
        for (; Time::Real() - start < 1.3f; Step()) {
            const std::vector<Ref<GameObject>> live = Live(prefab::SlashFxPrefab);
            for (const Ref<GameObject>& arc : before)
                if (std::ranges::find(live, arc) == live.end()) gone.push_back(Time::Real() - start);
            for (const Ref<GameObject>& arc : live) {
                // Already measured when it appeared. Without this skip, an arc would be counted
                // again on each step it lives.
                if (std::ranges::find(before, arc) != before.end()) continue;
                shown.push_back(Time::Real() - start);
                EXPECT_EQ(arc->Parent(), hero->Object());
                const Vector3 offset = arc->Position() - hero->Position();
                EXPECT_NEAR(offset.x, -0.005f * side, 1e-4f);
                EXPECT_NEAR(offset.y, 0.11f, 1e-4f);
                EXPECT_NEAR(offset.z, 0.07f, 1e-4f);
                const Vector3 tilt = arc->EulerAngles();
                EXPECT_NEAR(tilt.x, 35, 0.01f);
                // Euler angles may come back in 0 to 360, so 310 is read as -50 before the range
                // check. For a hero facing left the roll is +50, and multiplying by `side` brings
                // it to -50 too.
                const float roll = tilt.z > 180 ? tilt.z - 360 : tilt.z;
                EXPECT_GE(roll * side, -69.01f);
                EXPECT_LE(roll * side, -36.99f);
                EXPECT_NEAR(std::round(roll), roll, 0.01f) << "a whole number of degrees";
                EXPECT_EQ(arc->LocalScale().x, side);
            }
            before = live;
        }
        ASSERT_EQ(shown.size(), 4u);
        ASSERT_EQ(gone.size(), 4u);
        // Pairing by index relies on the arcs leaving in the order they came, which holds when all
        // live equally long.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(gone[i] - shown[i], 0.53f, kStepSeconds);
        for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(shown[i] - shown[i - 1], 0.22f, kStepSeconds);
    }
}

TEST_F(HeroTest, TheChargeWindsUpThenReturnsItsBurstAndLeavesItsGlowBehind) {
    Enter();
    // Ground effects can be out already, so the charge's own glow is found as the one that wasn't
    // in this list.
    const std::vector<Ref<GameObject>> glowsBefore = Live(prefab::GroundFxPrefab);
    hero->StartRoutine(msg::HeroSpinChargeRoutine);
    EXPECT_TRUE(Plays(clip::ChargeWindupClip));
    Wait(0.15f);
    EXPECT_TRUE(Live(prefab::ChargeBlastPrefab).empty());
    // Together with the wait before it this brackets the change from wind-up to hold: no burst at
    // 0.15 s, one burst and the hold clip just after.
    Wait(0.02f);
    EXPECT_TRUE(Plays(clip::ChargeHoldClip));
    const std::vector<Ref<GameObject>> bursts = Live(prefab::ChargeBlastPrefab);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(Distance(bursts[0]->Position(), hero->Position() + kUp * 0.08f), 0, 1e-4f);
    // The burst stands upright, while the glow, raised at the same spot 0.08 above the hero, is
    // tilted 35 degrees.
    EXPECT_NEAR(bursts[0]->EulerAngles().x, 0, 0.01f);
    std::vector<Ref<GameObject>> glows;
    for (const Ref<GameObject>& glow : Live(prefab::GroundFxPrefab))
        if (std::ranges::find(glowsBefore, glow) == glowsBefore.end()) glows.push_back(glow);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_NEAR(Distance(glows[0]->Position(), hero->Position() + kUp * 0.08f), 0, 1e-4f);
    EXPECT_NEAR(glows[0]->EulerAngles().x, 35, 0.01f);
    Wait(0.45f);
    EXPECT_TRUE(Live(prefab::ChargeBlastPrefab).empty());
}

TEST_F(HeroTest, WalksByKeysAndByTheStick) {
    Enter();
    float x = hero->Position().x;
    Feed().SetAxis(key::HorizontalAxis, 1);
    Wait(0.5f);
    Feed().SetAxis(key::HorizontalAxis, 0);
    // 0.483 a second for half a second is about 0.2415. The stick is held to the same pace below,
    // with a wider tolerance.
    EXPECT_NEAR(hero->Position().x - x, 0.483f / 2, 0.01f);
    // Nothing steps between letting the axis go and this check, so the hero is still in its run.
    EXPECT_TRUE(Plays(clip::RunClip));

    x = hero->Position().x;
    Feed().TouchDown(1, hero->joystick->Center() - Vector2{50, 0});
    Wait(0.5f);
    EXPECT_NEAR(hero->Position().x - x, -0.483f / 2, 0.02f);
    EXPECT_FALSE(hero->FacesRight());
}

TEST_F(HeroTest, TheOnScreenButtonsLaunchJumpAndDive) {
    Enter();
    const Ref<TrainingDummy> dummy = AddDummy(0.2f);
    // Finger 7 holds the stick up while the action button is tapped, which makes the tap a
    // launcher. The two steps let the hero see the stick before the button.
    Feed().TouchDown(7, hero->joystick->Center() + Vector2{0, 50});
    Step(2);
    Tap(Require(tag::ActionButtonTagA));
    Feed().TouchUp(7, hero->joystick->Center());
    // The launcher's three heavy blows land by about 0.9 s, so this covers them and brings the
    // hero back to rest before the jump.
    Wait(1.5f);
    EXPECT_EQ(dummy->Count(msg::DamageMessageB), 3);

    Tap(Require(tag::JumpButtonTag));
    Wait(0.3f);
    EXPECT_NEAR(hero->Position().y - hero->groundY, 0.28f, 0.03f);
    Tap(Require(tag::ActionButtonTagB));
    Wait(0.5f);
    EXPECT_EQ(dummy->Count(msg::DamageMessageC), 1);
}

// Sets the step's timer by hand on either side of the window's edge. At exactly 0.42 the queued
// press waits; at 0.43 it goes, and the timer falls back to 0 as the next step begins. A plain
// press and a downward one must share that edge.
TEST_F(HeroTest, APressQueuedInTheHeavyStrikeGoesOnlyOnceItsWindowHasGoneBy) {
    Enter();
    HeroInput& input = hero->Parts().input;
    DirectionalJoystick& stick = *hero->joystick;
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "pressed down" : "plain");
        hero->StartRoutine(msg::ComboStepRoutine09);  // the heavy strike alone
        Step();
        input.comboTimer = 0.3f;
        stick.dirY = down ? -1 : 0;
        stick.angle = down ? 180 : 0;
        hero->AttackPress();
        // The direction counts at the moment of the press, so the stick goes back to neutral
        // before the queue is carried out.
        stick.dirY = 0;
        // The clock stands still, so only the test moves the step's timer.
        Time::SetScale(0);
        input.comboTimer = 0.42f;
        Step();
        EXPECT_EQ(input.comboTimer, 0.42f) << "at the window's close the press still waits";
        input.comboTimer = 0.43f;
        Step();
        EXPECT_EQ(input.comboTimer, 0) << "past it, the next step has begun";
        // The clock must run again before the wait, otherwise the step just begun could not play
        // out before the next pass.
        Time::SetScale(1);
        Wait(1.5f);
    }
}

// Holds a plain press and a downward one in the queue at once, or the plain one alone, to show
// that neither carries the other out or blocks it.
TEST_F(HeroTest, EachQueueOfTheLastStepIsCarriedOutOnItsOwn) {
    Enter();
    HeroInput& input = hero->Parts().input;
    DirectionalJoystick& stick = *hero->joystick;
    // Both passes queue the plain press; only the first adds the downward one. The second is thus
    // the control, in which nothing may start.
    for (const bool downQueued : {true, false}) {
        SCOPED_TRACE(downQueued ? "plain and down" : "plain alone");
        hero->StartRoutine(msg::ComboStepRoutine01);
        Step();
        Time::SetScale(0);
        input.comboTimer = 0.1f;
        hero->TapAction();  // queued in the first step
        // The last step's clip takes the attack layer over with the plain press still queued.
        hero->modelTransform->Get<BoneAnimation>()->Play(clip::StepFourGroundClip);
        Step();
        if (downQueued) {
            stick.dirY = -1;
            stick.angle = 180;
            hero->AttackPress();
            stick.dirY = 0;
            stick.angle = 0;
        }
        // On the ground the plain press waits for a follow-up window; the downward one still goes.
        input.comboTimer = 0.38f;
        Step();
        EXPECT_EQ(hero->IsRunning(msg::ComboStepRoutine08), downQueued);
        // 0 shows that a new step has begun. An untouched 0.38 shows that the plain press is still
        // waiting.
        EXPECT_EQ(input.comboTimer, downQueued ? 0 : 0.38f);
        Time::SetScale(1);
        // In the second pass the plain press was never carried out, so it is dropped here before
        // the clock runs on and could start it.
        input.ClearQueue();
        Wait(1.5f);
    }
}

// The timer is put exactly on the window's edge while the hero is off the ground. The tap falls
// between two rules there, and it must have no effect of either kind: the timer stays where it is
// and no dive starts.
TEST_F(HeroTest, ATapInTheAirAsTheLastStepsWindowClosesNeitherQueuesNorDives) {
    Enter();
    HeroInput& input = hero->Parts().input;
    Press(key::DashButtonKey);
    Wait(0.1f);
    hero->StartRoutine(msg::ComboStepRoutine04);
    Step();
    ASSERT_FALSE(hero->grounded);
    Time::SetScale(0);
    // With the clock stopped, the timer stays at this exact value through the Step unless a new
    // combo step resets it.
    input.comboTimer = 0.38f;
    hero->TapAction();
    Step();
    EXPECT_EQ(input.comboTimer, 0.38f);
    EXPECT_FALSE(hero->IsRunning(msg::HeroDiveRoutine));
    Time::SetScale(1);
}

/// Writes down which way the hero tells its own object it faces.
class FacingEar final : public Script {
public:
    static void Describe(ScriptType<FacingEar>& type) {
        // One handler for each of the twelve side messages, each capturing its own message, so
        // that `heard` keeps their texts in the order they arrive.
        for (Message side : {msg::FacingRightMessageA, msg::FacingLeftMessageA, msg::FacingRightMessageB,
                             msg::FacingLeftMessageB, msg::FacingRightMessageC, msg::FacingLeftMessageC,
                             msg::DashRightMessage, msg::DashLeftMessage, msg::SkillStartRightMessage,
                             msg::SkillStartLeftMessage, msg::SkillHitRightMessage, msg::SkillHitLeftMessage})
            type.On(side, [side](FacingEar& self) { self.heard.emplace_back(side.Text()); });
    }
    std::vector<std::string> heard;
};

// Take-offs, rolls, landings, the spin's sweeps, the follow-through, the grab escape and the revive tell the hero's
// object its side, and raise no dust for it.
TEST_F(HeroTest, LandingsAndTheSpinsSweepsTellTheHerosObjectItsSideAndRaiseNoDust) {
    // The script type has to be made known before a FacingEar can be added to the hero's object.
    UseScripts<FacingEar>();
    struct Case {
        const char* name;
        bool left;
        std::function<void()> act;
        std::vector<Message> heard;
    };
    const auto jump = [this] { Press(kJump); };
    const auto dive = [this] {
        Press(kJump);
        Wait(0.3f);
        Press(key::SkillKey);
    };
    const auto spin = [this] { Hold(kAttack, 0.6f); };
    const auto flurry = [this] {
        Press(kJump);
        Wait(0.2f);
        Hold(key::ActionKeyC, 0.03f);
    };
    const auto roll = [this] {
        // The dodge is sent by message, so the timer is first set by hand to a value at which the
        // roll goes ahead.
        hero->skillTimer = 100;
        hero->Send(msg::HeroDodgeRoutine);
    };
    const auto followThrough = [this] { hero->Send(msg::ComboStepRoutine06); };
    const auto escape = [this] {
        // Stands in for a real grab, as the escape routine is sent here without any enemy having
        // caught the hero.
        hero->grabbed = hero->grabMashOn = true;
        hero->Send(msg::HeroBreakFreeRoutine);
    };
    const auto revive = [this] {
        hero->Send(msg::ActionRoutine30);
        Wait(2.5f);
        hero->Revive();
        Wait(1.9f);
    };
    const Case cases[] = {
        {"plain landing", false, jump, {msg::DashRightMessage, msg::FacingRightMessageA}},
        {"plain landing facing left", true, jump, {msg::DashLeftMessage, msg::FacingLeftMessageA}},
        {"landing strike", false, dive, {msg::DashRightMessage, msg::FacingRightMessageA, msg::FacingRightMessageB}},
        {"spin", false, spin, std::vector<Message>(7, msg::FacingRightMessageC)},
        {"flurry landing", false, flurry, {msg::DashRightMessage, msg::FacingRightMessageB, msg::FacingRightMessageA}},
        {"roll", false, roll, {msg::SkillStartRightMessage, msg::SkillHitRightMessage}},
        {"roll facing left", true, roll, {msg::SkillStartLeftMessage, msg::SkillHitLeftMessage}},
        {"follow-through", false, followThrough, {msg::FacingRightMessageB}},
        {"grab escape", false, escape, {msg::FacingRightMessageB}},
        {"revive", false, revive, {msg::FacingRightMessageA, msg::FacingRightMessageB}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Enter();
        if (test.left) hero->FaceLeft();
        // Added after FaceLeft, so that whatever the turn itself may tell the object stays out of
        // the record.
        const Ref<FacingEar> ear = hero->Object()->Add<FacingEar>();
        test.act();
        // Any dust already out stays out of the count; any that comes after, even a reused one, is new.
        std::vector<Ref<GameObject>> last = Live(prefab::DustPuffPrefab);
        int raised = 0;
        // 90 steps, 1.5 s, give every case time to land or finish. Each step is compared with the
        // one before, not with the start.
        for (int i = 0; i < 90; ++i, Step()) {
            const std::vector<Ref<GameObject>> live = Live(prefab::DustPuffPrefab);
            for (const Ref<GameObject>& dust : live) raised += std::ranges::find(last, dust) == last.end();
            last = live;
        }
        EXPECT_EQ(raised, 0);
        std::vector<std::string> told;
        for (Message side : test.heard) told.emplace_back(side.Text());
        // Order and number both count: a side told twice or too early fails as surely as one left
        // out.
        EXPECT_EQ(ear->heard, told);
    }
}

TEST_F(HeroTest, AnAttackHeldThroughALandingCanBeLetGoAtAnyMoment) {
    Enter();
    // Holds from 12 to 35 steps, 0.2 to 0.58 s, start 0.35 s after the jump. The release thus
    // sweeps step by step across the landing, and no single moment may leave the hero locked.
    for (int steps = 12; steps < 36; ++steps) {
        Press(kJump);
        Wait(0.35f);
        Hold(kAttack, static_cast<float>(steps) * kStepSeconds);
        Wait(2);
        ASSERT_TRUE(IsFree()) << steps;
    }
}

TEST_F(HeroTest, AKeyLetGoDuringThePauseIsNotHeldAfterIt) {
    Enter();
    for (Key held : {key::AttackKey, key::ActionKeyC}) {
        Feed().SetKey(held, true);
        Wait(0.6f);
        OptionsPanel::Find()->Open();
        Step(5);
        // The key comes up with five paused steps on either side, so there is no release left to
        // see once the panel closes. The hold flags must be clear all the same.
        Feed().SetKey(held, false);
        Step(5);
        OptionsPanel::Find()->Close();
        Wait(3);
        EXPECT_FALSE(hero->holdA || hero->holdB);
        EXPECT_TRUE(IsFree());
    }
}

TEST_F(HeroTest, AFastScriptedWalkArrivesAndTurns) {
    Enter();
    // At four times the pace a step covers about 0.032, more than the 0.01 allowed below, so the
    // walk has to stop at the target and cannot run its last step out. The plain pace would cover
    // just 0.29 in 0.6 s and fall short of 0.3.
    hero->speedScale = 4;
    for (float distance : {0.3f, -0.31f, 0.112f}) {
        const Vector3 target = hero->Position() + kRight * distance;
        hero->Send(msg::WalkToMessage, target);
        hero->Send(msg::FaceOnArrivalMessage, distance > 0);
        Wait(0.6f);
        EXPECT_NEAR(hero->Position().x, target.x, 0.01f);
        // A value of true in the arrival message turns the hero left: after the walk of +0.3 it
        // faces back the way it came, and after -0.31 it ends up facing right.
        EXPECT_EQ(hero->FacesRight(), distance < 0);
        EXPECT_TRUE(hero->idleClipPlaying);
    }
}

TEST_F(HeroTest, AScriptedWalkAtThePlainPaceTakesItsLastFullStepPastTheTarget) {
    Enter();
    const Vector3 target = hero->Position() + kRight * 0.1f;
    hero->Send(msg::WalkToMessage, target);
    Wait(0.6f);
    // 0.483 a second: arrived 0.0034 short, it still takes the frame's whole step.
    EXPECT_NEAR(hero->Position().x - target.x, 13 * 0.483f * kStepSeconds - 0.1f, 0.001f);
}

TEST_F(HeroTest, AJumpForAHeightRisesToIt) {
    Enter();
    // Take-off speed is the square root of twice gravity times height. At a height of 0.5 the
    // factor is 1, so this also fixes the jump's gravity at 11.
    EXPECT_FLOAT_EQ(hero->Parts().motor.JumpSpeedForHeight(0.5f), std::sqrt(11.f));
}

TEST_F(HeroTest, AJumpComesDownUnderASlowOrAFastClock) {
    // The slow clock gives many tiny moves per jump and the fast one few large ones. Either way,
    // landing has to be noticed.
    for (const float scale : {0.15f, 1.f, 2.f}) {
        SCOPED_TRACE(scale);
        Enter();
        Time::SetScale(scale);
        Press(kJump);
        ASSERT_TRUE(WaitUntil([&] { return !hero->grounded; }, 1));
        EXPECT_TRUE(WaitUntil([&] { return hero->grounded; }, 10));
        Time::SetScale(1);
    }
}

TEST_F(HeroTest, AHeroGettingUpTurnsAtOnceToTheEndOfAScriptedWalk) {
    Enter();
    hero->Send(msg::HeroDamageMessageE, 1);
    // Waits for the moment when the hero is free to act but its get-up clip is still playing,
    // since the turn must not wait for that clip.
    ASSERT_TRUE(WaitUntil([&] { return Plays(clip::GetUpClip) && !hero->actionLock; }));
    ASSERT_TRUE(hero->FacesRight());
    const Vector3 target = hero->Position() + kLeft * 0.3f;
    hero->Send(msg::WalkToMessage, target);
    Step();
    EXPECT_TRUE(Plays(clip::GetUpClip));
    EXPECT_FALSE(hero->FacesRight());
    Wait(2);
    EXPECT_NEAR(hero->Position().x, target.x, 0.01f);
}

/// The blows of one kind: `count` of them from `at` seconds on, each of `amount` or, if `rolled`, one less.
struct Volley {
    Message message;
    float at;
    int amount;
    int count = 1;
    float apart = 0;
    bool rolled = false;
    bool onlyTheFirst = false;  ///< More may follow.
};

/// With these levels the first hero's blade deals 33, its flames 24, its rain 5, its hail and bolts 19, its aura 9, and
/// a special the blade's level share and the flames' stat, 27 + 24.
void SaveKnownLevels(int skillUpgrades) {
    SaveApi::Save(save::savedLevelA, 91);
    SaveApi::Save(save::savedLevelB, 21);
    for (int upgrade : {13, 14, 15}) SaveApi::Save(save::UpgradeLevel(upgrade), skillUpgrades);
}

// Checks the blows of one message and ignores the others, so a skill's row needn't list everything
// the dummy hears.
void ExpectVolley(std::vector<TrainingDummy::Heard> blows, float start, const Volley& volley) {
    // `blows` was passed by value, so the filtering leaves the dummy's own record whole for later
    // checks.
    std::erase_if(blows, [&](const auto& blow) { return blow.message != volley.message; });
    if (volley.onlyTheFirst && std::ssize(blows) > volley.count) blows.resize(volley.count);
    EXPECT_EQ(std::ssize(blows), volley.count);
    for (int i = 0; i < std::ssize(blows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(blows[i].time - start, volley.at + i * volley.apart, 0.04f);
        EXPECT_LE(blows[i].amount, volley.amount);
        // `rolled` counts as 1 here: an amount of 9 accepts 8 or 9, while an unrolled one must
        // match exactly.
        EXPECT_GE(blows[i].amount, volley.amount - volley.rolled);
    }
}

// One row of the skill table: which skill, at what upgrade level, how long its key is held, and
// the volley to expect at distance dummyAt. `steered` holds a direction key during the press.
struct Skill {
    const char* name;
    SpecialMove special;
    int level;
    float held;
    bool inAir, steered;
    float dummyAt;
    Volley blows;
};

constexpr Message kFrost = msg::DamageMessageE, kStun = msg::StunHitMessage;
constexpr float kCharge = 0.333f, kHailFall = 0.267f, kTick = 0.1833f;

// Times build on the 0.333 s charge, counted from the press. A held skill ticks until its key is
// let go: Aura's five ticks run from 0.35 to 1.08 s, and a sixth at 1.27 s would fall after the
// release at 1.2 s. FlurryIntoAura fits six before 1.5 s in the same way.
const Skill kSkills[] = {
    {"Wave", SpecialMove::A, 0, 0.03f, false, false, 0.25f, {kAir, kCharge + kStepSeconds, 24, 2, 0.183f}},
    {"Rain", SpecialMove::A, 2, 0.6f, false, false, 0.2f, {kLight, kCharge, 5}},
    {"AirFlurry", SpecialMove::A, 0, 0.03f, true, false, 0.2f, {kAir, kCharge, 16, 2, 0.067f, false, true}},
    {"FallingStrikes", SpecialMove::B, 0, 0.03f, false, false, 0.25f, {kFrost, kCharge + kHailFall, 19, 2, 0.133f}},
    {"Form", SpecialMove::B, 3, 0.6f, false, false, 0.25f, {kFrost, 0.6f * kCharge + 0.5f, 19}},
    {"FormStomp", SpecialMove::B, 2, 0.6f, true, false, 0.15f, {kAir, kCharge + 0.35f, 33}},
    {"Strike", SpecialMove::C, 0, 0.03f, false, false, 0.25f, {kStun, kCharge + 0.033f, 19}},
    {"Aura", SpecialMove::C, 0, 1.2f, false, false, 0.25f, {kStun, kCharge + kStepSeconds, 9, 5, kTick, true}},
    {"GroundFlurry", SpecialMove::C, 0, 0.03f, false, true, 0.2f, {kHeavy, kCharge + 0.117f, 16, 2, 0.067f}},
    {"FlurryIntoAura", SpecialMove::C, 0, 1.5f, true, false, 0.15f, {kStun, kCharge + 0.12f, 9, 6, kTick, true}},
};

class HeroSkillTest : public HeroTest, public testing::WithParamInterface<Skill> {};

TEST_P(HeroSkillTest, CostsEnergyHitsOnTimeAndEnds) {
    const Skill& skill = GetParam();
    SaveKnownLevels(skill.level);
    Enter(10, skill.special);
    // Done before the dummy is added, so this warm-up cut stays out of the blows that are checked.
    Press(kAttack);  // the blade's damage is worked out by its first use
    Wait(1);
    hero->CloseActionGate();  // a chance slow motion would stretch the times
    const Ref<TrainingDummy> dummy = AddDummy(skill.dummyAt);
    dummy->Object()->SetParent(hero->Object());
    if (skill.inAir) {
        Press(kJump);
        Wait(0.2f);
    }
    // Taken after the jump, so rows in the air also count from the skill's press. As in the move
    // test, the press takes effect one step on.
    const float start = Time::Real() + kStepSeconds;
    Feed().SetKey(key::DirectionKeyB, skill.steered);
    Hold(key::ActionKeyC, skill.held);
    Feed().SetKey(key::DirectionKeyB, false);
    Wait(0.5f);
    EXPECT_LT(hero->energy->energy, hero->energy->maxEnergy - 10);
    Wait(3);
    ExpectVolley(dummy->blows, start, skill.blows);
    // These flags mark a skill still under way. One left set would mean that the skill never
    // closed, even if its blows were right.
    EXPECT_FALSE(hero->damageTickOn || hero->releasePending || hero->skillFormActive);
    EXPECT_TRUE(IsFree());
}

INSTANTIATE_TEST_SUITE_P(All, HeroSkillTest, testing::ValuesIn(kSkills),
                         [](const auto& test) { return test.param.name; });

TEST_F(HeroTest, TheSkillReleaseLetsEachHoldGoAfterAStepAndEndsThePendingReleaseEveryTime) {
    Enter();
    const Ref<BoneAnimation> figure = hero->modelTransform->Get<BoneAnimation>();
    // The empty clip name converts to false and stands for a release with nothing held. The other
    // two are the clips that a release has to let go of.
    for (const ClipName hold : {ClipName{}, clip::SkillClipA, clip::ChargeHoldClip}) {
        SCOPED_TRACE(hold ? hold.Text() : "no hold");
        if (hold) figure->Play(hold);
        hero->damageTickOn = hero->releasePending = true;
        hero->Send(msg::SkillReleaseSequence);
        EXPECT_FALSE(hero->damageTickOn);
        if (hold) {
            Wait(0.07f);
            EXPECT_TRUE(Plays(hold));
            // The hold must last past 0.07 s and be gone by 0.13 s. Until then the release stays
            // pending; with no hold, it has to be over as soon as the message is sent.
            EXPECT_TRUE(hero->releasePending);
            Wait(0.06f);
        }
        EXPECT_FALSE(Plays(clip::SkillClipA) || Plays(clip::ChargeHoldClip));
        // The stand clip follows only when there was a hold to end. A release without one leaves
        // the clips alone.
        EXPECT_EQ(Plays(clip::StandClip), static_cast<bool>(hold));
        EXPECT_FALSE(hero->releasePending);
        Wait(1);
    }
}

TEST_F(HeroTest, TheThirdSkillsFlurryFollowsEitherDirectionKeyOrBothHeldAtOnce) {
    const struct {
        bool left, right;
        float axis;
        bool flurries;
    } rows[] = {{true, false, 0, true},
                {false, true, 0, true},
                {true, true, 0, true},
                {false, false, 0, false},
                {false, false, 1, false}};  // an axis fed without its keys is no direction key
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.left << row.right << row.axis);
        Enter(10, SpecialMove::C);
        hero->CloseActionGate();
        Feed().SetKey(key::DirectionKeyA, row.left);
        Feed().SetKey(key::DirectionKeyB, row.right);
        Feed().SetAxis(key::HorizontalAxis, row.axis);
        Hold(key::ActionKeyC, 0.03f);
        Feed().SetKey(key::DirectionKeyA, false);
        Feed().SetKey(key::DirectionKeyB, false);
        Feed().SetAxis(key::HorizontalAxis, 0);
        bool flurried = false;
        // Looked for on each of 60 steps, because the sequence may start and finish within that
        // second.
        for (int i = 0; i < 60; ++i, Step()) flurried |= hero->IsRunning(msg::ChargeFollowSequence);
        EXPECT_EQ(flurried, row.flurries);
    }
}

TEST_F(HeroTest, TheSecondSkillChargedFromRestInTheFormShowsNoReleaseOfItsOwn) {
    Enter(10, SpecialMove::B);
    hero->EnterSkillForm();
    hero->holdB = true;   // which keeps the form
    hero->SkillPressB();  // the second button, which asks nothing of the form
    bool cast = false;
    // The cast clip is looked for on every step, as it could come and go between two checks
    // further apart.
    for (int i = 0; i < 40; ++i, Step()) cast |= Plays(clip::CastClip);
    EXPECT_TRUE(hero->skillFormActive);
    EXPECT_FALSE(cast);
    hero->holdB = false;
}

TEST_F(HeroTest, TheSkillFormScattersWhatIsNearEvenWhenThePoolHasNoBodyLeft) {
    Enter();
    for (int i = 0; i < 3; ++i) AddDummy(0.1f);
    SpawnPool& stagePool = Pool(pool::StagePool);
    // A limit of one, used up by the spawn below, leaves the form without a body when it asks the
    // pool for one.
    stagePool.CreatePrefabPool({.prefab = prefab::SkillFormPrefab, .limit = 1});
    stagePool.Spawn(prefab::SkillFormPrefab, {});
    const std::uint64_t before = State().random.State();
    hero->EnterSkillForm();
    EXPECT_TRUE(hero->skillFormActive);
    // Counting random draws shows that the scatter reached all three dummies, without depending on
    // which way any of them was thrown.
    EXPECT_EQ(DrawsSince(before), 3) << "one chance to scatter for each that stands near";
    EXPECT_EQ(TakeErrors(""), 0);
}

TEST_F(HeroTest, TheFirstSkillChargedInTheFormStillStandsAfterItsRelease) {
    Enter(10, SpecialMove::A);
    hero->EnterSkillForm();
    hero->holdB = true;
    hero->SkillPressB();
    bool cast = false, stoodAfter = false;
    for (int i = 0; i < 90; ++i, Step()) {
        // Tested before `cast` is updated, so standing counts only on a step after the cast clip
        // has been seen and has ended.
        stoodAfter |= cast && !Plays(clip::CastClip) && Plays(clip::StandClip);
        cast |= Plays(clip::CastClip);
    }
    EXPECT_TRUE(hero->skillFormActive);
    EXPECT_TRUE(cast);
    EXPECT_TRUE(stoodAfter);
    hero->holdB = false;
}

// Shared by the tests of the specials. `Fire` leaves the dummy and the moment of release behind in
// members, and the tests measure from that moment.
class HeroSpecialTest : public HeroTest {
protected:
    /// Fires the special and waits out its freeze.
    void Fire(SpecialMove special, int skillUpgrades = 0, float dummyAhead = 0.2f) {
        SaveKnownLevels(skillUpgrades);
        Enter(10, special);
        dummy = AddDummy(dummyAhead);
        dummy->Object()->SetParent(hero->Object());
        hero->Send(msg::FillGauge);
        Press(key::SpecialKey);
        const float start = Time::Real();
        Wait(0.5f);
        EXPECT_FLOAT_EQ(Time::Scale(), 0.11f);
        EXPECT_EQ(hero->gauge, 0);
        const int health = Health();
        hero->Send(msg::HeroDamageMessageE, 5);
        EXPECT_EQ(Health(), health);
        ASSERT_TRUE(WaitUntil([] { return Time::Scale() == 1; }));
        // The real clock runs on regardless of the time scale, so the freeze can be timed by it:
        // about 1.45 s from the press.
        release = Time::Real();
        EXPECT_NEAR(release - start, 1.45f, 0.06f);
    }

    // Strikes the dummy at the hero's side and tells whether that raised the gauge, which a
    // running power-up prevents. It needs the dummy within the blade's reach.
    bool GaugeFills() {
        const float before = hero->gauge;
        Press(kAttack);
        Wait(0.5f);
        return hero->gauge > before;
    }

    Ref<TrainingDummy> dummy;
    float release = 0;
};

TEST_F(HeroSpecialTest, TheFirstStrikesFiveTimesAndClosesOnTimeUnderTheFlashThatSlowsTheWorldAfterIt) {
    Fire(SpecialMove::A);
    // Each wait is rounded up to whole steps.
    ASSERT_TRUE(WaitUntil([&] { return hero->IsRunning(msg::SpecialFollowSequenceA); }, 5));
    EXPECT_NEAR(Time::Real() - release, 1.55f, 0.1f) << "the flash starts by name as the last strike lands";
    ASSERT_TRUE(WaitUntil([&] { return !hero->specialActive; }, 5));
    EXPECT_NEAR(Time::Real() - release, 1.96f, 0.1f);
    EXPECT_FLOAT_EQ(Time::Scale(), 1) << "the flash after the last strike leaves the special its pace";
    // Placed on the stage's state object to hear its cues. It is added once the special is over,
    // so it records only what comes from here on.
    const Ref<TrainingDummy> stage = Require(tag::StageStateTag)->Add<TrainingDummy>();
    ASSERT_TRUE(WaitUntil([&] { return !hero->grabImmune; }, 5));
    EXPECT_NEAR(Time::Real() - release, 2.16f, 0.1f);
    // The flash comes once the hero is free, and slows the world 0.05 s after it begins.
    ASSERT_TRUE(WaitUntil([&] { return stage->Count(msg::SpecialBeginMessage) == 1; }, 0.1f));
    const float flash = stage->cues.back().time;
    EXPECT_TRUE(WaitUntil([] { return Time::Scale() == SlowMotionScreen::kTimeScale; }, 0.1f));
    EXPECT_NEAR(Time::Real() - flash, 0.05f, 0.04f);
    EXPECT_TRUE(Require(tag::SlowMotionOverlayTag)->IsActive());
    Wait(3);
    // Its strikes alone hurt: the flames that run along the ground under them are only a look.
    const struct {
        float at;
        Message message;
    } strikes[] = {{0, kLight}, {0.47f, kLight}, {0.91f, kLight}, {1.12f, kHeavy}, {1.54f, kHeavy}};
    ASSERT_EQ(dummy->blows.size(), std::size(strikes));
    for (std::size_t i = 0; i < std::size(strikes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dummy->blows[i].time - release, strikes[i].at, 0.08f);
        EXPECT_EQ(dummy->blows[i].message, strikes[i].message);
        // 27 from the blade's level and 24 from the flames, the same for light and heavy strikes.
        EXPECT_EQ(dummy->blows[i].amount, 51);
    }
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroSpecialTest, TheFirstsLeapingStrikeAndItsCloseRunByNameTheCloseCuttingTheLeapShort) {
    Fire(SpecialMove::A);
    ASSERT_TRUE(WaitUntil([&] { return hero->IsRunning(msg::SpecialStepRoutine02); }, 1));
    EXPECT_NEAR(Time::Real() - release, 0.17f, 0.05f);
    // Starting the close has to end the leap. Both running at once would let the leap go on to its
    // stand clip in the middle of the finish.
    ASSERT_TRUE(WaitUntil([&] { return hero->IsRunning(msg::SpecialStepRoutine03); }, 1));
    EXPECT_NEAR(Time::Real() - release, 0.67f, 0.05f);
    EXPECT_FALSE(hero->IsRunning(msg::SpecialStepRoutine02));
    EXPECT_FALSE(Plays(clip::StandClip)) << "the leap's closing clip never plays";
}

TEST_F(HeroSpecialTest, APauseOrAnotherSlowDownHoldsTheFirstsClose) {
    for (const float scale : {0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Fire(SpecialMove::A);
        Wait(1);
        Time::SetScale(scale);
        // Sixty steps are one real second, of which the special sees only `scale`. The close is
        // therefore late by 1 - scale: about 2.96 s at a scale of 0 and 2.46 s at 0.5.
        Step(kStepsPerSecond);
        EXPECT_TRUE(hero->specialActive);
        Time::SetScale(1);
        ASSERT_TRUE(WaitUntil([&] { return !hero->specialActive; }, 5));
        EXPECT_NEAR(Time::Real() - release, 1.96f + (1 - scale), 0.1f);
    }
}

TEST_F(HeroSpecialTest, TheFirstsLeapingStrikeTellsTheHerosObjectItsSide) {
    UseScripts<FacingEar>();
    Fire(SpecialMove::A);
    // Can't be added sooner, as the hero is set up by the Enter inside Fire.
    const Ref<FacingEar> ear = hero->Object()->Add<FacingEar>();
    // The second blow, due at 0.47 s, belongs to the leap, so the side must have been told by
    // then, and it must not be told again before the end.
    ASSERT_TRUE(WaitUntil([&] { return dummy->blows.size() == 2; }, 2));
    EXPECT_EQ(ear->heard, std::vector<std::string>{std::string(msg::FacingRightMessageA.Text())});
    Wait(3);
    EXPECT_EQ(ear->heard.size(), 1u);
}

// 0.36 lies beyond the 0.34 at which a plain cut already spares a dummy, so all five strikes
// landing shows that each has the longer reach.
TEST_F(HeroSpecialTest, EveryStrikeOfTheFirstReachesTwiceTheBladesRadiusFarther) {
    // Past the blade's reach with its own radius, inside it with twice that radius.
    Fire(SpecialMove::A, 0, 0.36f);
    Wait(3);
    ASSERT_EQ(dummy->blows.size(), 5u);
    EXPECT_NEAR(dummy->blows.front().time, release, 0.02f);
}

TEST_F(HeroSpecialTest, TheFinishingStrikeBurstsBeforeItsCrossSlashes) {
    Fire(SpecialMove::A);
    // Neither had been spawned before in this scene, so the pool holds them in the order they came.
    SpawnPool& stage = Pool(pool::StagePool);
    int burst = -1, cross = -1;
    // Walks down from the end, so that if a name occurs more than once the index kept is that of
    // the earliest.
    for (int i = stage.Count() - 1; i >= 0; --i) {
        const std::string_view name = stage.GetSpawned(i)->GetName().Text();
        if (name.starts_with("HeroPrefabSpecialBurst")) burst = i;
        if (name.starts_with("HeroPrefabSpecialCross")) cross = i;
    }
    ASSERT_GE(burst, 0);
    ASSERT_GE(cross, 0);
    EXPECT_LT(burst, cross);
}

TEST_F(HeroSpecialTest, TheLastStrikesShakeComesBeforeTheShakeOfWhatItStrikes) {
    for (float ahead : {0.2f, 2.f}) {
        SCOPED_TRACE(ahead);
        Fire(SpecialMove::A, 0, ahead);
        const Ref<Animation> shakes = Require(tag::ShakeRigTag)->Get<Animation>();
        const bool inReach = ahead < 1;
        // Two ways to notice the last strike. Out of reach its own shake is seen; in reach the
        // dummy's answer has already replaced that shake in the same frame, and the fifth blow is
        // the sign.
        ASSERT_TRUE(WaitUntil([&] { return shakes->IsPlaying(clip::CameraShakeC) || dummy->blows.size() == 5; }, 3));
        EXPECT_NEAR(Time::Real() - release, 1.54f, 0.08f);
        EXPECT_EQ(dummy->blows.size(), inReach ? 5u : 0u);
        // What it strikes shakes the view its own way, over the strike's shake.
        EXPECT_EQ(shakes->IsPlaying(clip::CameraShakeC), !inReach);
        EXPECT_EQ(shakes->IsPlaying(clip::CameraShakeA) || shakes->IsPlaying(clip::CameraShakeB) ||
                      shakes->IsPlaying(clip::CameraShakeD) || shakes->IsPlaying(clip::CameraShakeSmall),
                  inReach);
    }
}

TEST_F(HeroSpecialTest, TheSecondPowersUpForFiftyFiveSeconds) {
    Fire(SpecialMove::B, 2);
    Wait(53);
    ExpectVolley(dummy->blows, release, {kFrost, 0.15f, 13});
    // Asked at 53 s, when the power-up must still keep blows from filling the gauge. That check
    // takes half a second, so after two more seconds the 55 have gone by.
    EXPECT_FALSE(GaugeFills());
    Wait(2);
    EXPECT_TRUE(GaugeFills());
}

TEST_F(HeroSpecialTest, APowerUpCutShortLeavesNothingBehind) {
    // Ends the power-up just after it begins, well into it, through the flash sequence, and by the
    // hero's death and revival. Each way must silence the loop and let the gauge fill again.
    const std::pair<float, std::function<void()>> cuts[] = {
        {0.05f, [&] { hero->StopSpecialEffect(); }},
        {2, [&] { hero->StopSpecialEffect(); }},
        {2, [&] { hero->Send(msg::SpecialFollowSequenceA); }},
        {2,
         [&] {
             // The item is given first so that the revive button can be used after the fatal blow.
             OptionsPanel::Find()->GainItem(5);
             hero->Send(msg::HeroDamageMessageA, 999);
             Wait(5);
             Tap(Require(tag::SlidePanelTag)->FindDescendant(ObjectName("Revive")));
         }},
    };
    for (const auto& [after, cut] : cuts) {
        Fire(SpecialMove::B);
        Wait(after);
        cut();
        Wait(4);
        EXPECT_FALSE(AudioController::IsPlaying(sound::SpecialLoopSound));
        EXPECT_TRUE(GaugeFills());
        EXPECT_TRUE(IsFree());
    }
}

TEST_F(HeroSpecialTest, TheThirdBurnsForThreeSecondsInTheHerosPlace) {
    Fire(SpecialMove::C);
    Wait(2.9f);
    EXPECT_FALSE(hero->modelTransform->Get<Figure>()->IsEnabled());
    // Sixteen ticks from the first step on: the last comes at about 2.77 s, and the next would
    // fall at 2.95 s, after this check.
    ExpectVolley(dummy->blows, release, {kStun, kStepSeconds, 45, 16, kTick, true});
    Wait(1);
    EXPECT_TRUE(hero->modelTransform->Get<Figure>()->IsEnabled());
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroSpecialTest, AFlashStillOnLetsTheSecondLiftTheDimmingButNotTheThird) {
    // The second's power-up lifts it as it begins, flash or none.
    SaveKnownLevels(0);
    Enter(10, SpecialMove::B);
    const Ref<Renderer> dimmer = Require(tag::ScreenFlashTag)->Get<Renderer>();
    hero->Send(msg::FillGauge);
    Press(key::SpecialKey);
    Wait(0.9f);
    hero->Send(msg::SpecialFollowSequenceB);  // a flash that is on as the freeze ends
    ASSERT_TRUE(WaitUntil([] { return Time::Scale() == 1; }));
    EXPECT_FALSE(dimmer->IsEnabled());

    // The third leaves it to the flash, which leaves it while the special lasts.
    Fire(SpecialMove::C);
    // Looked up again, since Fire enters the scene anew.
    const Ref<Renderer> dimmerC = Require(tag::ScreenFlashTag)->Get<Renderer>();
    Wait(2.9f);
    hero->Send(msg::SpecialFollowSequenceB);
    ASSERT_TRUE(WaitUntil([&] { return !hero->specialActive; }, 5));
    Wait(1);
    EXPECT_TRUE(dimmerC->IsEnabled());
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroSpecialTest, OnlyThePlainFlashLeavesASpecialsDimmingToTheSpecial) {
    for (const auto& [flash, lifts] :
         {std::pair{msg::SpecialFollowSequenceB, false}, std::pair{msg::SpecialFollowSequenceA, true}}) {
        SCOPED_TRACE(flash.Text());
        Fire(SpecialMove::C);
        const Ref<Renderer> dimmer = Require(tag::ScreenFlashTag)->Get<Renderer>();
        const Ref<TrainingDummy> stage = Require(tag::StageStateTag)->Add<TrainingDummy>();
        Wait(0.5f);
        // Sent half a second into the burn, so the flash begins and ends while the special is
        // still running. That makes any lifting of the dimming the flash's own work.
        hero->Send(flash);
        ASSERT_TRUE(WaitUntil([&] { return !hero->IsRunning(flash); }, 2));
        ASSERT_TRUE(hero->specialActive);
        EXPECT_EQ(dimmer->IsEnabled(), !lifts);
        EXPECT_EQ(stage->Count(msg::SpecialEndMessage), lifts ? 1 : 0);
    }
}

TEST_F(HeroSpecialTest, TheNoticeThatUnlocksItFillsTheGauge) {
    Enter(7);
    hero->StartRoutine(hero->stageState->PopupRoutine(3));
    EXPECT_TRUE(WaitUntil([&] { return hero->gauge == hero->gaugeMax; }));
}

TEST_F(HeroSpecialTest, NeedsAFullGaugeAndLevelSeven) {
    // Each case misses one condition by the least: a full gauge of 500 at level 6, and a gauge one
    // short at level 7. A refused press must not spend the gauge either.
    for (const auto& [level, gauge] : {std::pair{6, 500.f}, std::pair{7, 499.f}}) {
        Enter(level);
        hero->gauge = gauge;
        Press(key::SpecialKey);
        EXPECT_FALSE(hero->specialActive);
        EXPECT_EQ(hero->gauge, gauge);
    }
}

}  // namespace
}  // namespace cinder
