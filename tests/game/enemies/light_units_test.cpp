/*
 * Takes small enemies through grabs, bites, shots, falls and returns from the pool, and checks
 * what each does to the hero, to the stage's counts and to the shared effects. Clingers keeps the
 * hero's controller and brings an enemy into its hold; Drudges narrows that to one kind, and the
 * remaining suites are aliases of a fixture. A grab needs the stage's shared timer to have reached
 * its limit, so tests that want another grab set it by hand. Some fields outlive a life in the
 * pool: several tests check this, and others have to clear them. Before sounds, draws or effects
 * are counted, old ones are stopped, despawned or noted.
 */
#include <array>
#include <functional>
#include <set>
#include <string>

#include "enemy_test.h"
#include "game/combat/character_shadow.h"
#include "game/combat/combat_test.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/effects.h"
#include "game/names/hero_routines.h"
#include "game/names/stages.h"
#include "game/stage/stage_stat_table.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// Shared by the tests of enemies that hold the hero. The controller is the hero's own view of a
// grab: `grabbed` tells whether he is held, and EscapeGrab frees him.
class Clingers : public EnemyTest {
protected:
    /// One of those that ride the hero, clinging to him.
    Ref<PooledEnemy> Clinging(PrefabName prefab, Message grab) {
        // `grab` names the routine that the given kind runs to seize him, so the two arguments
        // have to belong together.
        const Ref<PooledEnemy> clinger = Spawn(prefab, 0.12f);
        Wait(1);  // it wells up
        // It may have moved while it welled up, so it is put back at 0.12 from the hero to make
        // the grab start from a known distance.
        clinger->SetPosition(hero->Position() + kRight * 0.12f);
        clinger->Send(grab);
        // An ASSERT cannot stand in a function that returns a value, so a grab that fails is only
        // noted here; tests that cannot go on without it assert `grabbed` themselves.
        EXPECT_TRUE(WaitUntil([&] { return controller->grabbed; }, 1));
        // The grab comes a moment before the hold. This wait carries the enemy past that gap, so
        // callers get one that is already riding him.
        Wait(0.3f);
        return clinger;
    }

    // Some tests call this again in mid-test for a fresh arena. The hero is then a new one, so his
    // controller has to be fetched anew each time.
    void SetUp() override {
        EnemyTest::SetUp();
        controller = hero->Get<HeroController>();
    }

    Ref<HeroController> controller;
};

using Grabber = Clingers;

TEST_F(Grabber, ClingsAndBitesUntilTheHeroShakesItOff) {
    const Ref<PooledEnemy> leech = Clinging(prefab::EnemyFighterF, msg::FighterFGrabRoutine);
    ASSERT_TRUE(controller->grabbed);
    // It rides the hero, whom it bites now and then.
    const Vector3 held = leech->Position() - hero->Position();
    EXPECT_NEAR(held.y, 0.0788f, 0.001f);
    // Healed first, so that any loss seen within the next three seconds is a bite taken while he
    // is held.
    health->FullHeal();
    EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 3));
    controller->EscapeGrab();
    // Gives the escape time to run: afterwards he must be free, and the leech back on the ground
    // and beside him instead of on him.
    Wait(1.5f);
    EXPECT_FALSE(controller->grabbed);
    EXPECT_NEAR(leech->Position().y, kGroundY, 0.001f);
    EXPECT_GT(Abs(leech->Position().x - hero->Position().x), 0.01f);
}

TEST_F(Grabber, ADefeatWhileClingingWaitsForTheRelease) {
    const Ref<PooledEnemy> leech = Clinging(prefab::EnemyFighterF, msg::FighterFGrabRoutine);
    ASSERT_TRUE(controller->grabbed);
    leech->Send(msg::DamageMessage, 999);
    // Three seconds after the killing blow it still rides him and still counts as living; its
    // defeat is held back until he shakes it off. A drudge beaten in the same place lets him go at
    // once.
    Wait(3);
    EXPECT_TRUE(leech->Object()->IsActive());
    EXPECT_EQ(stage->groupB.aliveCount, 1);
    controller->EscapeGrab();
    ASSERT_TRUE(Vanishes(leech));
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(TakenSlots(), 0);
}

TEST_F(Grabber, GrabsOnlyOnceTheHeroHasBeenFreeForSevenSeconds) {
    // Set below the seven seconds and stopped, so that both checks can pass only if the leech's
    // start raised the timer and set it running.
    stage->sharedTimer = 3;
    stage->sharedTimerRunning = false;
    Spawn(prefab::EnemyFighterF, 0.12f);
    // Its first `Start` lets the first grab of a stage come at once.
    EXPECT_GE(stage->sharedTimer, 7);
    EXPECT_TRUE(stage->sharedTimerRunning);
}

TEST_F(Grabber, HeldWithoutAPoseOfItsOwnItClingsToTheHerosOwnPoint) {
    const Ref<PooledEnemy> leech = Spawn(prefab::EnemyFighterF, 0.3f);
    Wait(1);
    // The hold is started directly, with no grab before it to choose a pose. It then sits on the
    // hero's own position, with no offset.
    leech->Send(msg::HoldStartMessage);
    Step();
    EXPECT_LT(Distance(leech->Position(), hero->Position()), 1e-5f);
}

TEST_F(Grabber, ItStandsInItsIdleAtOnceWhenItsBiteIsOver) {
    const Ref<PooledEnemy> leech = Spawn(prefab::EnemyFighterF, 2);
    const Ref<BoneAnimation> bones = leech->Model()->Get<BoneAnimation>();
    Wait(1);
    leech->Send(msg::EnemyAttackRoutine);
    ASSERT_TRUE(WaitUntil(
        [&] { return !bones->IsPlaying(clip::FighterFClipWindUp) && !bones->IsPlaying(clip::FighterFClipBite); }, 2));
    Step();
    EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipIdle));
    // Full weight a single step after the bite: the idle is put in place at once and not faded in.
    EXPECT_EQ(bones->State(clip::EnemyClipIdle).weight, 1);
}

TEST_F(Grabber, FacesItsTargetAndClingsInAPoseOnlyWhenTold) {
    const Ref<PooledEnemy> leech = Spawn(prefab::EnemyFighterF, 2);
    Wait(1);
    // Turned away from the hero on its left, it stays so until it is told to face him.
    leech->Model()->SetScaleX(Abs(leech->Model()->LocalScale().x));
    Wait(0.5f);
    EXPECT_EQ(leech->Facing(), 1);
    leech->Send(msg::FaceTarget);
    EXPECT_EQ(leech->Facing(), -1);
    // A pose given by name holds it where that pose clings.
    leech->Send(msg::SetGrabState, 3);
    // The same message as for a hold without a pose, but the pose set just before adds its own
    // offset from the hero, which is what the check compares.
    leech->Send(msg::HoldStartMessage);
    Step();
    EXPECT_LT(Distance(leech->Position() - hero->Position(), {0.03661896f, 0.0595234f, 0.0148528f}), 1e-5f);
}

// Its Clinging takes no arguments and hides the one it inherits, hence the qualified call. Tests
// that need to choose the kind use the Clingers fixture itself.
class Drudges : public Clingers {
protected:
    /// A drudge clinging to the hero.
    Ref<PooledEnemy> Clinging() { return Clingers::Clinging(prefab::EnemyFighterS, msg::FighterSGrabRoutine); }
};

TEST_F(Drudges, ClingsAndDrainsUntilShakenOffAndIsBeatenInThreeLives) {
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> drudge = Clinging();
        EXPECT_EQ(stage->groupB.aliveCount, 1);
        // The distance at which it rides him, measured without its sign so that either side will
        // do.
        EXPECT_NEAR(Abs(drudge->Position().x - hero->Position().x), 0.0952f, 0.001f);
        health->FullHeal();
        EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 1));
        // The wait ends in the step of the first loss, so this is a single bite. Halved as whole
        // numbers, a power of 3 gives 1, and 4 or 5 give 2.
        EXPECT_LE(health->maxHealth - health->health, 2);  // half its power, 3 to 5
        controller->EscapeGrab();
        Wait(1.5f);
        EXPECT_FALSE(controller->grabbed);
        health->FullHeal();
        stage->sharedTimer = 0;                                                         // no second grab yet
        EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 6));  // its swipe
        drudge->Send(msg::DamageMessageB, 999);
        ASSERT_TRUE(Vanishes(drudge));
        EXPECT_EQ(stage->groupB.aliveCount, 0);
        EXPECT_EQ(stage->groupB.killedCount, life);
        EXPECT_EQ(TakenSlots(), 0);
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
        // Puts the timer back at its limit, undoing the zero set above; without it the next life's
        // grab would be refused.
        stage->sharedTimer = stage->sharedTimerLimit;
    }
}

// Beaten while it clings, it runs the hero's escape as its own: a stop of the hero's cannot cut his rise short.
TEST_F(Drudges, BeatenWhileItClingsItSeesTheHeroUpWhateverHeStops) {
    const Ref<PooledEnemy> drudge = Clinging();
    ASSERT_TRUE(controller->grabbed);
    drudge->Send(msg::DamageMessageB, 999);
    Step();
    EXPECT_FALSE(controller->grabbed);
    // The stop reaches only what the hero's controller runs under that name. The rise belongs to
    // the drudge, so it must go on and clear `grabMashOn` by itself.
    controller->StopRoutine(msg::HeroBreakFreeRoutine);
    Wait(0.6f);
    EXPECT_FALSE(controller->grabMashOn) << "the rise ran to its end";
    ASSERT_TRUE(Vanishes(drudge));
}

// Each kind bursts into drops of five looks, the first three sharing their lens and pebble; the fourth into its own.
TEST_F(Drudges, EachKindBurstsIntoDropsOfItsFiveLooks) {
    using Looks = std::set<std::string>;
    const struct {
        int variant;
        PrefabName drops;
        Looks looks;
    } kinds[] = {
        {1, prefab::InkSpatterPrefabB, {"InkBlob", "InkDrop", "Lens", "PaperScrap", "Pebble"}},
        {2, prefab::InkSpatterPrefabB, {"SootBlob", "SootDrop", "Lens", "CharredScrap", "Pebble"}},
        {3, prefab::InkSpatterPrefabB, {"RustBlob", "RustDrop", "Lens", "OchreScrap", "Pebble"}},
        {4, prefab::InkSpatterPrefabA, {"KelpBlob", "KelpDrop", "JadeLens", "MossScrap", "KelpPebble"}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.variant);
        // Clears the last kind's drops, which would otherwise be counted with this one's and add
        // their looks.
        Pool(pool::EffectPool).DespawnAll();
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        // Set after the spawn and before the blow, so that the burst uses this kind whatever the
        // spawn had chosen.
        drudge->SetField("defeatVariant", kind.variant);
        Wait(1);
        drudge->Send(msg::DamageMessage, 999);
        Step();
        // A set keeps each look once, however many of the ten drops wear it. Comparing whole sets
        // catches a missing look as well as a foreign one.
        Looks shown;
        int drops = 0;
        for (const GameObject* each : AllObjects()) {
            if (!each->IsActive() || !each->GetByClassName("DebrisPieceN")) continue;
            ++drops;
            EXPECT_TRUE(each->GetName().Text().starts_with(kind.drops.Text())) << each->GetName().Text();
            shown.insert(std::string{each->GetInChildren<Sprite>()->GetSprite().Text()});
        }
        EXPECT_EQ(drops, 10);
        EXPECT_EQ(shown, kind.looks);
        ASSERT_TRUE(Vanishes(drudge));
    }
}

// It bursts with the shatter every broken fighter makes, and now and then moans the signalman's last moan.
TEST_F(Drudges, ItShattersAsTheOthersDoAndSometimesMoansTheInkSpiritsLastMoan) {
    int moans = 0;
    constexpr int kLives = 30;
    for (int life = 0; life < kLives; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        Wait(1);
        // Both sounds are stopped before the blow, so that one found playing afterwards belongs to
        // this defeat and not to the tail of the last one.
        AudioController::Stop(sound::EnemySoundScatter);
        AudioController::Stop(sound::EnemySoundDefeatB);
        drudge->Send(msg::DamageMessage, 999);
        Step();
        EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundScatter));
        moans += AudioController::IsPlaying(sound::EnemySoundDefeatB);
        ASSERT_TRUE(Vanishes(drudge));
    }
    EXPECT_GT(moans, 0);
    // The bound is 30 * 2 / 3 = 20, so from 1 to 19 moans pass: it must happen sometimes, and
    // clearly not every time.
    EXPECT_LT(moans, kLives * 2 / 3);
}

// Blobs, lenses and pebbles lie down where they land; the first kind's blob is its only one that does.
TEST_F(Drudges, OfItsDropsThoseOfTheRestingLooksLieDownAndTheOthersBounceAway) {
    // Each pair is a kind and the number of its drops that should be lying down in the end.
    for (const auto& [variant, resting] : {std::pair{1, 6}, {2, 4}, {3, 4}, {4, 6}}) {
        SCOPED_TRACE(variant);
        Pool(pool::EffectPool).DespawnAll();
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        drudge->SetField("defeatVariant", variant);
        Wait(1);
        drudge->Send(msg::DamageMessage, 999);
        Wait(2.5f);
        // A drop that has come to rest is known by the name of the sprite it now shows; any other
        // live drop counts as flying. For the first kind 6 lie and none fly after 2.5 s, so the
        // other four of its ten have already gone.
        int lying = 0, flying = 0;
        for (const GameObject* each : AllObjects()) {
            if (!each->IsActive() || !each->GetByClassName("DebrisPieceN")) continue;
            const std::string_view shown = each->GetInChildren<Sprite>()->GetSprite().Text();
            (shown.starts_with("Flat") || shown.ends_with("Puddle") || shown.ends_with("Smear") ? lying : flying) += 1;
        }
        EXPECT_EQ(lying, resting);
        EXPECT_EQ(flying, 0);
        ASSERT_TRUE(Vanishes(drudge));
    }
}

TEST_F(Drudges, TheGrabReachesFromJustBehindItTowardsTheHero) {
    // The sweep starts 0.05 behind it, so it takes a hero 0.3 away on either side but not one 0.4 away.
    const struct {
        float gap;
        bool grabbed;
    } cases[] = {{0.3f, true}, {-0.3f, true}, {0.4f, false}, {-0.4f, false}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.gap);
        // Each case needs the timer at its limit, or a refused grab would look like one that fell
        // short.
        stage->sharedTimer = stage->sharedTimerLimit;
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        Wait(1);
        // The gap is set after the second in which it wells up, since it may have moved by then. A
        // negative gap puts it on the hero's left.
        drudge->SetPosition(hero->Position() + kRight * expected.gap);
        drudge->Send(msg::FighterSGrabRoutine);
        // For the two far cases the wait has to run its whole 0.7 s and report false, so a late
        // grab fails as well.
        EXPECT_EQ(WaitUntil([&] { return controller->grabbed; }, 0.7f), expected.grabbed);
        if (controller->grabbed) controller->EscapeGrab();
        Pool(pool::UnitPool).Despawn(*drudge);
        // Leaves time for the escape to finish, so that the next case meets a hero who is free
        // again.
        Wait(1.5f);
    }
}

TEST_F(Drudges, ItsBiteClockRunsOnIntoItsNextLife) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.6f);
    // Read from the enemy itself, so the test keeps working when the interval is changed.
    const float interval = drudge->GetField("latchHitInterval").As<float>();
    // Counts the steps from the start of the hold to the first loss. The second spent welling up
    // comes before the hold and does not move the bite clock, as the whole interval counted in the
    // first life shows.
    const auto stepsToBite = [&] {
        Wait(1);  // it wells up
        drudge->Send(msg::HoldStartMessage);
        health->FullHeal();
        return StepsUntil([&] { return health->health < health->maxHealth; }, 2);
    };
    EXPECT_NEAR(stepsToBite(), interval * kStepsPerSecond, 1);
    // The first bite starts the clock again, and half a second of it is used up before the drudge
    // goes back to the pool. With an interval of 0.7 s, say, the next life would bite after 0.2 s
    // of holding.
    Wait(0.5f);
    Pool(pool::UnitPool).Despawn(*drudge);
    Step();
    const Vector3 place = (hero->Position() + kRight * 0.6f).WithY(kGroundY);
    // Spawned straight from the pool and compared with the old object, since the rest of the clock
    // can be looked for only in the same drudge.
    ASSERT_EQ(Pool(pool::UnitPool).Spawn(prefab::EnemyFighterS, place), drudge->Object());
    EXPECT_NEAR(stepsToBite(), (interval - 0.5f) * kStepsPerSecond, 1);
}

TEST_F(Clingers, EachBiteLandsOnTheSideTheHeroFacesSoALastOneThrowsHimDownFacingSo) {
    for (const auto& [kind, grab] : {std::pair{prefab::EnemyFighterS, msg::FighterSGrabRoutine},
                                     std::pair{prefab::EnemyFighterF, msg::FighterFGrabRoutine}})
        for (const bool facesRight : {true, false}) {
            SCOPED_TRACE(Concat(kind.Text(), facesRight));
            Clinging(kind, grab);
            ASSERT_TRUE(controller->grabbed);
            facesRight ? controller->FaceRight() : controller->FaceLeft();
            // With one point left the next bite is the last, and the facing he falls with can be
            // read a step later.
            health->health = 1;
            ASSERT_TRUE(WaitUntil([&] { return health->health <= 0; }, 2));
            Step();
            EXPECT_EQ(controller->FacesRight(), facesRight);
            SetUp();  // a fresh arena and hero
        }
}

/// Counts the asks for the next pick of groups A and B.
class PickAsks final : public Script {
public:
    static void Describe(ScriptType<PickAsks>& type) {
        type.On(msg::KillCountMessage, [](PickAsks& self) { ++self.asks; });
    }

    int asks = 0;
};

// The pick means nothing to a drudge: it holds none, so nothing that befalls it asks for the next one.
TEST_F(Drudges, ItTakesNoPickAndAsksForNoneWhenStruckDrawnOffFelledOrGone) {
    UseScripts<PickAsks>();
    // Listens on the stage's object, where the asks arrive, and stays there for both drudges.
    const Ref<PickAsks> log = stage->Object()->Add<PickAsks>();
    const Ref<GameObject> ally = Make("{layer: 24, SavedLevelStats: {}}");
    ally->SetPosition(hero->Position() + kRight * 0.3f);
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
    drudge->Send(msg::PickedMessage);
    EXPECT_FALSE(drudge->HasToken());
    for (int i = 0; i < 20; ++i) drudge->Send(msg::DamageMessage, 1);  // each may hand a held token back
    // An ally 0.2 away draws it off the hero. It takes the new target and yet keeps its slot, and
    // has no pick to hand on.
    drudge->Send(msg::SetTargetMessage, ally);
    EXPECT_EQ(drudge->Target(), ally);
    EXPECT_EQ(TakenSlots(), 1);
    drudge->Send(msg::DamageMessage, 999);
    Step();
    EXPECT_EQ(log->asks, 0);
    ASSERT_TRUE(Vanishes(drudge));

    const Ref<GameObject> exit = Make("{name: ExitMarker}");
    // The drudge stands at 0.5 and the marker at 2 to its right, so it already counts as past the
    // exit and goes in the first step without walking there.
    exit->SetPosition(hero->Position() + kRight * 2);
    const Ref<PooledEnemy> leaving = Spawn(prefab::EnemyFighterS, 0.5f);
    leaving->Send(msg::PickedMessage);
    leaving->Send(msg::EnableExit);
    Step();
    EXPECT_FALSE(leaving->Object()->IsActive());
    EXPECT_EQ(log->asks, 0);
}

TEST_F(Drudges, ItsVoiceStillHasTheStepInWhichItLeavesByTheExit) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
    Wait(1);
    const Ref<GameObject> exit = Make("{name: ExitMarker}");
    exit->SetPosition(hero->Position() + kRight * 2);
    AudioController::Stop(sound::FighterSSoundVoice);
    // The timer counts up, so 100 makes the voice due in the next step, the same one in which the
    // drudge leaves. Hearing it shows that the voice gets its turn before the exit ends the life.
    drudge->SetField("voiceTimer", 100.f);
    drudge->Send(msg::EnableExit);
    Step();
    EXPECT_FALSE(drudge->Object()->IsActive());
    EXPECT_TRUE(AudioController::IsPlaying(sound::FighterSSoundVoice));
}

TEST_F(Drudges, ItTurnsToTheHeroAsItClingsAndAsItLetsGoThoughItsClipsAreBusy) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.12f);
    Wait(1);
    const Ref<GameObject> model = drudge->Model();
    // Each call undoes the facing towards the hero, so that the next check passes only if clinging
    // or letting go has turned it back.
    const auto faceAway = [&] { model->SetScaleX(Abs(model->LocalScale().x)); };  // the hero is on its left
    drudge->Send(msg::FighterSGrabRoutine);
    Step();
    faceAway();  // in its wind-up, which holds its walking turn
    ASSERT_TRUE(WaitUntil([&] { return controller->grabbed; }, 1));
    Wait(0.3f);
    EXPECT_EQ(drudge->Facing(), -1);
    faceAway();  // as it clings
    controller->EscapeGrab();
    ASSERT_TRUE(WaitUntil([&] { return !controller->grabbed; }, 1));
    Step();
    EXPECT_EQ(drudge->Facing(), -1);
}

TEST_F(Drudges, EachStaggerPausesItsWalkAfreshForItsWholeLength) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.6f);
    // Both are raised together, so that up to sixty blows of 1 cannot fell it and its bar stays as
    // good as full.
    drudge->hp = drudge->maxHp = 9999;
    Wait(1);
    const Ref<BoneAnimation> bones = drudge->Model()->Get<BoneAnimation>();
    // A blow makes it stagger now and then; each stagger pauses its walk for 1.11 s.
    const auto staggers = [&] {
        drudge->Send(msg::DamageMessage, 1);
        return bones->IsPlaying(clip::FighterSClipStaggerA) || bones->IsPlaying(clip::FighterSClipStaggerB);
    };
    // Looks for two staggers 0.95 s apart. After a blow that brings none it waits 1.2 s, longer
    // than a pause, and begins again; the assertion ends the search after thirty tries.
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 30);
        if (!staggers()) {
            Wait(1.2f);
            continue;
        }
        Wait(0.95f);  // its first stagger is over, its first pause is not
        if (staggers()) break;
        Wait(1.2f);
    }
    // Counted from the first stagger, the second comes at 0.95 s and its pause lasts until 2.06 s.
    // The first pause would have ended at 1.11 s, so standing still from 1.91 to 2.01 s proves the
    // second, and by 2.21 s it must be walking again.
    Wait(0.96f);  // the second stagger is over, and the first pause would be
    const float x = drudge->Position().x;
    Wait(0.1f);
    EXPECT_EQ(drudge->Position().x, x);
    Wait(0.2f);
    EXPECT_LT(drudge->Position().x, x);  // on its way again
}

TEST_F(Drudges, StopAsTheyStartWithoutThePoolOfTheirInkButNeedNoItemPool) {
    const struct {
        // `errors` is how often its Start should complain about that very pool: once for the
        // effects it bursts into, and not at all for the items.
        PoolName pool;
        int errors;
    } cases[] = {{pool::EffectPool, 1}, {pool::ItemPool, 0}};
    for (const auto& [pool, errors] : cases) {
        SCOPED_TRACE(pool.Text());
        SetUp();  // a fresh arena
        Pool(pool).Object()->Destroy();
        Step();
        // Spawned 2 away, out of reach of the hero, since only its start matters here.
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 2);
        EXPECT_EQ(OwnErrors(prefab::EnemyFighterS, Concat("in Start: there is no pool '", pool, "'")), errors);
        Pool(pool::UnitPool).Despawn(*drudge);
        TakeErrors("");  // what else a stage short of a pool does
    }
}

TEST_F(Drudges, AreHurtByTheThreeBlowsAndNotByWhatHoldsOthers) {
    const struct {
        Message blow;
        int lost;
    } cases[] = {{msg::DamageMessage, 5}, {msg::DamageMessageB, 5}, {msg::DamageMessageC, 5}, {msg::DamageMessageE, 0}};
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
    // Three blows of 5 leave 85 of the 100, so it is alive for every case and a loss of 0 cannot
    // be put down to its being dead.
    drudge->hp = drudge->maxHp = 100;
    for (const auto& [blow, lost] : cases) {
        SCOPED_TRACE(blow.Text());
        const int before = drudge->hp;
        drudge->Send(blow, 5);
        EXPECT_EQ(before - drudge->hp, lost);
    }
}

TEST_F(Drudges, TakeTheHitPointsOfALaterStageAndAPowerOfThreeToFive) {
    // Outside the table's levels the drudge, which comes back from the pool, keeps its last life's.
    const struct {
        int level, row;
    } cases[] = {{1, 11}, {9, 11}, {10, 12}, {11, 12}, {19, 12}, {12, 13}, {15, 13}, {0, 13}, {16, 13}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.level);
        // Set before the spawn, because the hit points are read as soon as the drudge is out.
        stage->stageLevel = expected.level;
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        EXPECT_EQ(drudge->hp, StageStatTable::Find(expected.row)->hitPoints);
        EXPECT_GE(drudge->attackPower, 3);
        EXPECT_LE(drudge->attackPower, 5);
        Pool(pool::UnitPool).Despawn(*drudge);
    }
}

TEST_F(Drudges, EachDefeatFlashLeansItsOwnWay) {
    std::set<float> leans;
    for (int life = 1; life <= 3; ++life) {
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        drudge->Send(msg::DamageMessageB, 999);
        // Long enough after the blow for its flashes to be out.
        Wait(0.3f);
        // The lean is on the flash's first child and not on the flash itself, so the angle is read
        // one level down.
        for (const GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab::FlashEffectPrefab.Text()))
                leans.insert(each->Children()[0]->LocalEulerAngles().z);
        ASSERT_TRUE(Vanishes(drudge));
    }
    // One differing angle among all the flashes of three lives is enough; a fixed lean would leave
    // a single entry in the set.
    EXPECT_GT(leans.size(), 1u);
}

TEST_F(Drudges, ItsDefeatDrawsAsMuchWhenTheStageHasNoFlashToSpare) {
    // Its two flashes draw their side and lean whether or not one comes, so a short pool plays the same game on.
    int draws[2] = {};
    // The round with flashes to spare has to come first, since the limit set in the other one
    // stays on the pool.
    for (const bool spare : {true, false}) {
        SCOPED_TRACE(spare);
        if (!spare) {
            Pool(pool::StagePool).DespawnAll();  // the first one's coins
            // One flash already out, and the pool gives no second.
            Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::FlashEffectPrefab, .limit = 1});
            // Takes the only flash that the limit allows, so that both asks of the defeat come
            // back empty.
            Pool(pool::StagePool).Spawn(prefab::FlashEffectPrefab, {});
        }
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        drudge->SetField("defeatVariant", 0);  // no ink, whose falls draw as they go
        Wait(1);
        State().random = RandomGenerator(7);  // both defeats draw from one start
        const std::uint64_t before = State().random.State();
        drudge->Send(msg::DamageMessageB, 999);
        Wait(0.3f);
        // Counts from the seeding to 0.3 s after the blow, by when both flashes have been asked
        // for.
        draws[spare ? 0 : 1] = DrawsSince(before);
        int flashes = 0;
        for (const GameObject* each : AllObjects())
            flashes += each->IsActive() && each->GetName().Text().starts_with(prefab::FlashEffectPrefab.Text());
        EXPECT_EQ(flashes, spare ? 2 : 1);  // its two, or the one that was out already
        ASSERT_TRUE(Vanishes(drudge));
    }
    // Equal counts mean that the random sequence stands at the same place after either defeat, so
    // whatever draws next gets the same numbers.
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(Drudges, FallsFacingItsTargetAndLevelWithItKeepsItsWay) {
    // At 0.3 to the hero's right, turned away with 1, it must fall facing him with -1. At 0 there
    // is no side to turn to, and both facings stay as they were.
    const struct {
        float offset, facing, fallsFacing;
    } cases[] = {{0.3f, 1, -1}, {-0.3f, -1, 1}, {0, -1, -1}, {0, 1, 1}};
    for (const auto& [offset, facing, fallsFacing] : cases) {
        SCOPED_TRACE(testing::Message() << offset << " " << facing);
        const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
        Wait(0.5f);
        // Takes the hero's own x and z, so that an offset of 0 is exactly level with him, while
        // its height stays as it was.
        drudge->SetPosition({hero->Position().x + offset, drudge->Position().y, hero->Position().z});
        const Ref<GameObject> model = drudge->Object()->FindChild(object::ModelChild);
        model->SetScaleX(facing * Abs(model->LocalScale().x));
        drudge->Send(msg::DamageMessageB, 999);
        Step();
        EXPECT_EQ(drudge->Facing(), fallsFacing);
        ASSERT_TRUE(Vanishes(drudge));
    }
}

TEST_F(Drudges, ItsTenDropsFallLightMediumAndHeavyAsTheyAreTold) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
    drudge->Send(msg::DamageMessageB, 999);
    Step();
    // Six light falls, three medium and one heavy.
    int light = 0, medium = 0, heavy = 0;
    for (const GameObject* each : AllObjects()) {
        // An inactive object yields an empty reference, so drops resting in the pool are passed
        // over by the same test as objects that are no drops.
        const Ref<Script> drop = each->IsActive() ? each->GetByClassName("DebrisPieceN") : Ref<Script>();
        if (!drop) continue;
        const float gravity = drop->GetField("gravity").As<float>();
        // The light range stops short of 5.1 and the medium one begins with it, so no drop is
        // counted twice. One outside all three ranges is counted nowhere and leaves a total short.
        light += gravity >= 5 && gravity < 5.1f;
        medium += gravity >= 5.1f && gravity <= 5.2f;
        heavy += gravity >= 6 && gravity <= 6.2f;
    }
    EXPECT_EQ(light, 6);
    EXPECT_EQ(medium, 3);
    EXPECT_EQ(heavy, 1);
}

TEST_F(Drudges, ALaterLifeKeepsTheWaitForItsNextMoan) {
    const Ref<PooledEnemy> drudge = Spawn(prefab::EnemyFighterS, 0.5f);
    Wait(1);
    Pool(pool::UnitPool).Despawn(*drudge);
    Step();
    const Ref<PooledEnemy> again = Spawn(prefab::EnemyFighterS, 0.5f);
    // The timer can only be carried over by the same object, so a different one would make the
    // check below meaningless.
    ASSERT_EQ(again, drudge);
    // Only its first life moans on its first step; a later one would moan twice in a breath.
    EXPECT_GT(again->GetField("voiceTimer").As<float>(), 0.9f);
}

TEST_F(Drudges, OneThatDiesWhileClingingLetsTheHeroGoAndOneThatDiesAsItGrabsOrLeavesLeavesHimToShakeFree) {
    const Ref<PooledEnemy> dying = Clinging();
    dying->Send(msg::DamageMessage, 999);
    Step();
    int drops = 0;
    for (const GameObject* each : AllObjects()) drops += each->IsActive() && each->GetByClassName("DebrisPieceN");
    EXPECT_EQ(drops, 10);  // it bursts into ink
    Wait(1.5f);
    EXPECT_FALSE(controller->grabbed);
    ASSERT_TRUE(Vanishes(dying));

    // Struck dead in the instant between its grab and its hold, it clings as it goes, and leaves him held.
    stage->sharedTimer = stage->sharedTimerLimit;
    const Ref<PooledEnemy> late = Spawn(prefab::EnemyFighterS, 0.12f);
    Wait(1);
    late->SetPosition(hero->Position() + kRight * 0.12f);
    late->Send(msg::FighterSGrabRoutine);
    ASSERT_TRUE(WaitUntil([&] { return controller->grabbed; }, 1));
    // Sent as soon as he is seized, without the 0.3 s that Clinging waits, so the blow falls
    // before the hold begins and the defeat finds nothing to release.
    late->Send(msg::DamageMessage, 999);
    Wait(1.5f);
    EXPECT_TRUE(controller->grabbed);
    EXPECT_NEAR(Abs(late->Position().x - hero->Position().x), 0.0952137f, 1e-4f) << "on his back";
    ASSERT_TRUE(Vanishes(late));
    EXPECT_TRUE(controller->grabbed);
    // Freed by hand, as nothing else will do it; the part that follows needs him free to be seized
    // again.
    controller->EscapeGrab();
    Wait(1.5f);
    ASSERT_FALSE(controller->grabbed);

    // One that walks out by the exit, or is put away by the stage, while it clings counts as gone and leaves him
    // held, for him to shake free.
    stage->sharedTimer = stage->sharedTimerLimit;
    const Ref<GameObject> exit = Make("{name: ExitMarker}");
    exit->SetPosition(hero->Position() + kRight * 2);
    // Each round frees him by hand at its end, since neither way of going may do so. The group and
    // the slot must be clear even while he is still held.
    for (const bool byExit : {true, false}) {
        SCOPED_TRACE(byExit);
        stage->sharedTimer = stage->sharedTimerLimit;
        const Ref<PooledEnemy> leaving = Clinging();
        if (byExit)
            leaving->Send(msg::EnableExit);
        else
            Pool(pool::UnitPool).Despawn(*leaving);
        Step();
        EXPECT_FALSE(leaving->Object()->IsActive());
        Wait(1.5f);
        EXPECT_TRUE(controller->grabbed);
        EXPECT_EQ(stage->groupB.aliveCount, 0);
        EXPECT_EQ(TakenSlots(), 0);
        controller->EscapeGrab();
        Wait(1.5f);
        EXPECT_FALSE(controller->grabbed);
        // The order to leave stays on the object in the pool. Uncleared, it would send the next
        // life straight out again.
        leaving->SetField("exitAtMarker", false);
    }

    // Its next life starts free: it drains nobody from afar.
    exit->SetPosition(hero->Position() + kLeft * 5);
    // Set 0.6 away, out of any hold. A drain left over from the life before would show as lost
    // health within the wait below.
    Spawn(prefab::EnemyFighterS, 0.5f)->Object()->SetX(hero->Position().x + 0.6f);
    health->FullHeal();
    Wait(0.7f);
    EXPECT_EQ(health->health, health->maxHealth);
}

using Gull = EnemyTest;

// It leaves beside the gull's body at the gull's own height, and flies along the floor into the hero.
TEST_F(Gull, ItsShotLeavesBesideItsBodyAndFindsAHeroHalfAnArenaAway) {
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 0.5f);
    gull->SetPosition(hero->Position() + kRight * 0.5f);
    gull->Send(msg::FighterGShotRoutine);
    health->FullHeal();
    const auto liveShot = [] {
        for (GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab::FighterGPrefabBolt.Text())) return each;
        // Both returns of the lambda must have the same type, and a bare nullptr would not match
        // the GameObject pointer above.
        return static_cast<GameObject*>(nullptr);
    };
    // No shot may be out during the first 1.2 s and one must be within the next 0.2 s, which pins
    // its release between 1.2 and 1.4 s after the order.
    EXPECT_FALSE(WaitUntil([&] { return liveShot() != nullptr; }, 1.2f));
    ASSERT_TRUE(WaitUntil([&] { return liveShot() != nullptr; }, 0.2f));
    // The hero is on its left, so the shot starts 0.062 to that side of its body.
    const Vector3 from = gull->Position() + kLeft * 0.062f;
    EXPECT_NEAR(liveShot()->Position().y, from.y, 1e-4f);
    EXPECT_NEAR(liveShot()->Position().z, from.z, 1e-4f);
    EXPECT_LT(liveShot()->Position().x, from.x + 1e-4f) << "it flies off towards the hero";
    // It may already have flown a little in the step in which it was found, hence a range of 0.05
    // towards the hero instead of an exact place.
    EXPECT_GT(liveShot()->Position().x, from.x - 0.05f);
    EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 1));
}

// With no shot to spare its aim ends where the shot would leave.
TEST_F(Gull, WithNoShotToSpareItsAimEndsWhereTheShotWouldLeave) {
    Pool(pool::EffectPool).CreatePrefabPool({.prefab = prefab::FighterGPrefabBolt, .limit = 1});
    // Takes the one shot the pool may give and parks it five units above the hero, out of the way.
    // The assertion makes sure that it really was taken.
    ASSERT_TRUE(Pool(pool::EffectPool).Spawn(prefab::FighterGPrefabBolt, hero->Position() + kUp * 5));
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 0.5f);
    gull->Send(msg::FighterGShotRoutine);
    // Still aiming at 1.25 s and done at 1.35 s: the routine ends inside the span in which the
    // shot would have left, with nothing run after it.
    Wait(1.25f);
    EXPECT_TRUE(gull->IsRunning(msg::FighterGShotRoutine));
    Wait(0.1f);
    EXPECT_FALSE(gull->IsRunning(msg::FighterGShotRoutine)) << "no follow-through and no closing cue";
}

TEST_F(Gull, ItsJabEndsAFrameAfterItStrikes) {
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 2);
    const Ref<BoneAnimation> bones = gull->Model()->Get<BoneAnimation>();
    gull->Send(msg::EnemyAttackRoutine);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterGClipStrike); }, 1));
    EXPECT_TRUE(gull->IsRunning(msg::EnemyAttackRoutine));
    // A single step separates the strike from the end of the routine. The check before it shows
    // that the routine was still running when the strike clip began.
    Step();
    EXPECT_FALSE(gull->IsRunning(msg::EnemyAttackRoutine));
}

TEST_F(Gull, ItBlinksOutAfterItsFallAndLeavesItsSlot) {
    const Ref<PooledEnemy> gull = Spawn(prefab::EnemyFighterG, 0.4f);
    gull->Send(msg::DamageMessage, 999);
    // It is still there 1.8 s after the killing blow; the counts are read only after it has
    // blinked out.
    Wait(1.8f);
    EXPECT_TRUE(gull->Object()->IsActive());
    ASSERT_TRUE(Vanishes(gull));
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(TakenSlots(), 0);
}

using SmallFry = EnemyTest;

TEST_F(SmallFry, EachLeavesOneSmokeAndItsOwnLootWhereItFalls) {
    // The leech leaves a heal or the middle drop; the gull a heal or the middle drop now and then, and coins.
    const struct {
        PrefabName kind;
        int coinsFrom, coinsTo;
        bool alwaysDrop;
    } kinds[] = {{prefab::EnemyFighterF, 0, 0, true}, {prefab::EnemyFighterG, 2, 3, false}};
    // The order fixes the indices used below: 0 for the coins, 1 for the middle drop, 2 for the
    // heal and 3 for the smoke.
    const PrefabName kDrops[] = {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC,
                                 prefab::DefeatBurstPrefab};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind.Text());
        int heals = 0;
        for (int life = 0; life < 12; ++life) {
            const Ref<PooledEnemy> enemy = Spawn(kind.kind, 0.4f);
            enemy->Send(msg::DamageMessage, 999);
            std::array<int, 4> before{}, after{};
            // Every check moves the last counts to `before` and takes new ones. When the enemy
            // goes inactive, `before` holds the step just ahead and `after` the step of its
            // leaving, so loot still lying from earlier lives cancels out.
            ASSERT_TRUE(WaitUntil([&] {
                before = after;
                for (int i = 0; i < 4; ++i) after[i] = LiveCount(kDrops[i]);
                return !enemy->Object()->IsActive();
            }));
            const int coins = after[0] - before[0], middle = after[1] - before[1], heal = after[2] - before[2];
            EXPECT_EQ(after[3] - before[3], 1);
            EXPECT_GE(coins, kind.coinsFrom);
            EXPECT_LE(coins, kind.coinsTo);
            // The gull's total is three either way: three coins alone, or two coins and one heal
            // or middle drop. The leech leaves exactly one thing and no coin.
            EXPECT_EQ(coins + middle + heal, kind.alwaysDrop ? 1 : 3);
            heals += heal;
            Wait(0.5f);
        }
        // Over twelve lives from one to five heals pass, so both a heal that never comes and one
        // that comes half the time or more would fail.
        EXPECT_GT(heals, 0);
        EXPECT_LT(heals, 6);
    }
}

TEST_F(SmallFry, EachShowsItsNumbersOverItsChestAndBurnsAtItsFeet) {
    stage->tickLevel = 3;
    stage->tickDamage = 1;
    const auto spawnedOf = [](PrefabName prefab) {
        std::vector<Ref<GameObject>> found;
        for (int i = 0; i < Pool(pool::StagePool).Count(); ++i)
            if (const Ref<GameObject> each = Pool(pool::StagePool).GetSpawned(i);
                each->GetName().Text().starts_with(prefab.Text()))
                found.push_back(each);
        return found;
    };
    for (const PrefabName kind : {prefab::EnemyFighterE, prefab::EnemyFighterF, prefab::EnemyFighterG}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.6f);
        enemy->SetField("moveSpeed", 0.f);  // it stands, so that what it shows can be measured from its feet
        const Vector3 feet = enemy->Position();
        // The offset is turned with the model, so the expected place follows the way the enemy is
        // turned.
        const Vector3 number = feet + enemy->Model()->Rotation() * Vector3{0, 0.15f, -0.01f};
        enemy->Send(msg::DamageMessage, 1);
        ASSERT_EQ(spawnedOf(prefab::DamageNumberPrefab).size(), 1u);
        EXPECT_LT(Distance(spawnedOf(prefab::DamageNumberPrefab)[0]->Position(), number), 1e-4f);
        // Must outlast the blow's own number. The loop below starts with nothing noted, so one
        // still showing would be taken for a tick.
        Wait(1);

        // Burning: the tick's number stands where a blow's does, and the flames lick up from below the pivot.
        enemy->Send(msg::SpecialHitMessage, 2.5f);
        std::set<const GameObject*> shownBefore;
        int flames = 0, ticks = 0;
        for (int step = 0; step < 130; ++step) {
            Step();
            std::set<const GameObject*> shown;
            for (const PrefabName effect : {prefab::StatusEffectPrefabA, prefab::DamageNumberPrefab})
                for (const Ref<GameObject> each : spawnedOf(effect)) {
                    shown.insert(each.Pointer());
                    // An effect is measured and counted in the first step it is seen. As the set
                    // is replaced after every step, a pooled object that went away and came back
                    // counts as a new one.
                    if (shownBefore.contains(each.Pointer())) continue;
                    const Vector3 offset = each->Position() - feet;
                    if (effect == prefab::DamageNumberPrefab) {
                        EXPECT_LT(Distance(each->Position(), number), 1e-4f);
                        ++ticks;
                        continue;
                    }
                    EXPECT_LE(Abs(offset.x), 0.05f);
                    EXPECT_GE(offset.y, -0.1f);
                    EXPECT_LE(offset.y, -0.02f);
                    ++flames;
                }
            shownBefore = shown;
        }
        EXPECT_EQ(ticks, 2);
        EXPECT_GT(flames, 8);
        Pool(pool::UnitPool).Despawn(*enemy);
        // Lets the flames and numbers go, since the next kind expects to find exactly one number
        // after its first blow.
        Wait(3);
    }
}

TEST_F(SmallFry, TheKillingBlowKeepsTheBarOpenAsAnyOtherDoesUnlessItsFallHidesIt) {
    // The leech's bar opens all but fully, the others' to 0.873.
    const struct {
        PrefabName kind;
        // The height the bar should still have 1.5 s after the killing blow; it is 0 for the gull,
        // whose fall folds it.
        float open;
    } kinds[] = {{prefab::EnemyFighterE, 0.873f}, {prefab::EnemyFighterF, 0.9996396f}, {prefab::EnemyFighterG, 0}};
    for (const auto& [kind, open] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        enemy->Send(msg::DamageMessage, 999);
        Wait(1.5f);
        ASSERT_TRUE(enemy->Object()->IsActive());
        EXPECT_NEAR(panel->LocalScale().y, open, 1e-4f);
        ASSERT_TRUE(Vanishes(enemy));
    }
}

TEST_F(SmallFry, OnlyTheTadpoleLooksForNoHeroAsItStartsAndAsItsLifeBegins) {
    // The tadpole fights nothing, so it has no one to look for.
    for (const PrefabName kind : {prefab::EnemyFighterE, prefab::EnemyFighterF, prefab::EnemyFighterG}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
        // Read before a single step has passed, so the target can only come from the start of its
        // life.
        EXPECT_EQ(enemy->Target(), kind == prefab::EnemyFighterE ? Ref<GameObject>() : hero);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(SmallFry, EachAnswersWhatAnotherScriptMayAskOfItByName) {
    // A relayed blow hurts each as its air blow does; the others differ by kind.
    const struct {
        PrefabName kind;
        // Each flag says whether that kind answers the message of that name. A false one is
        // checked too: the message must then change nothing.
        bool idles, hidesBar, shakes;
    } kinds[] = {{prefab::EnemyFighterE, true, true, true},
                 {prefab::EnemyFighterF, false, true, false},
                 {prefab::EnemyFighterG, false, false, true},
                 {prefab::EnemyFighterS, false, true, false}};
    const auto view = FindWithTag<Animation>(tag::ShakeRigTag);
    for (const auto& [kind, idles, hidesBar, shakes] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        enemy->Send(msg::RelayDamageC, 5);
        EXPECT_EQ(enemy->hp, enemy->maxHp - 5);
        Wait(0.5f);
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        ASSERT_GT(panel->LocalScale().y, 0);
        enemy->Send(msg::HideBar);
        Step();
        EXPECT_EQ(panel->LocalScale().y == 0, hidesBar);

        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        // Stopped first, so that an idle found playing can only have come from the message sent
        // next.
        bones->Stop(clip::EnemyClipIdle);
        enemy->Send(msg::PlayIdle);
        EXPECT_EQ(bones->IsPlaying(clip::EnemyClipIdle), idles);

        view->StopAll();
        enemy->Send(msg::RandomCameraShake);
        EXPECT_EQ(view->IsPlaying(clip::CameraShakeSmall) || view->IsPlaying(clip::CameraShakeA) ||
                      view->IsPlaying(clip::CameraShakeB) || view->IsPlaying(clip::CameraShakeD),
                  shakes);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(SmallFry, OnlyTheLeechsBarTurnsWithIt) {
    const struct {
        PrefabName kind;
        bool turns;
        float width;
    } kinds[] = {{prefab::EnemyFighterE, false, 1},
                 {prefab::EnemyFighterF, true, 0.9996396f},
                 {prefab::EnemyFighterG, false, 1}};
    for (const auto& [kind, turns, width] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        // Both ways are tried: at -1 the leech's bar must read -0.9996396, its width with the sign
        // of the model, while the other bars keep a width of 1.
        for (const float side : {-1.f, 1.f}) {
            enemy->Model()->SetScaleX(side * Abs(enemy->Model()->LocalScale().x));
            Step();
            EXPECT_NEAR(panel->LocalScale().x, turns ? side * width : width, 1e-6f) << side;
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(SmallFry, TheTadpolesAndTheLeechsFallLetsTheirFlinchPlayOut) {
    // Their fall takes the place of their idle only; the gull's stops every clip.
    const struct {
        PrefabName kind;
        bool flinchPlaysOut;
    } kinds[] = {{prefab::EnemyFighterE, true}, {prefab::EnemyFighterF, true}, {prefab::EnemyFighterG, false}};
    for (const auto& [kind, flinchPlaysOut] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        Wait(1);
        // The idle is started by hand, so that the check for its end does not pass merely because
        // it never played.
        bones->Play(clip::EnemyClipIdle);
        enemy->Send(msg::DamageMessage, 999);
        // The dead layer marks the start of the fall, which is the moment to see which clips it
        // has let run.
        ASSERT_TRUE(WaitUntil([&] { return enemy->Layer() == layer::kDead; }, 1));
        EXPECT_EQ(bones->IsPlaying(clip::EnemyClipHurtA), flinchPlaysOut);
        EXPECT_FALSE(bones->IsPlaying(clip::EnemyClipIdle));
        ASSERT_TRUE(Vanishes(enemy));
    }
}

TEST_F(SmallFry, ATadpoleStruckDownAsItSettlesFromItsLeapStillEndsItsLeapInItsIdle) {
    const Ref<PooledEnemy> tadpole = Spawn(prefab::EnemyFighterE, 2);
    const Ref<BoneAnimation> bones = tadpole->Model()->Get<BoneAnimation>();
    // The wait that follows takes the return to the target layer as the landing, so the killing
    // blow falls while it is still settling.
    tadpole->Send(msg::MinionJumpMessage, tadpole->Position() + kRight * 0.1f);
    // Each of its leaps lands within 0.58 s and settles for 0.39 s or more.
    ASSERT_TRUE(WaitUntil([&] { return tadpole->Layer() == layer::kTarget; }, 0.6f));
    tadpole->Send(msg::DamageMessage, 999);
    Wait(0.5f);
    EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipIdle));
    ASSERT_TRUE(Vanishes(tadpole));
}

TEST_F(SmallFry, TheTadpolesBarStopsAtItsEndsInTheStepItGetsThere) {
    const Ref<PooledEnemy> tadpole = Spawn(prefab::EnemyFighterE, 0.6f);
    const Ref<GameObject> panel = tadpole->FindChild(ObjectName("Bar"));
    tadpole->Send(msg::DamageMessage, 1);
    // Checked after every step and not just at the end, so that an overshoot lasting a single step
    // is caught.
    for (int step = 0; step < 20; ++step) {
        Step();
        EXPECT_LE(panel->LocalScale().y, 0.873f + 1e-6f);
    }
    EXPECT_NEAR(panel->LocalScale().y, 0.873f, 1e-6f);
    // Waits for the bar to begin folding by itself; from then on no step may carry its height
    // below zero.
    ASSERT_TRUE(WaitUntil([&] { return panel->LocalScale().y < 0.873f; }, 4));
    for (int step = 0; step < 20; ++step) {
        Step();
        EXPECT_GE(panel->LocalScale().y, 0.f);
    }
}

TEST_F(SmallFry, TheGullsShadowGoesAsItFallsTheTadpolesAndTheLeechsAsTheyGoBackToThePool) {
    const struct {
        PrefabName kind;
        bool shadowWhileDying;
    } kinds[] = {{prefab::EnemyFighterE, true}, {prefab::EnemyFighterF, true}, {prefab::EnemyFighterG, false}};
    for (const auto& [kind, shadowWhileDying] : kinds) {
        SCOPED_TRACE(kind.Text());
        // Counted before the spawn, since shadows of others may be out already. Each check below
        // is relative to this number.
        const int shadows = LiveCount(prefab::GroundShadow);
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        Wait(1);
        ASSERT_EQ(LiveCount(prefab::GroundShadow), shadows + 1);
        enemy->Send(msg::DamageMessage, 999);
        ASSERT_TRUE(WaitUntil([&] { return enemy->Layer() == layer::kDead; }, 1));
        // One second into the fall, with the enemy still active: the gull's shadow is gone by now,
        // and the other two lose theirs only with the object.
        Wait(1);
        ASSERT_TRUE(enemy->Object()->IsActive());
        EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows + (shadowWhileDying ? 1 : 0));
        ASSERT_TRUE(Vanishes(enemy));
        EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows);
    }
}

TEST_F(SmallFry, WhatHoldsOthersDoesNotWoundTheTadpoleTheLeechOrTheGullButEachBlowDoes) {
    for (const PrefabName kind : {prefab::EnemyFighterE, prefab::EnemyFighterF, prefab::EnemyFighterG}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        int left = enemy->hp;
        enemy->Send(msg::DamageMessageE, 5);
        EXPECT_EQ(enemy->hp, left);
        for (const Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC}) {
            enemy->Send(blow, 5);
            // The amount left is lowered inside the check, which evaluates it once, so the three
            // blows must take 5 each and 15 in all.
            EXPECT_EQ(enemy->hp, left -= 5) << blow.Text();
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(SmallFry, ABlowDrawsTheDustsSizeAndTheHitSoundsButNoHurtClipOfTheOnlyOne) {
    // The tadpole's and the leech's sounds are fixed; the gull's draw twice. One that holds the token also rolls
    // whether to give it up.
    const struct {
        PrefabName kind;
        int draws;
    } kinds[] = {{prefab::EnemyFighterE, 1}, {prefab::EnemyFighterF, 1}, {prefab::EnemyFighterG, 3}};
    for (const auto& [kind, draws] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        Wait(1);
        // Read before the blow, because the blow may make it give the token up. A gull that holds
        // it should draw 3 + 1 = 4 times, one without it 3 times.
        const bool holdsToken = enemy->HasToken();
        const std::uint64_t before = State().random.State();
        enemy->Send(msg::DamageMessage, 1);
        EXPECT_EQ(DrawsSince(before), draws + (holdsToken ? 1 : 0));
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

using MireHand = EnemyTest;

TEST_F(MireHand, RisesUntouchableThenRakesAHeroBesideIt) {
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 0.15f);
    // On the dead layer while it rises, where blows do not find it; by 0.8 s it has moved to the
    // layer of targets.
    EXPECT_EQ(hand->Layer(), layer::kDead);
    Wait(0.8f);
    EXPECT_EQ(hand->Layer(), layer::kTarget);
    EXPECT_TRUE(HeroGetsHurt(10));
}

TEST_F(MireHand, TurnedEdgeOnItStaysSoAsItStrollsFarFromTheHero) {
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 1.5f);
    // A width of 0 has no side. A stroll that gave the model a width of its own as it turned would
    // show up here as another value.
    hand->Model()->SetScaleX(0);
    Wait(6);
    EXPECT_EQ(hand->Model()->LocalScale().x, 0);
}

// Its stroll's goal and clock go on from one life to the next: back from the pool, it heads first for its last goal.
TEST_F(MireHand, BackFromThePoolItHeadsForTheGoalOfItsLastLife) {
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 1.5f);
    // With a hundred seconds between goals and no radius, it chooses no new goal for the rest of
    // the test and settles at the one it has.
    hand->SetField("wanderMin", 100.f);
    hand->SetField("wanderMax", 100.f);
    hand->SetField("wanderRadius", 0.f);
    Wait(2);
    const float goal = hand->Position().x;
    Pool(pool::UnitPool).Despawn(*hand);
    Step();
    Ref<PooledEnemy> again;
    std::vector<Ref<GameObject>> others;
    // The pool may hand out another hand first, so it is asked up to twelve times. The others stay
    // out until the right one comes, as one given back could simply be handed out again.
    for (int i = 0; i < 12 && !again; ++i) {
        const Ref<GameObject> spawned =
            Pool(pool::UnitPool).Spawn(prefab::EnemyUnitG, hero->Position() + kRight * 1.2f);
        if (spawned == hand->Object())
            again = hand;
        else
            others.push_back(spawned);
    }
    ASSERT_TRUE(again);
    for (const Ref<GameObject>& other : others) Pool(pool::UnitPool).Despawn(other);
    const float from = hand->Position().x;
    Wait(2);
    // Spawned at 1.2 with its old goal near 1.5, it must move right, and no more than 0.02 past
    // that goal.
    EXPECT_GT(hand->Position().x, from + 0.05f);
    EXPECT_LE(hand->Position().x, goal + 0.02f);
}

TEST_F(MireHand, SinksWithTheGurgleItRoseWith) {
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 0.6f);
    Wait(1.5f);
    AudioController::Stop(sound::UnitGSoundGurgle);
    hand->Send(msg::DamageMessage, 999);
    // Checked without a step in between: the killing blow puts it away while the message is still
    // being handled, and the sound outlives it.
    EXPECT_FALSE(hand->Object()->IsActive());
    EXPECT_TRUE(AudioController::IsPlaying(sound::UnitGSoundGurgle));
}

TEST_F(MireHand, ItsBlowsDrawNothingAndItsHitSoundsPlayAtAFirstHitsNotice) {
    // It keeps the attack token through its blows, and cries out only at the notice.
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 0.6f);
    Wait(1);
    // The token has to be held for the next count to mean anything: no draw at all then shows that
    // a blow does not even roll for giving it up.
    ASSERT_TRUE(hand->HasToken());
    std::uint64_t before = State().random.State();
    AudioController::Stop(sound::EnemySoundHitC);
    hand->Send(msg::DamageMessage, 1);
    EXPECT_EQ(DrawsSince(before), 0);
    EXPECT_FALSE(AudioController::IsPlaying(sound::EnemySoundHitC));
    before = State().random.State();
    // Both the draws and the sound that other enemies spend on a blow come here with the notice:
    // two draws, and the hit sound that the blow left silent.
    hand->SendRequired(msg::FirstHitMessage);
    EXPECT_EQ(DrawsSince(before), 2);
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
}

TEST_F(MireHand, WithoutThePoolOfItsBurstItStopsAsItRisesUncounted) {
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    // Taken after the pool is gone and before the spawn, so that an unchanged count shows it
    // stopped before joining its group.
    const int alive = stage->Group(EnemyGroupId::B).aliveCount;
    Spawn(prefab::EnemyUnitG, 0.15f);
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_EQ(stage->Group(EnemyGroupId::B).aliveCount, alive);
    EXPECT_FALSE(HeroGetsHurt(3)) << "it never rises to strike";
}

// It looks for the stage's two spare marks and both audio controllers as it first rises, and uses none of them.
TEST_F(MireHand, WithoutASpareMarkOrAnAudioControllerItStopsAsItFirstRisesUncounted) {
    const struct {
        std::string_view missing;
        // Takes one thing away from a fresh arena. The marks are destroyed, while the audio
        // controller only changes its tag, which is enough for a search by tag to miss it.
        std::function<void()> lose;
    } cases[] = {
        {"AuxMarkerNameA", [] { Require(object::AuxMarkerNameA)->Destroy(); }},
        {"AuxMarkerNameB", [] { Require(object::AuxMarkerNameB)->Destroy(); }},
        {"AudioControllerTag2", [] { Require(tag::AudioControllerTag2)->SetTag(tag::ZoneTagA); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.missing);
        // The last case left its arena short of something, so each one starts from a new arena and
        // fails for its own loss alone.
        SetUp();
        each.lose();
        Step();
        const int alive = stage->Group(EnemyGroupId::B).aliveCount;
        Spawn(prefab::EnemyUnitG, 0.15f);
        EXPECT_GE(TakeErrors(each.missing), 1);
        EXPECT_EQ(stage->Group(EnemyGroupId::B).aliveCount, alive);
    }
}

TEST_F(MireHand, AnAllyFarAwayDoesNotDrawItOffTheHero) {
    const Ref<GameObject> ally = Make("{layer: 24, SavedLevelStats: {}}");
    ally->SetPosition(hero->Position() + kRight * 1.5f);
    const Ref<PooledEnemy> hand = Spawn(prefab::EnemyUnitG, 0.15f);
    // The ally is 1.35 from the hand and the hero 0.15. It is told to turn on the ally, and the
    // hurt that the hero takes below shows that it stayed with him.
    hand->Send(msg::SetTargetMessage, ally);
    Wait(0.8f);
    EXPECT_TRUE(HeroGetsHurt(10));
}

}  // namespace
}  // namespace cinder
