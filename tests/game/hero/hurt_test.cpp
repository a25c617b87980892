/*
 * Drives the hero through blows, dodges, finishers, grabs, death and partner links, and checks the
 * health, flags, layer and clips it ends up with. A typical test calls Enter, sends the hero a
 * message or presses a key, lets game time pass with Step or Wait, and then compares. IsFree is
 * the usual closing check, since these sequences take control away and have to give it back.
 * Training dummies act as enemies and holders, and keep the messages they get so that a test can
 * count them. Where a loop reuses one hero, state carries over between passes, so position and
 * waits matter.
 */
#include <tuple>

#include "game/hero/controller/hero_parts.h"
#include "game/hud/options_panel.h"
#include "game/names/battle.h"
#include "game/names/hero_routines.h"
#include "game/widgets/partner.h"
#include "game/widgets/sprite_fader.h"
#include "hero_test.h"
#include "platform/engine/animation.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

TEST_F(HeroTest, EachKindOfBlowFlinchesOrKnocksDownAwayFromItsSide) {
    struct Case {
        Message blow;
        float thrown;  ///< The way the hero flies; 0 if it stands.
    };
    const Case cases[] = {{msg::HeroDamageMessageA, 0},  {msg::HeroDamageMessageB, 0},  {msg::HeroDamageMessageC, -1},
                          {msg::HeroDamageMessageD, 1},  {msg::HeroDamageMessageE, -1}, {msg::HeroDamageMessageF, 1},
                          {msg::HeroDamageMessageI, -1}, {msg::HeroDamageMessageH, 1},  {msg::HeroDamageMessageG, 0},
                          {msg::HazardDamageMessage, 0}, {msg::ZoneDamageMessage, 0}};
    Enter();
    // Throws move the hero by about a quarter unit, so each row starts again from this spot
    // instead of drifting towards a wall.
    const Vector3 home = hero->Position();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.blow.Text());
        hero->SetPosition(home);
        const int health = Health();
        const Vector3 from = hero->Position();
        hero->Send(test.blow, 4);
        EXPECT_EQ(Health(), health - 4);
        int flight = 0;
        // Adds up the frames in which the flag is set, reading it before each step. Sixty steps
        // make one second, so a flight of 30 frames should give a depth drift of 0.05 * 30 / 60 =
        // 0.025.
        for (int i = 0; i < 60; ++i, Step()) flight += hero->knockBackA;
        EXPECT_EQ(hero->actionLock, test.thrown != 0);
        EXPECT_EQ(hero->Layer(), test.thrown != 0 ? layer::kDead : layer::kHero);
        // A throw to the left has to end between 0.33 and 0.17 to the left of the start. For a
        // blow with no throw the same tolerance allows at most 0.08 either way.
        EXPECT_NEAR(hero->Position().x - from.x, 0.25f * test.thrown, 0.08f);
        // It drifts into the scene at the prefab's depth speed while it flies (give or take the landing's frame).
        EXPECT_NEAR(hero->Position().z - from.z, 0.05f * flight / 60, 1e-3f);
        EXPECT_EQ(flight > 0, test.thrown != 0);
        // The hero is still locked after the sixty frames if it was thrown. This wait lets the
        // get-up finish, so that the next row does not strike a hero that is still down.
        Wait(1.6f);
        EXPECT_TRUE(IsFree());
    }
}

TEST_F(HeroTest, AFlinchShowsTheSideTheBlowCameFromAndNoneWhenTheFigureIsEdgeOn) {
    struct Case {
        Message blow;
        float scaleX;
        bool front, back;
    };
    // The rows use this scale, its negative and zero. The sign is what turns one and the same blow
    // from a front flinch into a back one; zero has no side to show.
    constexpr float kFacingRight = 0.000897f;
    const Case cases[] = {
        {msg::HeroDamageMessageA, kFacingRight, true, false},
        {msg::HeroDamageMessageA, -kFacingRight, false, true},
        {msg::HeroDamageMessageB, kFacingRight, false, true},
        {msg::HeroDamageMessageB, -kFacingRight, true, false},
        {msg::HazardDamageMessage, kFacingRight, false, true},
        {msg::HeroDamageMessageA, 0, false, false},
        {msg::HeroDamageMessageB, 0, false, false},
    };
    Enter();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.blow.Text() << " at " << test.scaleX);
        // The scale is written straight to the model, with no walking or turning, so the flinch
        // has to read the facing at the moment the blow lands.
        hero->modelTransform->SetScaleX(test.scaleX);
        hero->Send(test.blow, 1);
        EXPECT_EQ(Plays(clip::HurtFrontClip), test.front);
        EXPECT_EQ(Plays(clip::HurtBackClip), test.back);
        EXPECT_FALSE(hero->knockBackA);
        // Lets the flinch run out. The last two rows expect neither clip, so one left over from an
        // earlier row would fail them.
        Wait(1);
    }
}

TEST_F(HeroTest, AStrikeSentEveryFrameHurtsOnceAndAChipNeverDowns) {
    Enter();
    const int health = Health();
    // If every send counted, thirty blows of 3 would cost 90. Only the first may land, and the
    // knockdown it starts has to shut out the rest.
    for (int i = 0; i < 30; ++i, Step()) hero->Send(msg::HeroDamageMessageC, 3);
    EXPECT_EQ(Health(), health - 3);

    // The chip still gets through right after those ignored blows, and its 500 stops at 1 health
    // instead of killing.
    hero->Send(msg::HeroDamageMessageG, 500);
    EXPECT_EQ(Health(), 1);
}

TEST_F(HeroTest, TheDodgeRollsThroughBlowsThenCoolsDown) {
    Enter();
    const int health = Health();
    const float x = hero->Position().x;
    Press(key::SkillKey);
    EXPECT_TRUE(hero->IsRunning(msg::SkillAuraSequence)) << "taps held off by its name, which stops it";
    Wait(0.6f);
    // A blow that would knock the hero down arrives 0.6 seconds into the roll. Neither health nor
    // the distance rolled may show it.
    hero->Send(msg::HeroDamageMessageE, 5);
    EXPECT_EQ(Health(), health);
    EXPECT_NEAR(hero->Position().x - x, 0.35f, 0.08f);

    // About 0.8 seconds after the first press the protection is over but the cooldown is not: a
    // second press starts no roll, and the blow of 5 lands in full.
    Wait(0.2f);
    Press(key::SkillKey);
    EXPECT_FALSE(Plays(clip::DodgeClip));
    hero->Send(msg::HeroDamageMessageA, 5);
    EXPECT_EQ(Health(), health - 5);
}

TEST_F(HeroTest, EveryDodgeIntoAnOpenEnemyFinishesIt) {
    struct Case {
        // Seconds from the first message the dummy records to the last one, not from the key
        // press.
        float lastBlowAt;
        Message blow;
        int blows;
    };
    // Row number - 1 belongs to that finisher, so the table needs a row for each number up to
    // kFinisherCount.
    const Case cases[] = {{2.45f, msg::PummelHitMessage, 10},
                          {2.29f, msg::FinisherHitMessage, 1},
                          {1.62f, msg::FinisherHitMessage, 2},
                          {2.33f, msg::FinisherHitMessage, 1}};
    Enter();
    const Vector3 home = hero->Position();
    for (int number = 1; number <= HeroController::kFinisherCount; ++number) {
        SCOPED_TRACE(number);
        hero->SetPosition(home);
        hero->FaceRight();
        const Ref<TrainingDummy> dummy = AddDummy(0.3f, layer::kFinisher);
        // The number on the victim picks the finisher that plays, which lets the loop run through
        // them in a fixed order.
        dummy->finisher = number;
        // While the window is open the attack button dodges too.
        if (number % 2) hero->RestartFollowUpWindow();
        // Finishers 1 and 3 are started with the attack button, which needs the window opened just
        // above, and 2 and 4 with the skill button, which does not. Both ways in are covered
        // without doubling the passes.
        Press(number % 2 ? key::AttackKey : key::SkillKey);
        Wait(1);
        const int health = Health();
        // One second in, the finisher is under way, and a knockdown blow must neither cost health
        // nor break it off. The message counts below would show it if it did.
        hero->Send(msg::HeroDamageMessageE, 5);
        EXPECT_EQ(Health(), health);
        Wait(4);

        const Case& test = cases[number - 1];
        ASSERT_EQ(dummy->Count(msg::FinisherEndMessage), 1);
        EXPECT_NEAR(dummy->cues.back().time - dummy->cues.front().time, test.lastBlowAt, 0.1f);
        EXPECT_EQ(dummy->Count(test.blow), test.blows);
        EXPECT_FALSE(ZoomsIn());
        // The overhead throw gives back the zoom limit alone: its hold goes on, with nothing left to widen.
        EXPECT_EQ(hero->Parts().holds.Holding(), number == 4);
        EXPECT_TRUE(IsFree());
    }
}

TEST_F(HeroTest, AFinisherThatRunsToItsEndPutsTheHeroBackOnHisLayerWhateverBefellHim) {
    Enter();
    const Vector3 home = hero->Position();
    // Pointers to members let the same body run once with each flag forced on, so both kinds of
    // trouble meet all the finishers.
    for (bool HeroState::*flag : {&HeroState::actionLock, &HeroState::knockBackB}) {
        for (int number = 1; number <= HeroController::kFinisherCount; ++number) {
            SCOPED_TRACE(number);
            hero->SetPosition(home);
            const Ref<TrainingDummy> dummy = AddDummy(0.2f);
            dummy->finisher = number;
            dummy->Send(msg::CounterMessage);
            // The flag is raised one second into the finisher, not before it, and lowered again
            // after the layer check so that the next pass starts without it.
            Wait(1);
            (*hero).*flag = true;
            Wait(3);
            ASSERT_EQ(dummy->Count(msg::FinisherEndMessage), 1);
            EXPECT_EQ(hero->Layer(), layer::kHero);
            (*hero).*flag = false;
            // The old victim has to go, or the next pass would have two dummies at the same
            // offset.
            dummy->Object()->Destroy();
            Wait(1);
        }
    }
}

TEST_F(HeroTest, AFinishersSlamShakesTheViewAtTheFirstEnemyBehindAProp) {
    Enter();
    // The prop is nearer behind the hero than the enemy, at 0.05 against 0.14. The slam has to
    // pass over it and find the enemy, or no shake starts.
    AddDummy(-0.05f, layer::kProp);
    AddDummy(-0.14f);
    const Ref<TrainingDummy> victim = AddDummy(0.2f);
    victim->finisher = 3;  // lift and slam: the first slam lands behind the hero
    victim->Send(msg::CounterMessage);
    Wait(0.5f);
    const Ref<Animation> shakes = Require(tag::ShakeRigTag)->Get<Animation>();
    // Which of the three shakes plays is left open; one of them running is enough.
    EXPECT_TRUE(shakes->IsPlaying(clip::CameraShakeA) || shakes->IsPlaying(clip::CameraShakeB) ||
                shakes->IsPlaying(clip::CameraShakeD));
}

TEST_F(HeroTest, LosingTheVictimAtAnyMomentOfAFinisherFreesTheHero) {
    Enter();
    const Vector3 home = hero->Position();
    for (int number = 1; number <= HeroController::kFinisherCount; ++number) {
        for (float after : {0.1f, 0.6f, 1.5f, 2.1f}) {
            SCOPED_TRACE(Concat("finisher ", number, " after ", after));
            hero->SetPosition(home);
            const Ref<TrainingDummy> dummy = AddDummy(0.2f);
            dummy->finisher = number;
            dummy->Send(msg::CounterMessage);
            Wait(after);
            // The victim is lost in two ways. At 0.1 and 0.6 seconds its object is switched off;
            // at 1.5 and 2.1 it stays in the scene but its routines stop, so the messages they
            // would have sent never come.
            if (after < 1)
                dummy->Object()->SetActive(false);
            else
                dummy->StopAllRoutines();
            Wait(2.5f);
            // The zoom is checked as well as the hero's freedom, because a finisher that breaks
            // off midway has to undo its camera hold too.
            EXPECT_FALSE(ZoomsIn());
            EXPECT_TRUE(IsFree());
        }
    }
    // Checked once after all the passes, so it does not tell which finisher earned the award.
    EXPECT_TRUE(StageState::HasAward(22));
}

TEST_F(HeroTest, MashingAnyButtonBreaksAGrab) {
    Enter();
    for (Key button : {key::AttackKey, key::DashButtonKey, key::SkillKey, key::ActionKeyC}) {
        SCOPED_TRACE(button.Text());
        const Ref<TrainingDummy> holder = AddDummy(0.5f);
        hero->Send(msg::GrabHeroMessage, holder->Object());
        Wait(2);
        EXPECT_EQ(holder->Count(msg::HoldStartMessage), 1);
        // Three presses must not be enough and eight must be, so the break lies somewhere from the
        // fourth to the eighth. The exact count can change within that range without failing this
        // test.
        for (int i = 0; i < 3; ++i) Press(button);
        EXPECT_TRUE(hero->grabbed);
        EXPECT_TRUE(ZoomsIn());
        for (int i = 0; i < 5; ++i) Press(button);
        // Presses may go on after the hold has broken, yet the holder is told of the escape once.
        EXPECT_EQ(holder->Count(msg::HeroEscapeMessage), 1);
        Wait(1.6f);
        EXPECT_TRUE(IsFree());
    }
}

// The keys shake a grab off as taps on the buttons do, so the prompt names them beside the touch.
TEST_F(HeroTest, TheGrabsPromptNamesTheKeysThatBreakFreeAndFitsEveryScreenInBothLanguages) {
    // The callback runs anew for each screen and language, so it enters the scene and is grabbed
    // again every time. The words differ only in the verb and in the "or" between the keys.
    OnEveryScreenInEachLanguage<PromptWords>(
        {{"en", "Tap", "J, K or L"}, {"es", "Pulsa", "J, K o L"}}, [&](const PromptWords& words) {
            Enter();
            hero->Send(msg::GrabHeroMessage, AddDummy(0.5f)->Object());
            Wait(1);
            ExpectNamesBothAndFits(*Require(ObjectName::From("HeroPrefabMashPrompt001/Text"))->Get<TextMesh>(), words);
            for (int i = 0; i < 8; ++i) Press(key::AttackKey);
            EXPECT_FALSE(hero->grabbed) << "J breaks free";
        });
}

TEST_F(HeroTest, ATabletPlacesTheGrabsPromptInItsMountThreeQuartersItsSizeOverTheSpotOtherScreensShowIt) {
    // Filled in by the wide pass and read by the tablet pass, so the wide shape has to come first
    // in the loop.
    Vector3 spot;
    for (const ScreenShape shape : {ScreenShape::Wide, ScreenShape::Tablet}) {
        settings.screen = shape;
        // The screen shape is set before the relaunch, so the scene is built for it from the
        // start.
        Relaunch();
        Enter();
        hero->Send(msg::GrabHeroMessage, AddDummy(0.5f)->Object());
        Wait(1);
        const Ref<GameObject> prompt = Require(ObjectName::From("HeroPrefabMashPrompt001"));
        const Ref<GameObject> text = prompt->FindChild(ObjectName::From("Text"));
        if (shape == ScreenShape::Wide) {
            spot = text->Position();
            EXPECT_EQ(prompt->Position(), (Vector3{1.765f, 1.863f, -0.249f}));
            continue;
        }
        EXPECT_EQ(prompt->Parent(), Require(object::MashPromptMount));
        EXPECT_EQ(prompt->LocalPosition(), (Vector3{14.5f, 1.43f, 0.14f}));
        // The local scale is tiny because the mount multiplies it: a world scale of 0.75 from
        // 0.0019 means a factor of about 395. Changing the mount's scale therefore changes the
        // prompt's size as well.
        EXPECT_EQ(prompt->LocalScale(), kOne * 0.0019f);
        EXPECT_NEAR(text->Position().x, spot.x, 0.002f);
        EXPECT_NEAR(text->Position().y, spot.y, 0.002f);
        EXPECT_NEAR(prompt->WorldScale().x, 0.75f, 0.001f);
    }
}

TEST_F(HeroTest, TheGrabsPromptIsLookedUpAtTheFirstHoldWhichEndsThereWithoutIt) {
    Enter();
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("no pool");
    // A second hero wakes and starts with the pool already gone. No error may name the pool yet,
    // which shows that the lookup waits for a hold.
    Make("{extends: HeroPrefab}");
    Step(2);
    EXPECT_EQ(TakeErrors("EffectPool"), 0);

    const Ref<TrainingDummy> holder = AddDummy(0.5f);
    hero->Send(msg::GrabHeroMessage, holder->Object());
    Wait(0.2f);
    // The first hold looks for the prompt and reports the pool once. The holder has been told that
    // the hold began and the hero stays grabbed, but the mashing never opens, so the sequence
    // stopped at the lookup.
    EXPECT_EQ(TakeErrors("EffectPool"), 1);
    EXPECT_EQ(holder->Count(msg::HoldStartMessage), 1);
    EXPECT_TRUE(hero->grabbed);
    EXPECT_FALSE(hero->grabMashOn);
    TakeErrors("");
}

TEST_F(HeroTest, AGrabEndsWithItsHolderOrWithABlow) {
    Enter();
    const Ref<TrainingDummy> holder = AddDummy(0.1f);
    hero->Send(msg::GrabHeroMessage, holder->Object());
    Step();
    // The blow comes one frame after the grab, before the hold has settled, and still has to end
    // it.
    hero->Send(msg::HazardDamageMessage, 1);
    Wait(1);
    EXPECT_TRUE(IsFree());

    hero->Send(msg::GrabHeroMessage, holder->Object());
    Wait(0.5f);
    // The hero breaks free and the holder vanishes in the same frame, so whatever follows the
    // escape must manage without the holder.
    hero->EscapeGrab();
    holder->Object()->SetActive(false);
    Wait(1);
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroTest, OnlyItsOwnReleaseOpensASnare) {
    Enter();
    const Ref<TrainingDummy> snare = AddDummy(0.1f);
    for (Message caught : {msg::ItemTouchMessage, msg::ActionRoutine03}) {
        hero->Send(caught, snare->Object());
        // Twelve rounds of three buttons make 36 presses, far more than the eight that break a
        // grab, and the snare still holds and hears nothing of them.
        for (int i = 0; i < 12; ++i)
            for (Key button : {key::AttackKey, key::DashButtonKey, key::SkillKey}) Press(button);
        EXPECT_TRUE(hero->captured && hero->grounded);
        EXPECT_TRUE(snare->blows.empty());
        hero->Send(msg::ReleaseCaught);
        snare->Translate(kLeft);
        // No step comes between the release and this check: the hero must be free at once, not a
        // frame later.
        EXPECT_TRUE(IsFree());
    }
}

TEST_F(HeroTest, DeathDuringTheGetUpIsFinalUntilTheRevive) {
    Enter();
    OptionsPanel::Find()->GainItem(5);
    const Ref<TrainingDummy> bystander = AddDummy(0.3f);
    hero->Send(msg::HeroDamageMessageE, 1);
    ASSERT_TRUE(WaitUntil([&] { return Plays(clip::KnockDownClip); }));
    // The killing blow lands while the knockdown from the first one is playing, so the get-up
    // already under way must not run on and raise a dead hero.
    hero->Send(msg::HazardDamageMessage, 999);
    // A plain knockdown is over well within six seconds, so a hero still lying with its lock and
    // layer unchanged is down for good.
    Wait(6);
    EXPECT_TRUE(Plays(clip::LieDownClip));
    EXPECT_TRUE(hero->actionLock);
    EXPECT_EQ(hero->Layer(), layer::kDead);

    Tap(Require(tag::SlidePanelTag)->FindDescendant(ObjectName("Revive")));
    Wait(3);
    EXPECT_EQ(Health(), hero->health->maxHealth);
    // The revive also strikes the enemy standing 0.3 away, and does so once.
    EXPECT_EQ(bystander->Count(msg::DamageMessageC), 1);
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroTest, TheGetUpPutsTheHeroBackWithinReachEvenUnderADodgesCover) {
    Enter();
    hero->Send(msg::HeroDamageMessageE, 1);
    ASSERT_TRUE(WaitUntil([&] { return Plays(clip::GetUpClip); }));
    Wait(0.8f);
    // This cover moves the hero to the linked layer near the end of the get-up. The get-up must
    // still set the hero's own layer when it ends, or enemies could no longer reach it.
    hero->Send(msg::SkillFollowSequence);
    EXPECT_EQ(hero->Layer(), layer::kLinkedHero);
    Wait(0.35f);
    EXPECT_EQ(hero->Layer(), layer::kHero);
}

TEST_F(HeroTest, TheFallenHeroSlidesIntoTheSceneAsItFalls) {
    Enter();
    const float z = hero->Position().z;
    hero->Send(msg::HeroDamageMessageE, 999);
    float flight = 0;  // death slows time, so the drift counts scaled time
    for (int i = 0; i < 120; ++i) {
        // The flag is read before the step and the time added after it, so the frame in which the
        // flight ends still counts, as the hero drifts in it too.
        const bool flying = hero->knockBackB;
        Step();
        if (flying) flight += Time::Delta();
    }
    // Without this a hero that never flew would pass the next check with zero drift. A flight of
    // 0.6 scaled seconds should give 0.03.
    EXPECT_GT(flight, 0.5f);
    EXPECT_NEAR(hero->Position().z - z, 0.05f * flight, 1e-3f);
}

TEST_F(HeroTest, NeitherFoodNorTeaRaisesTheFallen) {
    Enter();
    const Ref<OptionsPanel> items = OptionsPanel::Find();
    items->GainItem(1);
    const int tea = items->ItemCount(1);
    hero->Send(msg::HeroDamageMessageA, 999);
    Press(key::ItemKey);
    // Three ways to heal are tried on a hero with no health: the item key, a direct heal and a
    // snack dropped on the spot. The unchanged count below shows that the key press used nothing
    // up.
    hero->HealWithEffect(100);
    Wait(1.3f);
    Pool(pool::ItemPool).Spawn(PrefabName("SnackPrefab"), hero->Position());
    Wait(1);
    EXPECT_EQ(Health(), 0);
    EXPECT_EQ(items->ItemCount(1), tea);
}

TEST_F(HeroTest, ABlowAwayFliesAtItsOwnSpeedAndItsDriftOutlastsTheRevive) {
    Enter();
    float x = hero->Position().x;
    hero->Send(msg::ActionRoutine30);
    // Over 0.3 seconds the two speeds add up to a move of 0.24 to 0.27 to the left, which the
    // tolerance around 0.27 covers.
    Wait(0.3f);
    // The drift's 0.4 a second, and the flight's own 0.4 to 0.5.
    EXPECT_NEAR(hero->Position().x - x, -0.9f * 0.3f, 0.04f);
    // The flight goes left while the hero keeps facing right, so its direction does not come from
    // the facing.
    EXPECT_TRUE(hero->FacesRight());
    Wait(2);
    EXPECT_EQ(hero->Layer(), layer::kDead);

    // Only a blow-away sets the drift, and nothing else ends it.
    hero->Revive();
    Wait(3);
    EXPECT_EQ(hero->Layer(), layer::kHero);
    hero->Translate(kRight * 0.3f);  // off the wall it has drifted to
    x = hero->Position().x;
    // Half a second at the drift's 0.4 gives the 0.2 expected below, with the flight long over.
    Wait(0.5f);
    EXPECT_NEAR(hero->Position().x - x, -0.2f, 0.01f);
}

TEST_F(HeroTest, TheReviveLiftsItsDimmingAtOnceButSlowsTheFaderUntilItsLastStep) {
    Enter();
    const Ref<SpriteFader> fader = Require(tag::ScreenFlashTag)->Get<SpriteFader>();
    hero->Send(msg::ActionRoutine30);
    Wait(2);
    hero->Revive();
    Wait(2.2f);  // past the blast, which hides the dimming
    EXPECT_FALSE(fader->Object()->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(fader->fadeSpeed, 1);
    // The dimming is already gone at 2.2 seconds, but at 2.55 the fader is still slow and the hero
    // not yet on its layer. Both change together, within the next 0.3 seconds.
    Wait(0.35f);
    EXPECT_EQ(fader->fadeSpeed, 1);
    EXPECT_NE(hero->Layer(), layer::kHero);
    ASSERT_TRUE(WaitUntil([&] { return hero->Layer() == layer::kHero; }, 0.3f));
    EXPECT_EQ(fader->fadeSpeed, 4);
}

TEST_F(HeroTest, NoHoldTakesTheHeroWithinAGuardOfADodge) {
    Enter();
    const Ref<TrainingDummy> holder = AddDummy(0.5f);
    Press(key::SkillKey);
    Wait(0.6f);
    hero->Send(msg::GrabHeroMessage, holder->Object());
    EXPECT_FALSE(hero->grabbed);
    // The same grab is refused 0.6 seconds after the dodge began and accepted at about 0.75, so
    // the guard ends between the two.
    Wait(0.15f);
    hero->Send(msg::GrabHeroMessage, holder->Object());
    EXPECT_TRUE(hero->grabbed);
}

// The least that can be linked as a partner: a script that is never busy and registers no fields
// or messages.
class DummyPartner final : public Script, public Partner {
public:
    static void Describe(ScriptType<DummyPartner>&) {}
    bool Busy() const override { return false; }
};

TEST_F(HeroTest, LeavingAPartnerJustAfterAHitDoesNotBlockTheJump) {
    UseScripts<DummyPartner>();
    Enter();
    const Ref<GameObject> partner = Make("{DummyPartner: {}}");
    hero->SetPartner(partner);
    // Tries until a hit leaves the hero in the partner with the dash block set, which is the state
    // to leave from. If the hit throws the hero out, the next pass waits, brings the partner back
    // and boards again; a failed boarding ends the test instead of looping on.
    while (!hero->inPartnerB || !hero->dashBlock) {  // a hit may throw the hero out
        Wait(3);
        partner->SetPosition(hero->Position());
        Press(key::DashButtonKey);
        Wait(1.2f);
        ASSERT_TRUE(hero->inPartnerB);
        EXPECT_EQ(hero->Layer(), layer::kLinkedHero);
        hero->TakeHit(1);
    }
    hero->ExitPartnerB();
    partner->Translate(kRight);
    Wait(1.5f);
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroTest, ALinkToWhatIsNoPartnerFailsAsItIsMade) {
    Enter();
    // An object with no partner script is turned down when the link is made, not later when the
    // link is first used.
    EXPECT_THROW(hero->SetPartner(Make("{}")), Error);
    EXPECT_THROW(hero->SetSecondPartner(Make("{}")), Error);
}

class HeroChaosTest : public HeroTest, public testing::WithParamInterface<int> {};

TEST_P(HeroChaosTest, LeftAloneAfterAnyInputAndBlowsTheHeroIsFree) {
    // The attack key is listed twice, so it is drawn two times in nine and the others once.
    constexpr Key kButtons[] = {key::AttackKey,     key::AttackKey,  key::DashButtonKey,
                                key::SkillKey,      key::ActionKeyC, key::UpAttackKey,
                                key::DownAttackKey, key::SpecialKey, key::SwitchKey};
    constexpr Message kBlows[] = {msg::HeroDamageMessageA, msg::HeroDamageMessageB, msg::HeroDamageMessageC,
                                  msg::HeroDamageMessageF, msg::HeroDamageMessageH, msg::HazardDamageMessage};
    RandomGenerator dice(GetParam());
    // The upper bound is left out of the draw, so levels run from 0 to 3. They are saved before
    // Enter so that the hero starts with them.
    for (int upgrade : {3, 5, 11, 13, 14, 15}) SaveApi::Save(save::UpgradeLevel(upgrade), dice.Range(0, 4));
    Enter(40);
    const Ref<TrainingDummy> dummy = AddDummy(0.2f);
    const Vector3 home = hero->Position();

    for (int round = 0; round < 12; ++round) {
        // Each round draws its own rates, so some are frantic and others nearly quiet. A danger of
        // 0.02 means a blow in about one step of fifty and a grab in one of two hundred.
        const float haste = dice.Range(0.05f, 0.5f), danger = dice.Range(0.f, 0.02f);
        hero->SetPosition(home);
        dummy->SetPosition(home + kRight * 0.2f);
        if (dice.Value() < 0.25f) hero->Send(msg::FillGauge);
        for (int steps = dice.Range(10, 400); steps > 0; --steps, Step()) {
            // Refilled every step, so the blows of 1 never add up to a death, which waiting would
            // not undo.
            Health() = hero->health->maxHealth;
            // A draw either presses or releases the key, so keys can stay held for many steps and
            // overlap.
            if (dice.Value() < haste) Feed().SetKey(kButtons[dice.Range(0, std::ssize(kButtons))], dice.Value() < 0.5f);
            if (dice.Value() < 0.05f)
                Feed().SetAxis(dice.Value() < 0.5f ? key::HorizontalAxis : key::VerticalAxis, dice.Range(-1, 2));
            if (dice.Value() < danger) hero->Send(kBlows[dice.Range(0, std::ssize(kBlows))], 1);
            if (dice.Value() < danger / 4) hero->Send(msg::GrabHeroMessage, dummy->Object());
            // The victim's layer and finisher number change only while the hero is not immune, so
            // a finisher in progress keeps the number it began with.
            if (dice.Value() < 0.01f && !hero->skillImmune) {
                dummy->SetLayer(dice.Value() < 0.5f ? layer::kFinisher : layer::kTarget);
                dummy->finisher = dice.Range(1, 5);
                hero->RestartFollowUpWindow();
            }
        }
        // Input has to be fully let go first; a key or axis still held would go on driving the
        // hero through the waits.
        for (Key button : kButtons) Feed().SetKey(button, false);
        for (Key axis : {key::HorizontalAxis, key::VerticalAxis}) Feed().SetAxis(axis, 0);
        dummy->SetLayer(layer::kDead);
        Wait(2);
        hero->EscapeGrab();  // the one thing that waiting does not end
        Wait(8);
        ASSERT_TRUE(IsFree()) << "round " << round;
    }
}

// The upper bound is left out, so the seeds are 1 to 8. A failing case repeats with its seed, as
// all the random choices come from it.
INSTANTIATE_TEST_SUITE_P(Seeds, HeroChaosTest, testing::Range(1, 9));

}  // namespace
}  // namespace cinder
