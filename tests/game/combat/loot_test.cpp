/*
 * Breaks props, opens chests, catches pickups and trades at stands in a running stage, then checks
 * what the hero gains and what the engine reports. A test places an object, strikes it with the
 * attack key or sends it the blow as a message, lets game time pass, and reads layers, pools,
 * money, health, sounds or errors. Several tests copy the game's random generator and repeat its
 * draws ahead of a spawn, so they depend on the order in which the spawned object draws. Others
 * take away a pool, tag or name and expect an error at a given moment.
 */
#include <set>

#include "combat_test.h"
#include "game/hero/hero_skin_switcher.h"
#include "game/names/battle.h"
#include "game/names/hud.h"
#include "game/stage/stage_layout.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/random.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// Holds the moves that several tests share. The layer tells them a target's state: on `kProp` it
// can still be struck, on `kDead` it is out of play.
class LootTest : public CombatTest {
protected:
    /// Attacks with the real key until the target is out of play. Gives whether it is.
    bool BeatUp(Ref<GameObject> target) {
        // Twelve blows at 0.9 seconds bound the loop to about eleven seconds of game time. A move
        // to some third layer ends it too, and then the answer is false, because the return asks
        // for `kDead` and not merely for a change.
        for (int blow = 0; blow < 12 && target->Layer() == layer::kProp; ++blow) {
            // Placing and turning him again before the key press keeps any shift from the last
            // blow from making this one miss.
            hero->SetPosition(spot);
            controller->FaceRight();
            Press(key::AttackKey);
            Wait(0.9f);
        }
        return target->Layer() == layer::kDead;
    }

    /// Steps onto every pickup once it lies still.
    void GatherPickups() {
        // Coins cannot be taken during their first second, as the test of amounts below checks, so
        // a much shorter wait would fail the expectation in the loop.
        Wait(2.5f);
        for (const Ref<GameObject>& pickup : Live("PickupPrefab")) {
            hero->SetPosition(pickup->Position());
            Step(2);
            EXPECT_FALSE(pickup->IsActive());
        }
    }

    // The 0.6 seconds let an offer open or close around the hero. A stand makes no offer right
    // after it is placed, but has one after this wait.
    void StandAt(Vector3 position) {
        hero->SetPosition(position);
        Wait(0.6f);
    }

    Ref<HeroSkinSwitcher> Costumes() const { return hero->Get<HeroSkinSwitcher>(); }
};

TEST_F(LootTest, TheHeroBreaksEveryPropIntoItsPieces) {
    // The number is what a single break puts into the effects pool, so a change to a prop's debris
    // has to be matched here.
    const std::pair<std::string, int> kPieces[] = {{"CrateProp", 7},    {"BarrelProp", 7},    {"StoneLampProp", 8},
                                                   {"JarProp", 5},      {"FruitCartProp", 6}, {"BoilerProp", 6},
                                                   {"BarricadeProp", 6}};
    for (const auto& [name, pieces] : kPieces) {
        SCOPED_TRACE(name);
        const Ref<GameObject> prop = Place(name, kRight * 0.15f);
        // The witness has to be there before the first blow, since it counts messages over the
        // whole beating.
        const Ref<Witness> listener = prop->Add<Witness>();
        ASSERT_TRUE(BeatUp(prop));
        // The condition turns into 1 or 0: the boiler and the barricade must report their break
        // exactly once, the other five props not at all.
        EXPECT_EQ(listener->Count(msg::PropBrokenMessage), name == "BoilerProp" || name == "BarricadeProp");
        for (const GameObject* part : prop->Children()) EXPECT_FALSE(part->Get<Renderer>()->IsEnabled());

        // A blow that still reaches it breaks it again.
        Wait(3);
        // An empty pool shows that the first break's pieces have gone, so the count below belongs
        // to the extra blow alone.
        EXPECT_EQ(Pool(pool::EffectPool).Count(), 0);
        // Sent straight to the prop, the blow arrives although the prop has left the layer on
        // which it can be struck.
        prop->Send(msg::HitCountMessage);
        EXPECT_EQ(Pool(pool::EffectPool).Count(), pieces);
    }
}

TEST_F(LootTest, ABlowOnAnyPropOrChestIsHeard) {
    for (const char* name : {"CrateProp", "BarrelProp", "PlainChest"}) {
        const Ref<GameObject> prop = Place(name, kRight * 0.15f);
        hero->SetPosition(spot);
        controller->FaceRight();
        Press(key::AttackKey);
        // The sound belongs to the moment the blow lands, not to the key press, hence up to a
        // second of waiting.
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::PropHitSound); }, 1)) << name;
        prop->Destroy();
        // Without this pause the last round's sound could still be playing and pass the next check
        // by itself.
        Wait(2);
    }
    // A chest's second hit sound can be asked for by name.
    Place("PlainChest", kRight * 0.5f)->SendRequired(msg::PlayHitSoundA);
    EXPECT_TRUE(AudioController::IsPlaying(sound::HitSoundA));
}

TEST_F(LootTest, AMachineClangsOnlyAtTheBlowItCounts) {
    for (const char* name : {"BoilerProp", "BarricadeProp"}) {
        SCOPED_TRACE(name);
        const Ref<GameObject> prop = Place(name, kRight * 0.15f);
        // Silencing the sound first makes both checks below mean something: it must stay silent
        // after the notice and start with the counted blow.
        AudioController::Stop(sound::PropHitSoundB);
        // A shot's notice that it struck first is no blow.
        prop->Send(msg::FirstHitMessage);
        EXPECT_FALSE(AudioController::IsPlaying(sound::PropHitSoundB));
        prop->Send(msg::HitCountMessage);
        EXPECT_TRUE(AudioController::IsPlaying(sound::PropHitSoundB));
        prop->Destroy();
        Wait(1);
    }
}

TEST_F(LootTest, APropShortOfWhatItSpawnsStopsAsItStartsAndOneWithoutTheEffectsControllerAsItWakes) {
    // The crate lists a real piece before the missing one, the boiler the missing one alone. Both
    // must report it once, so a good entry in the list does not hide a bad one.
    AddContent("prefabs",
               "ChiplessCrate: {extends: CrateProp, BreakablePropC: {debris: [PropDebrisPrefabC, MissingPiece]}}\n"
               "ChiplessBoiler: {extends: BoilerProp, BreakablePropA: {debris: [MissingPiece]}}");
    for (const char* name : {"ChiplessCrate", "ChiplessBoiler"}) {
        Place(name);
        EXPECT_EQ(TakeErrors("MissingPiece"), 1) << name;
    }

    // The reference is taken while the object is still active, so that it can be switched on again
    // further down.
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    effects->SetActive(false);
    Make("{extends: PlainChest}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    const Ref<GameObject> jar = Make("{extends: JarProp}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    // The controller is back before the blow, yet the jar still fails. It looked for the
    // controller as it woke, and a later return does not mend that.
    effects->SetActive(true);
    // Its blows still count, but stop before they show anything.
    jar->Send(msg::HitCountMessage);
    EXPECT_EQ(TakeErrors(""), 1);
    EXPECT_EQ(Pool(pool::EffectPool).Count(), 0);
    EXPECT_EQ(jar->Layer(), layer::kProp);
}

TEST_F(LootTest, APropWithNoBreakCloudToSpareSoundsItsBreakButThrowsNothing) {
    // A limit of one, used up by the spawn that follows, leaves the jar's own request for a cloud
    // unanswered.
    Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::BreakEffectPrefab, .limit = 1});
    ASSERT_TRUE(Pool(pool::StagePool).Spawn(prefab::BreakEffectPrefab, spot + kUp * 5));
    const Ref<GameObject> jar = Place("JarProp", kRight);
    AudioController::Stop(sound::BreakSound);
    // Each blow fails once, which gives the 20 errors. Twenty are sent because drops are a matter
    // of chance: at three in ten, a jar that still dropped things would pass unnoticed with a
    // chance of 0.7 to the 20th, below one in a thousand.
    for (int blow = 0; blow < 20; ++blow) jar->Send(msg::HitCountMessage);
    EXPECT_EQ(TakeErrors("break effect"), 20);
    EXPECT_TRUE(AudioController::IsPlaying(sound::BreakSound));
    EXPECT_EQ(jar->Layer(), layer::kDead);
    EXPECT_EQ(Pool(pool::EffectPool).Count(), 0);
    for (const char* kind : {"PickupPrefabA", "PickupPrefabB", "PickupPrefabC"}) EXPECT_TRUE(Live(kind).empty());
}

TEST_F(LootTest, AChestInASceneWithoutItsItemPoolStopsAsItStartsAndOpensAtTheFirstBlow) {
    // The pool has to go before the chest is placed, since the error is expected as the chest
    // starts.
    LosePool(pool::ItemPool);
    const Ref<GameObject> chest = Place("PlainChest", kRight * 0.15f);
    EXPECT_EQ(TakeErrors("TreasureChest"), 1);
    chest->Send(msg::HitCountMessage);
    EXPECT_EQ(chest->Layer(), layer::kDead);
    // No count is asserted here, so how often the opening complains of the missing pool is left
    // free.
    TakeErrors("no pool");
}

TEST_F(LootTest, ALooseCogFliesLeftOnAZeroDrawAndRightOnAOne) {
    for (int life = 0; life < 12; ++life) {
        // A generator built from the current state runs ahead without moving the game's own. It
        // must be made before the spawn, or it would start after the cog's draws.
        RandomGenerator ahead(State().random.State());
        // The side is the fifth draw. The bounce count is skipped here with `Value` but read with
        // `Range` in the next test, so both rely on either call moving the generator by one step.
        // A new draw ahead of the side breaks this prediction.
        for (int draw = 0; draw < 4; ++draw) ahead.Value();  // speed, drift, bounces, launch speed
        // The upper end is left out, so the draw is 0 for left or 1 for right.
        const bool left = ahead.Range(0, 2) == 0;
        const Ref<GameObject> cog = Pool(pool::UnitPool).Spawn(Prefab("LooseCogPrefab"), spot + kRight * 0.3f);
        const float from = cog->Position().x;
        Step(3);
        // Comparing two truth values covers both directions in one line: a cog that moves right
        // when a 0 was drawn fails just as one that moves left on a 1.
        EXPECT_EQ(cog->Position().x < from, left) << life;
        Pool(pool::UnitPool).DespawnAll();
    }
}

TEST_F(LootTest, ALooseCogHopsThreeOrFourTimesThenRestsOutOfReachAndLeavesACoin) {
    for (int life = 0; life < 6; ++life) {
        SCOPED_TRACE(life);
        RandomGenerator ahead(State().random.State());
        for (int draw = 0; draw < 2; ++draw) ahead.Value();  // speed, drift
        // One draw in three, the 0, gives four hops; a 1 or a 2 gives three.
        const int hops = ahead.Range(0, 3) == 0 ? 4 : 3;
        const Ref<GameObject> cog = Pool(pool::UnitPool).Spawn(Prefab("LooseCogPrefab"), spot + kRight * 0.3f);
        const Ref<Renderer> body = cog->FindChild(ObjectName("Body"))->Get<Renderer>();
        int takeOffs = 0;
        bool aloft = false;
        // The body's picture going dark marks the end of the hops; the six seconds stop a cog that
        // would not come to rest.
        for (float t = 0; body->IsEnabled() && t < 6; t += Time::Delta()) {
            Step();
            // A take-off is a step above the ground that follows one on it. Heights of ground, up,
            // up, ground, up count as two. The cog has to be seen on the ground between two hops,
            // or they merge into one.
            if (!aloft && cog->Position().y > kGroundY) ++takeOffs;
            aloft = cog->Position().y > kGroundY;
            // Whatever moved it in flight, it lies out of reach once it rests.
            if (t > 0.9f && t < 1) cog->SetLayer(layer::kProp);
        }
        EXPECT_EQ(takeOffs, hops);
        EXPECT_EQ(cog->Layer(), layer::kDead);
        // The cog itself stays active for a while after its body is hidden, and the coin and the
        // burst are looked for once it has gone.
        ASSERT_TRUE(WaitUntil([&] { return !cog->IsActive(); }, 1.5f));
        EXPECT_EQ(Live("PickupPrefabA").size(), 1u);
        EXPECT_EQ(Live("DefeatBurstPrefab").size(), 1u);
        Wait(1.1f);
        EXPECT_TRUE(Live("DefeatBurstPrefab").empty());
        // A coin lies about for far longer than one round, so without this the next life would
        // count two.
        Pool(pool::StagePool).DespawnAll();
    }
}

TEST_F(LootTest, ThreePropsInTenDropMoneyOrFood) {
    const Ref<GameObject> jar = Place("JarProp", kRight);
    // A broken jar breaks again at a further blow, so one jar gives 300 samples without any game
    // time passing.
    for (int i = 0; i < 300; ++i) jar->Send(msg::HitCountMessage);
    // One break in ten should give each kind, so 30 are expected. The spread is the root of 300 ×
    // 0.1 × 0.9, about 5.2, and the margin of 14 is some 2.7 times that.
    for (const char* kind : {"PickupPrefabA", "PickupPrefabB", "PickupPrefabC"})
        EXPECT_NEAR(static_cast<double>(Live(kind).size()), 30, 14) << kind;
    Health() = 1;
    GatherPickups();
    // Even the fewest pickups allowed above, 16 of each kind, pay at least 16 × 1 + 16 × 3 = 64.
    // The healing kind gives 8 or more apiece, far beyond the 50 asked for below.
    EXPECT_GT(Money(), 60);
    EXPECT_GT(Health(), 50);
}

TEST_F(LootTest, PickupsPayTheirAmountsButNotBeforeTheyAreArmed) {
    struct Case {
        const char* prefab;
        bool heals;
        int low, high;
        // Seconds from the spawn during which the hero's touch must do nothing.
        float inert;
        // Left empty, it sends nothing.
        Message order{};
    };
    // The weakened row stands before the plain one of the same prefab. Should a reused pickup stay
    // weakened, its 4 to 6 would miss the plain row's lowest amount of 8.
    for (const Case& c : {Case{"PickupPrefabA", false, 1, 1, 1}, Case{"PickupPrefabB", false, 3, 6, 1},
                          Case{"PickupPrefabC", true, 4, 6, 1, msg::SetWeakened}, Case{"PickupPrefabC", true, 8, 14, 1},
                          Case{"PickupPrefabD", false, 4, 10, 0.52f}, Case{"SnackPrefab", true, 5, 20, 0.52f},
                          Case{"SmallSnackPrefab", true, 2, 4, 0.52f}}) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(c.prefab);
            // Starting from 1 leaves room below the hero's full health and makes the gain easy to
            // read: a health of 9 afterwards means 8.
            Health() = 1;
            const int money = Money();
            const Ref<GameObject> pickup = Spawn(c.prefab);
            if (c.order) pickup->Send(c.order);
            const float born = Time::Now();
            ASSERT_TRUE(WaitUntil([&] {
                // The hero follows the pickup at ground height at each check, so it is taken as
                // soon as it allows and the time measured is close to its inert time.
                hero->SetPosition(pickup->Position().WithY(kGroundY));
                return !pickup->IsActive();
            }));
            EXPECT_GE(Time::Now() - born, c.inert);
            const int gain = c.heals ? Health() - 1 : Money() - money;
            EXPECT_GE(gain, c.low);
            EXPECT_LE(gain, c.high);
        }
    }
}

TEST_F(LootTest, ACoinDrawsItsSpinItsSpeedsAndItsFirstHopBeforeItsSide) {
    for (int life = 0; life < 6; ++life) {
        RandomGenerator ahead = State().random;
        // These two results go unused, but they must be drawn to reach the speeds. Declarations
        // joined by commas are evaluated from left to right, so the order of names below is the
        // order of draws too.
        ahead.Value();
        ahead.Range(1, 18);
        const float side = ahead.Range(0.05f, 0.2f), depth = ahead.Range(-0.05f, 0.05f);
        // The sign is drawn last although it belongs to the side speed: a 1 sends the coin right,
        // a 2 left.
        const float hop = ahead.Range(2.1f, 2.5f), sign = ahead.Range(1, 3) == 1 ? 1.f : -1.f;
        const Ref<GameObject> coin = Spawn("PickupPrefabA", kRight * 0.5f);
        const Vector3 from = coin->Position();
        Step();
        const Vector3 moved = (coin->Position() - from) / Time::Delta();
        EXPECT_NEAR(moved.x, side * sign, 1e-3f);
        EXPECT_NEAR(moved.z, depth, 1e-3f);
        // Gravity already acts in the first step, before the coin moves. With steps of 0.02
        // seconds, a hop of 2.3 would show as 2.3 - 0.17 = 2.13.
        EXPECT_NEAR(moved.y, hop - 8.5f * Time::Delta(), 1e-3f);
        Pool(pool::EffectPool).Despawn(coin);
    }
}

TEST_F(LootTest, ACoinKeepsItsWallsForItsFirstTwoSecondsByARoutineOfItsName) {
    const Ref<GameObject> coin = Spawn("PickupPrefabA", kRight * 0.5f);
    const Ref<Script> trap = coin->GetByClassName("HazardTrapA");
    // The routine and the layout are checked together at both ends, because stopping the routine
    // by its name is no use if the walls stay on, and the reverse.
    EXPECT_TRUE(trap->IsRunning(msg::CompanionRoutineName));
    EXPECT_TRUE(coin->Get<StageLayout>()->IsEnabled());
    Wait(2.05f);
    EXPECT_FALSE(trap->IsRunning(msg::CompanionRoutineName));
    EXPECT_FALSE(coin->Get<StageLayout>()->IsEnabled());
    Pool(pool::EffectPool).Despawn(coin);
}

TEST_F(LootTest, ACoinFindsTheLeftWallAsItIsMade) {
    const Ref<GameObject> wall = Require(object::LeftWallMarker);
    // With the left wall renamed, a search by its name finds nothing; the object itself stays
    // where it is.
    wall->SetName(object::RightWallMarker);
    // A prefab of a new name has no earlier instance waiting in the pool. A reused coin would have
    // found its wall long ago and raise no error.
    AddContent("prefabs", "NewCoin: {extends: PickupPrefabA}");
    Spawn("NewCoin", kRight * 0.5f);
    EXPECT_EQ(TakeErrors("LeftWallMarker"), 1);
    wall->SetName(object::LeftWallMarker);
}

TEST_F(LootTest, APickupInASceneWithoutTheHeroFailsAsItIsSpawnedAndAgainAsItStarts) {
    // A coin draws its whole flight first; a treasure looks for the hero before its look or its clip.
    for (const auto& [prefab, draws] : {std::pair{"PickupPrefabA", 6}, {"PickupPrefabD", 0}}) {
        SCOPED_TRACE(prefab);
        // Another tag hides the hero from the search and leaves him otherwise untouched.
        hero->SetTag(tag::ZoneTagA);
        AddContent("prefabs", Concat("Lone", prefab, ": {extends: ", prefab, "}"));
        const std::uint64_t before = State().random.State();
        const Ref<GameObject> pickup = Spawn(Concat("Lone", prefab));
        EXPECT_EQ(TakeErrors("PlayerTag"), 1);
        // The coin's six are the spin pair, side, depth, hop and sign of the test above. None for
        // the treasure shows that it fails before it draws anything.
        EXPECT_EQ(DrawsSince(before), draws);
        if (const auto clip = pickup->GetInChildren<Animation>()) {
            EXPECT_FALSE(clip->IsPlaying());
        }
        Step();
        // One error came with the spawn and was taken above, so this one belongs to the first
        // step.
        EXPECT_EQ(TakeErrors("PlayerTag"), 1);
        hero->SetTag(tag::PlayerTag);
        pickup->SetActive(false);
    }
}

TEST_F(LootTest, ATrapFindsItsWallsAndItsClipsAsItWakesNotAsItIsSpawned) {
    const struct {
        const char* prefab;
        void (*complete)(GameObject&);  ///< Gives it later what it lacked as it woke.
        const char* lacking;
    } traps[] = {{"{extends: SpinningCoin, HazardTrapA: {body: Body, message: AddRecord}}",
                  [](GameObject& trap) { trap.Add<StageLayout>()->SetEnabled(false); }, "StageLayout"},
                 {"{extends: Pickup, HazardTrapC: {body: Body, message: AddRecord}}",
                  [](GameObject& trap) { trap.FindChild(ObjectName::From("Body"))->Add<Animation>(); }, "Animation"}};
    for (const auto& trap : traps) {
        SCOPED_TRACE(trap.lacking);
        AddContent("prefabs", Concat("Lacking", trap.lacking, ": ", trap.prefab));
        const Ref<GameObject> first = Spawn(Concat("Lacking", trap.lacking));
        Step();
        EXPECT_EQ(TakeErrors(Concat("empty reference to a ", trap.lacking)), 1);
        trap.complete(*first);
        Pool(pool::EffectPool).Despawn(first);
        // The pool must hand back the same instance; on a fresh one, the error below would prove
        // nothing about when the trap looks.
        ASSERT_EQ(Spawn(Concat("Lacking", trap.lacking)), first);
        Step();
        // The missing part has been there since before this second spawn. The error comes again
        // because the trap woke only once, in its first life.
        EXPECT_EQ(TakeErrors(Concat("empty reference to a ", trap.lacking)), 1) << "it kept what it found";
        Pool(pool::EffectPool).Despawn(first);
    }
}

TEST_F(LootTest, APlacedTrapWithoutAMessageHurtsOnce) {
    const int health = Health();
    const Ref<GameObject> trap = Place("{extends: Pickup, HazardTrapC: {body: Body, placedInScene: true}}");
    Wait(0.5f);
    EXPECT_FALSE(trap->IsActive());
    EXPECT_LT(Health(), health);
}

TEST_F(LootTest, ChestsPourOutTheirCoinsAndBlinkAway) {
    struct Case {
        const char* chest;
        std::size_t low, high;
    };
    for (const Case& c :
         {Case{"PlainChest", 3, 5}, Case{"EmptyChest", 0, 0}, Case{"RichChest", 8, 8}, Case{"SpecialChest", 10, 10},
          Case{"{extends: RichChest, TreasureChest: {dropB: true}}", 10, 10}}) {
        SCOPED_TRACE(c.chest);
        const Ref<GameObject> chest = Place(c.chest, kRight * 0.22f);
        // The assignment sets health to 1 and adds that 1 to the money. Drops pay in either money
        // or health, so the sum catches both.
        const int before = Money() + (Health() = 1);
        ASSERT_TRUE(BeatUp(chest));
        // He steps away before the count, so that he cannot take a coin as soon as it is armed.
        hero->SetPosition(spot + kLeft);
        EXPECT_GE(Live("PickupPrefab").size(), c.low);
        EXPECT_LE(Live("PickupPrefab").size(), c.high);
        GatherPickups();
        // A pickup pays at least 1, so the gain cannot be smaller than the fewest pickups.
        EXPECT_GE(Money() + Health() - before, static_cast<int>(c.low));
        Wait(1);
        EXPECT_FALSE(chest->GetInChildren<Renderer>()->IsEnabled());
    }
}

TEST_F(LootTest, AChestShowsItsFlashOnlyWhileItHoldsIt) {
    const Ref<GameObject> chest = Place("PlainChest", kRight * 0.6f);
    // Being a reference, this both reads the colour the chest sets and lets the test paint over
    // it.
    Color& shown = chest->FindChild(ObjectName::From("Body"))->Get<Sprite>()->color;
    chest->Send(msg::HitCountMessage);
    Step(3);
    EXPECT_GT(shown.r, 1.f) << "bright at first";
    Wait(0.5f);
    EXPECT_EQ(shown, kWhite);
    // Painting it black is the probe: a chest that still held its colour would write over the
    // black within the next step.
    shown = kBlack;
    Step();
    EXPECT_EQ(shown, kBlack) << "let go once its tween is over";

    // Held again by its name, it shows the flash's last colour for as long as the flash and a tenth.
    chest->Send(msg::HoldFlash);
    Step();
    EXPECT_EQ(shown, kWhite);
    // The two waits close in on the end of the hold: after 0.22 seconds the black is painted over,
    // after a further 0.1 it stays.
    Wait(0.22f);
    shown = kBlack;
    Step();
    EXPECT_EQ(shown, kWhite) << "still held";
    Wait(0.1f);
    shown = kBlack;
    Step();
    EXPECT_EQ(shown, kBlack);
}

TEST_F(LootTest, AChestWithoutItsOwnFlashSettingsEasesInTowardNoColour) {
    AddContent("prefabs",
               "BareChest: {extends: Hittable, TreasureChest: {body: Body, extraRenderer: Shade, "
               "flashFrom: [1, 1, 1, 1], flashTime: 1}, children: {Body: {SpriteAnimator: {}, "
               "Animation: {clips: {ChestHitClip: {}, ChestOpenClip: {}}}}}}");
    const Ref<GameObject> chest = Place("BareChest", kRight * 0.6f);
    const Color& shown = chest->FindChild(ObjectName::From("Body"))->Get<Sprite>()->color;
    chest->Send(msg::HitCountMessage);
    Wait(0.5f);
    // With no target colour given, red runs from 1 to 0 in one second. Halfway, a quadratic
    // ease-in has covered 0.5 × 0.5 = 0.25 of the way and leaves 0.75, where a straight fade would
    // show 0.5.
    EXPECT_NEAR(shown.r, 0.75f, 0.03f) << "eased in";
    Wait(0.5f);
    EXPECT_NEAR(shown.r, 0.f, 0.05f);
}

TEST_F(LootTest, AnAmbushChestLetsAnEnemyOut) {
    Place("AmbushChest", kRight)->Send(msg::HitCountMessage);
    Step(2);
    EXPECT_EQ(Live("ChestUnitPrefab").size(), 1u) << "the pool's own chest unit";
    EXPECT_EQ(stage->groupB.aliveCount, 1);

    // A stage can disarm a trap and arm it again.
    const Ref<GameObject> plain = Place("AmbushChest", kRight * 0.5f), trap = Place("AmbushChest", kLeft * 0.5f);
    plain->Send(msg::Arm, false);
    plain->Send(msg::Arm, true);
    trap->Send(msg::Arm, false);
    plain->Send(msg::HitCountMessage);
    trap->Send(msg::HitCountMessage);
    Step(2);
    // One enemy is left from the first chest and one comes from the rearmed one; a disarmed chest
    // that sprang as well would make it three.
    EXPECT_EQ(stage->groupB.aliveCount, 2) << "only the armed one springs";
    EXPECT_EQ(trap->Layer(), layer::kProp) << "the other takes its blows";
}

TEST_F(LootTest, AChestShortOfWhatItLetsOutOrThrowsUpFailsAtTheStepThatNeedsIt) {
    // A chest that has let its references go fails at its next blow.
    const Ref<GameObject> cleared = Place("PlainChest", kRight * 0.5f);
    cleared->Send(msg::ClearReferences);
    cleared->Send(msg::HitCountMessage);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    cleared->Destroy();

    const Ref<GameObject> chest = Place("PlainChest", kRight * 0.5f);
    // The pool goes after the chest has started, so the failure falls on the reveal and not on the
    // start.
    LosePool(pool::StagePool);
    chest->Send(msg::RevealSequence);
    EXPECT_EQ(TakeErrors("no pool"), 1);
}

TEST_F(LootTest, ASpecialChestHoldsABladeToTakeAndAnnouncesAHeroUnlessItsHintIsSet) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const auto open = [&] {
        const Ref<GameObject> chest =
            Place("{extends: SpecialChest, TreasureChest: {dropE: true, dropG: true}}", kRight * 0.6f);
        // Four blows are enough to open this chest.
        for (int i = 0; i < 4; ++i) chest->Send(msg::HitCountMessage);
    };
    // Its hint flag holds the notice back, whether or not the hero is owned.
    SaveApi::Save(save::HintFlag(6), 1);
    open();
    EXPECT_EQ(director->Count(msg::HintMessage), 0);

    Wait(1);
    // Access through `at` throws if no blade was dropped, where an index would read past the end.
    const Ref<GameObject> blade = Live("ItemPickupPrefab").at(0);
    StandAt(blade->Position());
    const int offered = Costumes()->pendingCostume;
    EXPECT_TRUE((std::set{29, 32, 39, 43}.contains(offered))) << offered;
    StandAt(spot);
    EXPECT_EQ(Costumes()->pendingCostume, 0);
    StandAt(blade->Position());
    Press(key::SelectKey);
    Wait(0.3f);
    EXPECT_EQ(Costumes()->selectedCostume, offered);
    EXPECT_FALSE(blade->IsActive());
    // The taken blade is inactive, so the one counted here is what the hero held before, dropped
    // in exchange.
    EXPECT_EQ(Live("ItemPickupPrefab").size(), 1u) << "the old blade";

    SaveApi::Save(save::HintFlag(6), 0);
    // Hero 8 is marked as owned, and the notice still comes: the hint flag alone decides.
    SaveApi::Save(save::HeroUnlockFlag(8), 1);
    open();
    ASSERT_EQ(director->Count(msg::HintMessage), 1);
    EXPECT_EQ(director->heard.back().amount, 8);
}

TEST_F(LootTest, ADroppedBladeOffersItselfOnlyOnceStillAndOnlyTheFirstOfTwoDrivesThePanel) {
    const Ref<Renderer> card = Require(tag::InfoPanelTag)->FindChild(ObjectName("Card"))->Get<Renderer>();
    const auto shows = [&] { return card->IsEnabled(); };
    const auto drop = [](int type) {
        const Ref<GameObject> blade = Pool(pool::ItemPool).Spawn(prefab::ItemPickupPrefab, {});
        blade->Send(msg::ItemTypeMessage, type);
        return blade;
    };
    const Vector3 there = spot + kRight * 0.5f;
    const Ref<GameObject> first = drop(5);
    first->SetPosition(there);
    // Sliding and settling, it is not to be had even by a hero who stays on it.
    for (float held = 0; held < 0.66f; held += Time::Delta()) {
        hero->SetPosition(first->Position());
        Step();
        ASSERT_EQ(Costumes()->pendingCostume, 0) << held;
    }
    Wait(0.1f);
    EXPECT_EQ(Costumes()->pendingCostume, 5);
    EXPECT_TRUE(shows());

    // The second blade settles away from the hero first, so that it is ready to make an offer when
    // it is laid on the first.
    const Ref<GameObject> second = drop(7);
    Wait(0.8f);
    second->SetPosition(first->Position());
    Step(2);
    EXPECT_EQ(Costumes()->pendingCostume, 5) << "the first keeps the offer";
    second->Send(msg::OfferTakenMessage);
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(shows()) << "the panel shows the first, not the one that went";
    EXPECT_FALSE(Costumes()->offerClaimed);

    StandAt(spot);
    EXPECT_FALSE(shows());
    EXPECT_EQ(Costumes()->pendingCostume, 0);
    first->Send(msg::OfferTakenMessage);
}

TEST_F(LootTest, ABladeLyingStillIsStillHeldByTheWalls) {
    const Ref<GameObject> blade = Pool(pool::ItemPool).Spawn(prefab::ItemPickupPrefab, {});
    blade->Send(msg::ItemTypeMessage, 3);
    blade->SetPosition(spot + kRight * 0.5f);
    Wait(1);
    const Ref<GameObject> wall = Require(object::RightWallMarker);
    const Vector3 was = wall->Position();
    // The wall is put 0.1 to the left of the blade, which leaves the blade beyond it. The blade
    // must then be pushed back to the wall's own x.
    wall->SetPosition({blade->Position().x - 0.1f, was.y, was.z});
    Step(2);
    EXPECT_NEAR(blade->Position().x, wall->Position().x, 1e-4f);
    wall->SetPosition(was);
    blade->Send(msg::OfferTakenMessage);
}

TEST_F(LootTest, StandsOpenThePanelAndSell) {
    struct Case {
        const char* stand;
        int price;
        SaveKey owned;
    };
    for (const Case& c :
         {Case{"ConsumableStand", 40, save::optionValue.Numbered(1)}, Case{"BladeStand", 150, save::CostumeUnlock(2)},
          Case{"HeroStand", 600, save::HeroUnlockFlag(5)}}) {
        SCOPED_TRACE(c.stand);
        const Ref<GameObject> stand = Place(c.stand, {0, 0, 0.16f});
        EXPECT_FALSE(Costumes()->offerClaimed) << "not armed yet";
        const int owned = SaveApi::LoadOr(c.owned, 0);

        // One coin short, the purchase must be refused and cost nothing.
        Money() = c.price - 1;
        StandAt(spot);
        EXPECT_TRUE(Costumes()->offerClaimed);
        Press(key::SelectKey);
        EXPECT_EQ(Money(), c.price - 1);

        StandAt(spot + kRight * 0.11f);
        EXPECT_FALSE(Costumes()->offerClaimed);
        EXPECT_EQ(Costumes()->pendingCostume, 0);
        // Three coins more than the price tell a sale from none: with a price of 40, 43 must stay
        // 43 while the panel is closed and become 3 once it has sold.
        Money() = c.price + 3;
        Press(key::SelectKey);
        EXPECT_EQ(Money(), c.price + 3) << "the panel is closed";

        StandAt(spot);
        Press(key::SelectKey);
        Step(2);
        EXPECT_EQ(Money(), 3);
        EXPECT_EQ(SaveApi::LoadOr(c.owned, 0), owned + 1);
        // Walking off first closes the offer, so that the next stand does not start with one left
        // open.
        StandAt(spot + kRight * 0.11f);
        stand->Destroy();
        Pool(pool::ItemPool).DespawnAll();  // the blade that was traded in
    }
}

}  // namespace
}  // namespace cinder
