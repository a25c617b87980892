/*
 * Builds the Beacon with its four arms on a test stage and checks how they share damage, strike,
 * grab, sweep the beam and deploy. Place builds it and runs one step, so that waking and starting
 * are both done; Build stops after waking, for tests that change something in between. A blow on
 * an arm goes on to the lamp's hit points and from there to its bar, while a log on the stage
 * counts the fallen arms. Attacks are set off by timers or messages and observed through warning
 * marks, layers, clips and sounds.
 */
#include "game/enemies/enemy_unit_07.h"

#include "game/enemies/enemy_test.h"
#include "game/names/beacon.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

/// Counts the arms that the stage hears fall.
class LimbLog final : public Script {
public:
    static void Describe(ScriptType<LimbLog>& type) {
        type.On(msg::LimbDefeatedMessage, [](LimbLog& self) { ++self.count; });
    }

    int count = 0;
};

/// The yard of stage 40: the Beacon at its place by the wall, and the hero before it.
class BeaconTest : public EnemyTest {
protected:
    // The base goes first because it provides the stage that the log is added to, and the script
    // type is made known before an object gets one.
    void SetUp() override {
        EnemyTest::SetUp();
        UseScripts<LimbLog>();
        log = stage->Object()->Add<LimbLog>();
    }

    void Place(std::string_view fields = {}) {
        Build(fields);
        Step();
    }

    /// Wakes it, and so its arms, without starting them.
    void Build(std::string_view fields = {}) {
        // The extra fields are put directly behind the bar's entry, inside the same braces, so a
        // caller's text has to begin with a comma, as in ", beamTimerOn: false".
        beacon = Make(Concat("extends: EnemyUnit07\nEnemyUnit07: {bar: {main: Bar/Main, delayed: Bar/Delayed}", fields,
                             "}\nchildren: {Bar: {extends: EnemyBar}}"))
                     ->Get<EnemyUnit07>();
    }

    Ref<EnemyUnit08> Arm(std::string_view name) const {
        return beacon->Object()->FindChild(ObjectName::From(name))->Get<EnemyUnit08>();
    }

    Ref<GameObject> Part(std::string_view path) const { return beacon->Object()->FindChild(ObjectName::From(path)); }

    void StandAt(Ref<EnemyUnit08> arm, Vector3 offset = {}) { hero->SetPosition(arm->Position() + offset); }

    int Marks() const { return LiveCount(prefab::BeaconWarningMarker); }

    float BarValue() const { return Part("Bar/Main")->Get<UiProgressBar>()->GetValue(); }

    Ref<EnemyUnit07> beacon;
    Ref<LimbLog> log;
};

TEST_F(BeaconTest, WithoutThePoolOfItsWarningMarksItStopsAsItStartsUp) {
    // The pool is destroyed and a step run before the Beacon is built, so its start already finds
    // the pool gone.
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    Place();
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_EQ(beacon->hp, 0) << "its hit points are the last step of its start";
}

TEST_F(BeaconTest, WithoutThePoolOfTheirNumbersItsArmsStopAsTheyStartStillWrecked) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    Place();
    // At least one complaint for each of the four arms.
    EXPECT_GE(TakeErrors("StagePool"), 4);
    for (const std::string_view arm : {"ArmA", "ArmB", "ArmC", "ArmD"})
        EXPECT_TRUE(Part(Concat(arm, "/Wreck"))->Get<Renderer>()->IsEnabled()) << arm << ": its wreck is hidden last";
}

TEST_F(BeaconTest, WithoutASoundControllerItsArmsStopAsTheyWakeAndGiveTheLampNoHitPoints) {
    for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag}) {
        SCOPED_TRACE(controller.Text());
        const Ref<GameObject> sounds = Require(controller);
        // The controller is away only while the Beacon wakes and is back before the step that
        // starts it. The errors can thus come only from waking, one for each arm.
        sounds->SetActive(false);
        Build();
        sounds->SetActive(true);
        EXPECT_EQ(TakeErrors(Concat("in Awake: no active object is tagged ", controller)), 4);
        Step();
        // The arms did not get as far as adding their hit points to the lamp, so its maximum is
        // still 0 after the start.
        EXPECT_EQ(beacon->maxHp, 0);
        beacon->Object()->Destroy();
        Step();
    }
}

TEST_F(BeaconTest, ItsArmsGiveTheLampFourTimesTheirHitPointsScaledByTheBetterSavedLevel) {
    // Levels are saved before each build, as the arms take their hit points from them. The better
    // of the two counts in either order: 22 with 9 gives 1560 an arm and 6240 for the lamp. A
    // higher level does not always give more, as 40 is back at 1200.
    const struct {
        int levelA, levelB, arm;
    } rows[] = {{0, 0, 1200}, {12, 31, 1800}, {40, 5, 1200}, {22, 9, 1560}, {3, 27, 1680}};
    for (const auto& row : rows) {
        SCOPED_TRACE(Concat(row.levelA, " ", row.levelB));
        SaveApi::Save(save::savedLevelA, row.levelA);
        SaveApi::Save(save::savedLevelB, row.levelB);
        Place();
        EXPECT_EQ(Arm("ArmD")->hitPoints, row.arm);
        EXPECT_EQ(beacon->maxHp, 4 * row.arm);
        EXPECT_EQ(beacon->hp, 4 * row.arm);
        beacon->Object()->Destroy();
        Step();
    }
}

TEST_F(BeaconTest, AnArmFallsOnceAndEveryAmountItShowsReachesTheLampsBar) {
    Place();
    const Ref<EnemyUnit08> arm = Arm("ArmA");
    // The first blow leaves one hit point, and the second takes the arm to -49, which is its fall.
    // The two blows of 30 after that no longer change the arm, but the lamp loses all 1309.
    arm->Send(msg::DamageMessage, 1199);
    arm->Send(msg::DamageMessageC, 50);
    EXPECT_TRUE(arm->IsWrecked());
    EXPECT_EQ(arm->Layer(), layer::kDead);
    // Later blows still show, and reach the lamp, but the stage hears of one fall.
    arm->Send(msg::DamageMessageB, 30);
    arm->Send(msg::BurstDamageMessage, 30);
    EXPECT_EQ(log->count, 1);
    EXPECT_EQ(arm->hitPoints, -49);
    EXPECT_EQ(beacon->hp, 4800 - 1199 - 50 - 60);
    EXPECT_FALSE(arm->Object()->FindChild(ObjectName("Model"))->Get<Renderer>()->IsEnabled());
    EXPECT_TRUE(arm->Object()->FindChild(ObjectName("Wreck"))->Get<Renderer>()->IsEnabled());

    // Each arm has 1200 but is dealt 1600, and the lamp loses the full amount. It ends at 3491 -
    // 4800 = -1309, and the bar still has to show 0, not less.
    for (std::string_view other : {"ArmB", "ArmC", "ArmD"}) Arm(other)->Send(msg::DamageMessage, 1600);
    Step();
    EXPECT_EQ(log->count, 4);
    EXPECT_EQ(beacon->hp, 4800 - 1199 - 50 - 60 - 3 * 1600);
    EXPECT_FLOAT_EQ(BarValue(), 0);
}

// Blows in quick succession hold the pale bar until 0.35 s after the last; then it slides to just under the bar and
// stays there.
TEST_F(BeaconTest, ItsDelayedBarWaitsForTheLastBlowThenStopsJustUnderTheBar) {
    Place();
    const Ref<UiProgressBar> delayed = Part("Bar/Delayed")->Get<UiProgressBar>();
    ASSERT_EQ(delayed->GetValue(), 1);
    // Each blow takes a quarter of 4800. The second comes 0.2 s after the first and starts the
    // wait anew: 0.3 s later the pale bar is still full, though 0.5 s have passed since the first
    // blow, and at 0.4 s it has begun to move.
    beacon->TakeDamage(1200);
    Wait(0.2f);
    beacon->TakeDamage(1200);
    Wait(0.3f);
    EXPECT_EQ(delayed->GetValue(), 1);
    Wait(0.1f);
    EXPECT_LT(delayed->GetValue(), 1);
    Wait(3);
    EXPECT_FLOAT_EQ(BarValue(), 0.5f);
    EXPECT_LT(delayed->GetValue(), BarValue());
    EXPECT_GE(delayed->GetValue(), BarValue() - 0.003f);
}

TEST_F(BeaconTest, AnArmStrikesOnlyOnceTheLampLetsItAndOnlyAHeroInItsReach) {
    Place();
    const Ref<EnemyUnit08> arm = Arm("ArmA");
    StandAt(arm);
    Wait(5);
    EXPECT_EQ(Marks(), 0);
    EXPECT_EQ(health->health, health->maxHealth);

    beacon->Send(msg::ActivateParts);
    // Out of its reach in x its timer stands still.
    StandAt(arm, kRight * 0.29f);
    // Had the timer run during these 5 s, a mark would appear as soon as the hero comes within
    // reach. It takes a further 3 s instead, enclosed by the checks at 2.95 and 3.05 s.
    Wait(5);
    EXPECT_EQ(Marks(), 0);
    StandAt(arm, {0.27f, 0, 0.16f});
    Wait(2.95f);
    EXPECT_EQ(Marks(), 0);
    Wait(0.1f);
    EXPECT_EQ(Marks(), 1);
    // Struck, or caught and thrown.
    StandAt(arm);
    EXPECT_TRUE(HeroGetsHurt(5));
}

TEST_F(BeaconTest, AGrabbedHeroIsHeldAtTheClawWhileTheArmTakesNoHarmThenThrownOut) {
    Place();
    const Ref<EnemyUnit08> arm = Arm("ArmC");
    StandAt(arm);
    arm->Send(msg::LimbGrabRoutine);
    // The hero's layer tells that he has been caught, and its return to normal further down tells
    // that he has been thrown. The step after the catch lets him be moved to the claw.
    ASSERT_TRUE(WaitUntil([&] { return hero->Layer() == layer::kDead; }, 2.2f));
    Step();
    const Vector3 held = arm->Object()->FindChild(ObjectName("HoldPoint"))->Position();
    EXPECT_LT(Distance(hero->Position(), held), 1e-4f);
    EXPECT_EQ(arm->Layer(), layer::kDead);
    arm->Send(msg::DamageMessage, 100);
    EXPECT_EQ(arm->hitPoints, 1200);
    EXPECT_EQ(beacon->hp, 4800);

    const int before = health->health;
    ASSERT_TRUE(WaitUntil([&] { return hero->Layer() == layer::kHero; }, 2.5f));
    EXPECT_LT(health->health, before);
    // Heights are left out, since only the place on the floor where he is let go matters here.
    EXPECT_LT(Distance(hero->Position().WithY(0), arm->Position().WithY(0)), 0.01f);
    Step(2);
    EXPECT_EQ(arm->Layer(), layer::kTarget);
}

TEST_F(BeaconTest, TheFirstBeamMarksTheFloorAfterFifteenSecondsThenSweepsTowardsTheHeroAndBurns) {
    Place();
    // At 1.1 the hero draws the sweep to the right; the next test puts him at 0.6 and gets the one
    // to the left.
    hero->SetPosition({1.1f, kGroundY, -0.3f});
    Wait(14.95f);
    EXPECT_EQ(Marks(), 0);
    Wait(0.1f);
    EXPECT_EQ(Marks(), 4);
    EXPECT_FALSE(Part("BeamPivot/Beam")->IsActive());
    Wait(2.5f);
    EXPECT_EQ(Marks(), 0);
    EXPECT_TRUE(Part("BeamPivot/Beam")->IsActive());
    EXPECT_TRUE(Part("BeamPivot")->Get<ClipPlayer>()->IsPlaying(clip::BeaconClipSweepRight));
    EXPECT_TRUE(AudioController::IsPlaying(sound::BeaconSoundBeamLoop));
    EXPECT_TRUE(HeroGetsHurt(8));
}

TEST_F(BeaconTest, ABeamCutShortLetsItsHumDieAwayAndAResetTakesItsMarksAway) {
    // The beam's own timer is switched off, so that the messages alone decide when a beam starts.
    Place(", beamTimerOn: false");
    hero->SetPosition({0.6f, kGroundY, -0.3f});
    beacon->Send(msg::BeamAttack);
    Wait(3);
    EXPECT_TRUE(Part("BeamPivot")->Get<ClipPlayer>()->IsPlaying(clip::BeaconClipSweepLeft));
    beacon->Send(msg::StopBeam);
    EXPECT_FALSE(Part("BeamPivot/Beam")->IsActive());
    // Stopping hides the beam at once, but the hum is given time to fade and has to be gone after
    // 3.1 s.
    Wait(3.1f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::BeaconSoundBeamLoop));

    beacon->Send(msg::BeamAttack);
    Wait(1);
    EXPECT_EQ(Marks(), 4);
    // Sent while the marks are still on the floor, before the beam has come. The marks must go
    // immediately, and the 3 s that follow would be enough for a beam that had not been called
    // off.
    beacon->Send(msg::ResetBeam);
    EXPECT_EQ(Marks(), 0);
    Wait(3);
    EXPECT_FALSE(Part("BeamPivot/Beam")->IsActive());
    EXPECT_FALSE(AudioController::IsPlaying(sound::BeaconSoundBeamLoop));
}

TEST_F(BeaconTest, ItsDeploymentRevealsTheWingsThenEachArmsGear) {
    Place();
    const char* deployed[] = {"PistonA", "CogA",    "PistonB", "CogB",        "PistonC",
                              "CogC",    "PistonD", "CogD",    "Front/WingL", "Front/WingR"};
    // Counts how many of the ten parts are visible; which ones they are is not checked.
    const auto shown = [&] {
        int count = 0;
        for (const char* path : deployed) count += Part(path)->Get<Renderer>()->IsEnabled();
        return count;
    };
    EXPECT_EQ(shown(), 0);
    beacon->Send(msg::DeploySequence);
    // Each wait adds to those before it, so the counts are taken at 0.45, 0.55, 2.05, 2.25, 2.55
    // and 2.65 s after the cue.
    const std::pair<float, int> times[] = {{0.45f, 1}, {0.1f, 2}, {1.5f, 4}, {0.2f, 6}, {0.3f, 8}, {0.1f, 10}};
    for (const auto& [wait, count] : times) {
        Wait(wait);
        EXPECT_EQ(shown(), count) << wait;
    }
    beacon->Send(msg::HideDeployRenderers);
    EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace cinder
