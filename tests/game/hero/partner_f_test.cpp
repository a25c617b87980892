/*
 * Flies a skiff character through the arena and checks her steering, steam, shots, purse,
 * flinches, blows and fall, and what is saved when the scene ends. There is no SetUp: each test
 * calls Fly, which saves the money, enters the scene, switches the hero off and spawns her on a
 * lead point. The stick moves that point and her body trails it, so speed is measured on the
 * point. Tests drive her with axes, a touch or messages, then read her fields, the live pooled
 * objects and a watcher on the stage's object that counts her falls.
 */
#include "game/hero/partners/partner_f.h"
#include "game/names/combat.h"
#include "game/names/effects.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/stage/stage_layout.h"
#include "hero_test.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Counts what the stage hears of her fall.
class FallWatcher final : public Script {
public:
    static void Describe(ScriptType<FallWatcher>& type) {
        type.On(msg::PlayerCharacterDownMessage, [](FallWatcher& self) { ++self.downs; });
    }
    int downs = 0;
};

/// The skiff in the arena, as on her stages: the hero is there but switched off, and the attack button fires.
class SkiffFlight : public HeroTest {
protected:
    SkiffFlight() { UseScripts<FallWatcher>(); }

    void Fly(int money = 120) {
        // Saved before the scene is entered, because her record starts from it: Fly(99980) and a
        // catch of 15 make 99995. A second call in one test begins afresh.
        SaveApi::Save(save::heroRecordValue, money);
        Enter();
        hero->Object()->SetActive(false);
        watcher = Require(tag::StageStateTag)->Add<FallWatcher>();
        Make("{name: RunnerLeadPoint}");
        // The point and the skiff start at the same spot, so she has no distance to make up before
        // the first input.
        Require(object::RunnerLeadPoint)->SetPosition({0.3f, kGroundY, -0.3f});
        skiff = Instantiate(prefab::PartnerF, Vector3{0.3f, kGroundY, -0.3f})->Get<PartnerControllerF>();
        Require(tag::ActionButtonTagA)->Send(msg::FindPartnerF);
        Wait(0.5f);
    }

    /// How far the lead point goes.
    Vector3 Moved(float x, float z, float seconds) {
        // Measures the point rather than her lagging body. Full stick sideways moves it 0.5 a
        // second, so half a second gives 0.25.
        const Vector3 from = Require(object::RunnerLeadPoint)->Position();
        Feed().SetAxis(key::HorizontalAxis, x);
        Feed().SetAxis(key::VerticalAxis, z);
        Wait(seconds);
        Feed().SetAxis(key::HorizontalAxis, 0);
        Feed().SetAxis(key::VerticalAxis, 0);
        return Require(object::RunnerLeadPoint)->Position() - from;
    }

    Ref<PartnerControllerF> skiff;
    Ref<FallWatcher> watcher;
};

TEST_F(SkiffFlight, GlidesAfterTheStickFasterInDepthAndRollsIntoTheTurn) {
    Fly();
    EXPECT_NEAR(Moved(1, 0, 0.5f).x, 0.25f, 0.01f);
    EXPECT_LT(skiff->Position().x, Require(object::RunnerLeadPoint)->Position().x - 0.02f) << "the body trails it";
    // 0.15 in 0.2 s is 0.75 a second, against 0.5 sideways.
    EXPECT_NEAR(Moved(0, -1, 0.2f).z, -0.15f, 0.01f) << "depth is 1.5 times as fast";
    // Angles read from 0 to 360, so a roll of -8 shows as 352. After 0.2 s she is between -3 and
    // -8, still easing into it.
    const float roll = skiff->Object()->FindChild(object::ModelChild)->LocalEulerAngles().z;
    EXPECT_TRUE(roll > 352 && roll < 357) << roll << ": rolling into the turn, towards -8";
    // With the stick released, the body has time to catch up with the point.
    Wait(1);
    EXPECT_NEAR(Distance(skiff->Position(), Require(object::RunnerLeadPoint)->Position()), 0, 0.01f);
}

TEST_F(SkiffFlight, APushLeavesHerOneSteeringAStepSoAWalkEndsAStepFurther) {
    // Steered twice a step, the second steering no longer sees a mark that the first has just reached.
    float walked[2] = {};
    // Index 0 holds the plain walk and index 1 the pushed one, each flown in a fresh scene so that
    // both start alike.
    for (const bool pushed : {false, true}) {
        Fly();
        if (pushed) skiff->Object()->Send(msg::PushFlash);
        EXPECT_EQ(skiff->pushed, pushed);
        const float from = Require(object::RunnerLeadPoint)->Position().x;
        skiff->Object()->Send(msg::WalkToMessage, skiff->Position() + Vector3{0.2f, 0, 0});
        Wait(2);
        walked[pushed] = Require(object::RunnerLeadPoint)->Position().x - from;
    }
    EXPECT_GT(walked[0], 0.2f);
    // At 0.5 a second, one step covers 0.5 / kStepsPerSecond, and the pushed walk ends just that
    // much further on.
    EXPECT_NEAR(walked[1] - walked[0], 0.5f / kStepsPerSecond, 0.001f);
}

TEST_F(SkiffFlight, HerSkiffPuffsSteamInBurstsFromTheEffectPool) {
    Fly();
    const auto puffs = [&] { return Live(prefab::PopPrefab, pool::EffectPool); };
    ASSERT_TRUE(WaitUntil([&] { return !puffs().empty(); }, 1));
    const float first = Time::Now();
    const Ref<GameObject> puff = puffs().front();
    // The puff is looked at as soon as it is seen, so it has hardly left the spot beside her where
    // it appeared.
    EXPECT_NEAR(Distance(puff->Position(), skiff->Position() + Vector3{0.05f, 0.2f, -0.1f}), 0, 0.02f);
    EXPECT_NEAR(puff->LocalEulerAngles().x, 35, 0.1f);
    ASSERT_TRUE(WaitUntil([&] { return puffs().size() > 1; }, 1));
    EXPECT_GE(Time::Now() - first, 0.05f);
    // Puffs come 0.05 to 0.1 s apart; the extra step allows for the wait noticing one only at a
    // step's end.
    EXPECT_LE(Time::Now() - first, 0.1f + kStepSeconds);
    // Waits until 0.6 s after the first puff. Gaps of 0.1 to 0.05 s give 6 to 12 more, 7 to 13 in
    // all, and the bounds below leave one to spare at each end.
    Wait(0.6f - (Time::Now() - first));
    EXPECT_GE(puffs().size(), 6u);
    EXPECT_LE(puffs().size(), 14u);
    EXPECT_TRUE(Live(prefab::RunDustPrefab).empty()) << "she raises no dust in the air";
}

TEST_F(SkiffFlight, InASceneShortOfThePoolOfHerSteamAndShotsSheStopsAsSheStarts) {
    Fly();
    const auto make = [] { return Instantiate(prefab::PartnerF, Vector3{0.3f, kGroundY, -0.3f}); };
    // The skiff already flying is handed over too, and exactly one error is expected from the new
    // one's controller.
    EXPECT_EQ(StartErrorsWithout(pool::EffectPool, skiff->Object(), make, "PartnerControllerF"), 1);
}

TEST_F(SkiffFlight, InASceneWithoutTheBackdropOfSlowedTimeSheStopsAsSheWakes) {
    Fly();
    // The working skiff goes first, so that errors taken below come from the new one. The step
    // after the loop lets the removals finish before she wakes.
    skiff->Object()->Destroy();
    for (GameObject* object : AllObjects())
        if (object->GetTag() == tag::SlowMotionOverlayTag) object->Destroy();
    Step();
    Instantiate(prefab::PartnerF, Vector3{0.3f, kGroundY, -0.3f});
    EXPECT_EQ(TakeErrors("PartnerControllerF on 'PartnerF', in Awake"), 1);
    Step();
    TakeErrors("");  // and whatever the half-woken one breaks after
}

TEST_F(SkiffFlight, FiresWhileTheAttackButtonIsHeld) {
    Fly();
    const auto shots = [&] { return Live(prefab::PeriodicEffectPrefab, pool::EffectPool).size(); };
    // Her stages have no hero to read the key: the button is touched.
    const Vector2 button = PixelOf(Require(tag::ActionButtonTagA));
    Feed().TouchDown(7, button);
    // At 0.03 s no shot is due; at 0.08 s there is the one from 0.05 s; at 0.27 s also the one
    // from 0.24 s, while a third would wait until 0.43 s.
    Wait(0.03f);
    EXPECT_EQ(shots(), 0u);
    Wait(0.05f);
    EXPECT_EQ(shots(), 1u) << "the first 0.05 s after the press";
    Wait(0.19f);
    EXPECT_EQ(shots(), 2u) << "then every 0.19 s";
    Feed().TouchUp(7, button);
    Wait(0.5f);
    EXPECT_EQ(shots(), 0u);
}

TEST_F(SkiffFlight, KeepsWhatSheGathersUnderTheCapWhenTheSceneEnds) {
    Fly(99980);
    skiff->Object()->Send(msg::AddRecord, 15);
    EXPECT_EQ(skiff->record, 99995);
    // The sum is in the save at once, before the scene ends.
    EXPECT_EQ(SaveApi::LoadOr(save::heroRecordValue, 0), 99995);
    // 99995 + 15 would be 100010, so the record stops at the cap of 99999.
    skiff->Object()->Send(msg::AddRecord, 15);
    EXPECT_EQ(skiff->record, 99999);
    EXPECT_EQ(Require(tag::RecordDisplayTag)->Get<TextMesh>()->Text(), "99999");
    skiff->Object()->Send(msg::HazardDamageMessage, 20);
    // Lets the blow's short lock pass before she is healed; 20 lost and 5 regained leave her 15
    // below full.
    Wait(0.5f);
    skiff->Heal(5);
    const int health = skiff->health->health;
    EXPECT_EQ(health, skiff->health->maxHealth - 15);
    // The hidden hero's own copies must not undo hers as the scene goes.
    Load("Arena");
    EXPECT_EQ(SaveApi::LoadOr(save::heroRecordValue, 0), 99999);
    EXPECT_EQ(SaveApi::LoadOr(save::savedHealth, 0), health);
}

TEST_F(SkiffFlight, AFlinchByNameLeansHerAwayFromTheBlowWithItsNumberAndTheLockIsTheStagesToSet) {
    Fly();
    const Ref<GameObject> model = skiff->Object()->FindChild(object::ModelChild);
    const Ref<BoneAnimation> figure = model->Get<BoneAnimation>();
    const int full = skiff->health->health;
    const struct {
        Message flinch;
        float facing;
        ClipName played, stopped;
    } flinches[] = {
        {msg::HurtFront, 1, clip::clipHurtA, clip::clipHurtB},
        {msg::HurtFront, -1, clip::clipHurtB, clip::clipHurtA},
        {msg::HurtBack, 1, clip::clipHurtB, clip::clipHurtA},
        {msg::HurtBack, -1, clip::clipHurtA, clip::clipHurtB},
    };
    for (const auto& flinch : flinches) {
        SCOPED_TRACE(flinch.flinch.Text());
        // The sign of the model's x scale is the way she faces; Abs drops the sign left by the
        // last pass and keeps the size. Turning her round swaps the clip, and so does a blow from
        // behind, so the two together cancel out.
        model->SetScaleX(Abs(model->LocalScale().x) * flinch.facing);
        skiff->Object()->Send(flinch.flinch, 2.f);
        EXPECT_TRUE(figure->IsPlaying(flinch.played));
        EXPECT_FALSE(figure->IsPlaying(flinch.stopped));
        EXPECT_FALSE(Live(prefab::HeroDamageNumberPrefab).empty());
        // Her number ends in a puff of dust, a little above her, that goes first.
        const auto puffs = Live(prefab::DustPuffPrefab);
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_NEAR(Distance(puffs[0]->Position(), skiff->Position() + kUp * 0.08f), 0, 1e-4f);
        Wait(0.2f);
        EXPECT_TRUE(Live(prefab::DustPuffPrefab).empty());
        // With the 0.2 s above this is 0.75 s, enough for her number to vanish, so the next pass
        // sees only its own number and puff.
        Wait(0.55f);
    }
    EXPECT_EQ(skiff->health->health, full) << "a flinch alone costs nothing";

    // The lock is the flag of her own layout that lets her through the walls.
    const Ref<StageLayout> layout = skiff->Get<StageLayout>();
    // The lock is read from the layout's flag, which must follow both messages, not just the
    // first.
    skiff->Object()->Send(msg::LockControls);
    EXPECT_TRUE(layout->skipSideLimits);
    skiff->Object()->Send(msg::UnlockControls);
    EXPECT_FALSE(layout->skipSideLimits);
}

TEST_F(SkiffFlight, HerPurseMovesRightWithEachNewDigitUntilTheFifthAndBumpsUntilItIsFull) {
    Fly(5);
    const Ref<GameObject> purse = Require(tag::RecordDisplayTag);
    EXPECT_FLOAT_EQ(purse->LocalPosition().x, 1.975674f);
    constexpr float kLeft = 3;  // where the purse was put before the catch
    // Each record is the running sum from 5: 5 + 4 = 9, 9 + 1 = 10, and so on to 99990 + 20, cut
    // to 99999. With one to four digits a catch sets x for that length, even when the length is
    // unchanged, as at 9999. With five digits x is left alone. The last catch adds nothing, so
    // there is no bump.
    const struct {
        int amount, record;
        float x;
        bool bumps;
    } catches[] = {
        {4, 9, 1.975674f, true},      {1, 10, 2.055904f, true},      {90, 100, 2.148898f, true},
        {900, 1000, 2.263901f, true}, {8999, 9999, 2.263901f, true}, {1, 10000, kLeft, true},
        {89990, 99990, kLeft, true},  {20, 99999, kLeft, true},      {20, 99999, kLeft, false},
    };
    for (const auto& caught : catches) {
        SCOPED_TRACE(caught.record);
        // Stops the last bump and moves the purse off its place, so that neither a clip still
        // playing nor an old x can pass for the work of this catch.
        purse->Get<Animation>()->StopAll();
        purse->SetLocalX(kLeft);
        skiff->Object()->Send(msg::AddRecord, caught.amount);
        EXPECT_EQ(skiff->record, caught.record);
        EXPECT_EQ(purse->Get<TextMesh>()->Text(), Concat(caught.record));
        EXPECT_FLOAT_EQ(purse->LocalPosition().x, caught.x);
        EXPECT_EQ(purse->Get<Animation>()->IsPlaying(clip::RecordBumpClip), caught.bumps);
    }
    // Each sum rose over her in the number of a hazard's blow.
    const auto numbers = Live(prefab::HazardNumberPrefab);
    // No time passes in the loop, so all the numbers are still live, the one for the catch that
    // added nothing included.
    ASSERT_EQ(numbers.size(), std::size(catches));
    EXPECT_EQ(numbers.back()->Get<TextMesh>()->Text(), "20");
}

TEST_F(SkiffFlight, ABlowHurtsAndIsFollowedByAKnockBackAndAShortGuard) {
    Fly();
    const int full = skiff->health->health;
    skiff->Object()->Send(msg::HeroDamageMessageB, 8);
    skiff->Object()->Send(msg::HeroDamageMessageB, 8);
    EXPECT_EQ(skiff->health->health, full - 16) << "the guard drops blows only after a knock-back";
    // The blow's place is 0.1 to her right, so she is thrown left, and the guard starts with the
    // throw.
    skiff->Object()->Send(msg::KnockBackRoutine, skiff->Position() + Vector3{0.1f, 0, 0});
    EXPECT_FALSE(skiff->knockbackReady);
    skiff->Object()->Send(msg::HazardDamageMessage, 8);
    EXPECT_EQ(skiff->health->health, full - 16) << "dropped while the guard lasts";
    skiff->Object()->Send(msg::AddRecord, 5);
    EXPECT_EQ(skiff->record, 120) << "nothing is gathered while she reels";
    Wait(0.5f);
    EXPECT_LT(skiff->Position().x, 0.3f - 0.08f) << "knocked away from the blow";
    EXPECT_FALSE(skiff->hurtLock);
    skiff->Object()->Send(msg::AddRecord, 5);
    EXPECT_EQ(skiff->record, 125);
}

TEST_F(SkiffFlight, WhatSheTouchesEveryStepHurtsHerOnceAndKnocksHerAwayFromIt) {
    Fly();
    const int full = skiff->health->health;
    const Vector3 hazard = skiff->Position() + Vector3{0.05f, 0, 0};
    // Damage and its place arrive together every step, as from something she keeps touching. The
    // first pair costs 10 and knocks her back; the guard then drops the nine blows that follow.
    for (int step = 0; step < 10; ++step) {
        skiff->Object()->Send(msg::DamageMessage, 10);
        skiff->Object()->Send(msg::HitPointMessage, hazard);
        Step();
    }
    EXPECT_EQ(skiff->health->health, full - 10);
    Wait(0.5f);
    // She began 0.05 left of the hazard, so this asks for at least another 0.05 away from it.
    EXPECT_LT(skiff->Position().x, hazard.x - 0.1f);
}

// Her fall's hit stop runs beside one the stage began: the stage's still ends the slow motion at its own time.
TEST_F(SkiffFlight, AHitStopTheStageBeganEndsTheSlowMotionAtItsOwnTimeThoughSheFallsDuringIt) {
    Fly();
    skiff->Object()->Send(msg::HitStopRoutine);
    // Real time, since game time itself runs slow during the hit stop.
    const float begun = Time::Real();
    ASSERT_TRUE(WaitUntil([] { return Time::Scale() < 1; }, 1));
    // Takes all her health while the stage's slow motion is still running.
    skiff->Object()->Send(msg::HeroDamageMessageA, skiff->health->health);
    ASSERT_TRUE(WaitUntil([] { return Time::Scale() == 1; }, 3));
    EXPECT_LT(Time::Real() - begun, 1) << "a restarted one would hold it past a second";
}

TEST_F(SkiffFlight, ABlowJustBeforeTheLastLeavesHerDownForGoodAndABlowWhileDownBringsHerDownAgain) {
    Fly();
    // Leaves her 2, so the next blow is the last and lands 0.2 s later, while the first one's 0.3
    // s lock still runs. That lock's end must not free her.
    skiff->Object()->Send(msg::HeroDamageMessageA, skiff->health->health - 2);
    Wait(0.2f);
    skiff->Object()->Send(msg::HeroDamageMessageA, 2);
    EXPECT_EQ(skiff->health->health, 0);
    EXPECT_FLOAT_EQ(Time::Scale(), 1) << "the slow motion comes after the flash";
    Wait(0.5f);
    EXPECT_TRUE(skiff->hurtLock) << "the earlier blow's 0.3 s are over, and she stays down";
    // None of the three may change her now: no health lost, nothing gathered, nothing healed.
    skiff->Object()->Send(msg::HeroDamageMessageA, 5);
    skiff->Object()->Send(msg::AddRecord, 5);
    skiff->Object()->Send(msg::HealMessageB, 5);
    EXPECT_EQ(skiff->record, 120);
    // The fall waits 1.5 s of game time, some of it slowed; the blow while down tells the stage again after its own.
    ASSERT_TRUE(WaitUntil([&] { return watcher->downs > 0; }, 3));
    // The blow while down came 0.5 s after the last one, so its own telling is still on the way.
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_TRUE(WaitUntil([&] { return watcher->downs == 2; }, 3));
    EXPECT_TRUE(skiff->hurtLock);
    EXPECT_EQ(skiff->health->health, 0) << "no lower than she is";
    EXPECT_EQ(skiff->Object()->Layer(), 14);
}

}  // namespace
}  // namespace cinder
