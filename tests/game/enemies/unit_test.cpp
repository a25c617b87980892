/*
 * Tests the pooled and placed units that fight around the hero: the shade that changes between lit
 * and dark, the ally who joins him, the firework maker and the busy lamplighter. The shade and the
 * ally come from the units' pool and are used again after a return, so several tests check what a
 * second life keeps or resets. The other two are instantiated and destroyed. Many tests copy the
 * engine's random generator or compare its state, so an extra draw in a unit's code can fail them
 * even when nothing visible changes.
 */
#include <fmt/format.h>

#include "game/combat/combat_test.h"
#include "game/combat/effects.h"
#include "game/enemies/enemy_test.h"
#include "game/names/stages.h"
#include "game/stage/stage_stat_table.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

class UnitTest : public EnemyTest {
protected:
    // The guard is set after the spawn, because the shade draws its look as it comes and would
    // overwrite an earlier value.
    Ref<PooledEnemy> SpawnShade(bool guarding) {
        const Ref<PooledEnemy> shade = Spawn(prefab::EnemyFighterI);
        shade->SetField("guarding", guarding);
        return shade;
    }

    // He stands 0.2 to the hero's right; tests that place fighters around him count on that.
    Ref<GameObject> SpawnAlly() {
        return Pool(pool::UnitPool).Spawn(prefab::EnemyUnitA, hero->Position() + kRight * 0.2f);
    }

    /// An ally stays only while the main group has a member.
    void KeepTheFightGoing() { stage->groupA.aliveCount = 1; }

    /// The two depths between which the firework maker strolls; the arena marks none.
    void MarkDepths(float a = -0.15f, float b = -0.48f) {
        // The doubled braces are fmt's way to write single ones, so the default call makes "{name:
        // DepthMarkerA, position: [0, 0.1981766, -0.15]}".
        Make(fmt::format("{{name: DepthMarkerA, position: [0, 0.1981766, {}]}}", a));
        Make(fmt::format("{{name: DepthMarkerB, position: [0, 0.1981766, {}]}}", b));
    }
};

// The flag says whether the message hurts the shade while it guards. Each message is first sent in
// the state that shrugs it off, where even 999 must cost nothing, and then in the other, where it
// must defeat the shade.
TEST_F(UnitTest, TheShadeIsHurtByBladesWhenLitAndBySkillsWhenDark) {
    const std::pair<Message, bool> hits[] = {{msg::DamageMessage, false},  {msg::DamageMessageB, false},
                                             {msg::DamageMessageC, false}, {msg::DamageMessageE, true},
                                             {msg::TakeTickDamage, true},  {msg::BurstDamageMessage, true},
                                             {msg::StunHitMessage, true},  {msg::StartRelaySequence, false}};
    for (const auto& [message, hurtsGuard] : hits) {
        SCOPED_TRACE(message.Text());
        const Ref<PooledEnemy> shade = SpawnShade(!hurtsGuard);
        shade->Send(message, 999);
        EXPECT_EQ(shade->hp, shade->maxHp);
        shade->SetField("guarding", hurtsGuard);
        Wait(0.1f);
        shade->Send(message, 999);
        EXPECT_FALSE(shade->Object()->IsActive());
        // Adds up the pool, the taken slots and the group's count of the living, so a defeat that
        // leaves any one of them behind shows up.
        EXPECT_EQ(Pool(pool::UnitPool).Count() + TakenSlots() + stage->groupB.aliveCount, 0);
    }
    // One kill for each of the eight rows; adding a row means raising this number.
    EXPECT_EQ(stage->groupB.killedCount, 8);
}

// Level 19 finds no row of numbers, so hit points and attack stay at 0. The shade still keeps its
// look past 14.5 s and changes it before 19.5 s.
TEST_F(UnitTest, TheShadeChangesItsLookAndTakesNoRowAboveLevel15) {
    stage->stageLevel = 19;
    const Ref<PooledEnemy> shade = SpawnShade(true);
    EXPECT_EQ(shade->hp, 0);
    EXPECT_EQ(shade->attackPower, 0);
    hero->SetLayer(layer::kDead);
    Wait(14.5f);
    EXPECT_TRUE(shade->GetField("guarding").As<bool>());
    Wait(5);
    EXPECT_FALSE(shade->GetField("guarding").As<bool>());
}

// The first life is only there to be returned, so that the count covers a comeback and not the
// waking of a new object.
TEST_F(UnitTest, TheShadeComingBackDrawsItsWaitsAndItsLookButNothingForItsPuff) {
    stage->stageLevel = 1;
    const Ref<PooledEnemy> shade = Spawn(prefab::EnemyFighterI);
    Pool(pool::UnitPool).Despawn(*shade);
    Step();
    const std::uint64_t before = State().random.State();
    ASSERT_EQ(Pool(pool::UnitPool).Spawn(prefab::EnemyFighterI, shade->Position()), shade->Object());
    // Its two waits between attacks, its look, and how long it keeps that look.
    EXPECT_EQ(DrawsSince(before), 4);
    // The puffs did appear, so the four draws above are not low for want of one.
    EXPECT_EQ(LiveCount(prefab::BreakEffectPrefab), 2);
}

TEST_F(UnitTest, TheShadeFloatsOnceAwakeAndComesBackOnTheLayerItLeftOn) {
    const Ref<PooledEnemy> shade = Spawn(prefab::EnemyFighterI);
    EXPECT_EQ(shade->Object()->Layer(), layer::kTarget);
    Wait(0.5f);
    EXPECT_EQ(shade->Object()->Layer(), layer::kHovering);
    Pool(pool::UnitPool).Despawn(*shade);
    Step();
    ASSERT_EQ(Pool(pool::UnitPool).Spawn(prefab::EnemyFighterI, shade->Position()), shade->Object());
    EXPECT_EQ(shade->Object()->Layer(), layer::kHovering) << "only its waking moves it";
}

TEST_F(UnitTest, TheShadesBlowSoundsBeforeItMayPassTheTokenOnAndStrikesNoSpark) {
    const Ref<PooledEnemy> shade = SpawnShade(false);
    // Enough hit points to outlast all sixty blows.
    shade->hp = shade->maxHp = 99999;
    int passed = 0;
    for (int blow = 0; blow < 60; ++blow) {
        // The token may have been passed on by the last blow, so it is given back before each one.
        shade->Send(msg::PickedMessage);
        // The critical roll, the grunt, the swipe, then the token: nothing else.
        RandomGenerator dice(State().random.State());
        // The first three draws belong to the critical roll, the grunt and the swipe; the fourth
        // decides the token, which moves on above 0.8. The copy foretells it without touching the
        // real generator, so a draw added before the token would break the forecast.
        for (int i = 0; i < 3; ++i) dice.Value();
        const bool passes = dice.Value() > 0.8f;
        const std::uint64_t before = State().random.State();
        shade->Send(msg::DamageMessage, 1);
        ASSERT_EQ(shade->HasToken(), !passes) << blow;
        // Counted only when the token stays, since handing it on may draw numbers of its own.
        if (!passes) {
            EXPECT_EQ(DrawsSince(before), 4);
        }
        passed += passes;
    }
    // About one blow in five passes the token, some twelve in sixty, so this low bar only makes
    // sure that both outcomes were met.
    EXPECT_GT(passed, 3);
    EXPECT_EQ(LiveCount(prefab::HitSparkPrefab), 0);
}

// Its model faces left at a positive width; turned edge-on it counts as facing right, for the side its swipe tells
// an ally it came from and for the way a blow nudges it back.
TEST_F(UnitTest, TheShadeTurnedEdgeOnSwipesAndBacksOffAsIfFacingRight) {
    UseScripts<StruckEar>();
    // Guarding, it takes a blade's blow on its guard.
    const Ref<PooledEnemy> shade = SpawnShade(true);
    const Ref<GameObject> model = shade->Model();
    const float magnitude = Abs(model->LocalScale().x);
    // The body only follows its mover; the blow moves the mover.
    GameObject* mover = nullptr;
    // Takes the last active object with the mover's name, which is the right one as long as a
    // single shade is out.
    for (GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::FighterIPrefabMover.Text())) mover = each;
    ASSERT_TRUE(mover);
    // At width 1 the shade faces left, is nudged 0.08 to the right and strikes as side B; at -1
    // all of this is mirrored. Width 0 must give the same results as -1.
    const struct {
        float width, nudge;
        Message side;
    } cases[] = {
        {1, 0.08f, msg::HitSideBMessage}, {-1, -0.08f, msg::HitSideAMessage}, {0, -0.08f, msg::HitSideAMessage}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.width);
        model->SetScaleX(expected.width * magnitude);
        const float from = mover->Position().x;
        shade->Send(msg::DamageMessage, 1);
        EXPECT_NEAR(mover->Position().x - from, expected.nudge, 1e-5f);
        Wait(0.5f);
        const Ref<GameObject> ear = Make("{layer: 24, BoxCollider: {size: [0.05, 0.2, 0.05]}, StruckEar: {}}");
        ear->SetPosition(shade->Position());
        shade->Send(msg::EnemyAttackRoutine);
        for (int i = 0; i < 30; ++i) {
            // Set again before every step, or the shade could turn itself towards its target
            // before the swipe lands.
            model->SetScaleX(expected.width * magnitude);
            Step();
        }
        const std::vector<Message>& heard = ear->Get<StruckEar>()->heard;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), expected.side);
        // Every row makes its own ear, so the old one is put out of the way of the next swipe.
        ear->SetActive(false);
        Wait(1);
    }
}

TEST_F(UnitTest, TheAllyStopsAsHeWakesOrStartsWithoutWhatHeNeeds) {
    const auto make = [this] { return Make(Concat("extends: ", prefab::EnemyUnitA)); };
    const auto remove = [](const Ref<GameObject>& ally) {
        // Switched off first, because destruction takes effect only with a later step and he would
        // stay active until then.
        ally->SetActive(false);
        ally->Destroy();
    };
    for (const Tag needed : {tag::AudioControllerTag2, tag::CameraTag}) {
        SCOPED_TRACE(needed.Text());
        const Ref<GameObject> found = Require(needed);
        found->SetActive(false);
        remove(make());
        EXPECT_EQ(TakeErrors(Concat("in Awake: no active object is tagged ", needed)), 1);
        found->SetActive(true);
        Step();
    }
    // His numbers and flashes are looked up in the stage's pool, and his cap in the units' pool. Each pool stays gone.
    for (const PoolName pool : {pool::UnitPool, pool::StagePool}) {
        SCOPED_TRACE(pool.Text());
        Pool(pool).Object()->Destroy();
        Step();
        const Ref<GameObject> ally = make();
        Step();
        remove(ally);
        // His shadow's own complaint is dropped, leaving only the error from his start.
        TakeErrors("CharacterShadowA");
        EXPECT_EQ(TakeErrors(Concat("in Start: there is no pool '", pool, "'")), 1);
    }
}

// Despite the word first, the fighter may take up to 20 s to turn on him. Once the ally is beaten,
// its target must be the hero again within three steps.
TEST_F(UnitTest, TheAllysFirstBlowDrawsTheFighterOnToHim) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, 0.5f);
    const Ref<GameObject> ally = SpawnAlly();
    ASSERT_TRUE(WaitUntil([&] { return enemy->Target() == ally; }, 20));
    ally->Send(msg::DamageMessageB, 999);
    Step(3);
    EXPECT_EQ(enemy->Target(), hero);
}

TEST_F(UnitTest, TheAllyGetsUpFromEveryKnockAndOnlyFlinchesAtALightHit) {
    KeepTheFightGoing();
    const Ref<GameObject> ally = SpawnAlly();
    const Ref<Character> docker = ally->Get<Character>();
    for (const Message hit :
         {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageD, msg::DamageMessageE}) {
        SCOPED_TRACE(hit.Text());
        // Sets the hits a second apart, so that each starts from an ally who has settled.
        Wait(1);
        const int before = docker->HitPoints();
        ally->Send(hit, 3);
        Wait(0.1f);
        EXPECT_EQ(docker->HitPoints(), before - 3);
        // Of the five, only DamageMessage leaves him on his feet; the hit points fall by the same
        // 3 whichever it is.
        EXPECT_EQ(docker->IsGrounded(), hit == msg::DamageMessage);
        EXPECT_TRUE(WaitUntil([&] { return !docker->IsKnockedDown() && ally->Layer() == layer::kAlly; }, 5));
    }
}

TEST_F(UnitTest, AKnockCutsTheAllysFlinchShortAsItBegins) {
    KeepTheFightGoing();
    const Ref<GameObject> ally = SpawnAlly();
    const Ref<BoneAnimation> bones = ally->Get<Character>()->Model()->Get<BoneAnimation>();
    const auto flinching = [&] {
        return bones->IsPlaying(clip::EnemyClipHurtA) || bones->IsPlaying(clip::EnemyClipRecover);
    };
    for (const Message knock : {msg::DamageMessageB, msg::DamageMessageD, msg::DamageMessageE}) {
        SCOPED_TRACE(knock.Text());
        ASSERT_TRUE(
            WaitUntil([&] { return ally->Layer() == layer::kAlly && !ally->Get<Character>()->IsKnockedDown(); }, 5));
        Wait(0.2f);
        ally->Send(msg::DamageMessage, 1);
        Step();
        ASSERT_TRUE(flinching());
        ally->Send(knock, 1);
        // Looked at straight after the knock with no step between, so the knock itself has to stop
        // the clips; leaving it to the next update would fail here.
        EXPECT_FALSE(flinching()) << "before his flight begins";
    }
}

TEST_F(UnitTest, TheAllysNumberAndFlashesComeFromTheEffectPool) {
    KeepTheFightGoing();
    const Ref<GameObject> ally = SpawnAlly();
    Wait(1);
    ally->Send(msg::DamageMessage, 3);
    // An effect from the right pool adds 1 and one from the wrong pool adds 100, so a total of 3
    // stands for three right and none wrong; two right and one wrong would give 102.
    int fromEffects = 0;
    for (const PoolName pool : {pool::StagePool, pool::EffectPool})
        for (int i = 0; i < Pool(pool).Count(); ++i) {
            const std::string_view name = Pool(pool).GetSpawned(i)->GetName().Text();
            for (const PrefabName shown :
                 {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                if (name.starts_with(shown.Text())) fromEffects += pool == pool::EffectPool ? 1 : 100;
        }
    EXPECT_EQ(fromEffects, 3);
}

// Turned edge-on he counts as facing left, for his blow and for the knock that throws him backwards.
TEST_F(UnitTest, TheAllyStrikesTheWayHeFacesAndIsKnockedTheOtherWayFacingLeftWhenEdgeOn) {
    KeepTheFightGoing();
    const struct { float width, side; } cases[] = {{1, 1}, {-1, -1}, {0, -1}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.width);
        const Ref<GameObject> ally = SpawnAlly();
        const Ref<GameObject> model = ally->Get<Character>()->Model();
        const float width = expected.width * Abs(model->LocalScale().x);
        // His offset from the hero, from which the two fighters are set 0.2 to either side. For
        // side 1 the struck one is at +0.2 and the spared one at -0.2; for side -1 they change
        // places.
        const float at = ally->Position().x - hero->Position().x;
        const Ref<PooledEnemy> struck = Spawn(prefab::EnemyFighterB, at + expected.side * 0.2f);
        const Ref<PooledEnemy> spared = Spawn(prefab::EnemyFighterB, at - expected.side * 0.2f);
        for (const Ref<PooledEnemy>& each : {struck, spared}) each->hp = each->maxHp = 9999;
        model->SetScaleX(width);
        ally->Send(msg::EnemyAttackRoutine, false);
        for (int i = 0; i < 30; ++i) {
            // Holds his width through the blow, since he would otherwise turn to face a target.
            model->SetScaleX(width);
            Step();
        }
        EXPECT_LT(struck->hp, 9999);
        EXPECT_EQ(spared->hp, 9999);
        const float from = ally->Position().x;
        model->SetScaleX(width);
        ally->Send(msg::DamageMessageB, 1);
        Wait(0.2f);
        // Multiplying by the side folds both directions into one check: facing right he must move
        // left, and facing left a move of 0.05 to the right gives -0.05, which passes too.
        EXPECT_LT((ally->Position().x - from) * expected.side, -0.01f);
        for (const Ref<PooledEnemy>& each : {struck, spared}) Pool(pool::UnitPool).Despawn(*each);
        ReturnToPool(ally);
        Wait(1);
    }
}

// Closing in from afar, before his first charge, he keeps the gait he drew: he does not break into a run.
TEST_F(UnitTest, TheAllyClosesInFromAfarAtTheGaitHeDrew) {
    // A fighter in every slot he draws from, far off.
    for (int i = 0; i < 5; ++i) Spawn(prefab::EnemyFighterB, 1.6f, 0.02f * static_cast<float>(i))->hp = 9999;
    // Each life must end up in exactly one of the two counts, which is why they have to add up to
    // 12. Both gaits must also turn up, or the test would not have shown that he keeps the one he
    // drew.
    int walked = 0, ran = 0;
    for (int life = 0; life < 12; ++life) {
        const Ref<GameObject> ally = SpawnAlly();
        const Ref<BoneAnimation> bones = ally->Get<Character>()->Model()->Get<BoneAnimation>();
        const auto weight = [&](ClipName gait) { return bones->State(gait).weight; };
        // Nothing is measured until a gait has begun to blend in; the waits that follow let it
        // reach nearly full weight.
        ASSERT_TRUE(WaitUntil([&] { return weight(clip::EnemyClipWalk) + weight(clip::EnemyClipRun) > 0; }, 1));
        Wait(0.35f);
        // His gait is drawn again every 2 s over his lives: one drawn just now fades in within 0.2 s.
        if (std::max(weight(clip::EnemyClipWalk), weight(clip::EnemyClipRun)) <= 0.9f) Wait(0.2f);
        walked += weight(clip::EnemyClipWalk) > 0.9f;
        ran += weight(clip::EnemyClipRun) > 0.9f;
        ReturnToPool(ally);
        Step();
    }
    EXPECT_EQ(walked + ran, 12);
    EXPECT_GT(walked, 0);
    EXPECT_GT(ran, 0);
}

// A gait he changes to while stepping only in depth plays the way round that the other one played.
TEST_F(UnitTest, TheAllysTwoGaitsAlwaysPlayTheSameWayRound) {
    // Three fighters, at 0.3, 0.6 and 0.9, give him targets on the move, and so reasons to change
    // gait and direction.
    for (int i = 0; i < 3; ++i) Spawn(prefab::EnemyFighterB, 0.3f + 0.3f * static_cast<float>(i))->hp = 9999;
    const Ref<GameObject> ally = SpawnAlly();
    const Ref<BoneAnimation> bones = ally->Get<Character>()->Model()->Get<BoneAnimation>();
    int apart = 0;
    for (int step = 0; step < 10 * kStepsPerSecond; ++step) {
        // Keeps the hero standing among the fighters for the whole ten seconds.
        health->FullHeal();
        Step();
        apart += Sign(bones->State(clip::EnemyClipRun).speed) != Sign(bones->State(clip::EnemyClipWalk).speed);
    }
    EXPECT_EQ(apart, 0);
}

// The tag follows his place at each step: he starts 0.2 to the right, and moving him to 0.2 on the
// left must change it after a single step.
TEST_F(UnitTest, TheAllyIsTaggedByHisSideOfTheHeroLikeTheFightersHeStandsAmong) {
    KeepTheFightGoing();
    const Ref<GameObject> ally = SpawnAlly();
    Step();
    EXPECT_EQ(ally->GetTag(), tag::RightOfHeroTag);
    ally->SetPosition(hero->Position() + kLeft * 0.2f);
    Step();
    EXPECT_EQ(ally->GetTag(), tag::LeftOfHeroTag);
}

TEST_F(UnitTest, TheAllyComesBackWholeHoweverHeFell) {
    KeepTheFightGoing();
    bool vanishedAtOnce = false;
    // Whether he vanishes at once is left to chance, so lives are spent until one does, up to 200.
    // If none did, the assertion after the loop fails, as the comeback below would prove nothing.
    for (int life = 0; life < 200 && !vanishedAtOnce; ++life) {
        const Ref<GameObject> ally = SpawnAlly();
        Step(2);
        ally->Send(msg::DamageMessage, 999);
        // A second deadly blow in the same step must not give up his slot or lower the count of
        // targets twice, so both are checked while he is still falling.
        ally->Send(msg::DamageMessageB, 999);
        EXPECT_EQ(stage->targetCount, 0);
        EXPECT_FALSE(stage->unitSlots[0]);
        vanishedAtOnce = LiveCount(prefab::EnemyPrefabDrop) > 0;
        ASSERT_TRUE(WaitUntil([&] { return !ally->IsActive(); }, 6));
    }
    ASSERT_TRUE(vanishedAtOnce);
    const Ref<GameObject> ally = SpawnAlly();
    // He is the next to come after one who vanished, so his figure has to be drawn again and he
    // has to count as a target.
    EXPECT_TRUE(ally->Get<Character>()->Model()->Get<Figure>()->IsEnabled());
    EXPECT_EQ(stage->targetCount, 1);
}

TEST_F(UnitTest, TheFireworkMakerStrollsBetweenTheStagesTwoDepthMarks) {
    // Near the back of the floor, so that she no longer strolls to its front.
    MarkDepths(-0.18f, -0.16f);
    const Ref<GameObject> maker = Instantiate(prefab::EnemyUnitE, hero->Position());
    Wait(4);
    // Smaller depths lie nearer the front, so this keeps the least value seen over 40 looks, 20 s
    // in all. The marks end at -0.18, so a maker who keeps to them stays short of -0.27.
    float frontmost = 0;
    for (int look = 0; look < 40; ++look, Wait(0.5f)) frontmost = Min(frontmost, maker->Position().z);
    EXPECT_GT(frontmost, -0.27f);
    maker->Destroy();
}

TEST_F(UnitTest, TheFireworkMakerKeepsNearTheHeroAndFinishesHerAttackBeforeSheLeavesHerAnchorBehind) {
    MarkDepths();
    const Ref<GameObject> maker = Instantiate(prefab::EnemyUnitE, hero->Position() + kRight * 1.5f);
    Wait(10);
    EXPECT_LT(Abs(maker->Position().x - hero->Position().x), 0.5f);
    Spawn(prefab::EnemyFighterA, 0.6f);
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::UnitEPrefabShot) > 0; }, 30));
    // Sent while a shot is in the air, so she is in the middle of an attack. She must still exist
    // 1.2 s later and be gone within 6 s more.
    maker->Send(msg::MarkDefeated);
    Wait(1.2f);
    EXPECT_TRUE(maker);
    // The reference turns empty once the object it points to is destroyed, so this waits for her
    // real end, not for a mere switching off.
    EXPECT_TRUE(WaitUntil([&] { return !maker; }, 6));
    EXPECT_EQ(LiveCount(prefab::UnitEPrefabAnchor), 1) << "she is destroyed and returns nothing to the pool";
}

TEST_F(UnitTest, TheFireworkMakerTurnedEdgeOnFiresNothingButStillSeesHerAttackOut) {
    MarkDepths();
    const Ref<GameObject> maker = Instantiate(prefab::EnemyUnitE, hero->Position() + kRight * 0.3f);
    Spawn(prefab::EnemyFighterA, 0.8f);
    const Ref<GameObject> model = maker->FindChild(object::ModelChild);
    const Ref<BoneAnimation> bones = model->Get<BoneAnimation>();
    const auto attacking = [&] {
        for (ClipName attack :
             {clip::UnitEClipAttackA, clip::UnitEClipAttackB, clip::UnitEClipAttackC, clip::UnitEClipAttackD,
              clip::UnitEClipAttackE, clip::UnitEClipAttackF, clip::UnitEClipAttackG})
            if (bones->IsPlaying(attack)) return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(attacking, 30));
    // Counted as soon as an attack clip is seen and before she is turned edge-on, so any later
    // rise comes from a shot fired at zero width.
    const int shots = LiveCount(prefab::UnitEPrefabShot);
    model->SetScaleX(0);
    Wait(0.6f);
    EXPECT_EQ(LiveCount(prefab::UnitEPrefabShot), shots);
    // She faces her target again once the clip is over, and fires at the next chance.
    EXPECT_TRUE(WaitUntil([&] { return LiveCount(prefab::UnitEPrefabShot) > shots; }, 30));
}

// Her attacks are routines started by sending their names. Each must be found by that name, play
// its own clip and be known as running under the same name, all before another step.
TEST_F(UnitTest, TheFireworkMakersAttacksAndSparksRunByTheirNames) {
    MarkDepths();
    const Ref<GameObject> maker = Instantiate(prefab::EnemyUnitE, hero->Position() + kRight * 0.3f);
    const Ref<Script> unit = maker->GetByClassName("EnemyUnitE");
    const Ref<BoneAnimation> bones = maker->FindChild(object::ModelChild)->Get<BoneAnimation>();
    const struct {
        Message name;
        ClipName clip;
    } attacks[] = {
        {msg::UnitEAttackRoutine, clip::UnitEClipAttackA},  {msg::UnitEAttackRoutineB, clip::UnitEClipAttackB},
        {msg::UnitEAttackRoutineC, clip::UnitEClipAttackC}, {msg::UnitEAttackRoutineD, clip::UnitEClipAttackD},
        {msg::UnitEAttackRoutineE, clip::UnitEClipAttackE}, {msg::UnitEAttackRoutineF, clip::UnitEClipAttackF},
        {msg::UnitEAttackRoutineG, clip::UnitEClipAttackG},
    };
    Step();
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name.Text());
        EXPECT_TRUE(maker->Send(attack.name));
        EXPECT_TRUE(bones->IsPlaying(attack.clip));
        EXPECT_TRUE(unit->IsRunning(attack.name));
        // Stopped at once, so that the next row's checks do not meet an attack still under way.
        unit->StopRoutine(attack.name);
    }
    const int sparks = LiveCount(prefab::UnitEPrefabBurst);
    EXPECT_TRUE(maker->Send(msg::UnitEReleaseBurst));
    EXPECT_EQ(LiveCount(prefab::UnitEPrefabBurst), sparks + 1);
    // Her own choice starts the attack by its name too.
    Spawn(prefab::EnemyFighterA, 0.8f);
    const auto attackingByName = [&] {
        for (const auto& attack : attacks)
            if (unit->IsRunning(attack.name)) return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(attackingByName, 30));
    maker->Destroy();
}

// Starting from -1.5 she walks right and from 1.5 she walks left, and both must begin with the
// backward clip. Her width is set to 0 before her first step, so her first choice of clip already
// sees her edge-on.
TEST_F(UnitTest, TheFireworkMakerTurnedEdgeOnWalksBackwardsWhicheverWaySheGoes) {
    MarkDepths();
    // With no one to fight, she first heads for the middle of the stage.
    for (const float from : {-1.5f, 1.5f}) {
        SCOPED_TRACE(from);
        const Ref<GameObject> maker = Instantiate(prefab::EnemyUnitE, hero->Position().WithX(from));
        const Ref<GameObject> model = maker->FindChild(object::ModelChild);
        model->SetScaleX(0);
        Step();
        const Ref<BoneAnimation> bones = model->Get<BoneAnimation>();
        EXPECT_TRUE(bones->IsPlaying(clip::UnitEClipWalkBack));
        EXPECT_FALSE(bones->IsPlaying(clip::UnitEClipWalkAhead));
        // Then she turns the way she walks.
        EXPECT_EQ(Sign(model->LocalScale().x), -Sign(from));
        maker->Destroy();
    }
}

TEST_F(UnitTest, TheBusyLamplighterReleasesAFighterAndPassesTheBlowOn) {
    stage->hintsOn = true;
    // The flag says whether the blow, once passed on, should knock the released fighter down. Of
    // these three only DamageMessageB does.
    for (const auto& [blow, launches] :
         {std::pair{msg::DamageMessage, false}, {msg::DamageMessageB, true}, {msg::BurstDamageMessage, false}}) {
        SCOPED_TRACE(blow.Text());
        const Ref<GameObject> relay = Instantiate(prefab::EnemyUnitF, hero->Position() + kRight * 0.3f);
        ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::HintPrefab) == 2; }, 1));
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::EnemySoundHitA); }, 0.1f));
        relay->Send(blow, 8);
        Wait(0.1f);
        const Ref<Enemy> released = stage->groupA.slots[0]->Get<Enemy>();
        // The released fighter has 50 hit points, so the blow of 8 leaves 42: it was passed on
        // once and in full.
        EXPECT_EQ(released->hp, 42);
        EXPECT_EQ(released->IsKnockedDown(), launches);
        Pool(pool::UnitPool).Despawn(*released);
        // The bubbles must be gone before the next row, which waits to see exactly two.
        Wait(2);
        EXPECT_EQ(LiveCount(prefab::HintPrefab), 0);
    }
}

TEST_F(UnitTest, TheBusyLamplighterIsRousedByHerOwnCueAndByTheMillRoadsCue) {
    for (const Message rouse : {msg::ActivateRelay, msg::ObjectCueMessageA}) {
        SCOPED_TRACE(rouse.Text());
        const Ref<GameObject> relay = Instantiate(prefab::EnemyUnitF, hero->Position() + kRight * 0.3f);
        Step();
        relay->Send(rouse);
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::UnitFSoundAmbientB); }, 0.7f));
        relay->Destroy();
        // The sound can outlast the relay, and left playing it would satisfy the next row's wait
        // without her being roused.
        AudioController::Stop(sound::UnitFSoundAmbientB);
    }
}

// Each blow releases a fighter, but the amount and the fighter to hit are kept as single values
// that the later blow replaces. Both blows then strike the second fighter for 12, so it is left
// with 50 - 24 = 26 while the first keeps all 50.
TEST_F(UnitTest, TwoBlowsAtOnceAtTheBusyLamplighterReachHerLatestFighterWithTheLatestAmount) {
    const Ref<GameObject> relay = Instantiate(prefab::EnemyUnitF, hero->Position() + kRight * 0.3f);
    Step();
    relay->Send(msg::DamageMessage, 8);
    relay->Send(msg::DamageMessage, 12);
    Wait(0.1f);
    SpawnPool& units = Pool(pool::UnitPool);
    ASSERT_EQ(units.Count(), 2);
    EXPECT_EQ(units.GetSpawned(0)->Get<Enemy>()->hp, 50);
    EXPECT_EQ(units.GetSpawned(1)->Get<Enemy>()->hp, 26);
}

TEST_F(UnitTest, ABusyLamplighterWithoutHerFigureStopsAsSheWakes) {
    AddContent("prefabs", "FigurelessLamplighter: {extends: EnemyUnitF, EnemyUnitF: {boneAnimation: ''}}");
    Instantiate(PrefabName::From("FigurelessLamplighter"), hero->Position() + kRight * 0.3f);
    EXPECT_EQ(TakeErrors("in Awake"), 1);
    // Only the error from her waking is judged; whatever else was logged is dropped so that it
    // does not count against the test.
    engine->Errors().clear();
}

TEST_F(UnitTest, TheBusyLamplightersCueDrawsItsBubblesNumberOnlyWhileBubblesShow) {
    const Ref<GameObject> relay = Instantiate(prefab::EnemyUnitF, hero->Position() + kRight * 0.3f);
    Step();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        stage->hintsOn = shown;
        // A copy moved on by one draw when bubbles show, and by none when they do not, must end in
        // the same state as the real generator. A draw made regardless of the setting would fail
        // the first row.
        RandomGenerator expected = State().random;
        if (shown) expected.Next();
        relay->Send(msg::MarkerTrigger);
        EXPECT_EQ(State().random.State(), expected.State());
        EXPECT_EQ(LiveCount(prefab::HintPrefab), shown ? 1 : 0);
    }
}

TEST_F(UnitTest, ABusyLamplighterWithNoFighterToReleaseStopsAsItStarts) {
    stage->hintsOn = true;
    AddContent("prefabs", "IdleLamplighter: {extends: EnemyUnitF, EnemyUnitF: {unitPrefabName: ''}}");
    Instantiate(PrefabName::From("IdleLamplighter"), hero->Position() + kRight * 0.3f);
    Step();
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    // Hints are on, so finding no bubble shows that her start stopped at the missing fighter
    // before it reached them.
    EXPECT_EQ(LiveCount(prefab::HintPrefab), 0);
}

}  // namespace
}  // namespace cinder
