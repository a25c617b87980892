/*
 * Wakes the two giants, the heart (EnemyUnit01) and the crown (EnemyUnit02), beside the skiff and
 * checks what they need to start, how long they take to rise, what they do in the fight and how
 * they fall. A giant is placed, given a step to start in, and then called by message. From there
 * the tests wait to just before and just after a moment and read layers, hit points and pool
 * counts on both sides of it. The cues a giant sends to the rest of the stage are counted through
 * the fixture's ear.
 */
#include "game/enemies/great_unit.h"
#include "platform/sprites/renderer.h"
#include "skiff_test.h"

namespace cinder {
namespace {

class GreatUnitTest : public SkiffTest {
protected:
    // The step between placing and calling lets the giant start first, and it is in its start that
    // it takes its hit points. The gap is measured to the right of the skiff: at 0.15 the heart
    // burns her as soon as it hatches, so a test that needs her unhurt must pass a wider one.
    Ref<GreatUnit> Call(PrefabName prefab, Message call, float gap = 0.15f) {
        const Ref<GreatUnit> giant = Instantiate(prefab, kSkiffPlace + kRight * gap)->Get<GreatUnit>();
        Step();
        giant->Send(call);
        return giant;
    }

    /// Blows as the skiff's darts land: on the giant itself, whatever they carry.
    static void Strike(const Ref<GreatUnit>& giant, int blows) {
        // No step passes between the blows, so a whole run of them lands at one moment of the
        // fight. The 999 is there to show that the amount is ignored: 199 such blows take 199
        // points, not 199 times 999.
        for (int blow = 0; blow < blows; ++blow) giant->Send(msg::DamageMessage, 999);
    }

    // This child carries the layer that tells whether the giant can be struck: kDead while the
    // heart hatches and once the crown has fallen, kTarget while the heart fights.
    Ref<GameObject> Body(const Ref<GreatUnit>& giant) const { return giant->Object()->FindChild(ObjectName{"Body"}); }
};

TEST_F(GreatUnitTest, WithoutThePoolOfWhatTheyFlingTheGiantsStopAsTheyStart) {
    // The pool goes, and a step passes, before a giant is placed, so both of them start with it
    // already missing.
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    for (const PrefabName prefab : {prefab::EnemyUnit01, prefab::EnemyUnit02}) {
        SCOPED_TRACE(prefab.Text());
        const Ref<GreatUnit> giant = Instantiate(prefab, kSkiffPlace + kRight * 0.15f)->Get<GreatUnit>();
        Step();
        EXPECT_GE(TakeErrors("EffectPool"), 1);
        EXPECT_EQ(giant->maxHp, 0) << "its hit points are taken after";
        giant->Object()->Destroy();
        Step();
    }
}

// Both wake to the sound controller; the heart wakes to the camera too, the crown finds it as it starts. What a
// failed wake leaves unfound stays so: the heart that never found its clips stops again as it starts.
TEST_F(GreatUnitTest, AGiantWithoutItsSoundControllerOrItsCameraStopsWhereItLooksForIt) {
    const struct {
        PrefabName giant;
        Tag needed;
        std::string_view where;
        int startStops;
    } cases[] = {{prefab::EnemyUnit01, tag::AudioControllerTag, "in Awake", 1},
                 {prefab::EnemyUnit02, tag::AudioControllerTag, "in Awake", 0},
                 {prefab::EnemyUnit01, tag::CameraTag, "in Awake", 0},
                 {prefab::EnemyUnit02, tag::CameraTag, "in Start", 0}};
    for (const auto& [giant, needed, where, startStops] : cases) {
        SCOPED_TRACE(Concat(giant, " ", needed));
        const Ref<GameObject> found = Require(needed);
        // Switched off rather than destroyed: the search wants an active object, so this is enough
        // to fail it, and the same object can be switched on again for the next case.
        found->SetActive(false);
        const Ref<GameObject> placed = Instantiate(giant, kSkiffPlace + kRight * 0.15f);
        Step();
        EXPECT_EQ(TakeErrors(Concat(where, ": no active object is tagged ", needed)), 1);
        EXPECT_EQ(TakeErrors("in Start: used an empty reference to a Animation"), startStops);
        // The giant is removed before the tagged object comes back, so the next case begins with
        // the scene whole and no half-woken giant in it.
        placed->SetActive(false);
        placed->Destroy();
        found->SetActive(true);
        Step();
    }
}

TEST_F(GreatUnitTest, TheHeartHatchesThenThrobsAndBurnsWhateverTouchesIt) {
    const Ref<GreatUnit> heart = Instantiate(prefab::EnemyUnit01, kSkiffPlace + kRight * 0.15f)->Get<GreatUnit>();
    // A bystander that is neither the giant nor the skiff, laid right on the heart's body so that
    // they touch from the first moment.
    const Ref<BlowCounter> neighbour = Make("{layer: 9, SphereCollider: {radius: 0.05}}")->Add<BlowCounter>();
    neighbour->SetPosition(Body(heart)->Position());
    Wait(1);
    EXPECT_EQ(SkiffHealth(), skiff->health->maxHealth) << "asleep until the stage calls it";
    EXPECT_EQ(LiveCount(pool::EffectPool, prefab::Unit01PrefabPulse), 0);

    heart->Send(msg::BossStartMessage);
    // The hatching takes about two seconds: at 1.95 s the body is still on the dead layer and
    // harmless, at 2.05 s it is a target and has burnt the skiff exactly once, for 10.
    Wait(1.95f);
    EXPECT_EQ(SkiffHealth(), skiff->health->maxHealth);
    EXPECT_EQ(Body(heart)->Layer(), layer::kDead);
    const float before = skiff->Position().x;
    Wait(0.1f);
    EXPECT_EQ(Body(heart)->Layer(), layer::kTarget);
    EXPECT_EQ(SkiffHealth(), skiff->health->maxHealth - 10);
    Wait(0.5f);
    EXPECT_LT(skiff->Position().x, before - 0.05f) << "knocked away from it, to the left";
    EXPECT_GE(neighbour->blows, 1) << "it burns whatever touches it, not the hero's side alone";

    // A ring every 0.7 s of the fight.
    Wait(2.1f);
    EXPECT_GE(LiveCount(pool::EffectPool, prefab::Unit01PrefabPulse), 1);
    EXPECT_EQ(heart->hp, heart->maxHp);
}

TEST_F(GreatUnitTest, EveryBlowCostsOnePointAndTheLastFellsTheHeartOnceWhateverFollows) {
    for (const bool skiffStands : {true, false}) {
        SCOPED_TRACE(skiffStands);
        // Set up again by hand, so that both rounds count cues from zero and meet an unhurt skiff;
        // without it the second round would inherit the first one's fall.
        SetUp();
        const Ref<GreatUnit> heart = Call(prefab::EnemyUnit01, msg::BossStartMessage, 0.6f);
        Wait(2.1f);
        // Of 200 hit points this leaves one. Of the three blows that follow, the first fells the
        // heart and the other two must change nothing.
        Strike(heart, 199);
        EXPECT_EQ(heart->hp, 1);
        EXPECT_EQ(ear->Count(msg::StageCueMessageB), 0);
        Strike(heart, 3);
        EXPECT_FALSE(heart->active);
        EXPECT_EQ(skiff->Layer(), layer::kDead);
        // Her health is emptied after the fall but before the blasts are over, which is early
        // enough to keep LinkedUnitDownMessage from being sent at all.
        if (!skiffStands) skiff->health->health = 0;
        Wait(3.68f);
        EXPECT_EQ(ear->Count(msg::LinkedUnitDownMessage), 0) << "not before the seventeenth blast is over";
        EXPECT_TRUE(heart->Object()->FindChild(object::ModelChild)->Get<Renderer>()->IsEnabled());
        Wait(0.05f);
        EXPECT_FALSE(heart->Object()->FindChild(object::ModelChild)->Get<Renderer>()->IsEnabled());
        Strike(heart, 2);
        Wait(4);
        EXPECT_EQ(ear->Count(msg::StageCueMessageB), 1);
        EXPECT_EQ(ear->Count(msg::StageCueMessageC), 1);
        EXPECT_EQ(ear->Count(msg::LinkedUnitDownMessage), skiffStands ? 1 : 0);
    }
}

TEST_F(GreatUnitTest, TheCrownThrowsAtOnceAndCallsUpOneMoveInEveryTenSeconds) {
    const Ref<GreatUnit> crown = Call(prefab::EnemyUnit02, msg::AppearRoutine, 0.6f);
    // It rises for about 2.5 s, inactive at 2.45 and active at 2.55. The first throw leaves its
    // hand some 0.6 s later, between 3.05 and 3.15.
    Wait(2.45f);
    EXPECT_FALSE(crown->active);
    Wait(0.1f);
    EXPECT_TRUE(crown->active);
    Wait(0.5f);
    EXPECT_EQ(LiveCount(pool::EffectPool, prefab::Unit02PrefabThrown), 0) << "the first throw is still winding up";
    Wait(0.1f);
    EXPECT_EQ(LiveCount(pool::EffectPool, prefab::Unit02PrefabThrown), 1);
    ASSERT_TRUE(WaitUntil([&] { return SkiffHealth() < skiff->health->maxHealth; }, 2)) << "the ink strikes her";

    EXPECT_TRUE(WaitUntil([&] { return ear->Count(msg::SpecialSignalA) + ear->Count(msg::SpecialSignalB) == 1; }, 11));
    // The ten seconds do not run during the move's 3.19 s, and the next waits for a throw to end.
    Wait(12.6f);
    // The next move is due no sooner than 10 + 3.19 = 13.19 s after the first, so 12.6 s is still
    // too early, while 14.6 s leaves time for a throw to end.
    EXPECT_EQ(ear->Count(msg::SpecialSignalA) + ear->Count(msg::SpecialSignalB), 1);
    Wait(2);
    EXPECT_EQ(ear->Count(msg::SpecialSignalA) + ear->Count(msg::SpecialSignalB), 2);
}

TEST_F(GreatUnitTest, TheCrownFallsOnceAndIsGoneSixSecondsAfterItsCollapse) {
    const Ref<GreatUnit> crown = Call(prefab::EnemyUnit02, msg::AppearRoutine, 0.6f);
    Wait(3);
    // These leave the crown standing, as the silent cue shows. The two after them bring it down,
    // and each cue must still be heard once, not once per blow.
    Strike(crown, 299);
    EXPECT_EQ(ear->Count(msg::HideControlsMessage), 0);
    Strike(crown, 2);
    EXPECT_EQ(Body(crown)->Layer(), layer::kDead);
    for (const Message cue :
         {msg::HideControlsMessage, msg::StageCueMessageA, msg::StageCueMessageB, msg::StageCueMessageC})
        EXPECT_EQ(ear->Count(cue), 1) << cue.Text();
    // Taken at the fall: what is already in the air may run out later, so the count may shrink but
    // must not grow.
    const int thrown = LiveCount(pool::EffectPool, prefab::Unit02PrefabThrown);
    Wait(3.75f);
    EXPECT_EQ(ear->Count(msg::LinkedUnitDownMessage), 1);
    // The collapse ends by 3.75 s. At 9.65 s after the fall the crown is still there and at 9.75 s
    // it is gone, about six seconds on.
    Wait(5.9f);
    EXPECT_TRUE(crown->Object()->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(crown->Object()->IsActive());
    EXPECT_LE(LiveCount(pool::EffectPool, prefab::Unit02PrefabThrown), thrown) << "no throw after the fall";
}

TEST_F(GreatUnitTest, TheSkiffsDartsStrikeItThroughItsBodyOneHitPointEach) {
    const Ref<GreatUnit> heart = Call(prefab::EnemyUnit01, msg::AppearRoutine, 0.6f);
    Wait(2.1f);
    Require(tag::ActionButtonTagA)->Send(msg::FindPartnerF);
    const Vector2 button = PixelOf(Require(tag::ActionButtonTagA));
    Feed().TouchDown(7, button);
    Wait(1);
    Feed().TouchUp(7, button);
    // The touch is up by now; this gives the last darts time to cross the gap. Held for 1 s, the
    // button fires at 0.05, 0.24, 0.43, 0.62 and 0.81 s, and a sixth would be due only at 1.00, as
    // the finger lifts.
    Wait(0.6f);
    EXPECT_EQ(heart->hp, heart->maxHp - 5) << "a dart every 0.19 s from 0.05 s";
}

}  // namespace
}  // namespace cinder
