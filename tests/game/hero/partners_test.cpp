/*
 * Puts the two machines the hero can ride through boarding, steering, attacking, taking blows and
 * being left, by feeding input and sending messages to a running stage. Board enters the stage,
 * places a partner beside the hero and hands over to JumpIn, which walks him there and presses the
 * key; the tests then act through the shared partner reference. The parameterised tests run for
 * both machines, while the plain ones pin what differs: the times and strengths of attacks, what a
 * blow tells its target, and what fails when something needed is absent.
 */
#include "game/names/partners.h"
#include "game/hero/partners/ridden_partner.h"
#include "game/input/directional_joystick.h"
#include "game/names/hud.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_layout.h"
#include "hero_test.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// An ASSERT inside these helpers returns from the helper alone, so a test whose boarding failed
// still runs on; its first failure is the one to read.
class PartnerFixture : public HeroTest {
protected:
    /// Walks up to a new partner and jumps in.
    void Board(PrefabName kind) {
        Enter();
        // The partner stands 0.3 away, well outside the 0.02 that JumpIn asks for, so the hero has
        // to walk to it. Boarding again replaces the reference, which lets a test board in a loop.
        partner = Instantiate(kind, hero->Position() + kRight * 0.3f)->Get<RiddenPartner>();
        Step(10);
        JumpIn();
    }

    void JumpIn() {
        // The sign lets him come from either side: a partner 0.3 to the right gives 1, and one he
        // has walked past to the left gives -1.
        Feed().SetAxis(key::HorizontalAxis, Sign(partner->Position().x - hero->Position().x));
        ASSERT_TRUE(WaitUntil([&] { return Abs(hero->Position().x - partner->Position().x) < 0.02f; }));
        Feed().SetAxis(key::HorizontalAxis, 0);
        // Standing on the spot must not be enough: after ten idle steps he is still unlinked, and
        // the key press makes the difference.
        Step(10);
        ASSERT_FALSE(partner->IsLinked());
        Press(key::DashButtonKey);
        ASSERT_TRUE(WaitUntil([&] { return partner->IsLinked(); }));
        Wait(1);
    }

    /// How far the hero gets in half a second.
    float Walk(float direction) {
        // The result is signed, negative to the left, and is read one step after the axis is
        // released.
        const float from = hero->Position().x;
        Feed().SetAxis(key::HorizontalAxis, direction);
        Wait(0.5f);
        Feed().SetAxis(key::HorizontalAxis, 0);
        Step();
        return hero->Position().x - from;
    }

    // Proves that control is back with the hero and not merely that the link is gone: he walks and
    // strikes by himself while the partner stays exactly where it was left.
    void ExpectHeroOnFoot() {
        // Four seconds leave time for being thrown out or climbing down to finish before the state
        // is read.
        Wait(4);
        EXPECT_FALSE(partner->IsLinked() || hero->inPartnerB || hero->inPartnerC);
        EXPECT_EQ(hero->Layer(), layer::kHero);
        EXPECT_EQ(Live(prefab::VacantMarkerPrefab, pool::EffectPool).size(), 1u);
        const Vector3 parked = partner->Position();
        EXPECT_LT(Walk(-1), -0.2f);
        // The walk to the left has turned him that way, so the target goes on the negative side,
        // where his blow will land.
        const auto target = AddDummy(-0.15f);
        Press(key::AttackKey);
        Wait(0.6f);
        EXPECT_FALSE(target->blows.empty());
        EXPECT_EQ(partner->Position(), parked);
    }

    Ref<RiddenPartner> partner;
};

class EitherPartner : public PartnerFixture, public testing::WithParamInterface<PrefabName> {};
// The name generator puts the prefab's name into the test's name, so that name may hold nothing
// but letters, digits and underscores, as GoogleTest demands. The empty first argument means no
// prefix.
INSTANTIATE_TEST_SUITE_P(, EitherPartner, testing::Values(prefab::PartnerB, prefab::PartnerC),
                         [](const auto& info) { return std::string(info.param.Text()); });

TEST_P(EitherPartner, IsBoardedSteeredAndLeftByTheControls) {
    Board(GetParam());
    EXPECT_TRUE(Live(prefab::VacantMarkerPrefab, pool::EffectPool).empty());
    // Distances for half a second of riding: 0.242 is a speed of 0.484 a second, and 0.18 is 0.36.
    const float reach = GetParam() == prefab::PartnerB ? 0.242f : 0.18f;
    EXPECT_NEAR(Walk(-1), -reach, 0.01f);
    EXPECT_FALSE(hero->FacesRight());
    EXPECT_NEAR(Walk(1), reach, 0.01f);
    EXPECT_EQ(hero->Position().x, partner->Position().x);

    Press(key::ActionKeyC);
    // The key that boards does not let him out while an attack runs. The two seconds after it let
    // the attack end before the jump button is tried.
    Press(key::DashButtonKey);
    EXPECT_TRUE(partner->IsLinked()) << "left in mid-attack";
    Wait(2);
    Tap(Require(tag::JumpButtonTag));
    Walk(-1);  // or the hero drops straight back in
    ExpectHeroOnFoot();
    // A partner that was left can be boarded again, from the side he walked off to.
    JumpIn();
}

TEST_P(EitherPartner, EachAttackHurtsARealEnemy) {
    for (Key attack : {key::AttackKey, key::SkillKey, key::ActionKeyC}) {
        SCOPED_TRACE(attack.Text());
        Board(GetParam());
        const auto enemy = Pool(pool::UnitPool).Spawn(PrefabName("EnemyFighterB"), hero->Position() + kRight * 0.5f);
        Wait(1);
        // The enemy has had a second of its own since it spawned, so it is put back within reach
        // just before the key is pressed.
        enemy->SetPosition(partner->Position() + kRight * 0.22f);
        const int before = enemy->Get<Character>()->HitPoints();
        Press(attack);
        EXPECT_TRUE(WaitUntil([&] { return enemy->Get<Character>()->HitPoints() < before; }, 1.5f));
    }
}

TEST_P(EitherPartner, BlowsCostTheHeroHealthAndInTheEndThrowHimOut) {
    Board(GetParam());
    int blows = 0;
    // Blows of 1 alternate between two messages until he is thrown out. The limit of 70 ends the
    // loop with 10 of his 80 health left, so a partner that never lets go fails the checks below
    // instead of killing him.
    for (; partner->IsLinked() && blows < 70; ++blows) {
        partner->Send(blows % 2 ? msg::HeroDamageMessageA : msg::HeroDamageMessageF, 1);
        Step(3);
    }
    // The counter includes the blow that threw him out, so that one must have cost its point of
    // health too.
    EXPECT_EQ(hero->health->health, 80 - blows);
    ExpectHeroOnFoot();
}

TEST_P(EitherPartner, ABlastInMidAttackEndsTheAttackAndFreesTheHero) {
    for (Key attack : {key::AttackKey, key::SkillKey, key::ActionKeyC}) {
        SCOPED_TRACE(attack.Text());
        Board(GetParam());
        Press(attack);
        Wait(0.35f);
        partner->Send(msg::HeroDamageMessageI, 5);
        ExpectHeroOnFoot();
        // An attack cut short must not leave the partner busy. The checks on foot have taken over
        // four seconds by now, so a flag that stuck would show.
        EXPECT_FALSE(partner->Busy());
    }
}

TEST_P(EitherPartner, ALethalBlowInsideIsADefeat) {
    Board(GetParam());
    const Ref<GameObject> defeatPanel = Require(tag::SlidePanelTag);
    // The panel's place is noted before the blow, because its sliding away from there is the sign
    // of defeat. The blow of 80 equals the hero's whole health.
    const Vector3 parked = defeatPanel->Position();
    partner->Send(msg::HeroDamageMessageB, 80);
    EXPECT_TRUE(WaitUntil([&] { return defeatPanel->Position() != parked; }));
    EXPECT_FALSE(partner->IsLinked());
    EXPECT_EQ(hero->Layer(), layer::kDead);
}

TEST_P(EitherPartner, FollowsTheDirectorsWalksAndWalksOutAsFarAsTheWall) {
    Board(GetParam());
    // With the joystick off, what moves the pair from here on comes from the messages.
    hero->joystick->Disable();
    // The mark lies 1.5 to the right and 0.05 in depth, so both axes have to be followed. He
    // arrives walking right, yet must end up facing left, which shows that the second message
    // turned him.
    const Vector3 mark = hero->Position() + Vector3{1.5f, 0, 0.05f};
    hero->Send(msg::WalkToMessage, mark);
    hero->Send(msg::FaceOnArrivalMessage, true);
    Wait(5);
    EXPECT_LT(Distance(partner->Position(), mark), 0.015f);
    EXPECT_FALSE(hero->FacesRight());

    hero->Send(msg::LockInputMessage);
    hero->Send(msg::ExitWalkMessage);
    Wait(3);
    EXPECT_NEAR(partner->Position().x, Require(object::RightWallMarker)->Position().x, 1e-5);
}

using Partners = PartnerFixture;

/// Hears what a blow says besides its damage, and what the colossus tells its rider.
class BlowListener final : public Script {
public:
    // A handler here also makes its message count as heard on the object that carries the
    // listener. The tests add it to a target or to the rider himself.
    static void Describe(ScriptType<BlowListener>& type) {
        type.On(msg::HitLevelMessage, [](BlowListener& self, int level) { self.levels.push_back(level); });
        type.On(msg::SpecialHitMessage, [](BlowListener& self, int) { ++self.burns; });
        type.On(msg::BurstName, [](BlowListener& self) { ++self.bursts; });
    }
    std::vector<int> levels;
    int burns = 0, bursts = 0;
};

TEST_F(Partners, TheLionsPoundWeighsEachBlowAndSetsNothingAlight) {
    UseScripts<BlowListener>();
    Board(prefab::PartnerB);
    const auto target = AddDummy(0.5f);
    const Ref<BlowListener> listener = target->Object()->Add<BlowListener>();
    Press(key::ActionKeyC);
    Wait(3);
    EXPECT_EQ(listener->levels, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(listener->burns, 0);
}

TEST_F(Partners, TheLionsPoundEndsAtItsThirdSweepAndLeavesAFieryGlowOfItsOwnSize) {
    Board(prefab::PartnerB);
    const auto target = AddDummy(0.5f);
    Press(key::ActionKeyC);
    ASSERT_TRUE(WaitUntil([&] { return target->blows.size() == 3; }, 1.5f));
    // One step after the third blow the routine must already be over, so the pound does not linger
    // past its last sweep.
    Step();
    EXPECT_FALSE(partner->IsRunning(msg::PoundSweeps));
    const auto glows = Live(prefab::GroundFxPrefab);
    ASSERT_FALSE(glows.empty());
    EXPECT_EQ(glows.back()->LocalScale(), (Vector3{247.4469f, 116.5196f, 146.6842f}));
    // Alpha is forced to 1 before comparing, so the check is about the hue, however transparent
    // the glow is at that moment.
    EXPECT_EQ(glows.back()->Get<Sprite>()->color.WithAlpha(1), (Color{1, 0.65f, 0.2f, 1}));
    EXPECT_TRUE(glows.back()->Send(msg::PoundDebrisMessage)) << "the glow hears what the lion calls it";
}

// Any layer but the lion's own and its rider's: a prop's on 14 or a stray's on 24 take the blow too.
TEST_P(EitherPartner, StrikesWhatStandsInFrontOnAnyLayerButItsOwn) {
    Board(GetParam());
    for (int onLayer : {14, 24}) {
        const auto target = AddDummy(0.25f, onLayer);
        Press(key::AttackKey);
        Wait(1);
        EXPECT_FALSE(target->blows.empty()) << onLayer;
        EXPECT_TRUE(hero->FacesRight()) << "its own collider turned it";
        // Removed before the next pass, so the second target's blows cannot be mistaken for the
        // first's.
        target->Object()->Destroy();
    }
}

TEST_P(EitherPartner, TheStickOutweighsTheKeysAndABlastThrowsTheRiderTheWayTheLastBlowSet) {
    Board(GetParam());
    const Vector2 stick = hero->joystick->Center();
    Feed().TouchDown(1, stick);
    Step();
    // The thumb goes 60 to the left while the keys say right, and for five frames running the
    // stick must win.
    Feed().TouchMove(1, stick + Vector2{-60, 0});
    Feed().SetAxis(key::HorizontalAxis, 1);
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FALSE(hero->FacesRight()) << frame;
    }
    Feed().TouchUp(1, stick + Vector2{-60, 0});
    Feed().SetAxis(key::HorizontalAxis, 0);
    Step();

    // The blast itself sets no side: both throw the rider the way the last blow (from the left) did.
    std::vector<float> landed;
    for (Message blast : {msg::HeroDamageMessageI, msg::HeroDamageMessageH}) {
        Board(GetParam());
        // This blow sets the side, and the blast half a second later must keep it. Only agreement
        // between the two blasts is asserted, not which side it is.
        partner->Send(msg::HeroDamageMessageB, 1);
        Wait(0.5f);
        partner->Send(blast, 1);
        Wait(1.5f);
        landed.push_back(Sign(hero->Position().x - partner->Position().x));
    }
    EXPECT_EQ(landed[0], landed[1]);
}

TEST_F(Partners, TheLionHandsTheWallsBackAFifthOfASecondInEvenToARiderAlreadyIn) {
    Enter();
    const Ref<GameObject> lion = Instantiate(prefab::PartnerB, hero->Position() + kRight * 0.3f);
    // Sent straight to the lion, the message links the hero without the walk and key press that
    // JumpIn goes through.
    lion->Send(msg::ShowControlsMessage);
    Wait(0.2f);
    EXPECT_TRUE(lion->Get<RiddenPartner>()->IsLinked());
    EXPECT_FALSE(lion->Get<StageLayout>()->IsEnabled());
    TakeErrors("");
}

TEST_F(Partners, TheLionFindsItsPadAsItWakesAndTheColossusItsShakeRigBeforeItsPad) {
    // Before the stage is entered there is neither pad nor rig: each stops at what it looks for first.
    for (const auto& [kind, first] :
         {std::pair{prefab::PartnerB, "ActionButtonTagA"}, {prefab::PartnerC, "ShakeRigTag"}}) {
        Instantiate(kind);
        EXPECT_EQ(TakeErrors(first), 1) << kind.Text();
        engine->Errors().clear();
    }
    Enter();
    // With the stage entered the rig is there, so taking away the pad alone shows that the
    // colossus gets past the first search and stops at the second.
    Require(tag::ActionButtonTagA)->Destroy();
    Step();
    Instantiate(prefab::PartnerC);
    EXPECT_EQ(TakeErrors("ActionButtonTagA"), 1) << "and its pad after the rig";
}

TEST_F(Partners, AColossusWithoutItsFigureWakesAndStopsOnlyAsItPlacesItsMarker) {
    Enter();
    AddContent("prefabs", "BareColossus: {PartnerControllerC: {}}");
    Instantiate(PrefabName("BareColossus"));
    Step();
    // The step above has run both stages of its start: nothing may fail in Awake, and exactly one
    // error comes from Start.
    EXPECT_EQ(TakeErrors("PartnerControllerC on 'BareColossus', in Awake"), 0);
    EXPECT_EQ(TakeErrors("PartnerControllerC on 'BareColossus', in Start"), 1);
    TakeErrors("");
}

TEST_F(Partners, ALionWithoutItsFigureStopsAsItWakes) {
    Enter();
    AddContent("prefabs", "BareLion: {PartnerControllerB: {}}");
    Instantiate(PrefabName("BareLion"));
    // No step is needed before this check, since the wake happens inside Instantiate.
    EXPECT_EQ(TakeErrors("PartnerControllerB on 'BareLion', in Awake"), 1);
    TakeErrors("");  // and whatever the half-woken one breaks after
}

TEST_F(Partners, AttacksStrikeAtTheirTimesForTheirShareOfTheHerosStrength) {
    struct Case {
        PrefabName kind;
        Key attack;
        // Where the target stands, and the seconds from the key to the first blow.
        float distance, first;
        int least, most;
        std::size_t blows;
    };
    const Case cases[] = {
        {prefab::PartnerB, key::AttackKey, 0.25f, 0.2f, 60, 100, 1},
        {prefab::PartnerB, key::SkillKey, 0.3f, 0.4f, 50, 70, 5},
        {prefab::PartnerB, key::ActionKeyC, 0.5f, 0.31f, 60, 100, 3},
        {prefab::PartnerC, key::AttackKey, 0.25f, 0.24f, 100, 150, 2},
        {prefab::PartnerC, key::SkillKey, 0.28f, 0.4f, 60, 90, 5},
        {prefab::PartnerC, key::ActionKeyC, 1, 0.47f, 60, 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Concat(c.kind, ' ', c.attack));
        Board(c.kind);
        // A strength of 100 turns the amounts into percentages. The lion's skill, for instance,
        // must land five blows of 50 to 70, the first 0.4 s after the key, give or take 0.045.
        partner->Send(msg::PartnerStrengthMessage, 100);
        const auto target = AddDummy(c.distance);
        const float start = Time::Real();
        Press(c.attack);
        // Waits long past the last expected blow, so that a surplus one would break the exact
        // count.
        Wait(3);
        ASSERT_EQ(target->blows.size(), c.blows);
        EXPECT_NEAR(target->blows[0].time - start, c.first, 0.045f);
        for (const TrainingDummy::Heard& blow : target->blows) {
            EXPECT_GE(blow.amount, c.least);
            EXPECT_LE(blow.amount, c.most);
        }
    }
}

// The colossus's blow tells the first one struck, which must be able to hear it.
TEST_F(Partners, TheColossusTellsTheFirstItStrikesAndSaysSoWhenNothingHears) {
    Board(prefab::PartnerC);
    const auto target = AddDummy(0.25f);
    Press(key::AttackKey);
    Wait(1);
    EXPECT_GE(target->Count(msg::FirstHitMessage), 1);
    target->Object()->Destroy();
    Wait(1);
    // A bare collider on the target layer can be struck but has no script to hear the message, so
    // the blow has to report an error.
    const Ref<GameObject> deaf = Make("{BoxCollider: {center: [0, 0.1, 0], size: [0.05, 0.2, 0.04]}}");
    deaf->SetLayer(layer::kTarget);
    deaf->SetPosition(hero->Position() + kRight * 0.25f);
    Press(key::AttackKey);
    Wait(1);
    EXPECT_GE(TakeErrors("FirstHitMessage"), 1);
}

// Each of its attacks turns right when the stick or the keys say so, even while the other says left, and its ram
// tells the rider once as it ends.
TEST_F(Partners, TheColossusTurnsRightAtEachAttackWhenEitherInputSaysSoAndItsRamTellsTheRider) {
    UseScripts<BlowListener>();
    for (Key attack : {key::AttackKey, key::SkillKey, key::ActionKeyC}) {
        SCOPED_TRACE(attack.Text());
        Board(prefab::PartnerC);
        const Ref<BlowListener> rider = hero->Object()->Add<BlowListener>();
        const Ref<DirectionalJoystick> stick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
        Feed().TouchDown(1, stick->Center() + Vector2{-60, 0});
        Feed().SetAxis(key::HorizontalAxis, 1);
        Step(3);
        // Makes sure that the two inputs really disagree; otherwise facing right would prove
        // nothing.
        ASSERT_EQ(stick->dirX, -1);
        Press(attack);
        EXPECT_TRUE(hero->FacesRight());
        Feed().TouchUp(1, stick->Center() + Vector2{-60, 0});
        Feed().SetAxis(key::HorizontalAxis, 0);
        Wait(2);
        // The ram is the attack on the skill key. The other two must leave the count at zero.
        EXPECT_EQ(rider->bursts, attack == key::SkillKey ? 1 : 0);
    }
}

TEST_F(Partners, MashingKeepsEachMachinesOwnRhythm) {
    struct Case {
        PrefabName kind;
        std::size_t sweepsPerSwing;
        float period;
    };
    for (const Case& c : {Case{prefab::PartnerB, 1, 0.31f}, {prefab::PartnerC, 2, 0.55f}}) {
        Board(c.kind);
        const auto target = AddDummy(0.2f);
        // Hung on the partner, the target keeps its distance however far seventy swings carry the
        // machine.
        target->Object()->SetParent(partner->Object());
        for (int i = 0; i < 70; ++i) Press(key::AttackKey);
        ASSERT_GE(target->blows.size(), 4 * c.sweepsPerSwing);
        for (std::size_t swing = 1; swing < 4; ++swing) {
            const float gap =
                target->blows[swing * c.sweepsPerSwing].time - target->blows[(swing - 1) * c.sweepsPerSwing].time;
            EXPECT_NEAR(gap, c.period, swing == 3 ? 0.11f : 0.04f) << c.kind.Text();
        }
    }
}

}  // namespace
}  // namespace cinder
