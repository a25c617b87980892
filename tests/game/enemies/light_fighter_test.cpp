/*
 * Spawns light fighters, chiefly the O and W kinds, sends them messages by name, steps the game
 * and reads what they leave in the arena: hit points, clips, sounds, pooled effects, slots and
 * group counts. Both suites stand on EnemyTest, whose hero, health and stage they share; the
 * Boilers fixture adds helpers for the entrance, the attack clip and a scene-wide count of
 * scripts. Tests of several lives lean on the unit pool handing the same object back. The kill
 * counts therefore grow from life to life, while the living count and the taken slots have to
 * return to zero.
 */
#include "game/combat/tint_controller.h"
#include "game/enemies/enemy_test.h"
#include "game/names/battle.h"
#include "game/names/combat.h"
#include "game/names/effects.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using LightFighters = EnemyTest;

// No status tints one of them, but either puts the tint back as it ends: the next flash fades to grey.
TEST_F(LightFighters, EitherStatusPutsTheTintBackAsItEnds) {
    // Six kinds by three statuses make eighteen rounds, each with an enemy of its own that is
    // given back at the end.
    for (const PrefabName kind : {prefab::EnemyFighterE, prefab::EnemyFighterF, prefab::EnemyFighterG,
                                  prefab::EnemyFighterO, prefab::EnemyFighterS, prefab::EnemyFighterW})
        for (const Message status : {msg::SpecialHitMessage, msg::HitParamMessage, msg::RelayStrikeMessage}) {
            SCOPED_TRACE(Concat(kind.Text(), " ", status.Text()));
            const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 2.5f);
            Wait(1);
            // Held by reference, so it follows the renderer's colour as it changes, and the checks
            // below read the colour of their own moment.
            const Color& shown = enemy->Model()->Get<Renderer>()->color;
            enemy->Get<TintController>()->SetStatusTint();
            // The status is sent with 0.5. The first check comes 0.4 s later, while it still runs,
            // and the second flash goes out 0.9 s after it, when it is over.
            enemy->Send(status, 0.5f);
            enemy->Send(msg::FlashA);
            Wait(0.4f);
            // Without this check a status that never touched the tint would pass too, since the
            // last check only asks for grey.
            ASSERT_NE(shown, kGrey);
            Wait(0.5f);
            enemy->Send(msg::FlashA);
            Wait(0.5f);
            EXPECT_EQ(shown, kGrey);
            Pool(pool::UnitPool).Despawn(*enemy);
            Step();
        }
}

TEST_F(LightFighters, TheDrummerHurtsAStandingHeroAndFallsInThreeLives) {
    Ref<PooledEnemy> first;
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
        // The first life's object is remembered so that the later lives are proved to be the same
        // one come back from the pool. What they check is then the reset of a used drummer, not
        // the making of a new one.
        if (!first) first = drummer;
        EXPECT_EQ(drummer, first);
        EXPECT_EQ(drummer->hp, 70);
        EXPECT_EQ(stage->groupB.aliveCount, 1);
        EXPECT_EQ(TakenSlots(), 1);
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::FighterOSoundStep); }, 2));
        EXPECT_TRUE(HeroGetsHurt(20));
        EXPECT_GE(drummer->attackPower, 8);
        EXPECT_LE(drummer->attackPower, 9);
        // With 70 hit points and 15 a blow, four blows that land in full leave 10 and the fifth
        // fells it. The wait sets the blows 0.2 s apart.
        while (drummer->alive) {
            drummer->Send(msg::DamageMessage, 15);
            Wait(0.2f);
        }
        // The counts below hold only once it has gone, so a drummer that stays ends the test here.
        ASSERT_TRUE(Vanishes(drummer));
        EXPECT_EQ(drummer->Layer(), layer::kDead);
        EXPECT_EQ(stage->groupB.aliveCount, 0);
        // Nothing resets the kills between lives, so the count equals the number of the life, 1, 2
        // and then 3, while the living count and the slots go back to zero each time.
        EXPECT_EQ(stage->groupB.killedCount, life);
        EXPECT_EQ(TakenSlots(), 0);
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    }
}

TEST_F(LightFighters, TheDrummerComesInADustPuffOfTheEffectsAndLeavesOneOfTheStage) {
    // Counts by the start of the name, so that whatever an instance's name carries after the
    // prefab's does not matter.
    const auto puffs = [](PoolName pool) {
        int count = 0;
        for (int i = 0; i < Pool(pool).Count(); ++i)
            count += Pool(pool).GetSpawned(i)->GetName().Text().starts_with(prefab::BreakEffectPrefab.Text());
        return count;
    };
    const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
    Step(2);
    EXPECT_EQ(puffs(pool::EffectPool), 1);
    // The zero gives the last check its meaning: the puff found in the stage's pool after the
    // defeat cannot have been there since the entrance.
    EXPECT_EQ(puffs(pool::StagePool), 0);
    drummer->Send(msg::DamageMessage, 999);
    ASSERT_TRUE(Vanishes(drummer));
    EXPECT_EQ(puffs(pool::StagePool), 1);
}

TEST_F(LightFighters, TheDrummerTakesEveryBlowAsItComesAndIsNeverThrown) {
    stage->critChance = 2;
    for (const Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageE}) {
        SCOPED_TRACE(blow.Text());
        const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
        // The combo runs on from one drummer to the next, so each blow is measured as a difference
        // from the count just before it.
        const int combo = stage->combo.comboCount;
        drummer->Send(blow, 7);
        Wait(0.3f);
        EXPECT_EQ(drummer->maxHp - drummer->hp, 7);
        EXPECT_EQ(stage->combo.comboCount - combo, 1);
        // Layer and height together show that it was not thrown: 0.3 s after the blow it can still
        // be hit and its feet are still on the ground.
        EXPECT_EQ(drummer->Layer(), layer::kTarget);
        EXPECT_EQ(drummer->Position().y, kGroundY);
        Pool(pool::UnitPool).Despawn(*drummer);
    }
}

TEST_F(LightFighters, ADrummerTurnsToFaceABlowEvenMidSwing) {
    const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO, 0.2f);
    // Picked, and only 0.2 from the hero, it has what it needs to start a swing within the ten
    // seconds allowed.
    drummer->Send(msg::PickedMessage);
    ASSERT_TRUE(
        WaitUntil([&] { return drummer->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterOClipAttack); }, 10));
    // The side names the way the blow travels: towards the left comes from the right.
    const struct {
        Message side;
        float facing;
    } cases[] = {{msg::HitSideAMessage, 1}, {msg::HitSideBMessage, -1}};
    // The second case starts from the facing that the first has just set, so it cannot pass unless
    // the drummer really turns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side.Text());
        drummer->Send(c.side);
        Step();
        EXPECT_EQ(drummer->Facing(), c.facing);
    }
}

TEST_F(LightFighters, ADrummerStruckDownMidSwingFinishesItAndFallsOnce) {
    const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO, 0.2f);
    const Ref<BoneAnimation> bones = drummer->Model()->Get<BoneAnimation>();
    drummer->Send(msg::PickedMessage);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterOClipAttack); }, 10));
    drummer->Send(msg::DamageMessage, 999);
    // A second killing blow in the same step. Were each to run a defeat of its own, the kill count
    // at the end would read 2 instead of 1.
    drummer->Send(msg::DamageMessageB, 999);
    Step();
    EXPECT_TRUE(drummer->Object()->IsActive());
    // Its bar stays open over the killing blow as over any other, for as long as it stays.
    Wait(0.45f);
    ASSERT_TRUE(drummer->Object()->IsActive());
    EXPECT_NEAR(drummer->FindChild(ObjectName("Bar"))->LocalScale().y, 0.873f, 1e-4f);
    ASSERT_TRUE(Vanishes(drummer));
    // The animation was fetched before the fall and is still readable once its owner is back in
    // the pool. The swing must not be left playing there for the next life.
    EXPECT_FALSE(bones->IsPlaying(clip::FighterOClipAttack));
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(stage->groupB.aliveCount, 0);
}

TEST_F(LightFighters, TheDrummerAnswersWhatAnotherScriptMayAskOfItByName) {
    const Ref<PooledEnemy> drummer = SpawnSturdy(prefab::EnemyFighterO);
    // A blow opens the bar, and the sturdy drummer outlives it. The check for a height above zero
    // makes sure that there is something to fold.
    drummer->Send(msg::DamageMessage, 1);
    Wait(0.5f);
    const Ref<GameObject> panel = drummer->FindChild(ObjectName("Bar"));
    ASSERT_GT(panel->LocalScale().y, 0);
    drummer->Send(msg::HideBar);
    EXPECT_EQ(panel->LocalScale().y, 0);
    // One more step gives the bar's own movement a chance to open it again, which it must not
    // take.
    Step();
    EXPECT_EQ(panel->LocalScale().y, 0) << "and it stays folded";
    const auto view = FindWithTag<Animation>(tag::ShakeRigTag);
    // Every view clip is stopped first, so that one found playing afterwards was started by the
    // message. Which of the four it is does not matter, as the test does not fix the draw.
    view->StopAll();
    drummer->Send(msg::RandomCameraShake);
    EXPECT_TRUE(view->IsPlaying(clip::CameraShakeSmall) || view->IsPlaying(clip::CameraShakeA) ||
                view->IsPlaying(clip::CameraShakeB) || view->IsPlaying(clip::CameraShakeD));
}

TEST_F(LightFighters, TheDrummerLooksForTheSoundControllerAsItWakes) {
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    // Switched off rather than destroyed: the search by tag misses it as the drummer wakes, and it
    // can be switched on again afterwards.
    effects->SetActive(false);
    Make(Concat("{extends: ", prefab::EnemyFighterO, "}"));
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    effects->SetActive(true);
}

TEST_F(LightFighters, WithoutTheStagePoolADrummerStopsAsItsLifeBeginsBeforeItJoinsItsGroupAndAgainAsItStarts) {
    Pool(pool::StagePool).Object()->Destroy();
    // The step lets the pool's destruction take hold before the drummer is spawned.
    Step();
    const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
    // The second search also matches the first one's error: of the two, one is reported in Start
    // and the other as the life begins. TakeErrors still finds both afterwards, so counting with
    // OwnErrors does not remove them.
    EXPECT_EQ(OwnErrors(prefab::EnemyFighterO, "in Start: there is no pool 'StagePool'"), 1);
    EXPECT_EQ(OwnErrors(prefab::EnemyFighterO, "there is no pool 'StagePool'"), 2);
    EXPECT_EQ(TakeErrors(Concat(prefab::EnemyFighterO, " on '")), 2) << "and nothing else of its own fails";
    // It stops before it joins its group, so it must have left neither a living member nor a taken
    // slot behind.
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(TakenSlots(), 0);
    drummer->Object()->Destroy();
    Step();
    // What it wears fails without the stage pool in its own way.
    TakeErrors("CharacterShadowA on");
    TakeErrors("OffscreenEnemyMarker on");
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

// Adds to EnemyTest what the boiler tests repeat. A struck boiler passes through stages that the
// tests tell apart by different signs: first `alive` turns false, then its debris pieces appear,
// and last its object goes inactive and the kill is counted.
class Boilers : public EnemyTest {
protected:
    // `x` is the distance from the hero, positive to his right. The boiler handed back is past its
    // entrance; a test that needs the entrance itself calls Spawn instead.
    Ref<PooledEnemy> SpawnBoiler(float x = 0.5f) {
        const Ref<PooledEnemy> boiler = Spawn(prefab::EnemyFighterW, x);
        Wait(0.8f);  // its entrance
        return boiler;
    }

    // Reads the clip and not the boiler's state, so it also answers for a boiler that has been
    // struck down and still attacks.
    bool Attacks(Ref<PooledEnemy> boiler) const {
        return boiler->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterWClipAttack);
    }

    static int Count(std::string_view script) {
        int count = 0;
        // The condition adds 0 or 1 for each object. Inactive ones are left out, so pieces resting
        // in a pool do not count.
        for (const GameObject* each : AllObjects()) count += each->IsActive() && each->GetByClassName(script);
        return count;
    }
};

TEST_F(Boilers, ItPoundsAStandingHeroAndBurstsInThreeLives) {
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> boiler = SpawnBoiler();
        EXPECT_EQ(boiler->hp, 500);
        EXPECT_EQ(stage->groupC.aliveCount, 1);
        EXPECT_EQ(TakenSlots(), 1);
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::FighterWSoundStep); }, 3));
        EXPECT_TRUE(HeroGetsHurt(20));
        boiler->Send(msg::DamageMessage, 499);
        EXPECT_TRUE(boiler->alive);
        // Of 500 hit points 499 are gone, which must leave it alive with 1, and these 5 finish it.
        // `alive` need not fall at once, hence the wait.
        boiler->Send(msg::DamageMessageB, 5);
        ASSERT_TRUE(WaitUntil([&] { return !boiler->alive; }, 4));
        Wait(2);
        // Healed after the last pounding and before the burst, and set 0.2 beside the boiler, the
        // hero can owe the loss of 50 to 59 measured below to the burst alone.
        health->FullHeal();
        hero->SetPosition(boiler->Position() + kLeft * 0.2f);
        ASSERT_TRUE(WaitUntil([&] { return Count("DebrisPieceA") > 0; }, 1));
        EXPECT_EQ(Count("DebrisPieceA"), 14);
        EXPECT_GE(health->maxHealth - health->health, 50);
        EXPECT_LE(health->maxHealth - health->health, 59);
        // The kill is not yet counted as it bursts, only once it is gone: in the second life this
        // reads 1 here and 2 after it has vanished.
        EXPECT_EQ(stage->groupC.killedCount, life - 1);
        ASSERT_TRUE(Vanishes(boiler));
        EXPECT_EQ(stage->groupC.aliveCount, 0);
        EXPECT_EQ(stage->groupC.killedCount, life);
        EXPECT_EQ(TakenSlots(), 0);
        // The next life waits for its burst by looking for any live piece, so the pieces of this
        // one must be gone first.
        EXPECT_TRUE(WaitUntil([] { return Pool(pool::EffectPool).Count() == 0; }, 10));
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    }
}

TEST_F(Boilers, OneInASceneWithoutTheEffectsPoolStopsAsItsFirstLifeBeginsAndAgainAsItStarts) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    // Takes whatever the arena itself reports about the lost pool, so that the two errors counted
    // below come from the spawn: one as the life begins, one as it starts.
    TakeErrors("no pool");
    Spawn(prefab::EnemyFighterW, 0.5f);
    EXPECT_EQ(TakeErrors("EffectPool"), 2);
    EXPECT_EQ(stage->groupC.aliveCount, 0);
}

TEST_F(Boilers, ItsBurstDrawsOnlyThePlacesOfItsPiecesAndWhatThePiecesDraw) {
    const Ref<PooledEnemy> boiler = SpawnBoiler();
    hero->SetPosition(boiler->Position() + kLeft * 0.6f);  // out of the blast
    // What one piece draws of its own, as it is spawned and told its weight and frame.
    std::uint64_t before = State().random.State();
    const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::WreckagePrefab, boiler->Position());
    piece->Send(msg::PickGravityLight);
    piece->Send(msg::ShowFrame.Numbered(1));
    const int perPiece = DrawsSince(before);
    // The sample piece goes back before the burst; left out, it would satisfy the loop's test for
    // live pieces at once.
    Pool(pool::EffectPool).Despawn(piece);

    boiler->Send(msg::DamageMessage, 999);
    ASSERT_TRUE(WaitUntil([&] { return !boiler->alive; }, 4));
    int quiet = 0, burst = 0;
    // Each step without pieces overwrites `quiet`, so at the end it holds the draws of the last
    // such step, and `burst` those of the step in which the pieces appeared. Their difference
    // takes out what the rest of the arena draws in a step.
    while (Count("DebrisPieceA") == 0 && boiler->Object()->IsActive()) {
        before = State().random.State();
        Step();
        (Count("DebrisPieceA") == 0 ? quiet : burst) = DrawsSince(before);
    }
    // Each of the fourteen pieces costs two draws for its place besides its own. Were a piece to
    // draw three of its own, the burst would add 14 * 5 = 70.
    EXPECT_EQ(burst - quiet, 14 * (2 + perPiece));
}

TEST_F(Boilers, ABoilerFoldsItsBarAndShakesTheViewWhenAskedByName) {
    const Ref<PooledEnemy> boiler = SpawnBoiler();
    boiler->Send(msg::DamageMessage, 1);
    Wait(0.5f);
    const Ref<GameObject> panel = boiler->FindChild(ObjectName("Bar"));
    ASSERT_GT(panel->LocalScale().y, 0);
    boiler->Send(msg::HideBar);
    Step();
    EXPECT_EQ(panel->LocalScale().y, 0);
    const auto view = FindWithTag<Animation>(tag::ShakeRigTag);
    view->StopAll();
    boiler->Send(msg::RandomCameraShake);
    EXPECT_TRUE(view->IsPlaying(clip::CameraShakeSmall) || view->IsPlaying(clip::CameraShakeA) ||
                view->IsPlaying(clip::CameraShakeB) || view->IsPlaying(clip::CameraShakeD));
}

TEST_F(Boilers, ABoilerLevelWithTheHeroKeepsTheFacingItHad) {
    const Ref<PooledEnemy> boiler = Spawn(prefab::EnemyFighterW, 0.5f);
    ASSERT_EQ(boiler->Facing(), -1);
    Pool(pool::UnitPool).Despawn(*boiler);
    Step();
    // The new place is level with the hero, so there is no side to turn to. It has to be the same
    // object, or its facing would say nothing about what the last life left.
    ASSERT_EQ(Spawn(prefab::EnemyFighterW, 0), boiler);
    EXPECT_EQ(boiler->Facing(), -1);
}

// Nothing ends an attack as the boiler is struck down: the attack runs on to its end and sets it chasing again, so
// that its walk or its stand starts beneath its defeat, and beside the hero it winds up again once its wait is over.
// It still bursts once, and is counted once.
TEST_F(Boilers, OneStruckDownMidAttackChasesAndPoundsAgainAsItBursts) {
    const Ref<PooledEnemy> boiler = SpawnBoiler(0.3f);
    const Ref<BoneAnimation> bones = boiler->Model()->Get<BoneAnimation>();
    ASSERT_TRUE(WaitUntil([&] { return Attacks(boiler); }, 5));
    Wait(0.2f);
    boiler->Send(msg::DamageMessage, 999);
    ASSERT_TRUE(WaitUntil([&] { return !boiler->alive; }, 4));
    int walking = 0, pounding = 0;
    while (boiler->Object()->IsActive()) {
        // Healed and set beside the boiler before every step, the hero stays alive and within its
        // reach however it walks, so that it can wind up again.
        health->FullHeal();
        hero->SetPosition(boiler->Position() + kLeft * 0.25f);
        Step();
        walking += (bones->IsPlaying(clip::EnemyClipWalk) || bones->IsPlaying(clip::EnemyClipIdle)) &&
                   bones->IsPlaying(clip::FighterWClipDefeat);
        pounding += Attacks(boiler);
    }
    // More steps than one second holds: its walk or stand must overlap the defeat clip for a good
    // while, not just for a step between two clips.
    EXPECT_GT(walking, kStepsPerSecond);
    EXPECT_GT(pounding, 0);
    // Leaves time for a second burst or a second count to show itself, had the late attack caused
    // one.
    Wait(4);
    EXPECT_EQ(stage->groupC.killedCount, 1);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
}

// As it bursts it leaves its pieces and a ring of fire, and stands on, a gutted hulk, until it is gone.
TEST_F(Boilers, ItsBurstLeavesItStandingAmidItsPiecesAndItsRing) {
    const Ref<PooledEnemy> boiler = SpawnBoiler();
    hero->SetPosition(boiler->Position() + kLeft * 0.6f);
    const int effects = Pool(pool::EffectPool).Count();
    boiler->Send(msg::DamageMessage, 999);
    ASSERT_TRUE(WaitUntil([&] { return Count("DebrisPieceA") > 0; }, 4));
    EXPECT_EQ(Pool(pool::EffectPool).Count() - effects, 15);  // fourteen pieces and the ring
    EXPECT_EQ(LiveCount(prefab::GroundFxPrefab), 0);
    const auto model = boiler->Model()->Get<Renderer>();
    // Runs until the object goes inactive, checking before every step that the hulk is still
    // drawn; a failure names the step.
    for (int step = 0; boiler->Object()->IsActive(); ++step) {
        ASSERT_TRUE(model->IsEnabled()) << step;
        Step();
    }
}

/// Counts the asks for group C's next pick.
class ExtraPickAsks final : public Script {
public:
    static void Describe(ScriptType<ExtraPickAsks>& type) {
        type.On(msg::KillCountMessageC, [](ExtraPickAsks& self) { ++self.asks; });
    }

    int asks = 0;
};

// Its group's pick means nothing to a boiler: it holds none, so set on an ally it keeps its slot, and neither its
// burst nor its exit asks for the next pick.
TEST_F(Boilers, ItTakesNoPickOfItsGroupAndSoHandsNoneOn) {
    UseScripts<ExtraPickAsks>();
    // Sits on the stage's object, where the asks arrive, and counts through both lives below, so
    // the one zero at the end covers the burst and the exit.
    const Ref<ExtraPickAsks> log = stage->Object()->Add<ExtraPickAsks>();
    const Ref<GameObject> ally = Make("{layer: 24, SavedLevelStats: {}}");
    ally->SetPosition(hero->Position() + kRight * 0.3f);
    const Ref<GameObject> exit = Make("{name: ExitMarker}");
    exit->SetPosition(hero->Position() + kLeft * 2);

    const Ref<PooledEnemy> boiler = SpawnBoiler();
    boiler->Send(msg::PickedMessage);
    EXPECT_FALSE(boiler->HasToken());
    boiler->Send(msg::SetTargetMessage, ally);
    EXPECT_EQ(boiler->Target(), ally);
    EXPECT_EQ(TakenSlots(), 1);
    boiler->Send(msg::DamageMessage, 999);
    ASSERT_TRUE(WaitUntil([&] { return !boiler->Object()->IsActive(); }, 6));

    // The result is dropped because the pool hands back the same object, and `boiler` still refers
    // to it.
    SpawnBoiler();
    boiler->Send(msg::PickedMessage);
    boiler->Send(msg::EnableExit);
    // Placed on the marker instead of walking there, it leaves in the very next step.
    boiler->Object()->SetX(exit->Position().x);
    Step();
    EXPECT_FALSE(boiler->Object()->IsActive());
    EXPECT_EQ(log->asks, 0);
}

TEST_F(Boilers, OneToldToLeaveGoesAtTheExitInEveryLifeAndIsCounted) {
    const Ref<GameObject> exit = Make("{name: ExitMarker}");
    exit->SetPosition(hero->Position() + kLeft * 0.1f);
    // Struck down in its entrance at the exit, it leaves before it can burst.
    const Ref<PooledEnemy> boiler = Spawn(prefab::EnemyFighterW, -0.15f);
    boiler->Send(msg::EnableExit);
    boiler->Send(msg::DamageMessage, 999);
    Step();
    EXPECT_FALSE(boiler->Object()->IsActive());
    EXPECT_EQ(TakenSlots(), 0);
    EXPECT_EQ(stage->groupC.aliveCount, 0);
    EXPECT_EQ(stage->groupC.killedCount, 1);

    // No order to leave is sent this time. The one from the first life still holds, as its exit
    // below shows, though its hit points are back at 500. Until it reaches the marker, a whole
    // unit to its left, it lives on as usual.
    SpawnBoiler(0.9f);
    Wait(1.5f);
    EXPECT_TRUE(boiler->alive);
    EXPECT_EQ(boiler->hp, 500);
    boiler->Object()->SetX(exit->Position().x);
    Step();
    EXPECT_FALSE(boiler->Object()->IsActive());
    EXPECT_EQ(stage->groupC.killedCount, 2);
    EXPECT_EQ(TakenSlots(), 0);
}

}  // namespace
}  // namespace cinder
