/*
 * Drives the on-screen controls with fed touches and keys and checks what the hero, the partners
 * and the drawn sprites make of them. Input put in through Feed takes effect when a Step lets the
 * scripts read it, so the two alternate throughout. Most tests play in the scene that Enter sets
 * up, while a few build a lone control from text to see how it manages without its surroundings.
 * Understudy takes a partner's place and records what it is told; ControlsFade adds the means to
 * compare how strongly the controls are drawn.
 */
#include <algorithm>
#include <cmath>

#include "game/hero/player_energy.h"
#include "game/hero/player_health.h"
#include "game/input/tap_handler.h"
#include "game/widgets/button.h"
#include "game/widgets/hud_interfaces.h"
#include "hud_fixture.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

using ControlsTest = HudFixture;

/// Stands for every partner, and notes what reaches it.
class Understudy final : public Script, public Partner {
public:
    static void Describe(ScriptType<Understudy>& type) {
        // The cue is captured by value, since the handlers are still called after the loop
        // variable is gone.
        for (Message cue : {msg::TapHitMessage, msg::TapProgressMessage, msg::TapCompleteMessage,
                            msg::TapSequenceEndMessage, msg::ShowTapPromptMessage})
            type.On(cue, [cue](Understudy& self) { self.heard.push_back(cue); });
    }
    // Each call adds its name and a space, so comparing one string checks both which calls came
    // and their order.
    void AttackPressed() override { calls += "attack "; }
    void SkillPressed() override { calls += "skill "; }
    void ExitPressed() override { calls += "exit "; }
    void SpecialPressed() override { calls += "special "; }

    std::string calls;
    std::vector<Message> heard;
};

// The order matters to the partner test: tapping along this list gives attack, skill, exit and
// special.
constexpr Tag kPadButtons[] = {tag::ActionButtonTagA, tag::ActionButtonTagB, tag::JumpButtonTag, tag::ActionButtonTagC};

TEST_F(ControlsTest, TheStickHasEightSectorsAndKeepsItsAngle) {
    Enter();
    const struct {
        float angle, x, y;
    } rows[] = {{0, 0, 1},     {22, 0, 1},   {23, 1, 1},   {67, 1, 1},    {68, 1, 0},     {112, 1, 0},
                {113, 1, -1},  {157, 1, -1}, {158, 0, -1}, {-158, 0, -1}, {-157, -1, -1}, {-113, -1, -1},
                {-112, -1, 0}, {-68, -1, 0}, {-67, -1, 1}, {-23, -1, 1},  {-22, 0, 1}};
    EXPECT_LT(Distance(stick->Center(), PixelOf(stick->Object())), 0.1f);
    Feed().TouchDown(1, stick->Center());
    Step();
    for (const auto& row : rows) {
        const float radians = row.angle * kRadiansPerDegree;
        // Angles run clockwise from straight up, hence sine for x and cosine for y.
        Feed().TouchMove(1, stick->Center() + Vector2{std::sin(radians), std::cos(radians)} * 60);
        Step();
        EXPECT_EQ((Vector2{stick->dirX, stick->dirY}), (Vector2{row.x, row.y})) << row.angle;
    }
    Feed().TouchMove(1, {500, 100});
    Step();
    EXPECT_EQ((Vector2{stick->dirX, stick->dirY}), Vector2{}) << "the finger left the zone";
    // The angle is still that of the last row, so this line changes with the table's end.
    EXPECT_NEAR(stick->angle, -22, 0.1f);
}

// There is no Enter here, so the scene has no camera for the controls to find.
TEST_F(ControlsTest, AStickOrTriggerWithoutItsCameraFailsAsItStarts) {
    // The stick also fails in its reading of each step, which looks for the camera again.
    const std::pair<const char*, int> controls[] = {{"DirectionalJoystick: {}", 2}, {"DragSpriteControl: {}", 1}};
    for (const auto& [control, errors] : controls) {
        const Ref<GameObject> made = Make(control);
        Step();
        EXPECT_EQ(TakeErrors("UiAnimationTag"), errors) << control;
        // The control is taken away before the next is made; otherwise it would add its own errors
        // to the other's count.
        made->Destroy();
        Step();
        TakeErrors("");
    }
}

// Switching the stick off does not stop its work in each step: three steps give three errors. The
// turning must not depend on the missing marker.
TEST_F(ControlsTest, AStickShortOfAMarkerFailsInEveryStepYetItsKnobTurns) {
    Enter();
    stick->Disable();
    Part("Stick", "Corner")->Destroy();
    Step();
    TakeErrors("");
    // Set by hand, as no finger is there to give the stick an angle. It has to differ from the
    // current one for the turn to show.
    stick->angle = 90;
    const Quaternion before = stick->Object()->LocalRotation();
    Step(3);
    EXPECT_EQ(TakeErrors("DirectionalJoystick"), 3) << "untouched and switched off";
    EXPECT_NE(stick->Object()->LocalRotation(), before);
}

TEST_F(ControlsTest, ThePauseButtonWithoutAStageStateFailsAsItStarts) {
    Make("{UiItem: {}, HudOptionsButton: {}}");
    Step();
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
}

// The start logs the failed search and leaves the reference empty. The press does not search
// again, so it throws to its caller and logs nothing about the tag.
TEST_F(ControlsTest, TheSpecialSwitchWithoutAStageStateFailsAsItStartsAndNotAtItsPress) {
    const Ref<GameObject> button = Make("{UiItem: {}, PressScaleButton: {caption: ., active: true}}");
    Step();
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
    EXPECT_THROW(button->Get<Button>()->Press(), Error) << "the press meets the empty reference";
    EXPECT_EQ(TakeErrors("StageStateTag"), 0);
}

TEST_F(ControlsTest, TheSwitchKeyPressesFromTheFirstFrameAndItsUpReleasesAnyPress) {
    Enter();
    // Down in the switch's first frame: it presses at once.
    const Ref<GameObject> fresh = Make("{UiItem: {}, PressScaleButton: {caption: ., active: true}}");
    // The key goes down before the switch has had its first step.
    Feed().SetKey(key::SwitchKey, true);
    Step();
    EXPECT_EQ(fresh->LocalScale().x, Button::kShrunk);
    Feed().SetKey(key::SwitchKey, false);
    Step();
    EXPECT_EQ(fresh->LocalScale().x, 1);

    // Held from before the switch was made, the key's up still ends a touch's press.
    Feed().SetKey(key::SwitchKey, true);
    Step();
    const Ref<GameObject> late = Make("{UiItem: {}, PressScaleButton: {caption: ., active: true}}");
    // The switch lives through two frames with the key already down, so the press that follows is
    // the one made by hand.
    Step(2);
    late->Get<Button>()->Press();
    ASSERT_EQ(late->LocalScale().x, Button::kShrunk);
    Feed().SetKey(key::SwitchKey, false);
    Step();
    EXPECT_EQ(late->LocalScale().x, 1);
}

TEST_F(ControlsTest, TheSwitchKeysIconFindsItsClipsAsItStarts) {
    for (const bool clipsAtStart : {true, false}) {
        SCOPED_TRACE(clipsAtStart);
        // The clip enlarges the icon from a scale of 1, so a scale above 1 later means that it
        // played.
        const Ref<GameObject> icon = Make(
            clipsAtStart
                ? "{Animation: {clips: {SwitchIconClip: {tracks: {scale: [[0, 1], [1, 2]]}}}}, KeyBoneAnimTrigger: {}}"
                : "{KeyBoneAnimTrigger: {}}");
        // The icon starts in this step and looks for its clips now; an Animation added below comes
        // too late.
        Step();
        // Clips given after it started are not its own.
        if (!clipsAtStart) icon->Add<Animation>();
        Press(key::SwitchKey);
        Step(10);
        EXPECT_EQ(TakeErrors("empty reference to a ClipPlayer"), clipsAtStart ? 0 : 1);
        EXPECT_EQ(icon->LocalScale().x > 1, clipsAtStart);
    }
}

// The fingers have separate ids. Lifting the second ends the attack while the first goes on
// steering to the right.
TEST_F(ControlsTest, OneFingerHoldsTheStickWhileAnotherAttacks) {
    Enter();
    const float startX = hero->Position().x;
    Feed().TouchDown(1, stick->Center() + Vector2{60, 0});
    Wait(0.3f);
    EXPECT_GT(hero->Position().x, startX);

    Feed().TouchDown(2, PixelOf(Require(tag::ActionButtonTagA)));
    Step(3);
    EXPECT_TRUE(hero->holdA && hero->anyClipFlag);
    Feed().TouchUp(2, PixelOf(Require(tag::ActionButtonTagA)));
    Step(2);
    EXPECT_FALSE(hero->holdA);
    EXPECT_EQ(stick->dirX, 1);
}

TEST_F(ControlsTest, TheControlsAreDrawnWholeWithOrWithoutAFingerOnThem) {
    Enter();
    const Ref<GameObject> attack = Require(tag::ActionButtonTagA);
    const Ref<GameObject> controls[] = {attack, attack->FindDescendant(ObjectName{"Key"}), Require(tag::JumpButtonTag),
                                        stick->Object()->FindDescendant(ObjectName{"Knob"})};
    // A fade of 1 means drawn in full. Nothing but touches is fed in this test; the fading brought
    // on by keys belongs to ControlsFade.
    const auto expectWhole = [&controls](const char* when) {
        for (Ref<GameObject> control : controls)
            EXPECT_EQ(control->Get<Renderer>()->fade, 1) << control->GetName().Text() << " " << when;
    };
    expectWhole("untouched");
    Feed().TouchDown(1, PixelOf(attack));
    Feed().TouchDown(2, stick->Center());
    Wait(0.3f);
    expectWhole("held");
    Feed().TouchUp(1, PixelOf(attack));
    Feed().TouchUp(2, stick->Center());
    Wait(0.3f);
    expectWhole("let go");
}

/// Plays with keys and touches, and reads how the controls are drawn.
class ControlsFade : public HudFixture {
protected:
    // Gathers the controls anew for every scene, because a relaunch leaves the earlier references
    // pointing at objects that are gone.
    void Enter() {
        HudFixture::Enter();
        attack = Require(tag::ActionButtonTagA);
        const Ref<GameObject> knob = stick->Object()->FindDescendant(ObjectName{"Knob"});
        // Two places are relied on: the first is the measure for the rest, and the knob has index
        // 4.
        fading = {attack,
                  Require(tag::JumpButtonTag),
                  Require(tag::ActionButtonTagB),
                  Require(tag::ActionButtonTagC),
                  knob,
                  Require(ObjectName::From("Row/Potion/Face")),
                  Require(ObjectName::From("Row/GuideTargetNameB/Icon")),
                  Require(ObjectName::From("Specials/Gauge/Glass"))};
        pause = Require(ObjectName::From("Actions/Pause/GuideTargetNameD"));
    }
    static float FadeOf(Ref<GameObject> object) { return object->Get<Renderer>()->fade; }
    /// Each faded control's fade, the special's gauge among them, then the pause button's, if all faded ones agree.
    std::string Look() {
        const float first = FadeOf(fading.front());
        // A control out of line is returned by name, so that a failed comparison says which one it
        // was.
        for (const Ref<GameObject>& control : fading)
            if (std::abs(FadeOf(control) - first) > 0.01f) return Concat(control->GetName(), " differs");
        return Concat(first, " ", FadeOf(pause));
    }
    /// Walks right with the keys for that long, striking now and then.
    void PlayWithKeys(float seconds) {
        // Time passes in half-second rounds with a strike in each: two seconds make four strikes,
        // four seconds make eight.
        Feed().SetAxis(key::HorizontalAxis, 1);
        for (float time = 0; time < seconds; time += 0.5f) {
            Press(key::AttackKey);
            Wait(0.5f);
        }
        // The axis keeps its value until it is set again, so the hero would walk on without this.
        Feed().SetAxis(key::HorizontalAxis, 0);
    }

    std::vector<Ref<GameObject>> fading;
    Ref<GameObject> attack, pause;
};

// The faded controls first, then the pause button. A fade still under way would give fractions and
// match neither.
const std::string kShown = "1 1", kGone = "0 0";

// The rows place the fading between two and four seconds of keys. Time or taps alone never bring
// it on. A tap starts the count again: two seconds of keys after it leave the controls shown,
// though six have been played in all. A pause brings them back, and four seconds of keys after it
// fade them again.
TEST_F(ControlsFade, KeysFadeThemAFewSecondsAfterTheLastTouchAndAStoppedGameShowsThem) {
    const Vector2 playArea{568, 600};  // Between the hit points and the pause button, where no control lies.
    const struct {
        const char* play;
        // Run after Enter, so the references it uses are those of the row's own scene.
        std::function<void()> act;
        std::string look;
    } rows[] = {
        {"nothing", [&] { Wait(5); }, kShown},
        {"taps alone",
         [&] {
             for (int i = 0; i < 5; ++i, Wait(1)) Tap(playArea);
         },
         kShown},
        {"keys for two seconds", [&] { PlayWithKeys(2); }, kShown},
        {"keys for four seconds", [&] { PlayWithKeys(4); }, kGone},
        {"keys, a tap, then keys for two seconds",
         [&] {
             PlayWithKeys(4);
             Tap(playArea);
             PlayWithKeys(2);
         },
         kShown},
        {"keys, then a pause",
         [&] {
             PlayWithKeys(4);
             Press(key::PauseKey);
             Wait(0.5f);
         },
         kShown},
        {"keys, a pause, then keys for four seconds",
         [&] {
             PlayWithKeys(4);
             Press(key::PauseKey);
             Wait(0.5f);
             // The second press of the key lets the game go on.
             Press(key::PauseKey);
             PlayWithKeys(4);
         },
         kGone},
    };
    for (const auto& row : rows) {
        // Every row starts from a new launch, so no key time is carried over from the one before.
        Relaunch();
        Enter();
        row.act();
        // Lets a fade that has just begun reach its end before it is read.
        Wait(0.5f);
        EXPECT_EQ(Look(), row.look) << row.play;
    }
}

TEST_F(ControlsFade, AFadedControlStillAnswersAndAnyTouchBringsThemAllBack) {
    Enter();
    PlayWithKeys(4);
    ASSERT_EQ(Look(), kGone);

    Feed().TouchDown(1, PixelOf(attack));
    // Three steps are enough for the press but come before the check that the controls are shown
    // again, so the button need not be visible to work.
    Step(3);
    EXPECT_TRUE(hero->holdA && hero->anyClipFlag) << "the faded button took the press";
    Wait(0.3f);
    EXPECT_EQ(Look(), kShown);
    Feed().TouchUp(1, PixelOf(attack));
    Wait(0.5f);
    EXPECT_EQ(Look(), kShown);

    // A finger that rests on the stick keeps it lit, though keys take over the rest.
    Feed().TouchDown(2, stick->Center());
    PlayWithKeys(4);
    // Index 4 is the knob, the one control here with a finger on it.
    EXPECT_EQ(FadeOf(fading[4]), 1);
    EXPECT_EQ(FadeOf(attack), 0);
}

// The finger stays down throughout, so it is the hiding that ends the hold and gives the button
// its white colour back. Afterwards neither a tap nor the key gets the hero off the ground.
TEST_F(ControlsTest, HiddenControlsIgnorePressesAndEndAHold) {
    Enter();
    const Ref<GameObject> charge = Require(tag::ActionButtonTagC);
    Feed().TouchDown(1, PixelOf(charge));
    Step();
    ASSERT_TRUE(hero->holdB);
    stick->Send(msg::HideControlsMessage);
    Wait(0.3f);
    EXPECT_FALSE(hero->holdB);
    EXPECT_EQ(charge->Get<Sprite>()->color, kWhite);

    Tap(Require(tag::JumpButtonTag));
    Press(key::DashButtonKey);
    Wait(0.2f);
    EXPECT_TRUE(hero->grounded);
}

// The button is switched off while the hero is in the air; the rest of the flight and the landing
// must not depend on it.
TEST_F(ControlsTest, ADashOutlivesItsButtonAndLands) {
    Enter();
    const Ref<GameObject> button = Require(tag::JumpButtonTag);
    Tap(button);
    ASSERT_FALSE(hero->grounded);
    button->SetActive(false);
    Wait(1.5f);
    EXPECT_TRUE(hero->grounded);
    EXPECT_NEAR(hero->Position().y, hero->groundY, 1e-4f);
}

// A stroke jumps if it is at least 60 long and goes up more than sideways. 59 straight up is too
// short. {-50, 51} jumps although it rises by less than 60, being about 71 long; {51, 50} is as
// long but leans sideways and attacks. Downward strokes attack as well.
TEST_F(ControlsTest, AStrokeOnTheRightJumpsIfUpwardAndAttacksOtherwise) {
    Enter();
    const Vector2 start{700, 300};
    const struct {
        Vector2 stroke;
        bool jumps;
    } rows[] = {{{0, 59}, false}, {{0, 60}, true}, {{-50, 51}, true}, {{51, 50}, false}, {{0, -90}, false}};
    for (const auto& row : rows) {
        Feed().TouchDown(1, start);
        Step();
        Feed().TouchMove(1, start + row.stroke);
        Step();
        Feed().TouchUp(1, start + row.stroke);
        // Long enough for the jump or the attack to show, yet short enough to catch the hero still
        // in it.
        Step(12);
        EXPECT_EQ(!hero->grounded, row.jumps) << row.stroke.x << ", " << row.stroke.y;
        EXPECT_EQ(hero->anyClipFlag, !row.jumps);
        // The hero has to land and finish its attack, or the next row would read this one's state.
        Wait(2);
    }
    Tap(Part("Actions", "Gauge"));
    Step(3);
    EXPECT_FALSE(hero->anyClipFlag) << "a press on a button is not also a tap";
}

// A partner linked as C comes before one found by tag. The runner's calls are read once, at the
// end of the second round, and hold nothing from the first, so the linked partner had taken all
// four presses.
TEST_F(ControlsTest, PartnersTakeOverTheButtonsAndGiveThemBack) {
    UseScripts<Understudy>();
    Enter();
    const Ref<Understudy> linked = Make("Understudy: {}")->Get<Understudy>();
    const Ref<Understudy> runner = Make("{tag: PartnerETag, Understudy: {}}")->Get<Understudy>();
    const auto pressAll = [&] {
        for (Tag button : kPadButtons) Tap(Require(button));
    };
    // Just these two buttons are told to look for the runner, which is why it later hears the
    // attack and the exit but no skill or special.
    Require(tag::ActionButtonTagA)->Send(msg::FindPartnerE);
    Require(tag::JumpButtonTag)->Send(msg::FindReceiverB);
    for (Tag button : kPadButtons) FindWithTag<HeroButton>(button)->SetPartnerC(linked);
    pressAll();
    EXPECT_EQ(linked->calls, "attack skill exit special ");
    EXPECT_FALSE(hero->anyClipFlag);

    for (Tag button : kPadButtons) FindWithTag<HeroButton>(button)->ClearPartnerC();
    pressAll();
    EXPECT_EQ(runner->calls, "attack exit ");

    const Ref<AttackButton> attack = FindWithTag<AttackButton>(tag::ActionButtonTagA);
    EXPECT_FALSE(attack->HasPartnerF());
    const Ref<Understudy> shooter = Make("{tag: PartnerFTag, Understudy: {}}")->Get<Understudy>();
    // The tagged partner already exists, but the button does not know of it until this message
    // makes it look.
    Require(tag::ActionButtonTagA)->Send(msg::FindPartnerF);
    EXPECT_TRUE(attack->HasPartnerF());
    // The shooter's flag follows the key both ways, on while it is held and off after its release.
    for (bool down : {true, false}) {
        Feed().SetKey(key::AttackKey, down);
        Step(2);
        EXPECT_EQ(shooter->periodicEnabled, down);
    }
    shooter->Object()->Destroy();
    Step();
    EXPECT_FALSE(attack->HasPartnerF()) << "a partner whose object is gone is not there";
}

// At the start the light stands at 1.05 / 1.2 = 0.875. A cooldown of 2 seconds has it half full
// after one. At 2.1 seconds the time is up, yet the light stays just under 1, at its last step.
TEST_F(ControlsTest, TheDodgeLightStartsShortOfFullAndRefillsOverTheCooldownToItsLastStepBeforeTheEnd) {
    Enter();
    const Ref<Sprite> light = Part("Dodge", "Light")->Get<Sprite>();
    Step();
    EXPECT_FLOAT_EQ(light->fill, 1.05f / 1.2f);
    FindWithTag<CooldownButton>(tag::ActionButtonTagB)->StartCooldown(2);
    Wait(1);
    EXPECT_NEAR(light->fill, 0.5f, 0.03f);
    Wait(1.1f);
    EXPECT_GT(light->fill, 0.98f);
    EXPECT_LT(light->fill, 1);
}

// Lighting the icon takes energy of at least the cost, while acting takes more than the cost. With
// nothing to spare the icon is therefore fully lit and the press still does nothing.
TEST_F(ControlsTest, EnergyEqualToTheCostLightsTheIconButRefusesThePress) {
    Enter();
    const Ref<GameObject> button = Make("{Sprite: {}, UiItem: {}, HudPressScaleButton: {}}");
    // Keeps the energy component from altering the amounts set for each row.
    hero->energy->SetEnabled(false);
    // An icon already fainter than the dim level is left as it is.
    const struct {
        // The row that acts stands last, because nothing in the loop releases the hold it starts.
        float spare, from, alpha;
        bool acts;
    } rows[] = {{-0.1f, 1, 0.3f, false}, {-0.1f, 0.1f, 0.1f, false}, {0, 0.1f, 1, false}, {0.1f, 1, 1, true}};
    for (const auto& row : rows) {
        hero->energy->energy = hero->energy->costA + row.spare;
        button->Get<Sprite>()->color.a = row.from;
        Step(2);
        button->Get<Button>()->Press();
        EXPECT_EQ(button->Get<Sprite>()->color.a, row.alpha);
        EXPECT_EQ(hero->holdB, row.acts);
    }
}

TEST_F(ControlsTest, TheHealingShortcutLastsAsLongAsTheTea) {
    // A stock of one: the first press uses it up, and the second finds none.
    SaveApi::Save(save::optionValue.Numbered(1), 1);
    Enter();
    for (bool heals : {true, false}) {
        EXPECT_EQ(Part("Potion", "Cup")->Get<Sprite>()->color.a, heals ? 1 : 0);
        // Set low again for each pass, so that any healing shows as more than 10.
        hero->health->health = 10;
        Press(key::ItemKey);
        EXPECT_EQ(hero->health->health > 10, heals);
    }
}

TEST_F(ControlsTest, TheTappingChallengeEndsOnItsThirtySeventhTap) {
    UseScripts<Understudy>();
    Enter();
    // Sits on the stage state's object, because that is where the challenge sends its messages.
    const Ref<Understudy> stage = Require(tag::StageStateTag)->Add<Understudy>();
    const Ref<TapHandler> taps =
        Make("{TapHandler: {armed: true, prompt: Prompt}, children: {Prompt: {active: false}}}")->Get<TapHandler>();
    const auto heard = [&](Message cue) { return std::ranges::count(stage->heard, cue); };
    Tap(Vector2{500, 600});
    EXPECT_EQ(taps->tapCount, 0) << "the controls are still shown";

    // The challenge takes no taps while the stick is on, as the check above shows.
    stick->Disable();
    Wait(0.6f);
    EXPECT_GT(heard(msg::ShowTapPromptMessage), 0);
    for (int i = 0; i < 20; ++i) {
        Tap(Vector2{500, 600});
        Press(key::AttackKey);
    }
    EXPECT_EQ(taps->tapCount, 37);
    EXPECT_EQ(heard(msg::TapProgressMessage), 13);
    EXPECT_EQ(heard(msg::TapCompleteMessage), 1);
    EXPECT_EQ(heard(msg::TapSequenceEndMessage), 0);
    Wait(1.7f);
    EXPECT_EQ(heard(msg::TapSequenceEndMessage), 1);
}

TEST_F(ControlsTest, TheTappingChallengeTracksAFingerFromWhereItCameDownUntilItLifts) {
    Enter();
    const Ref<TapHandler> taps =
        Make("{TapHandler: {armed: true, prompt: Prompt}, children: {Prompt: {active: false}}}")->Get<TapHandler>();
    stick->Disable();
    Step();
    EXPECT_EQ(taps->fingerId, -1);
    // Distance and angle are taken from the point where the finger came down, not from its last
    // place. From {500, 600}, moving to {530, 600} is 30 to the right, an angle of 90; {500, 640}
    // is 40 straight up, an angle of 0.
    const auto drag = [&](long finger, Vector2 at, float distance, float angle) {
        Feed().TouchMove(finger, at);
        Step();
        EXPECT_NEAR(taps->dragDistance, distance, 0.01f) << at.x << ", " << at.y;
        EXPECT_NEAR(taps->dragAngle, angle, 0.01f) << at.x << ", " << at.y;
    };
    Feed().TouchDown(1, {500, 600});
    // The handler has to see the finger at its starting point before it is moved.
    Step();
    drag(1, {530, 600}, 30, 90);
    drag(1, {500, 640}, 40, 0);
    drag(1, {470, 600}, 30, -90);
    EXPECT_NE(taps->fingerId, -1);

    // With the stick on, the lifting of finger 1 goes unnoticed. The handler still believes in
    // that finger, which is why finger 2 is measured from the old start: 700 - 500 = 200.
    stick->Enable();
    Feed().TouchUp(1, {470, 600});
    Step(2);
    EXPECT_EQ(taps->tapCount, 0) << "nothing is looked at while the stick is on";
    stick->Disable();
    Feed().TouchDown(2, {700, 600});
    Step();
    EXPECT_NEAR(taps->dragDistance, 200, 0.01f) << "the start stayed where the first finger came down";
    Feed().TouchUp(2, {700, 600});
    Step();
    EXPECT_EQ(taps->tapCount, 1);
    EXPECT_TRUE(taps->touchReleasedA && taps->touchReleasedB);
    Feed().TouchDown(3, {800, 500});
    Step();
    EXPECT_EQ(taps->dragDistance, 0) << "a lifted finger lets the next one start afresh";
}

// One object carries both controls, so each row checks them together: the pad by the messages it
// has sent, the trigger by the partner's flag.
TEST_F(ControlsTest, APadFiresOncePerStayAndTheTriggerHoldsWhileAFingerStays) {
    UseScripts<Understudy>();
    Enter();
    // The pad covers x from 450 to 550 and y from 520 to 620, so {500, 570} is its middle and
    // {400, 570} lies outside. The two other pads have an empty area and share one definition.
    const Ref<Understudy> partner = Make(R"(
tag: PartnerFTag
Understudy: {}
Sprite: {}
TouchReader:
  pads:
    - {area: [450, 520, 100, 100], sprite: ., textures: [Solid, Disc], targets: [.], message: TapHitMessage}
    - &unused {area: [0, 0, 0, 0], sprite: Spare, textures: [Solid, Disc]}
    - *unused
DragSpriteControl: {sprite: Spare, markers: {top: Top, bottomLeft: Corner, right: Right}}
children: {Spare: {Sprite: {}}, Corner: {position: [-0.4, 3.6, 0]}, Top: {position: [0, 4, 0]}, Right: {position: [0, 0, 0]}}
)")
                                        ->Get<Understudy>();
    const Vector2 inside{500, 570}, outside{400, 570};
    const struct {
        void (InputFeed::*event)(long, Vector2);
        long finger;
        Vector2 at;
        // The messages so far, not those of the row. A second finger on the occupied pad adds
        // none, but lifting it counts as a new stay for the finger that remains, taking 2 to 3.
        std::size_t fired;
        bool held;
    } rows[] = {{&InputFeed::TouchDown, 1, outside, 0, false}, {&InputFeed::TouchMove, 1, inside, 1, true},
                {&InputFeed::TouchMove, 1, outside, 1, false}, {&InputFeed::TouchMove, 1, inside, 2, true},
                {&InputFeed::TouchDown, 2, inside, 2, true},   {&InputFeed::TouchUp, 2, inside, 3, true},
                {&InputFeed::TouchUp, 1, inside, 3, false}};
    for (const auto& row : rows) {
        (Feed().*row.event)(row.finger, row.at);
        // Several steps, so that a pad that fired in each frame of a stay would be found out.
        Step(3);
        // The row's place in the table labels a failure.
        EXPECT_EQ(partner->heard.size(), row.fired) << &row - rows;
        EXPECT_EQ(partner->periodicEnabled, row.held) << &row - rows;
    }
}

// Turns each control's bounds into a screen box and requires it to lie within the screen and clear
// of the boxes before it. Boxes may touch at their edges.
TEST_F(ControlsTest, EveryControlIsOnScreenAndApartOnEveryDevice) {
    for (ScreenShape shape : {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched, ScreenShape::Tablet}) {
        // The shape is set before the relaunch so that the new launch is laid out for it.
        settings.screen = shape;
        Relaunch();
        Enter();
        const Ref<Camera> camera = FindWithTag<Camera>(tag::UiAnimationTag);
        std::vector<std::pair<std::string, Rect>> placed;
        const std::pair<const char*, const char*> parts[] = {{"Stick", "Face"},
                                                             {"Pad", "Attack"},
                                                             {"Pad", "Jump"},
                                                             {"Pad", "Dodge"},
                                                             {"Pad", "Charge"},
                                                             {"Gauge", "Glass"},
                                                             {"GuideTargetNameB", "Icon"},
                                                             {"Potion", "Face"},
                                                             {"Vitals", "HealthFrame"},
                                                             {"Purse", "Coin"},
                                                             {"Actions", "GuideTargetNameD"},
                                                             {"Shop", "Card"}};
        for (const auto& [parent, name] : parts) {
            const Ref<GameObject> part = Part(parent, name);
            // The bounds are in the part's own space, so both corners pass through its transform
            // and then through the camera to become pixels.
            const Rect own = part->Get<Sprite>()->Bounds();
            const Vector3 low = camera->WorldToScreenPoint(part->TransformPoint({own.x, own.y, 0}));
            const Vector3 high =
                camera->WorldToScreenPoint(part->TransformPoint({own.x + own.width, own.y + own.height, 0}));
            SCOPED_TRACE(Concat(parent, '/', name, " on screen ", static_cast<int>(shape)));
            EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= Screen::Width() && high.y <= Screen::Height());
            for (const auto& [other, box] : placed)
                EXPECT_TRUE(high.x <= box.x || low.x >= box.x + box.width || high.y <= box.y ||
                            low.y >= box.y + box.height)
                    << "overlaps " << other;
            // Added after the comparison, so a control is not compared with itself and each pair
            // is checked once.
            placed.push_back({name, {low.x, low.y, high.x - low.x, high.y - low.y}});
        }
    }
}

}  // namespace
}  // namespace cinder
