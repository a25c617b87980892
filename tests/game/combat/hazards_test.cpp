/*
 * Brings combat hazards such as bombs, rockets, traps, saws, kegs and snares out of their prefabs
 * onto a test stage, and checks the blows, effects, sounds, errors and random draws that follow.
 * Listener scripts on victims, or on the hazards themselves, write down what they are told, and
 * the tests read them after stepping time. Many tests take away a tag, a marker or a pool, bring
 * the hazard out and count the errors; the moment an error appears shows when the look-up is made.
 * Others compare the random generator's state before and after, so the number and order of draws
 * are held fixed too. Where a test follows one object through two lives, it relies on the pool
 * handing the same object out again.
 */
#include <cmath>
#include <set>
#include <string>

#include "combat_test.h"
#include "game/combat/combat_hero.h"
#include "game/combat/projectiles/puff_trail.h"
#include "game/hero/player_energy.h"
#include "game/names/hero_cues.h"
#include "platform/audio/audio_controller.h"
#include "platform/content/catalog.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using HazardsTest = CombatTest;

/// Writes down what a puff is told, in order.
class PuffEar final : public Script {
public:
    // Each handler keeps its own copy of the message name, so one loop serves six messages and the
    // list shows them in the order they came. Going back to a pool empties the list, so a reused
    // puff reports its present life alone.
    static void Describe(ScriptType<PuffEar>& type) {
        for (Message name : {msg::RisePuffMessage, msg::FallPuffMessage, msg::PuffStartMessage, msg::DriftUp,
                             msg::DriftDown, msg::TintGrey})
            type.On(name, [name](PuffEar& self) { self.heard.push_back(name); });
        type.On(msg::DespawnedMessage, [](PuffEar& self) { self.heard.clear(); });
    }

    std::vector<Message> heard;
};

TEST_F(HazardsTest, ABombThatStrikesAsItLeavesTheDepthBandExplodesOnce) {
    MakeHeroIntangible();
    const Ref<Witness> victim = AddVictim(layer::kHero, kRight);
    const Ref<GameObject> bomb = Spawn("EnemyBombPrefab", {0.6f, 0.1f, 0});
    Step(8);
    // Its next step is the one that tests for a hit.
    victim->Object()->SetZ(-0.1f);
    bomb->SetPosition(victim->Position() + kUp * 0.1f);
    Step();
    EXPECT_EQ(victim->heard.size(), 1u);
    EXPECT_EQ(Live("BombExplosionPrefab").size(), 1u);
}

TEST_F(HazardsTest, MissilesStrikeOneVictimOrAllAndLeaveOnce) {
    MakeHeroIntangible();
    // The number is how many of two victims in the same place are struck: 1 for a missile that
    // spends itself on one of them, 2 for one that reaches both.
    for (const auto& [name, struck] : {std::pair{"InkBoltPrefab", 1},
                                       {"DriftingMinePrefab", 1},
                                       {"EnemyBombPrefab", 1},
                                       {"InkGlobPrefab", 2},
                                       {"InkBallPrefab", 2},
                                       {"HomingRocketPrefab", 2},
                                       {"AimedShotPrefab", 2}}) {
        const Ref<Witness> first = AddVictim(layer::kHero), second = AddVictim(layer::kHero);
        // The missile carries a Witness too, which counts how often it is told of its own
        // despawning; a second count would mean it was sent back to its pool twice.
        const Ref<Witness> missile = Spawn(name, kUp * 0.1f)->Add<Witness>();
        Wait(0.3f);
        EXPECT_EQ(static_cast<int>(first->heard.size() + second->heard.size()), struck) << name;
        EXPECT_EQ(missile->Count(msg::DespawnedMessage), 1) << name;
        first->Object()->Destroy();
        second->Object()->Destroy();
        Step();
    }
}

TEST_F(HazardsTest, ABombShortOfItsCraterStopsAsItStartsNotAsItLands) {
    AddContent("prefabs", "CraterlessCinder: {extends: FallingCinderPrefab, FallingBomb: {effectName: NoCrater}}");
    Spawn("CraterlessCinder", kUp * 2);
    // Two steps are too few for a fall from a height of 2, so the error counted next belongs to
    // the start and not to the landing.
    Step(2);
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    engine->Errors().clear();
}

/// Notes, as its object comes out of a pool, whether a bomb's blast is already heard.
class BlastEar final : public Script {
public:
    static void Describe(ScriptType<BlastEar>& type) {
        type.On(msg::SpawnedMessage,
                [](BlastEar& self) { self.heard = AudioController::IsPlaying(sound::BombBlastSound); });
    }

    bool heard = false;
};

TEST_F(HazardsTest, ABombIsHeardBeforeItsCraterAndPiecesAppear) {
    UseScripts<BlastEar>();
    // The crater and the pebbles are the usual ones with an ear added, and the cinder is told to
    // use them. Each ear therefore takes its note at the very moment the cinder brings it out,
    // which is what fixes the order of sound and pieces.
    AddContent("prefabs",
               "ListeningCrater: {extends: BlastMarkPrefab, BlastEar: {}}\n"
               "ListeningPebble: {extends: CinderPebblePrefab, BlastEar: {}}\n"
               "ListeningCinder: {extends: FallingCinderPrefab, FallingBomb: {effectName: ListeningCrater, "
               "pieces: ListeningPebble}}");
    Spawn("ListeningCinder");
    Step();
    ASSERT_EQ(Live("ListeningCrater").size(), 1u) << "at the ground already, it bursts in its first step";
    EXPECT_TRUE(Live("ListeningCrater")[0]->Get<BlastEar>()->heard);
    const auto pieces = Live("ListeningPebble");
    ASSERT_EQ(pieces.size(), 3u);
    for (const Ref<GameObject>& piece : pieces) EXPECT_TRUE(piece->Get<BlastEar>()->heard);
}

TEST_F(HazardsTest, AShellBurstDrawsItsMirrorEvenWhenThePoolHasNoEffectToSpare) {
    // Counts the draws from just before the burst until 0.2 s after it. Both measurements cover
    // the same span, so they can be compared without knowing what each draw is for.
    const auto drawsOfABurst = [&] {
        const std::uint64_t before = State().random.State();
        Spawn("AreaBlastPrefab", kRight);
        Wait(0.2f);
        return DrawsSince(before);
    };
    const int withEffect = drawsOfABurst();
    EXPECT_EQ(Live("AreaBlastEffect").size(), 1u);
    Pool(pool::EffectPool).DespawnAll();
    // The effect's pool is cut to a single instance, and the spawn below uses it up, so the second
    // burst gets no effect. If the mirror were drawn only for an effect that came out, this burst
    // would draw less than the first.
    Pool(pool::EffectPool).CreatePrefabPool({.prefab = prefab::AreaBlastEffect, .limit = 1});
    Spawn("AreaBlastEffect", kLeft);
    EXPECT_EQ(drawsOfABurst(), withEffect);
    EXPECT_EQ(Live("AreaBlastEffect").size(), 1u) << "only the one that filled the pool";
}

TEST_F(HazardsTest, AnInkBallWithNoSplashToSpareBurstsUnseenAndGoesBackToItsPool) {
    MakeHeroIntangible();
    // With room for one splash, taken by the instance on the left, the ball has none to show when
    // it bursts. It must still go back to its pool, once.
    Pool(pool::EffectPool).CreatePrefabPool({.prefab = prefab::BlastExplosionPrefab, .limit = 1});
    Spawn("BlastExplosionPrefab", kLeft);
    const Ref<Witness> ball = Spawn("InkBallPrefab", kRight * 0.5f)->Add<Witness>();
    Wait(4.1f);
    EXPECT_EQ(TakeErrors("empty reference"), 0) << "only a splash it was given is turned";
    EXPECT_FALSE(ball->Object()->IsActive());
    EXPECT_EQ(ball->Count(msg::DespawnedMessage), 1);
    EXPECT_EQ(Live("BlastExplosionPrefab").size(), 1u);
    engine->Errors().clear();
}

TEST_F(HazardsTest, AMoverOrFlyerWithNoPartnerToStrikeIsNeverArmedAndNeverLeaves) {
    struct Row {
        const char* name;
        int draws;
        const char* partner;
    };
    // Only the coin's spin is drawn before the look-up that stops it: a treasure draws no look.
    for (const Row& row : {Row{"RushingTreasurePrefab", 0, "PartnerETag"}, Row{"RushingCoinPrefab", 2, "PartnerETag"},
                           Row{"Stage06ShotPrefabA", 0, "PartnerDTag"}, Row{"Stage06ShotPrefabB", 2, "PartnerDTag"}}) {
        // The state is saved before the spawn, so the count covers just what the mover draws while
        // it comes out: 0 for the treasure and the first shot, 2 for the coin and the second shot.
        const std::uint64_t before = State().random.State();
        const Ref<GameObject> mover = Spawn(row.name, kUp * 0.1f);
        EXPECT_EQ(DrawsSince(before), row.draws) << row.name;
        EXPECT_GE(TakeErrors(row.partner), 1) << row.name;
        Wait(3.2f);
        EXPECT_TRUE(mover->IsActive()) << row.name;
        // The body's layer tells whether the mover was armed. After 3.2 s it is still not on the
        // hazard layer, so the failed look-up stopped the mover before that point and not merely
        // before its first strike.
        EXPECT_NE(mover->FindChild(ObjectName{"Body"})->Layer(), layer::kHazard) << row.name;
        ReturnToPool(mover);
        engine->Errors().clear();
    }
}

TEST_F(HazardsTest, AFlyerKeepsThePartnerItFoundUntilItIsToldToLetGo) {
    // Makes a bare listener at an offset from the test's spot. It has no tag yet, so the test
    // decides which of the two can be found as the partner at each launch.
    const auto partner = [&](Vector3 offset) {
        const Ref<GameObject> made = Make("{Witness: {}}");
        made->SetPosition(spot + offset);
        return made->Get<Witness>();
    };
    const Ref<Witness> first = partner(kLeft), second = partner(kRight);
    first->Object()->SetTag(tag::PartnerDTag);
    const Ref<GameObject> flyer = Spawn("FloatingCoinPrefab", kLeft + kUp * 0.5f);
    Step();
    // One step is enough for the flyer to find the first partner. After it is back in its pool the
    // tag moves to the second, so a fresh search would now give a different answer.
    ReturnToPool(flyer);
    first->Object()->SetTag({});
    second->Object()->SetTag(tag::PartnerDTag);

    // The flyer must be the same object, or this would be a first launch and say nothing about
    // what is kept. It comes out right where the second partner stands, so it would strike at once
    // if it had looked again.
    ASSERT_EQ(Spawn("FloatingCoinPrefab", kRight), flyer);
    Step(2);
    EXPECT_EQ(second->Count(msg::HazardDamageMessage), 0) << "the partner of its first launch is kept";
    EXPECT_TRUE(flyer->IsActive());

    // Counted just before the release, so the flyer's own shadow is in the number and exactly one
    // fewer is expected after it.
    const std::size_t shadows = Live("ShadowPrefab").size();
    flyer->Send(msg::ReleaseReferences);
    EXPECT_EQ(Live("ShadowPrefab").size(), shadows - 1) << "a shadow let go of goes back to its pool";
    ReturnToPool(flyer);
    ASSERT_EQ(Spawn("FloatingCoinPrefab", kRight), flyer);
    Step(2);
    EXPECT_EQ(second->Count(msg::HazardDamageMessage), 1) << "found again at the launch after letting go";
    EXPECT_FALSE(flyer->IsActive());
}

TEST_F(HazardsTest, ARushingMoverToldToClearAllLetsGoOfItsPartnerAndItsShadow) {
    const Ref<GameObject> partner = Make("{Witness: {}}");
    partner->SetPosition(spot + kLeft);
    partner->SetTag(tag::PartnerETag);
    const Ref<GameObject> mover = Spawn("RushingCoinPrefab", kRight + kUp * 0.1f);
    Step();
    // The step before this has given the mover its partner and its shadow, so both are there to be
    // let go of. The shadow count falls by one, and the next step fails for want of the partner.
    const std::size_t shadows = Live("ShadowPrefab").size();
    mover->SendRequired(msg::ClearShadowPrefab);
    mover->SendRequired(msg::ClearAll);
    EXPECT_EQ(Live("ShadowPrefab").size(), shadows - 1);
    Step();
    EXPECT_GE(TakeErrors("empty reference"), 1) << "with no partner it fails as it moves";
    ReturnToPool(mover);
}

TEST_F(HazardsTest, ARocketTellsEachPuffWhichWayItDriftsThenStartsIt) {
    UseScripts<PuffEar>();
    std::vector<Ref<GameObject>> stock;
    // Thirty puffs are taken out before any goes back, which makes thirty different objects. Each
    // gets an ear and returns to the pool, so the rocket's trail later draws on puffs that can
    // report what they heard.
    for (int i = 0; i < 30; ++i) stock.push_back(Pool(pool::StagePool).Spawn(prefab::RunDustPrefab, spot));
    for (const Ref<GameObject>& puff : stock) {
        puff->Add<PuffEar>();
        ReturnToPool(puff);
    }
    for (const auto& [mode, drift] :
         {std::pair{msg::StartRising, msg::RisePuffMessage}, std::pair{msg::StartFalling, msg::FallPuffMessage}}) {
        const Ref<GameObject> rocket = Spawn("Boss07PrefabRocket", kUp * 0.6f);
        rocket->Send(mode);
        Step(12);
        int told = 0;
        // Puffs that are in the pool or heard nothing are passed over, so the count of at least 3
        // below is needed: without it the loop could check no puff and still pass.
        for (const Ref<GameObject>& puff : stock)
            if (puff->IsActive() && !puff->Get<PuffEar>()->heard.empty()) {
                EXPECT_EQ(puff->Get<PuffEar>()->heard, (std::vector<Message>{drift, msg::PuffStartMessage}));
                ++told;
            }
        EXPECT_GE(told, 3) << drift.Text();
        ReturnToPool(rocket);
        // Putting the puffs back clears their lists through the despawn message, so the falling
        // round does not read what the rising round left.
        for (const Ref<GameObject>& puff : stock)
            if (puff->IsActive()) ReturnToPool(puff);
    }
}

TEST_F(HazardsTest, ADartStopsAtAColliderWithoutAParent) {
    const Ref<Witness> victim = AddVictim(layer::kTarget);
    const Ref<GameObject> dart = Spawn("DartPrefab", {-0.2f, 0.1f, 0});
    // The victim is a body on its own with no parent. Within five steps the dart has ended on it,
    // yet no blow was passed on.
    Step(5);
    EXPECT_FALSE(dart->IsActive());
    EXPECT_TRUE(victim->heard.empty());
}

TEST_F(HazardsTest, AGliderThatHitsOnTheLeftLineLeavesOnce) {
    // With the view's anchor one unit to the right, the glider comes out at the left line while it
    // also touches its partner. Both are reasons to leave, and it must be told of its despawning
    // once.
    Require(tag::AltTargetTag)->SetPosition(spot + kRight);
    const Ref<Witness> partner = AddVictim(layer::kHero);
    partner->Object()->SetTag(tag::PartnerDTag);
    const Ref<Witness> glider = Spawn("DivingGliderPrefab")->Add<Witness>();
    Step(2);
    EXPECT_EQ(partner->Count(msg::HazardDamageMessage), 1);
    EXPECT_EQ(glider->Count(msg::DespawnedMessage), 1);
}

TEST_F(HazardsTest, AGliderWhoseContentNamesNoRiderLooksForTheGoatAlone) {
    // This body carries PartnerFTag, which the plain glider's content does not name. The error
    // about PartnerDTag shows that the glider does not fall back on whichever partner is there.
    AddVictim(layer::kHero, kRight * 0.5f)->Object()->SetTag(tag::PartnerFTag);
    const Ref<GameObject> glider = Spawn("DivingGliderPrefab");
    Step();
    EXPECT_GE(TakeErrors("PartnerDTag"), 1) << "the skiff is no goat";
    Pool(pool::EffectPool).Despawn(glider);
    TakeErrors("empty reference");
}

TEST_F(HazardsTest, AGliderLaunchesAndFindsItsRiderOnlyAsItsFirstLifeStarts) {
    Require(tag::AltTargetTag)->SetPosition(spot);
    // Without the wing's own flapping, to show what the trap itself does.
    AddContent("prefabs",
               "StillGlider: {extends: DivingGliderPrefab, HazardTrapB: {riderTag: PartnerFTag}, "
               "children: {Wing/Body: {Animation: {play: remove}}}}");
    const Ref<Witness> skiff = AddVictim(layer::kHero, kRight * 0.5f);
    skiff->Object()->SetTag(tag::PartnerFTag);
    const Ref<GameObject> glider = Spawn("StillGlider");
    const Ref<Animation> launcher = glider->FindChild(ObjectName("Wing/Body"))->Get<Animation>();
    Step();
    EXPECT_TRUE(launcher->IsPlaying(clip::TrapLaunchClip));
    // The first life ends here, with its launch played and the skiff found. What follows shows
    // which of the two is done again in a second life: neither is.
    Pool(pool::EffectPool).Despawn(glider);
    // A goat rider who comes along later is not the one it was set on.
    const Ref<Witness> goat = AddVictim(layer::kHero);
    goat->Object()->SetTag(tag::PartnerDTag);
    ASSERT_EQ(Spawn("StillGlider"), glider);
    Step(2);
    EXPECT_FALSE(launcher->IsPlaying(clip::TrapLaunchClip));
    EXPECT_EQ(goat->Count(msg::HazardDamageMessage), 0);
    // Put on top of the skiff, the glider strikes it, although a body with the goat's tag has been
    // there since the second launch. The rider found in the first life is still the one it uses.
    glider->SetPosition(skiff->Position());
    Step();
    EXPECT_EQ(skiff->Count(msg::HazardDamageMessage), 1);

    // The road's own gliders and shards take their launch up again as each later life comes out.
    for (const auto& [prefab, part] : {std::pair{"DivingGliderPrefab", "Wing/Body"}, {"ShardPrefab", "Fall"}}) {
        const Ref<GameObject> trap = Spawn(prefab, kUp);
        Step();
        Pool(pool::EffectPool).Despawn(trap);
        ASSERT_EQ(Spawn(prefab, kUp), trap);
        Step();
        EXPECT_TRUE(trap->FindChild(ObjectName::From(part))->Get<Animation>()->IsPlaying(clip::TrapLaunchClip))
            << prefab;
    }
}

TEST_F(HazardsTest, AGliderInASceneWithoutTheViewsAnchorFailsAsItIsMade) {
    AddVictim(layer::kHero, kRight)->Object()->SetTag(tag::PartnerDTag);
    const Ref<GameObject> anchor = Require(tag::AltTargetTag);
    anchor->SetTag(tag::ZoneTagA);
    // A prefab just added to the content has no instance waiting in a pool, so this glider is
    // newly made and wakes while the anchor cannot be found. One that had woken earlier would
    // already hold its anchor.
    AddContent("prefabs", "LoneGlider: {extends: DivingGliderPrefab}");
    Spawn("LoneGlider");
    EXPECT_EQ(TakeErrors("AltTargetTag"), 1);
    anchor->SetTag(tag::AltTargetTag);
}

TEST_F(HazardsTest, RoadsideHazardsMeasureTheViewByTheRigsAnchor) {
    MakeHeroIntangible();
    const Ref<GameObject> anchor = Require(tag::AltTargetTag);
    anchor->SetPosition(spot);
    const Ref<GameObject> turret = Spawn("TurretPrefab", {0, 0, -0.2f}),
                          carousel = Spawn("TurretCarouselPrefab", kRight);
    Wait(4);
    EXPECT_TRUE(turret->IsActive() && carousel->IsActive());
    // For four seconds the hazards stayed out with the anchor near them. Moving nothing but the
    // anchor, by 2 to the right, sends both away within one step, so the view is measured from the
    // anchor.
    anchor->SetPosition(spot + kRight * 2);
    Step();
    EXPECT_FALSE(turret->IsActive() || carousel->IsActive());
}

TEST_F(HazardsTest, OnlyTheTroopCarouselTurnsBeforeItIsLaunched) {
    for (const auto& [prefab, turns] : {std::pair{"TurretCarouselPrefab", false}, {"TroopCarouselPrefab", true}}) {
        const Ref<GameObject> wheel = Place(prefab)->FindChild(ObjectName::From("Wheel"));
        const Quaternion before = wheel->Rotation();
        Step(6);
        EXPECT_EQ(wheel->Rotation() != before, turns) << prefab;
    }
}

TEST_F(HazardsTest, ACarouselLetsGoOfARiderThatWentBackToItsPool) {
    MakeHeroIntangible();
    const Ref<GameObject> carousel = Spawn("TurretCarouselPrefab", kRight * 0.5f);
    const auto riders = Live("LauncherFollowerPrefab");
    ASSERT_EQ(riders.size(), 4u);
    Step();
    // The rider goes back to its pool without the carousel being told. The step after it gives the
    // carousel the chance to notice before the same body is handed out to someone else.
    Pool(pool::EffectPool).Despawn(riders[0]);
    Step();
    const Vector3 elsewhere = spot + kLeft * 0.5f;
    const Ref<GameObject> reused = Pool(pool::EffectPool).Spawn(Prefab("LauncherFollowerPrefab"), elsewhere);
    ASSERT_EQ(reused, riders[0]) << "the pool hands the same body out again";
    Step(3);
    // A carousel that still held the rider would carry it round with the wheel, so an unchanged
    // position after three steps means it was let go.
    EXPECT_EQ(reused->Position(), elsewhere);
    carousel->SetActive(false);
}

TEST_F(HazardsTest, ATroopCarouselWithNoPoolForItsEffectBringsNoTroops) {
    LosePool(pool::EffectPool);
    const std::size_t troops = Live("EnemyFighterB").size();
    // The effect pool is gone, so the carousel itself has to come from another one. Its clip still
    // starts, but the number of troops stays what it was before the spawn.
    const Ref<GameObject> carousel = Pool(pool::StagePool).Spawn(Prefab("TroopCarouselPrefab"), spot + kRight);
    EXPECT_EQ(TakeErrors("EffectPool"), 1);
    EXPECT_TRUE(carousel->Get<Animation>()->IsPlaying(clip::CarrierClip));
    EXPECT_EQ(Live("EnemyFighterB").size(), troops);
    carousel->SetActive(false);
}

TEST_F(HazardsTest, TheHerosHelpersLookUpWhatTheySpawnAsTheyStart) {
    LosePool(pool::EffectPool);
    hero->AddByClassName("AnimLinkedSpawner");
    Step();
    EXPECT_EQ(TakeErrors("EffectPool"), 1);

    // The first half has taken the effect pool away, and the form below is spawned like any other
    // hazard, so the scene is entered again before the second half loses a different pool.
    Enter();
    LosePool(pool::StagePool);
    const Ref<GameObject> form = Spawn("SkillFormPrefab");
    Step();
    EXPECT_EQ(TakeErrors("StagePool"), 1);
    form->SetActive(false);
}

TEST_F(HazardsTest, ATurretsSightLineStrikesWhateverItTouchesOnAnyLayer) {
    MakeHeroIntangible();
    Require(tag::AltTargetTag)->SetPosition(spot);
    // The victim is on the enemies' layer and not the hero's, so a sight line that looked for the
    // hero's layer alone would pass it by.
    const Ref<Witness> enemy = AddVictim(layer::kTarget);
    Spawn("TurretPrefab", {0, 0, -0.2f});
    Wait(2.3f);
    ASSERT_GT(enemy->Count(msg::DamageMessage), 0);
    EXPECT_EQ(enemy->heard.front().amount, 10);
}

TEST_F(HazardsTest, ATurretToldItsRestDuringABurstRestsOnlyWhatIsLeftAfterIt) {
    MakeHeroIntangible();
    Require(tag::AltTargetTag)->SetPosition(spot);
    const Ref<GameObject> turret = Spawn("TurretPrefab", {0, 0, -0.2f});
    Wait(2.1f);
    // By the times in the note below, the first shot after the short rest comes at 2.7 + 0.5 +
    // 0.25 = 3.45 s, and the check is made at 2.1 + 1.5 = 3.6 s. Had the full 1.5 s of rest begun
    // after the burst, the shot would come at 4.45 s and none would be seen.
    turret->Send(msg::SetIdleTimer, 1.5f);
    Wait(1.5f);  // the burst ended at 2.7 s; half a second of rest and a quarter to the first shot
    EXPECT_EQ(Live("SightShotPrefab").size(), 1u);
}

TEST_F(HazardsTest, ATurretInASceneWithNoEffectsPoolStopsAsItStartsNotAtItsFirstShot) {
    LosePool(pool::EffectPool);
    Place("TurretPrefab");
    EXPECT_EQ(TakeErrors("EffectPool"), 1);
    engine->Errors().clear();
}

TEST_F(HazardsTest, PlacedHazardsHurtTheHeroWhoThenRecovers) {
    for (const auto& [name, order] : {std::pair{"SpikeTrap", Message{}},
                                      {"ThornPatch", {}},
                                      {"SwingingSaw", {}},
                                      {"Crusher", {}},
                                      {"PowderKeg", msg::ThrowChargeRoutine}}) {
        hero->SetPosition(spot);
        // Health() gives a reference, so this one line refills the hero and keeps the full value
        // to compare with. Without the refill, damage from one hazard would carry over into the
        // next round.
        const int health = Health() = hero->Get<PlayerHealth>()->maxHealth;
        // A row with an order is a hazard that must be set off: it is placed 0.4 to the side and
        // told to start. The others stand on the hero and need no order, which the empty message
        // stands for.
        const Ref<GameObject> hazard = Place(name, order ? kRight * 0.4f : Vector3{});
        if (order) hazard->SendRequired(order);
        EXPECT_TRUE(WaitUntil([&] { return Health() < health; }, 4)) << name;
        Wait(0.3f);
        hazard->Destroy();
        // Four seconds let the blow play out, so that the hero must be back to idle on his own; a
        // hero still reeling here would also disturb the next hazard's round.
        Wait(4);
        EXPECT_GT(Health(), 0) << name;
        EXPECT_TRUE(hero->Get<CombatHero>()->IsIdle()) << name;
    }
}

TEST_F(HazardsTest, HazardsFindTheStageAndTheCameraAsTheyBegin) {
    MakeHeroIntangible();
    for (const auto& [name, needed, spawned] : {std::tuple{"SwingingSaw", tag::StageStateTag, false},
                                                {"Crusher", tag::StageStateTag, false},
                                                {"SpikeTrap", tag::CameraTag, false},
                                                {"RollingSawPrefab", tag::CameraTag, true},
                                                {"PowderKeg", tag::CameraTag, false},
                                                {"PowderKeg", tag::PlayerTag, false},
                                                {"ObjectRainPrefab", tag::PlayerTag, true},
                                                {"UnitTester", tag::PlayerTag, false},
                                                {"TurretCarouselPrefab", tag::AltTargetTag, true},
                                                {"TurretPrefab", tag::AltTargetTag, true}}) {
        // The holder keeps existing and merely changes its tag, so one look-up fails and nothing
        // else in the scene goes missing. The tag is given back before the next row, which may
        // need it.
        const Ref<GameObject> holder = FindWithTag(needed);
        holder->SetTag(tag::ZoneTagA);
        const Ref<GameObject> hazard = spawned ? Spawn(name, kRight * 2) : Place(name, kRight * 2);
        // The follower carousel wakes with its four turrets, each of which looks for the anchor too.
        EXPECT_EQ(TakeErrors(needed.Text()), std::string_view(name) == "TurretCarouselPrefab" ? 5 : 1) << name;
        holder->SetTag(needed);
        hazard->SetActive(false);
    }

    // An impact marker looks for the camera before it rolls for a shake, so it fails however the roll falls.
    const Ref<GameObject> camera = FindWithTag(tag::CameraTag);
    camera->SetTag(tag::ZoneTagA);
    AddContent("prefabs", "LoneImpact: {extends: ImpactPrefab}");
    // None of the four is sent back in between, so each spawn makes a new marker that wakes and
    // looks for the camera itself: four markers, four errors.
    for (int life = 0; life < 4; ++life) Spawn("LoneImpact");
    EXPECT_EQ(TakeErrors(tag::CameraTag.Text()), 4);
    camera->SetTag(tag::CameraTag);
}

TEST_F(HazardsTest, KeySpawnersAndTheRainLookUpWhatTheyLetOutAsTheyBegin) {
    struct Case {
        PoolName missing;
        const char *prefab, *script;
        bool spawned = false;
    };
    for (const Case& test :
         {Case{pool::KeySpawnPool, "{extends: StreakTester, children: {Pool: {active: false}}}", "DebugKeySpawnerA"},
          Case{pool::EffectPool, "EffectTester", "DebugKeySpawnerB"},
          Case{pool::UnitPool, "UnitTester", "DebugKeySpawnerC"},
          Case{pool::StagePool, "ObjectRainPrefab", "FallingObjectSpawner", true}}) {
        SCOPED_TRACE(test.prefab);
        Enter();
        PlaceExitMarker();
        // The scene may have no pool of this name to lose. For the first row it is the tester's
        // own child, switched off in the row's content, that leaves the spawner without one.
        if (FindPool(test.missing)) LosePool(test.missing);
        if (test.spawned)
            Pool(pool::ItemPool).Spawn(Prefab(test.prefab), spot + kRight);
        else
            Place(test.prefab, kRight);
        // A single step runs each spawner's start. An error this early can only come from looking
        // ahead, since a spawner that searched at its first spawn would still be silent.
        Step();
        // None of them has spawned anything yet.
        EXPECT_EQ(TakeErrors(test.script), 1);
    }
}

TEST_F(HazardsTest, AKeySpawnerLetsOutTheWayItsReferenceFacesAndNothingEdgeOn) {
    for (const auto& [facing, right, left] : {std::tuple{1.f, 1u, 0u}, {-1.f, 0u, 1u}, {0.f, 0u, 0u}}) {
        const Ref<GameObject> tester = Place("StreakTester");
        // The scale along x gives the facing: 1 lets out to the right, -1 to the left, and 0 is a
        // reference seen edge on, which has no side and so must let out nothing.
        tester->SetScaleX(facing);
        Wait(0.55f);
        EXPECT_EQ(Live("KeySpawnPrefabRight").size(), right) << facing;
        EXPECT_EQ(Live("KeySpawnPrefabLeft").size(), left) << facing;
        tester->Destroy();
        Step();
    }
}

TEST_F(HazardsTest, ASteamVentStingsOnlyWhileTheHeroIsWithinItsBox) {
    MakeHeroIntangible();
    // The offsets bracket the edges of the box. Across, 0.219 stings and 0.221 does not; in depth,
    // 0.119 stings and 0.121 does not. That puts the half sizes near 0.22 and 0.12.
    for (const auto& [offset, stings] : {std::pair{Vector3{0.219f, 0, 0.119f}, true},
                                         {Vector3{-0.219f, 0, -0.119f}, true},
                                         {Vector3{0.221f, 0, 0}, false},
                                         {Vector3{0, 0, 0.121f}, false}}) {
        hero->SetPosition(spot);
        const Ref<GameObject> vent = Place("SteamVentZone", offset);
        // The victim moves along with the vent and so is in its reach in every row. Only the
        // hero's distance changes, and it alone decides whether the victim is stung.
        const Ref<Witness> victim = AddVictim(layer::kTarget, offset);
        Wait(1.1f);
        EXPECT_EQ(victim->Count(msg::ZoneDamageMessage), stings ? 2 : 0) << offset.x << " " << offset.z;
        for (const Witness::Heard& blow : victim->heard) EXPECT_TRUE(blow.amount == 1 || blow.amount == 2);
        vent->Destroy();
        victim->Object()->Destroy();
        Step();
    }
}

TEST_F(HazardsTest, ASteamVentDiesDownAfterItsBlowsAndFades) {
    MakeHeroIntangible();
    for (const int blows : {3, 0}) {
        // A vent with a health of 0 needs no blow to be finished, so it must die down just like
        // one that has taken its three hits.
        const Ref<GameObject> vent =
            Place(blows ? "SteamVentZone" : "{extends: SteamVentZone, HazardZone: {health: 0}}");
        const Ref<Witness> victim = AddVictim(layer::kTarget);
        for (int i = 0; i < blows; ++i) vent->SendRequired(msg::TakeHit);
        const Ref<Renderer> look = vent->FindChild(ObjectName::From("Model"))->Get<Renderer>();
        Wait(0.5f);
        // The fade is caught halfway: after 0.5 s the opacity lies between 0.4 and 0.6, which fits
        // a fade of about one second. At 1.1 s the renderer must be off altogether.
        EXPECT_TRUE(look->IsEnabled() && look->color.a < 0.6f && look->color.a > 0.4f) << blows;
        Wait(0.6f);
        EXPECT_FALSE(look->IsEnabled()) << blows;
        EXPECT_TRUE(victim->heard.empty()) << blows;
        vent->Destroy();
        victim->Object()->Destroy();
        Step();
    }
}

TEST_F(HazardsTest, ASpikeTrapCatchesEnemiesTooAndRearms) {
    MakeHeroIntangible();
    const Ref<Witness> enemy = AddVictim(layer::kTarget, kRight * 0.05f);
    Place("SpikeTrap");
    // The enemy stays on the trap throughout. One blow by 2.5 s and a second by 3.5 s show that
    // the trap arms itself again without the enemy leaving and coming back.
    Wait(2.5f);
    EXPECT_EQ(enemy->Count(msg::DamageMessageC), 1);
    Wait(1);
    EXPECT_EQ(enemy->Count(msg::DamageMessageC), 2);
}

TEST_F(HazardsTest, ASpikeTrapInASceneWithoutTheCameraNeverSprings) {
    MakeHeroIntangible();
    const Ref<GameObject> camera = FindWithTag(tag::CameraTag);
    camera->SetTag(tag::ZoneTagA);
    const Ref<GameObject> trap = Place("SpikeTrap");
    EXPECT_EQ(TakeErrors(tag::CameraTag.Text()), 1);
    camera->SetTag(tag::CameraTag);
    // The camera has its tag back by now, and the trap still fails for want of it: the search was
    // made once, as the trap was placed, and is not repeated. The lamp staying lit shows it
    // stopped before the strike.
    Wait(0.5f);
    EXPECT_GE(TakeErrors("empty reference"), 1);
    EXPECT_FALSE(trap->Get<Animation>()->IsPlaying(clip::TrapStrikeClip));
    EXPECT_TRUE(trap->FindChild(ObjectName::From("Lamp"))->Get<Renderer>()->IsEnabled());
    trap->Destroy();
    engine->Errors().clear();
}

TEST_F(HazardsTest, ASpikeTrapThrowsUpItsOwnBurstAsItStrikes) {
    MakeHeroIntangible();
    Place("SpikeTrap");
    ASSERT_TRUE(WaitUntil([] { return !Live("TrapBurstPrefab").empty(); }, 1));
    const Ref<GameObject> burst = Live("TrapBurstPrefab").front();
    // The size and the height pick out the trap's own use of the burst: it is scaled to 1.3 and
    // set 0.003 below the spot. No plain flash may come out in its place.
    EXPECT_NEAR(burst->LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(burst->Position().y, spot.y - 0.003f, 1e-4f);
    EXPECT_TRUE(Live("FlashEffectPrefab").empty());
    Wait(0.62f);
    EXPECT_FALSE(burst->IsActive());
}

/// Notes where the game's draws stood when it flinched and when it was hurt.
class FlinchWitness final : public Script {
public:
    // Saves the generator's state and not a time, so a test can count afterwards how many draws
    // lie between the flinch and the hurt. Four kinds of blow are listened for, because the
    // hazards under test do not all use the same one.
    static void Describe(ScriptType<FlinchWitness>& type) {
        type.On(msg::HeroHitReactMessage, [](FlinchWitness& self) { self.flinched = State().random.State(); });
        for (Message hurt :
             {msg::HeroDamageMessageC, msg::HeroDamageMessageD, msg::HeroDamageMessageH, msg::HeroDamageMessageG})
            type.On(hurt, [](FlinchWitness& self, int) { self.hurt = State().random.State(); });
    }

    std::optional<std::uint64_t> flinched, hurt;
};

TEST_F(HazardsTest, ASwingingSawStrikesFromItsLeftAsABlastAndFromItsRightAsAChip) {
    Place("SwingingSaw", kRight);
    const Ref<Witness> victim = AddVictim(layer::kHero, kRight);
    // The victim stands where the saw was placed and the saw swings over it for three seconds, so
    // it is met from both sides. Each side has its own blow, and both must have been heard by the
    // end.
    Wait(3);
    EXPECT_GT(victim->Count(msg::HeroDamageMessageH), 0);
    EXPECT_GT(victim->Count(msg::HeroDamageMessageG), 0);
    EXPECT_EQ(victim->Count(msg::HeroDamageMessageI), 0);
}

TEST_F(HazardsTest, APatrollingHazardKeepsMovingWhenItsStrikeFailsAndMeasuresTheHeroOnlyOverAVictim) {
    for (const auto& [name, part] : {std::pair{"SwingingSaw", "Saw"}, {"Crusher", "Weight"}}) {
        SCOPED_TRACE(name);
        // Without the stage to tell, each strike fails after its blow.
        const Ref<GameObject> stage = Require(tag::StageStateTag);
        // The tag is away just while the hazard is placed. The hazard has then missed its stage
        // for good, while the rest of the scene can find it again.
        stage->SetTag(tag::ZoneTagA);
        const Ref<GameObject> hazard = Place(name, kRight);
        stage->SetTag(tag::StageStateTag);
        TakeErrors(tag::StageStateTag.Text());
        const Ref<Witness> victim = AddVictim(layer::kHero, kRight);
        const Ref<GameObject> mover = hazard->FindChild(ObjectName::From(part));
        ASSERT_TRUE(WaitUntil([&] { return !victim->heard.empty(); }, 3));
        const Vector3 struckAt = mover->Position();
        // The mover must have gone more than 0.005 further in the five steps after the blow. A
        // strike that fails in the middle of the patrol must not take the movement down with it.
        Step(5);
        EXPECT_GT(Distance(mover->Position(), struckAt), 0.005f);
        EXPECT_GE(TakeErrors("empty reference"), 1);
        victim->Object()->Destroy();
        hazard->Destroy();
        Step();
        engine->Errors().clear();

        // Without a hero, nothing fails while nothing is under it.
        hero->SetTag(tag::ZoneTagA);
        const Ref<GameObject> lone = Place(name, kRight);
        EXPECT_EQ(TakeErrors(tag::PlayerTag.Text()), 1);
        Step(5);
        EXPECT_EQ(TakeErrors(""), 0);
        hero->SetTag(tag::PlayerTag);
        lone->Destroy();
        Step();
        engine->Errors().clear();
    }
}

TEST_F(HazardsTest, ARollingSawKeepsTheWallsItFoundAtItsFirstLaunch) {
    MakeHeroIntangible();
    const Ref<GameObject> saw = Spawn("RollingSawPrefab", kUp * 0.1f);
    ReturnToPool(saw);
    const Ref<GameObject> wall = Require(object::LeftWallMarker);
    // Switched off, the wall could not be found by a second search, which would raise an error
    // naming it. The silence after the second spawn shows that the saw still holds the walls of
    // its first launch.
    wall->SetActive(false);
    EXPECT_EQ(Spawn("RollingSawPrefab", kUp * 0.1f), saw) << "the pool serves the same saw again";
    EXPECT_EQ(TakeErrors("LeftWallMarker"), 0);
    wall->SetActive(true);
    engine->Errors().clear();
}

TEST_F(HazardsTest, APatrollingHazardDrawsItsDamageOnlyOnceItsVictimHasFlinched) {
    UseScripts<FlinchWitness>();
    // The saw's damage is drawn; the crusher's is always 1.
    for (const auto& [name, draws] : {std::pair{"SwingingSaw", 1}, {"Crusher", 0}}) {
        SCOPED_TRACE(name);
        const Ref<GameObject> hazard = Place(name, kRight);
        // The victim is put together by hand with a collider of its own, because it needs the
        // witness that saves the generator's state in place of the usual one.
        const Ref<GameObject> victim =
            Make("{FlinchWitness: {}, BoxCollider: {center: [0, 0.09, 0], size: [0.07, 0.22, 0.04]}}");
        victim->SetLayer(layer::kHero);
        victim->SetPosition(spot + kRight);
        const Ref<FlinchWitness> witness = victim->Get<FlinchWitness>();
        ASSERT_TRUE(WaitUntil([&] { return witness->hurt.has_value(); }, 3));
        ASSERT_TRUE(witness->flinched);
        // Both counts run up to now, so the draws made after the hurt cancel out. With 6 draws
        // since the flinch and 5 since the hurt, one was made between the two, which is the saw's
        // damage.
        EXPECT_EQ(DrawsSince(*witness->flinched) - DrawsSince(*witness->hurt), draws);
        hazard->Destroy();
        victim->Destroy();
        Step();
    }
}

TEST_F(HazardsTest, ABombsBlastLeavesItsOtherClipsPlayingButADetonationStopsThem) {
    // Glint loops on a layer of its own, so it neither ends by itself nor gives way to the
    // explosion's clip. If it is no longer playing, the order must have stopped it outright.
    AddContent("prefabs",
               "GlintingExplosion: {extends: BombExplosionPrefab, Animation: {clips: {Glint: {layer: 1, "
               "wrap: loop, length: 1}}}}");
    const ClipName glint = ClipName::From("Glint");
    for (const auto& [order, stops] : {std::pair{msg::ExplodeMessage, false}, {msg::Detonate, true}}) {
        SCOPED_TRACE(order.Text());
        const Ref<GameObject> explosion = Spawn("GlintingExplosion");
        const Ref<Animation> clips = explosion->Get<Animation>();
        clips->Play(glint);
        explosion->SendRequired(order);
        EXPECT_TRUE(clips->IsPlaying(clip::BombExplodeClip));
        EXPECT_EQ(clips->IsPlaying(glint), !stops);
        Pool(pool::EffectPool).DespawnAll();
    }
}

TEST_F(HazardsTest, ARocketDrawsEachNewSpeedBeforeItsNextWait) {
    // Only its speed changes in its first step; it flies by it along its own axis.
    AddContent("prefabs",
               "SteadyRocket: {extends: HomingRocketPrefab, HomingProjectile: {forwardSpeed: [0, 10], "
               "depthFollowRate: 0, aimInterval: [100, 100], offsetInterval: [100, 100], speedInterval: [20, 30], "
               "trailInterval: 100}}");
    const Ref<GameObject> rocket = Spawn("SteadyRocket", kRight * 0.5f + kUp * 0.3f);
    const Vector3 from = rocket->Position();
    const std::uint64_t before = State().random.State();
    Step();
    // The rocket flies straight for the whole step, so the distance covered divided by the length
    // of the step gives back the speed it drew.
    const float speed = Distance(rocket->Position(), from) / Time::Delta();
    const float wait = rocket->GetByClassName("HomingProjectile")->GetField("firstSpeedInterval").As<float>();
    // Other things draw in the same step: look for the two draws side by side.
    std::vector<float> draws;
    // Replays the generator from the saved state until there are as many values as the game drew
    // during the step. The replay uses its own generator and leaves the game's untouched.
    for (RandomGenerator dice(before); static_cast<int>(draws.size()) < DrawsSince(before);)
        draws.push_back(dice.Value());
    bool found = false;
    // A speed between 0 and 10 is 10 times its draw, and a wait between 20 and 30 is 20 plus 10
    // times its draw. Draws of 0.3 and then 0.5 give a speed of 3 and a wait of 25. They must be
    // neighbours in that order; drawn the other way round, no pair would fit.
    for (std::size_t i = 0; i + 1 < draws.size(); ++i)
        found |= std::abs(speed - 10 * draws[i]) < 1e-3f && std::abs(wait - (20 + 10 * draws[i + 1])) < 1e-3f;
    EXPECT_TRUE(found) << speed << ", then " << wait;
}

TEST_F(HazardsTest, ARocketWithNoHeroToSeekStillFliesOn) {
    hero->SetTag(tag::ZoneTagA);
    const Ref<GameObject> rocket = Spawn("HomingRocketPrefab", kRight * 0.5f + kUp * 0.3f);
    const Vector3 from = rocket->Position();
    Wait(0.2f);
    EXPECT_GT(Distance(rocket->Position(), from), 0.05f);
    // The missing hero must not break the rocket's start, since its flight depends on what is set
    // up there. The errors belong to the steps that look for a target, and the rocket moves on in
    // spite of them.
    EXPECT_EQ(TakeErrors("in Start"), 0);
    EXPECT_GE(TakeErrors("empty reference"), 1);
    hero->SetTag(tag::PlayerTag);
    engine->Errors().clear();
}

TEST_F(HazardsTest, ABombOrBlastWithoutItsDepthBandFailsAtEveryStep) {
    MakeHeroIntangible();
    const Ref<GameObject> marker = Require(object::BackLimitMarker);
    marker->SetActive(false);
    for (const char* name : {"EnemyBombPrefab", "InkBallPrefab"}) {
        const Ref<GameObject> bomb = Spawn(name, kRight * 0.5f);
        EXPECT_EQ(TakeErrors("BackLimitMarker"), 1) << name;
        // One error comes as the marker is looked for, then exactly one for each of the three
        // steps. The bomb is not switched off by the failure and does not search again.
        Step(3);
        EXPECT_EQ(TakeErrors("empty reference"), 3) << name;
        ReturnToPool(bomb);
    }
    marker->SetActive(true);
    engine->Errors().clear();
}

TEST_F(HazardsTest, ABombOrBlastKeepsTheHeroItFoundInItsFirstLife) {
    MakeHeroIntangible();
    AddContent("prefabs", "KeptBomb: {extends: EnemyBombPrefab}\nKeptBall: {extends: InkBallPrefab}");
    for (const char* name : {"KeptBomb", "KeptBall"}) {
        SCOPED_TRACE(name);
        // With a limit of one, the pool cannot hand out a second bomb in the next life. The test
        // needs the same object, as what it kept from its first life is the question.
        Pool(pool::EffectPool).CreatePrefabPool({.prefab = Prefab(name), .limit = 1});
        const Ref<GameObject> first = Spawn(name, kRight * 0.3f);
        Step();
        ReturnToPool(first);
        // Another object takes the hero's tag, on the bomb's other side.
        hero->SetTag(tag::ZoneTagA);
        const Ref<GameObject> decoy = GameObject::Create("Decoy");
        decoy->SetTag(tag::PlayerTag);
        decoy->SetPosition(spot + kRight);
        const Ref<GameObject> again = Spawn(name, kRight * 0.3f);
        ASSERT_EQ(again, first);
        Step(3);
        // The bomb starts at 0.3, with the hero at 0 and the decoy at 1. Ending to the left of 0.3
        // means that it flew at the hero, although the decoy now has his tag.
        EXPECT_LT(again->Position().x, spot.x + 0.3f) << "it flies at the hero, not the decoy";
        ReturnToPool(again);
        decoy->Destroy();
        hero->SetTag(tag::PlayerTag);
        Step();
    }
}

TEST_F(HazardsTest, BombsAndRocketsLeaveTheirTrailsByName) {
    MakeHeroIntangible();
    for (const auto& [name, script] :
         {std::pair{"EnemyBombPrefab", "EnemyBomb"}, {"InkBallPrefab", "AreaBlastObject"}}) {
        const Ref<GameObject> bomb = Spawn(name, kRight * 0.5f);
        Step();
        const std::size_t puffs = Live("RunDustPrefab").size();
        // The message runs the routine up to its first pause: one puff is out when Send returns,
        // and the routine is still running to bring the other two.
        bomb->Send(msg::EmitTrail);
        EXPECT_EQ(Live("RunDustPrefab").size(), puffs + 1) << name;
        EXPECT_TRUE(bomb->GetByClassName(script)->IsRunning(msg::EmitTrail)) << name << ": the other two follow";
        ReturnToPool(bomb);
    }
    // The other two come together, and the trail is done a step later.
    const Ref<GameObject> ball = Spawn("InkBallPrefab", kRight * 0.5f);
    const Ref<Script> thrower = ball->GetByClassName("AreaBlastObject");
    const std::size_t before = Live("RunDustPrefab").size();
    thrower->StartRoutine(msg::EmitTrail);
    // Waits until at least two puffs are out, for ten steps at most. If the second and third came
    // in different steps, the loop would end with two and the check for three would fail, so this
    // also proves that they come together.
    for (int step = 0; step < 10 && Live("RunDustPrefab").size() < before + 2; ++step) Step();
    EXPECT_EQ(Live("RunDustPrefab").size(), before + 3);
    EXPECT_TRUE(thrower->IsRunning(msg::EmitTrail));
    Step();
    EXPECT_FALSE(thrower->IsRunning(msg::EmitTrail));

    const Ref<GameObject> rocket = Spawn("HomingRocketPrefab", kRight * 0.5f + kUp * 0.3f);
    const std::size_t pieces = Live("HomingTrailPrefab").size();
    rocket->Send(msg::EmitTrail);
    EXPECT_EQ(Live("HomingTrailPrefab").size(), pieces + 1);
}

TEST_F(HazardsTest, ASmokeTrailStraightBehindItsMissileDrawsNoSidewaysOffset) {
    // The same trail with and without a sideways range: one draw fewer for each of its three puffs.
    const auto drawsOf = [&](std::optional<FloatRange> x) {
        const Ref<GameObject> missile = Make("{Witness: {}}");
        missile->SetPosition(spot);
        const std::uint64_t before = State().random.State();
        // The puffs are brought out by a routine, and a routine needs a script to run on. The
        // Witness serves for that, and nothing it hears is looked at.
        missile->Get<Witness>()->StartRoutine(
            EmitPuffs(missile, {x, {0, -0.02f}, kOne * 0.45f, msg::DriftLeft, msg::TintViolet}));
        Wait(0.1f);
        return DrawsSince(before);
    };
    // Everything but the sideways range is the same in both trails, so the difference is one draw
    // for each of the three puffs.
    EXPECT_EQ(drawsOf(FloatRange{0, -0.01f}) - drawsOf(std::nullopt), 3);
}

TEST_F(HazardsTest, ADriftingMineDrawsItsRollThenItsSpinOneWayOrTheOther) {
    int backwards = 0;
    for (int life = 0; life < 12; ++life) {
        // A copy of the game's generator is drawn from, so the forecast does not use up the values
        // that the mine is about to draw. The calls must keep the mine's order: the roll, then the
        // direction, then the spin.
        RandomGenerator ahead = State().random;
        const float roll = static_cast<float>(ahead.Range(0, 360));
        const int spin = ahead.Value() >= 0.5f ? ahead.Range(-16, -11) : ahead.Range(12, 17);
        backwards += spin < 0;
        const Ref<GameObject> mine = Spawn("DriftingMinePrefab", kRight * 2 + kUp * 0.1f);
        EXPECT_NEAR(mine->EulerAngles().z, roll, 0.01f);
        Step();
        // The remainder brings the difference between two angles to the short way round. From
        // 359.9 to 0.1 degrees the plain difference is -359.8, and the remainder makes it 0.2.
        const float turned = std::remainder(mine->EulerAngles().z - roll, 360.f);
        EXPECT_NEAR(turned, spin * Time::Delta(), 0.004f) << spin;
        Pool(pool::EffectPool).Despawn(mine);
    }
    // Twelve lives must show both directions. Without these two checks, a run of one direction
    // alone would leave the other untested and still pass.
    EXPECT_GT(backwards, 0);
    EXPECT_LT(backwards, 12);
}

TEST_F(HazardsTest, ABoulderWithoutTheCameraStillStrikesAndLeavesAndOneThatShakesItSoundsBeforeItMarksTheGround) {
    MakeHeroIntangible();
    const Ref<Witness> victim = AddVictim(layer::kHero);
    // A boulder's blow can arrive as either of two messages, so the two are counted together. The
    // count runs on over both boulders in this test.
    const auto blows = [&] { return victim->Count(msg::HeroDamageMessageC) + victim->Count(msg::HeroDamageMessageD); };
    const Ref<GameObject> camera = FindWithTag(tag::CameraTag);
    camera->SetTag(tag::ZoneTagA);
    AddContent("prefabs", "LoneBoulder: {extends: BoulderPrefab}");
    const Ref<Witness> lone = Spawn("LoneBoulder", kUp * 0.3f)->Add<Witness>();
    EXPECT_EQ(TakeErrors(tag::CameraTag.Text()), 1);
    camera->SetTag(tag::CameraTag);
    ASSERT_TRUE(WaitUntil([&] { return !lone->Object()->IsActive(); }, 1));
    // The first boulder fails when it needs the camera, after its blow and before its sound and
    // its mark. It still leaves its pool life once, so the failure does not strand it.
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    EXPECT_EQ(blows(), 1);
    EXPECT_EQ(lone->Count(msg::DespawnedMessage), 1);
    EXPECT_TRUE(Live("BlastMarkPrefab").empty());
    EXPECT_FALSE(AudioController::IsPlaying(sound::BlastLandSound));

    // Its landing sounds with the shake, so a mark it cannot leave comes after the sound.
    AudioController::Stop(sound::BlastLandSound);
    const Ref<GameObject> boulder = Spawn("BoulderPrefab", kUp * 0.3f);
    // The step lets the boulder start while its pools are all there. The stage pool is taken away
    // only afterwards, so the failure falls at the landing, where the mark should appear.
    Step();
    LosePool(pool::StagePool);
    ASSERT_TRUE(WaitUntil([&] { return !boulder->IsActive(); }, 1));
    EXPECT_EQ(TakeErrors("no pool"), 1);
    EXPECT_EQ(blows(), 2);
    EXPECT_TRUE(AudioController::IsPlaying(sound::BlastLandSound));
}

TEST_F(HazardsTest, AMineThatFoundNoSoundControllerAsItWokeNeitherDriftsStrikesNorLeaves) {
    const Ref<GameObject> sounds = Require(tag::AudioControllerTag);
    sounds->SetActive(false);
    AddContent("prefabs", "DeafMine: {extends: DriftingMinePrefab}");
    const Ref<GameObject> mine = Spawn("DeafMine", kRight * 0.5f + kUp * 0.1f);
    EXPECT_EQ(TakeErrors("AudioControllerTag"), 1);
    sounds->SetActive(true);
    const Vector3 placed = mine->Position();
    // AddVictim takes an offset from the spot, hence the subtraction. The victim stands right on
    // the mine, so any strike at all in the next 9.5 s would reach it.
    const Ref<Witness> target = AddVictim(layer::kHero, placed - spot);
    Wait(9.5f);
    EXPECT_EQ(mine->Position(), placed);
    EXPECT_TRUE(mine->IsActive());
    EXPECT_EQ(target->Count(msg::DamageMessage), 0);
}

TEST_F(HazardsTest, ABoulderThrowsThreeOfTheBurstsSmallCrystalsWhereItLands) {
    MakeHeroIntangible();
    const Ref<GameObject> boulder = Spawn("BoulderPrefab", kUp * 0.3f);
    ASSERT_TRUE(WaitUntil([&] { return !boulder->IsActive(); }, 1));
    EXPECT_EQ(Live("ScatterPrefab").size(), 3u);
    EXPECT_TRUE(Live("RockPiece").empty());
}

/// Rolls a die whenever one of its parts is touched.
class RollingPatch final : public Script {
public:
    // The value drawn is thrown away; making the draw is what matters. If the thorn told its patch
    // before drawing its damage, this draw would come first and the damage would no longer match
    // the forecast.
    static void Describe(ScriptType<RollingPatch>& type) {
        type.On(msg::ContactHitMessage, [](RollingPatch&) { Random::Value(); });
    }
};

TEST_F(HazardsTest, AThornDrawsHowHardItPricksBeforeItTellsItsPatch) {
    UseScripts<RollingPatch>();
    const Ref<GameObject> thorns = Place("{extends: ThornPatch, RollingPatch: {}}", kRight)->Children()[0];
    const Ref<Witness> victim = AddVictim(layer::kHero, kLeft);
    for (int touch = 0; touch < 8; ++touch) {
        RandomGenerator ahead = State().random;
        const int prick = ahead.Range(1, 3);
        // The touch is sent by hand, so no step of the game runs between the forecast and the
        // prick, and nothing else can draw in between.
        thorns->Send(msg::OnTriggerEnter, victim->Get<Collider>());
        ASSERT_FALSE(victim->heard.empty());
        EXPECT_EQ(victim->heard.back().amount, prick);
    }
}

TEST_F(HazardsTest, AKegExplodesWhereTheHeroStoodAndCanBeThrownAgain) {
    MakeHeroIntangible();
    const Ref<GameObject> keg = Place("PowderKeg", kRight * 0.4f);
    for (int i = 0; i < 2; ++i) {
        keg->Send(msg::ThrowChargeRoutine);
        ASSERT_TRUE(WaitUntil([&] { return Live("ChargeDebrisPrefab").size() == 7; }, 3));
        EXPECT_NEAR(keg->Position().x, spot.x, 0.001f);
        // The seven pieces need time to go. If they were still live, the second round's wait for
        // seven could be met before the keg had been thrown again.
        Wait(3);
        // The keg exploded at the hero's place, so it is first given a new position and then
        // reset. The second throw comes from the left, the first came from the right.
        keg->Send(msg::SetChargePosition, spot + kLeft * 0.4f);
        keg->Send(msg::ResetCharge);
    }
}

TEST_F(HazardsTest, AKegLeftWithoutPiecesThrowsTheUsualOnesButOneWithoutItsBlastStopsBeforeItRises) {
    MakeHeroIntangible();
    const Ref<GameObject> bare = Place("{extends: PowderKeg, ExplosiveCharge: {debrisPrefab: ''}}", kRight * 0.4f);
    bare->Send(msg::ThrowChargeRoutine);
    EXPECT_TRUE(WaitUntil([&] { return Live("ChargeDebrisPrefab").size() == 7; }, 3));
    bare->Destroy();

    // One whose prefab names its own blast bursts into that.
    const Ref<GameObject> marked = Place("{extends: PowderKeg, ExplosiveCharge: {blastPrefab: BlastMarkPrefab}}");
    const std::size_t marks = Live("BlastMarkPrefab").size();
    marked->Send(msg::ThrowChargeRoutine);
    EXPECT_TRUE(WaitUntil([&] { return Live("BlastMarkPrefab").size() == marks + 1; }, 3));
    marked->Destroy();

    // One whose blast has no pool to come from does not rise.
    const Ref<GameObject> unlit = Place("PowderKeg", kRight * 0.4f);
    const Vector3 from = unlit->Position();
    LosePool(pool::StagePool);
    unlit->Send(msg::ThrowChargeRoutine);
    EXPECT_EQ(TakeErrors("no pool"), 1);
    // Half a second on, the keg has not moved at all. It looks for its blast before it rises, so a
    // keg that cannot explode is not left hanging in mid-air.
    Wait(0.5f);
    EXPECT_EQ(unlit->Position(), from);
}

TEST_F(HazardsTest, ASnareHoldsTheHeroAndLetsGo) {
    // A second round shows that the hero can be caught and freed again after the first, with
    // nothing left over from it that holds him or makes him immune.
    for (int life = 0; life < 2; ++life) {
        Spawn("ThrownSnarePrefab", kRight * 0.5f)->Send(msg::MoveTo, spot);
        ASSERT_TRUE(WaitUntil([&] { return controller->captured; }, 2));
        ASSERT_TRUE(WaitUntil([&] { return !controller->captured; }, 3));
        Wait(2);
        EXPECT_TRUE(Live("PropBurstPrefab").empty());
        EXPECT_TRUE(hero->Get<CombatHero>()->IsIdle());
    }
}

TEST_F(HazardsTest, TheHeroFinishesTheSnareHeTakesAndNothingElseDoes) {
    // Held by a catch that is not his taking of it, it holds for good: its own clips finish nothing.
    const Ref<GameObject> snare = Spawn("PropBurstPrefab", kRight * 0.6f);
    Wait(0.1f);
    // Catches the hero directly, without his touching the snare. He is held, but nobody has taken
    // charge of ending it, so both he and the snare are still there three seconds later.
    hero->Send(msg::ActionRoutine03, snare);
    Wait(3);
    EXPECT_TRUE(snare->IsActive());
    EXPECT_TRUE(controller->captured);

    // Let go, he touches it at his feet and takes it: held 1.8 s, he lets himself go and finishes it.
    hero->Send(msg::ReleaseCaught);
    ASSERT_TRUE(WaitUntil([&] { return controller->captured; }, 1));
    // The checks at 1.75 s and 1.85 s lie on either side of the 1.8 s hold, so they fix its length
    // to within 0.05 s each way.
    Wait(1.75f);
    EXPECT_TRUE(controller->captured);
    EXPECT_TRUE(snare->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(controller->captured);
    EXPECT_FALSE(snare->IsActive());
    EXPECT_EQ(Live("ItemBurstPrefab").size(), 1u);
}

TEST_F(HazardsTest, AnUntouchedSnareFadesByItsNamedTimeout) {
    const Ref<GameObject> snare = Spawn("PropBurstPrefab", spot + kRight);
    const Ref<Script> prop = snare->GetByClassName("AnimatedPropB");
    ASSERT_TRUE(prop->IsRunning(msg::ItemTimeoutRoutine));
    prop->StopRoutine(msg::ItemTimeoutRoutine);
    // Seven seconds are longer than the six of waiting and the half second of fading together, so
    // a snare whose timeout was still running would be gone by now.
    Wait(7);
    EXPECT_TRUE(snare->IsActive()) << "stopped by its name, it never fades";

    // Started again by name: 6 s, then it fades out at 2 a second.
    snare->Send(msg::ItemTimeoutRoutine);
    // Fading at 2 a second takes 0.5 s, so the snare should leave at 6.5 s. It is looked at after
    // 6.3 s, when it is still there, and after 6.7 s, when it is not.
    Wait(6.3f);
    EXPECT_TRUE(snare->IsActive());
    Wait(0.4f);
    EXPECT_FALSE(snare->IsActive());
}

TEST_F(HazardsTest, ASnareShortOfThePoolForItsBurstStopsAsItIsReadiedOrAppears) {
    LosePool(pool::EffectPool);
    // The pool these would come from is gone, so they are made directly and told by hand that they
    // have been spawned. The idle or appearing clip must not play, as the look-up comes before it.
    const Ref<GameObject> flying = Make("{extends: ThrownSnarePrefab}");
    flying->Send(msg::SpawnedMessage);
    EXPECT_EQ(TakeErrors("AnimatedPropA"), 1);
    EXPECT_FALSE(flying->FindChild(object::PropChildName)->Get<Animation>()->IsPlaying(clip::PropIdleClip));
    const Ref<GameObject> lying = Make("{extends: PropBurstPrefab}");
    lying->Send(msg::SpawnedMessage);
    EXPECT_EQ(TakeErrors("AnimatedPropB"), 1);
    EXPECT_FALSE(lying->Get<Animation>()->IsPlaying(clip::ItemAppearClip));
}

TEST_F(HazardsTest, AGateLetsItsUnitOutOnTheGroundOrOnlyTellsTheStage) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const Ref<GameObject> gate = Pool(pool::EffectPool).Spawn(Prefab("UnitGatePrefab"), {0.8f, 1.075f, 0});
    const auto shown = [&](const char* part) {
        return gate->FindChild(ObjectName::From(part))->Get<Renderer>()->IsEnabled();
    };
    ASSERT_TRUE(WaitUntil([&] { return stage->groupA.aliveCount == 1; }, 0.75f));
    // The gate hangs at a height of 1.075, but the unit must come out at ground height and 0.32
    // nearer in depth: its place is worked out and not copied from the gate.
    EXPECT_LT(Distance(Pool(pool::UnitPool).GetSpawned(0)->Position(), {0.8f, kGroundY, -0.32f}), 0.002f);
    // The rift itself stays open after the unit is out, into its next life, until that one opens it again.
    EXPECT_TRUE(shown("Threshold/Rift"));
    EXPECT_FALSE(shown("Threshold/Rift/Body"));
    Wait(0.7f);
    ASSERT_FALSE(gate->IsActive());

    Spawn("UnitGatePrefab");
    // That the old reference is active again shows that the pool handed out the same gate. The
    // part still shown is therefore left over from its first life.
    ASSERT_TRUE(gate->IsActive());
    EXPECT_TRUE(shown("Threshold/Rift"));
    EXPECT_FALSE(shown("Threshold/Rift/Body"));
    gate->Send(msg::UseEffectMode);
    // Two modes are set one after the other and the later one holds: the stage is told once, and
    // spawnedCount keeps the 1 from the gate's first life.
    gate->Send(msg::UseNotifyMode);
    Wait(1.4f);
    EXPECT_EQ(director->Count(msg::SpawnerNotifyMessage), 1);
    EXPECT_EQ(stage->groupA.spawnedCount, 1);
}

TEST_F(HazardsTest, AGateShortOfItsUnitOrItsStageStopsBeforeItOpens) {
    AddContent("prefabs", "LostGate: {extends: UnitGatePrefab, PooledHazardSpawner: {unitPrefabName: ''}}");
    const Ref<GameObject> gate = Spawn("LostGate");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    // A full second is more than a gate needs to let its unit out, so the still animation and the
    // hidden rift mean that it stopped for good and is not just late.
    Wait(1);
    EXPECT_FALSE(gate->Get<Animation>()->IsPlaying());
    EXPECT_FALSE(gate->FindChild(ObjectName::From("Threshold/Rift"))->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);

    // And one in a scene without its stage never opens: it stops at its clip, and stays.
    stage->Object()->SetTag(tag::ZoneTagA);
    AddContent("prefabs", "LoneGate: {extends: UnitGatePrefab}");
    const Ref<GameObject> lone = Spawn("LoneGate");
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
    stage->Object()->SetTag(tag::StageStateTag);
    // The stage has its tag back, but the gate missed it when it was made. It gets as far as its
    // clip, fails there once and stays active, since nothing is left to send it away.
    Wait(2);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    EXPECT_TRUE(lone->IsActive());
    EXPECT_FALSE(lone->FindChild(ObjectName::From("Threshold/Rift"))->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
}

TEST_F(HazardsTest, BombsAndTheBlastOnTheHerosSideStrikeEveryLayerHisOwnTooAndTheBlastOnlyClose) {
    struct Strike {
        const char* prefab;
        Message order, blow;
    };
    const Strike kStrikes[] = {{"DropStrikePrefab", msg::GoLeftMessage, msg::AreaDamageMessage},
                               {"FallingCinderPrefab", msg::GoLeftMessage, msg::AreaDamageMessage},
                               {"UnitEPrefabShot", msg::GoRightMessage, msg::AreaDamageMessage},
                               {"HeroBlastPrefab", msg::Blast, msg::DamageMessageC}};
    // The hero answers none of their blows, so they need not pass him by.
    const int kLayers[] = {
        0, layer::kTarget, layer::kHazard, layer::kAlly, layer::kHero, layer::kDead, layer::kLinkedHero};
    for (const Strike& strike : kStrikes)
        for (const int onLayer : kLayers) {
            SCOPED_TRACE(testing::Message() << strike.prefab << " on layer " << onLayer);
            const Ref<Witness> victim = AddVictim(onLayer, kRight * 0.5f);
            const Ref<GameObject> fired = Spawn(strike.prefab, {0.5f, -0.01f, 0});
            fired->SendRequired(strike.order, kGroundY);
            Step();
            EXPECT_EQ(victim->Count(strike.blow), 1);
            victim->Object()->Destroy();
            // Clears the strike and whatever it brought out, so that the next layer's victim,
            // which stands in the same place, hears one strike and not two.
            Pool(pool::EffectPool).DespawnAll();
            Step();
        }

    // Set off on the hero himself, they leave him whole.
    const int health = Health();
    for (const Strike& strike : kStrikes) {
        SCOPED_TRACE(strike.prefab);
        // The hero is the only body in reach here. His own health is read, because the victims
        // above show that his layer is struck while he himself is to be spared.
        Spawn(strike.prefab, {0, -0.01f, 0})->SendRequired(strike.order, kGroundY);
        Step();
        EXPECT_EQ(Health(), health);
        Pool(pool::EffectPool).DespawnAll();
    }

    // The blast reaches 0.1 from a point a little behind it: a body 0.12 away is missed.
    const Ref<Witness> near = AddVictim(layer::kTarget, kRight * 0.5f + kForward * 0.05f);
    Spawn("HeroBlastPrefab", {0.5f, -0.01f, 0})->SendRequired(msg::Blast);
    EXPECT_EQ(near->Count(msg::DamageMessageC), 0);
}

TEST_F(HazardsTest, TheFlashThatABombOrBlastSetsOffOutlivesIt) {
    AddVictim(layer::kTarget, kRight * 0.5f);
    controller->OpenActionGate();
    const std::pair<std::string, Message> kStrikes[] = {{"FallingCinderPrefab", msg::FirstStrikeMessage},
                                                        {"FallingStrikePrefab", msg::FirstStrikeMessage},
                                                        {"HeroBlastPrefab", msg::Blast}};
    for (const auto& [name, order] : kStrikes) {
        SCOPED_TRACE(name);
        // A strike does not close the gate every time, so up to 200 are tried until one does. The
        // check after the loop fails if none did, so the wait below cannot pass on a gate that was
        // never closed.
        for (int i = 0; i < 200 && controller->actionGate; ++i) {
            const Ref<GameObject> strike = Spawn(name, {0.5f, -0.01f, 0});
            strike->Send(msg::GoLeftMessage, kGroundY);
            strike->SendRequired(order);
            Step();
            // The strike is gone before its flash has run its course. The gate must open and the
            // time scale return to 1 all the same, so the flash cannot depend on the object that
            // set it off.
            Pool(pool::EffectPool).DespawnAll();
        }
        ASSERT_FALSE(controller->actionGate);
        EXPECT_TRUE(WaitUntil([&] { return controller->actionGate && Time::Scale() == 1; }, 3));
    }
}

TEST_F(HazardsTest, AFallingBombAnswersItsOwnNamesAndLandsAgainAfterLettingGo) {
    const Ref<Witness> victim = AddVictim(layer::kTarget, kRight * 0.5f);
    Ref<GameObject> bomb = Spawn("FallingCinderPrefab", kRight * 0.5f + kUp * 0.3f);
    // The bomb lets go of what it holds and goes back to its pool. The second life must find all
    // of it again, and the check for no errors at the end covers the whole fall and landing.
    bomb->SendRequired(msg::ReleaseSpawned);
    bomb->SendRequired(msg::ReleaseReferences);
    ReturnToPool(bomb);
    ASSERT_EQ(Spawn("FallingCinderPrefab", kRight * 0.5f + kUp * 0.3f), bomb);
    bomb->SendRequired(msg::LaunchLeft, kGroundY);
    bomb->SendRequired(msg::ArmHeroRoutine);
    ASSERT_TRUE(WaitUntil([&] { return !bomb->IsActive(); }, 2));
    EXPECT_EQ(victim->Count(msg::AreaDamageMessage), 1);
    EXPECT_TRUE(engine->Errors().empty());

    const Ref<GameObject> blast = Spawn("HeroBlastPrefab", kRight * 0.5f);
    blast->SendRequired(msg::ReleaseReferences);
    blast->SendRequired(msg::Blast);
    EXPECT_EQ(victim->Count(msg::DamageMessageC), 1) << "the hero is found again as it blasts";
}

TEST_F(HazardsTest, TheSkillFormComesInOneOfItsFourLooksEachTime) {
    std::set<std::string> looks;
    // The looks are gathered in a set, where repeats do not count. If all four are equally likely,
    // 60 appearances miss one of them about once in eight million runs, so a failure here is
    // hardly bad luck.
    for (int appearance = 0; appearance < 60; ++appearance) {
        const Ref<GameObject> form = Spawn("SkillFormPrefab");
        looks.insert(std::string{form->FindChild(ObjectName::From("Shell"))->Get<Sprite>()->GetSprite().Text()});
        Pool(pool::EffectPool).Despawn(form);
    }
    EXPECT_EQ(looks, (std::set<std::string>{"IceShell", "IceShellB", "IceShellC", "IceShellD"}));
}

TEST_F(HazardsTest, TheSkillFormPaysForEachBlowButForRepeatedOnesOnlyFourTimesASecond) {
    const Ref<GameObject> form = Spawn("SkillFormPrefab");
    form->Send(msg::SkillFormBindMessage, hero);
    // Energy is held by reference, so later reads show what has been paid, while full is a copy
    // and stays at the starting value.
    auto& energy = hero->Get<PlayerEnergy>()->energy;
    const auto full = energy;
    for (Message blow :
         {msg::HeroDamageMessageA, msg::HeroDamageMessageA, msg::HeroDamageMessageC, msg::HeroDamageMessageD})
        form->Send(blow, 99);
    // Each blow that is paid for costs 15, whatever its amount. The two of the first kind cost 30
    // together, the third blow costs 15, and the fourth follows within the cool-down and costs
    // nothing: 45 in all.
    EXPECT_EQ(energy, full - 45);

    // A repeated blow that finds no one to pay for it starts no cool-down.
    const Ref<GameObject> loose = Spawn("SkillFormPrefab");
    loose->Send(msg::HeroDamageMessageC, 99);
    EXPECT_EQ(TakeErrors("AnimatedEffectSpawner"), 1);
    loose->Send(msg::SkillFormBindMessage, hero);
    // This form's first blow failed, as no hero was bound to it yet. Had that blow started the
    // cool-down, this one would be free; it costs 15, which brings the total to 60.
    loose->Send(msg::HeroDamageMessageD, 99);
    EXPECT_EQ(energy, full - 60);

    // Its flash must answer each blow.
    AddContent("prefabs", "DullForm: {extends: SkillFormPrefab, AnimatedEffectSpawner: {linked: Shell}}");
    // The form is linked to a part that does not answer the blows. It complains as it is spawned
    // and again at the blow, but the 15 are taken even so: paying comes before the flash.
    const Ref<GameObject> dull = Spawn("DullForm");
    EXPECT_EQ(TakeErrors("answers"), 1);
    dull->Send(msg::SkillFormBindMessage, hero);
    dull->Send(msg::HeroDamageMessageA, 99);
    EXPECT_EQ(TakeErrors("answers"), 1);
    EXPECT_EQ(energy, full - 75);
}

// Plays the owner of the health that a boss part passes its blows on to. It adds up what it is
// told to lose and counts its flinches, so a blow passed on twice would show in both.
class LargeBoss final : public Script, public HealthOwner {
public:
    static void Describe(ScriptType<LargeBoss>&) {}
    void LoseHealth(int amount) override { health -= amount; }
    void RestartHurtRoutine() override { ++flinches; }

    int health = 100, flinches = 0;
};

TEST_F(HazardsTest, ABossPartPassesEveryKindOfBlowOnOnce) {
    UseScripts<LargeBoss>();
    const Ref<GameObject> boss =
        Make("{LargeBoss: {}, children: {Part: {extends: BossPart, BreakablePropD: {healthOwner: ..}}}}");
    const Message blows[] = {msg::DamageMessage,      msg::DamageMessageB,         msg::DamageMessageC,
                             msg::DamageMessageD,     msg::DamageMessageE,         msg::StunHitMessage,
                             msg::BurstDamageMessage, msg::ShockwaveDamageMessage, msg::HitCountMessage};
    for (Message blow : blows) boss->Children()[0]->Send(blow, 3);
    // Nine kinds of blow are sent with an amount of 3, and eight of them take health: 100 - 8 * 3
    // = 76. The same eight make the boss flinch and bring up a number each.
    EXPECT_EQ(boss->Get<LargeBoss>()->health, 76);
    EXPECT_EQ(boss->Get<LargeBoss>()->flinches, 8);
    EXPECT_EQ(Live("DamageNumberPrefab").size(), 8u);
}

TEST_F(HazardsTest, ABossPartShortOfItsOwnerOrOfAPoolForItsNumbersStopsAsItWakes) {
    UseScripts<LargeBoss>();
    // The part names its parent as the owner, and here the parent has no script that keeps health.
    // The second boss has one, so its error can only be about the missing pool.
    Make("{children: {Part: {extends: BossPart, BreakablePropD: {healthOwner: ..}}}}");
    EXPECT_EQ(TakeErrors("keeps no health"), 1);
    LosePool(pool::StagePool);
    Make("{LargeBoss: {}, children: {Part: {extends: BossPart, BreakablePropD: {healthOwner: ..}}}}");
    EXPECT_EQ(TakeErrors("StagePool"), 1);
    engine->Errors().clear();
}

TEST_F(HazardsTest, AHumStopsAsTheHeroLeavesAndStartsAgainOnHisReturnButNotOnceItWasCutOff) {
    const Ref<GameObject> boiler = Place("HummingBoiler");
    // The boiler is moved and not the hero, which comes to the same distance. The answer is taken
    // while the boiler is away, before it returns and the hum may start again.
    const auto visit = [&] {
        boiler->SetPosition(spot + kRight);
        Wait(0.5f);
        const bool stopped = !AudioController::IsPlaying(sound::ProximityLoopSound);
        boiler->SetPosition(spot);
        Step();
        return stopped;
    };
    EXPECT_TRUE(AudioController::IsPlaying(sound::ProximityLoopSound));
    EXPECT_TRUE(visit());
    EXPECT_TRUE(AudioController::IsPlaying(sound::ProximityLoopSound)) << "back in range";
    // Cut off from outside, there is nothing left to stop on the way out, so it still counts as playing.
    AudioController::Stop(sound::ProximityLoopSound);
    Wait(0.5f);
    // A full trip out and back whose answer is not needed. The boiler still believes its hum is
    // playing, so coming back into range does not start it, and silence is expected below.
    visit();
    Wait(0.5f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::ProximityLoopSound));
}

TEST_F(HazardsTest, AZoneLendsItsSettingsToWhoeverIsInIt) {
    Place("SettingsZone", kRight);
    const Ref<GameObject> visitor = Place("ZoneVisitor", kRight);
    const Ref<Script> holder = visitor->GetByClassName("ZoneSettingsHolder");
    // The visitor is placed inside the zone and has the zone's 0.5 at once. Moved out, it must be
    // back at 1 a step later, so the settings are lent for the stay and not handed over.
    EXPECT_EQ(holder->GetField("s10").As<float>(), 0.5f);
    visitor->SetPosition(spot + kLeft);
    Step();
    EXPECT_EQ(holder->GetField("s10").As<float>(), 1);

    // So do the units of the unit pool, whose tag is the pool's name.
    const Ref<GameObject> unit = Place("{extends: ZoneVisitor, tag: UnitPool}", kLeft);
    unit->SetPosition(spot + kRight);
    Step();
    EXPECT_EQ(unit->GetByClassName("ZoneSettingsHolder")->GetField("s10").As<float>(), 0.5f);

    // A visitor of an accepted tag that has no holder is a fault of the scene; one of another tag is ignored.
    Place("{tag: ZoneTagB, SphereCollider: {radius: 0.05}}", kRight);
    EXPECT_EQ(TakeErrors("TagTriggerZone"), 1);
    Place("{tag: FigureTagE, SphereCollider: {radius: 0.05}}", kRight);
    EXPECT_EQ(TakeErrors("TagTriggerZone"), 0);
}

TEST_F(HazardsTest, AnAimedShotKeepsFlyingAfterAPause) {
    MakeHeroIntangible();
    const Ref<GameObject> shot = Spawn("AimedShotPrefab", {0.6f, 0.6f, 0});
    // At a time scale of 0 the steps pass no game time. The shot must come out of them with its
    // speed and direction whole, still move by more than 0.01 in the next step, and reach its end.
    Time::SetScale(0);
    Step(2);
    Time::SetScale(1);
    const Vector3 before = shot->Position();
    Step();
    EXPECT_GT(Distance(shot->Position(), before), 0.01f);
    EXPECT_TRUE(WaitUntil([&] { return !shot->IsActive(); }, 1.5f));
}

TEST_F(HazardsTest, AnAimedShotFliesAtTheHeroButNeverLessSteeplyThanATenthDown) {
    MakeHeroIntangible();
    // Every shot of a volley too, each straight at him, none to either side.
    for (const char* kind : {"AimedShotPrefab", "Boss07PrefabShot"})
        for (const auto& [above, slope] : {std::pair{0.3f, 0.5f}, {0.01f, 0.1f / 0.6f}})
            for (const float depth : {0.f, -0.1f}) {
                SCOPED_TRACE(testing::Message() << kind << " " << above << " " << depth);
                const Ref<GameObject> shot = Spawn(kind, {0.6f, above, depth});
                const Vector3 start = shot->Position();
                // The slope is compared as height over width. From 0.3 up and 0.6 across it is 0.3
                // / 0.6 = 0.5. From 0.01 up the true line would be almost flat, so the drop is
                // taken as 0.1 and the slope becomes 0.1 / 0.6, about 0.17.
                Step(3);
                const Vector3 step = shot->Position() - start;
                EXPECT_LT(step.x, 0);
                EXPECT_NEAR(step.y / step.x, slope, 1e-3f);
                EXPECT_NEAR(step.z / step.x, depth / 0.6f, 1e-3f);
                ReturnToPool(shot);
            }
}

TEST_F(HazardsTest, ARollingBombTellsEveryoneItTouchesButBlowsUpOnce) {
    MakeHeroIntangible();
    PlaceExitMarker();
    // Both victims are in the same place and the bomb rolls into them together. Each hears its
    // blow, but the despawning and the explosion must be counted once, not once for each victim.
    const Ref<Witness> first = AddVictim(layer::kHero), second = AddVictim(layer::kHero);
    const Ref<Witness> bomb = Spawn("ContactBombPrefab", kRight * 0.3f)->Add<Witness>();
    ASSERT_TRUE(WaitUntil([&] { return !bomb->Object()->IsActive(); }, 2));
    for (const Ref<Witness>& struck : {first, second}) {
        ASSERT_EQ(struck->heard.size(), 1u);
        EXPECT_EQ(struck->heard[0].message, msg::HeroDamageMessageI);
    }
    EXPECT_EQ(bomb->Count(msg::DespawnedMessage), 1);
    EXPECT_EQ(Live("ExplosionPrefab").size(), 1u);
}

/// Hears what follows a blow: its kind, or seconds of burning.
class KindEar final : public Script {
public:
    static void Describe(ScriptType<KindEar>& type) {
        type.On(msg::HitKindMessage, [](KindEar& self, int kind) { self.kinds.push_back(kind); });
        type.On(msg::SpecialHitMessage, [](KindEar& self) { ++self.burns; });
        type.On(msg::HitParamMessage, [](KindEar& self, int seconds) { self.areaBurns.push_back(seconds); });
    }

    std::vector<int> kinds, areaBurns;
    int burns = 0;
};

TEST_F(HazardsTest, TheHerosAreaBlastSetsEachTargetBurningForFourSecondsByItsOwnName) {
    UseScripts<KindEar>();
    const Ref<Witness> victim = AddVictim(layer::kTarget, kRight * 0.5f);
    const Ref<KindEar> ear = victim->Object()->Add<KindEar>();
    Spawn("HeroBlastPrefab", kRight * 0.5f)->SendRequired(msg::Blast);
    // The burning comes by the message that carries its length, here 4 seconds. The other message,
    // which carries no number, must not be sent as well, or the target would be set alight twice.
    EXPECT_EQ(ear->areaBurns, std::vector{4});
    EXPECT_EQ(ear->burns, 0);
}

TEST_F(HazardsTest, ACannonBlastsWhatStandsInItsBoxFromTheHerosSideAndNamesTheHitsKindBurningNothing) {
    UseScripts<KindEar>();
    MakeHeroIntangible();
    struct Case {
        Vector3 heroFromCannon;
        Message blow;  ///< Empty: out of the box.
    };
    // Offsets are from the cannon to the hero. Straight ahead or 0.1 to the right gives one blow
    // and 0.1 to the left the other. At a depth of 0.06, or 0.2 to the left, he is out of the box
    // and there is no blow.
    const Case cases[] = {{{0, 0, -0.07f}, msg::HeroDamageMessageF},
                          {{-0.1f, 0, -0.07f}, msg::HeroDamageMessageE},
                          {{0.1f, 0, 0.04f}, msg::HeroDamageMessageF},
                          {{0, 0, 0.06f}, {}},
                          {{-0.2f, 0, -0.07f}, {}}};
    const Ref<GameObject> cannon = Place("{RadialBlast: {hitMask: [10]}}", kRight * 0.5f);
    // The victim stays put for every row, so only the hero's place can change the outcome: it
    // decides whether there is a blow at all and which one is sent.
    const Ref<Witness> victim = AddVictim(layer::kHero, kRight * 0.5f + Vector3{0, 0, -0.09f});
    const Ref<KindEar> ear = victim->Object()->Add<KindEar>();
    for (const Case& c : cases) {
        hero->SetPosition(cannon->Position() + c.heroFromCannon);
        victim->heard.clear();
        ear->kinds.clear();
        cannon->Send(msg::Blast);
        // The sound is expected in every row, even where the hero is out of the box, as the cannon
        // fires whether or not it hits anything.
        EXPECT_TRUE(AudioController::IsPlaying(sound::BlastSound));
        EXPECT_EQ(ear->burns, 0);
        if (!c.blow) {
            EXPECT_TRUE(victim->heard.empty()) << c.heroFromCannon.x << " " << c.heroFromCannon.z;
            EXPECT_TRUE(ear->kinds.empty());
            continue;
        }
        ASSERT_EQ(victim->heard.size(), 1u) << c.heroFromCannon.x << " " << c.heroFromCannon.z;
        EXPECT_EQ(victim->heard[0].message, c.blow);
        EXPECT_EQ(victim->heard[0].amount, 10);
        EXPECT_EQ(ear->kinds, std::vector<int>{4});
    }
}

TEST_F(HazardsTest, ACannonOfAStandInStageBlastsByTheStandInsWiderBoxWithThePlainBlow) {
    UseScripts<KindEar>();
    MakeHeroIntangible();
    // This switch on the stage makes cannons measure from the body with AltTargetTagB in place of
    // the hero. It is turned back at the end of the test.
    stage->altTargetB = true;
    const Ref<GameObject> cannon = Place("{RadialBlast: {hitMask: [10]}}", kRight * 0.5f);
    const Ref<GameObject> standIn = Place("{tag: AltTargetTagB}", kRight * 0.5f);
    const Ref<Witness> victim = AddVictim(layer::kHero, kRight * 0.5f + Vector3{0, 0, -0.09f});
    const Ref<KindEar> ear = victim->Object()->Add<KindEar>();
    // The hero stands in the box throughout; only the stand-in's place counts.
    for (const auto& [fromCannon, hits] :
         {std::pair{Vector3{0.25f, 0, -0.07f}, true}, {{0.35f, 0, -0.07f}, false}, {{0, 0, -0.17f}, false}}) {
        hero->SetPosition(cannon->Position());
        standIn->SetPosition(cannon->Position() + fromCannon);
        victim->heard.clear();
        cannon->Send(msg::Blast);
        ASSERT_EQ(victim->heard.size(), hits ? 1u : 0u) << fromCannon.x << " " << fromCannon.z;
        if (hits) {
            EXPECT_EQ(victim->heard[0].message, msg::DamageMessage);
            EXPECT_EQ(victim->heard[0].amount, 10);
        }
        EXPECT_TRUE(ear->kinds.empty());
    }
    stage->altTargetB = false;
}

TEST_F(HazardsTest, ACannonDriftsLeftAtTheSpeedItIsToldInAnyNumberUntilItIsStopped) {
    const Ref<GameObject> cannon = Place("{RadialBlast: {}}", kRight * 0.5f);
    // The first speed is a whole number and the second a fraction, and the order has to take both.
    // Each row moves for one second, so the distance is the speed itself, counted negative because
    // left is down the x axis.
    const struct {
        Message order;
        Value speed;
        float moved;
    } kDrifts[] = {
        {msg::MoveLeftAt, 2, -2}, {msg::MoveLeftAt, 0.5f, -0.5f}, {msg::MoveLeftAt, 0, 0}, {msg::StopMoving, {}, 0}};
    for (const auto& [order, speed, moved] : kDrifts) {
        cannon->SendRequired(order, speed);
        const float before = cannon->Position().x;
        Step(kStepsPerSecond);
        EXPECT_NEAR(cannon->Position().x - before, moved, 1e-3f) << order.Text();
    }
}

TEST_F(HazardsTest, AHammerHurtsOnlyWhileTheHeroStandsInItsBoxAndThenLeaves) {
    MakeHeroIntangible();
    struct Case {
        Message attack;
        float heroFromHammer;
        bool hurts;
    };
    // A slam reaches a hero 0.12 to the left but not one 0.2 to the right; a shock reaches 0.3 and
    // misses at 0.4. The victim is put at the hero's place each time, so it is there to hear the
    // blow if he is in the box.
    for (const Case c : {Case{msg::SlamAttack, -0.12f, true}, Case{msg::SlamAttack, 0.2f, false},
                         Case{msg::ShockAttack, 0.3f, true}, Case{msg::ShockAttack, 0.4f, false}}) {
        SCOPED_TRACE(c.attack.Text());
        hero->SetPosition(spot + kRight * c.heroFromHammer);
        const Ref<Witness> victim = AddVictim(layer::kHero, kRight * c.heroFromHammer);
        const Ref<Witness> hammer = Spawn("HammerPrefab")->Add<Witness>();
        hammer->Object()->SendRequired(c.attack);
        ASSERT_TRUE(WaitUntil([&] { return !hammer->Object()->IsActive(); }, 3));
        EXPECT_EQ(victim->Count(msg::HeroDamageMessageG) > 0, c.hurts);
        for (const Witness::Heard& blow : victim->heard) EXPECT_TRUE(blow.amount == 3 || blow.amount == 4);
        EXPECT_EQ(hammer->Count(msg::DespawnedMessage), 1);
        victim->Object()->Destroy();
    }
    // It goes back to the effects pool alone: one spawned from another stays where it swung.
    const Ref<GameObject> stray = Pool(pool::StagePool).Spawn(Prefab("HammerPrefab"), spot + kRight);
    stray->SendRequired(msg::SlamAttack);
    Wait(2.3f);
    EXPECT_EQ(TakeErrors("is not a live instance of EffectPool"), 1);
    EXPECT_TRUE(stray->IsActive());
}

// Any error fails the test.
TEST_F(HazardsTest, EverythingThatCanBePlacedRunsAndTakesItsKeys) {
    for (const std::string& name : Catalog::Of("prefabs").Names("prefabs/combat/")) {
        // Names with Prefab or Piece, and the one effect, are passed over here. The rest are
        // placed one by one, straight from the catalog, so a newly added one is covered without
        // touching this test.
        if (name.find("Prefab") != std::string::npos || name.ends_with("Piece") || name == "AreaBlastEffect") continue;
        const Ref<GameObject> placed = Place(name, kRight * 1.5f);
        // A boss's part alone has no one to keep its health, and says so as it wakes.
        if (name == "BossPart") {
            EXPECT_EQ(TakeErrors("keeps no health"), 1);
        }
        Press(key::SpawnShortcutKey);
        Press(key::RandomCrossFadeKey);
        // Every object gets every order, whether or not it knows it. Send is used and not
        // SendRequired, so an order that finds no one to answer it is not an error, while a fault
        // in one that does answer is.
        for (Message order : {msg::Appear, msg::ShowState2, msg::SetRoutineState, msg::StartLeft, msg::StartMoving,
                              msg::SpawnHeroEffectA, msg::SpawnHeroEffectB})
            placed->Send(order, 2);
        Wait(1);
        placed->Destroy();
        // Units let out by one object are cleared before the errors are read and the next object
        // is placed, so a fault is reported under the name that caused it.
        Pool(pool::UnitPool).DespawnAll();
        ASSERT_EQ(engine->Errors(), std::vector<std::string>{}) << name;
    }
}

TEST_F(HazardsTest, ThrownThingsWithoutTheirStageStopAsTheyWakeAndWithoutAPoolTheyNeedAsTheyAreSpawnedOrStart) {
    // A bomb and a burst wake with the stage.
    stage->Object()->SetTag(tag::ZoneTagA);
    for (const char* woken : {"BouncingBombPrefab", "AreaBurstPrefab"}) {
        Make(Concat("{extends: ", woken, "}"));
        EXPECT_EQ(TakeErrors("StageStateTag"), 1) << woken;
    }
    stage->Object()->SetTag(tag::StageStateTag);
    // And a rolling bomb with the effects controller.
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    effects->SetActive(false);
    Make("{extends: ContactBombPrefab}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    effects->SetActive(true);
    // And a drifting mine with the sound controller.
    const Ref<GameObject> sounds = Require(tag::AudioControllerTag);
    sounds->SetActive(false);
    Make("{extends: DriftingMinePrefab}");
    EXPECT_EQ(TakeErrors("AudioControllerTag"), 1);
    sounds->SetActive(true);

    struct Case {
        // The pool a thing is spawned from must differ from the one that is missing, or there
        // would be nothing to spawn it. That is why several rows use a pool other than the usual
        // one.
        PoolName missing, from;
        const char *prefab, *script;
        bool atStart = false;  ///< Else as it is spawned.
    };
    for (const Case& test : {Case{pool::EffectPool, pool::StagePool, "HammerPrefab", "SlamAttackSpawner"},
                             Case{pool::EffectPool, pool::StagePool, "BouncingBombPrefab", "BouncingBomb"},
                             Case{pool::ItemPool, pool::EffectPool, "AttackBurstPrefab", "AttackBurst"},
                             Case{pool::EffectPool, pool::StagePool, "ShooterAttack", "ShooterAttack"},
                             Case{pool::EffectPool, pool::StagePool, "VolleySpawnerPrefab", "ShotVolleySpawner", true},
                             Case{pool::UnitPool, pool::EffectPool, "DelayedSpawnPrefab", "DelayedSpawn", true},
                             Case{pool::EffectPool, pool::StagePool, "AimedShotPrefab", "DirectionalShot"},
                             Case{pool::EffectPool, pool::StagePool, "ContactBombPrefab", "ContactBomb", true},
                             Case{pool::StagePool, pool::EffectPool, "DriftingMinePrefab", "ExplodingProjectile", true},
                             Case{pool::StagePool, pool::EffectPool, "EnemyBombPrefab", "EnemyBomb"},
                             Case{pool::EffectPool, pool::StagePool, "BombExplosionPrefab", "EnemyBomb"},
                             Case{pool::StagePool, pool::EffectPool, "InkBallPrefab", "AreaBlastObject"},
                             Case{pool::StagePool, pool::EffectPool, "RollingSawPrefab", "SphereCastStrikeObject"}}) {
        SCOPED_TRACE(test.prefab);
        Enter();
        PlaceExitMarker();
        LosePool(test.missing);
        Pool(test.from).Spawn(Prefab(test.prefab), spot + kRight * 0.5f);
        // Rows marked as failing at their start get one step. The others get none, so their error
        // must already be there when Spawn returns; this is how the two moments are told apart.
        if (test.atStart) Step();
        EXPECT_EQ(TakeErrors(test.script), 1);
    }

    // A boulder looks up its pieces as it starts, high above where it will land.
    Enter();
    LosePool(pool::ItemPool);
    // One unit up, the boulder cannot land within a single step, so the error comes from its start
    // and not from the throwing of the pieces.
    Spawn("BoulderPrefab", kUp);
    Step();
    EXPECT_EQ(TakeErrors("SideHitProjectile"), 1);

    // A dart and a rocket look up their trails as they start, before they fly.
    for (const char* flyer : {"DartPrefab", "HomingRocketPrefab"}) {
        Enter();
        LosePool(pool::EffectPool);
        Pool(pool::StagePool).Spawn(Prefab(flyer), spot + kRight * 0.5f + kUp * 0.3f);
        Step();
        // The text asked for names both the start and the pool. An error raised later, while a
        // trail is being left in flight, would not match it.
        EXPECT_EQ(TakeErrors("in Start: there is no pool 'EffectPool'"), 1) << flyer;
        engine->Errors().clear();
    }

    // A falling rock looks up its chip as it starts, before it falls.
    Enter();
    LosePool(pool::StagePool);
    // Made directly, because the pool it needs for its chip is the one taken away. It is then
    // lifted by one unit, so that it is still falling when the error is counted.
    Make("{extends: FallingRockPrefab}")->SetPosition(spot + kUp);
    Step();
    EXPECT_EQ(TakeErrors("ContactDamage"), 1);
}

}  // namespace
}  // namespace cinder
