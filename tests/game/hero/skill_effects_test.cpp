/*
 * Casts the hero's skills in a running scene and checks what comes of them: blows on training
 * dummies, energy spent, pieces laid and cleared away, damage rolls, and counts and awards in the
 * save. The tests share one fixture, and the hero it holds can be used once Enter has run; saved
 * values and prefab changes go in before that call. After a cast, Step and Wait move the clock on,
 * so a check placed before them proves that something happens within the call itself. The later
 * tests take away a pool, a tag or an object and count the errors that are logged, draining those
 * that the removal itself causes.
 */
#include <algorithm>

#include "game/combat/combat_test.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"
#include "game/names/skills.h"
#include "hero_test.h"

namespace cinder {
namespace {

/// Counts the times that a piece is told its shell has burst.
class BurstEar final : public Script {
public:
    // The handler is bound to the message here, so a piece that carries this script counts a burst
    // without the test having to ask at the right moment.
    static void Describe(ScriptType<BurstEar>& type) {
        type.On(msg::SpecialMoveB, [](BurstEar& self) { ++self.heard; });
    }
    int heard = 0;
};

class SkillEffects : public HeroTest {
protected:
    // Registered as the fixture is built, ahead of the Enter in a test's body.
    SkillEffects() { UseScripts<BurstEar>(); }
    // Looked up through the hero at each call rather than kept, since several tests call Enter
    // again in a loop and must then reach the skills of the present hero. It follows pointers
    // unchecked, so Enter has to come first.
    HeroSkillEffects& Skills() { return *hero->skillEffects; }
    // A reference, so a test can set the energy as well as read it.
    float& Energy() { return hero->energy->energy; }
};

TEST_F(SkillEffects, EachSkillHurtsWhatStandsInItsReachPaysAndClearsUp) {
    struct Case {
        const char* name;
        void (HeroSkillEffects::*cast)();
        int level;
        // Measured toward the side the hero faces: 0.29 becomes x = -0.29 when he faces left.
        float distance;
        // Left empty, like the damage below, where no blow is due; the loop over the blows then
        // has nothing to compare and the null member pointer is not followed.
        Message kind;
        // Names the stat rather than a number, so the blow is held against whatever the hero's
        // stat is at the time of the check.
        int HeroState::*damage;
        std::size_t blows;
    };
    const Case cases[] = {
        {"wave", &HeroSkillEffects::SkillA, 0, 0.29f, msg::DamageMessageC, &HeroState::hitRelayDamage, 2},
        {"short wave", &HeroSkillEffects::SkillA, 0, 0.6f, {}, nullptr, 0},
        {"long wave", &HeroSkillEffects::SkillA, 1, 0.6f, msg::DamageMessageC, &HeroState::hitRelayDamage, 1},
        {"hail", &HeroSkillEffects::SkillBForm, 0, 0.3f, msg::DamageMessageE, &HeroState::projectileDamage, 2},
        {"long hail", &HeroSkillEffects::SkillBForm, 1, 0.7f, msg::DamageMessageE, &HeroState::projectileDamage, 1},
        {"shell", &HeroSkillEffects::SkillBForm, 2, 0.35f, {}, nullptr, 0},
        {"bursting shell", &HeroSkillEffects::SkillBForm, 3, 0.35f, msg::DamageMessageE, &HeroState::projectileDamage,
         1},
        {"bolt", &HeroSkillEffects::StrikeC, 0, 0.23f, msg::StunHitMessage, &HeroState::attackStatC, 1},
    };
    for (const Case& c : cases) {
        for (float side : {1.f, -1.f}) {
            SCOPED_TRACE(Concat(c.name, " to side ", side));
            Enter();
            if (side < 0) hero->FaceLeft();
            // Both levels are set so that one table serves every skill in it: the level that a
            // skill does not read does no harm.
            Skills().levelA = Skills().levelB = c.level;
            // The second dummy stands 0.6 behind the hero on either side, to show that a skill
            // turned to the left does not also strike to the right.
            const auto target = AddDummy(c.distance * side), behind = AddDummy(-0.6f * side);
            // Taken after the dummies are placed and before the cast, so that an equal count five
            // seconds later means the skill's pieces went back to the pool.
            const int liveBefore = Pool(pool::StagePool).Count();

            (Skills().*c.cast)();
            EXPECT_FLOAT_EQ(Energy(), hero->energy->maxEnergy - hero->energy->costA);
            Wait(5);

            // The size is asserted before the loop, which would pass over an empty list without
            // checking a thing. The short wave at 0.6 expects 0 blows, while the same distance at
            // level 1 expects 1.
            ASSERT_EQ(target->blows.size(), c.blows);
            for (const TrainingDummy::Heard& blow : target->blows) {
                EXPECT_EQ(blow.message, c.kind);
                EXPECT_EQ(blow.amount, (*hero).*c.damage);
            }
            EXPECT_TRUE(behind->blows.empty());
            EXPECT_EQ(Pool(pool::StagePool).Count(), liveBefore);
            EXPECT_TRUE(hero->actionGate);
        }
    }
}

TEST_F(SkillEffects, EachRowLaysItsPiecesAtItsOwnPlacesAndBeatsMirroringAsItGoes) {
    struct Piece {
        // The offset is along the world's x, not along the hero's facing. Hail to the left lies at
        // 0.01 and then -0.13, so it starts slightly behind him and goes 0.14 further left with
        // the next stone.
        float ahead, scaleX;
    };
    using Row = Routine (HeroSkillEffects::*)();
    struct Case {
        const char* name;
        Row row;  ///< None: the strong Storm skill, whose burst is no row of its own.
        float side;
        int level;
        PrefabName prefab;
        // The pause is the time between one piece and the next, in seconds, allowed to be off by
        // 1/60.
        float height, pause;
        std::vector<Piece> pieces;
    };
    // Flames and hail stand on the ground, the burst below the hero, who stands on the arena's floor at 0.198.
    const float flame = kGroundY - 0.015f, hail = kGroundY + 0.8f, blast = 0.198f - 0.0258f;
    const Row wave = &HeroSkillEffects::GroundWaveRoutine, freeWave = &HeroSkillEffects::GroundWaveRoutineB;
    const Row storm = &HeroSkillEffects::FallingStrikeRoutine, freeStorm = &HeroSkillEffects::FallingStrikeRoutineB;
    const Case cases[] = {
        {"wave", wave, 1, 0, prefab::WavePiecePrefab, flame, 0.17f, {{0.23f, 1}, {0.35f, -1}}},
        {"long wave", wave, 1, 1, prefab::WavePiecePrefab, flame, 0.17f, {{0.23f, 1}, {0.35f, -1}, {0.54f, 1}}},
        {"free wave",
         freeWave,
         -1,
         0,
         prefab::WavePieceBPrefab,
         flame,
         0.13f,
         {{-0.24f, -1}, {-0.35f, 1}, {-0.54f, -1}}},
        {"hail", storm, -1, 0, prefab::FallingStrikePrefab, hail, 0.12f, {{0.01f, -1}, {-0.13f, -1}}},
        {"long hail", storm, 1, 1, prefab::FallingStrikePrefab, hail, 0.12f, {{-0.01f, 1}, {0.13f, 1}, {0.27f, 1}}},
        {"free hail", freeStorm, -1, 0, prefab::DropStrikePrefab, hail, 0.12f, {{-0.02f, -1}, {-0.16f, -1}}},
        {"burst to the left", nullptr, -1, 2, prefab::BlastPrefab, blast, 0.08f, {{-0.01f, -2}, {-0.01f, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        if (c.side < 0) hero->FaceLeft();
        Skills().levelA = Skills().levelB = c.level;
        // Kept from before the row starts, so that the offsets are measured from where the hero
        // stood at the cast.
        const Vector3 at = hero->Position();
        // A piece is new where it was not live a step before, or stands higher than it did: a hailstone that
        // lands as the next one drops is handed out again at once.
        std::vector<std::pair<Ref<GameObject>, float>> before;
        // One entry for each new piece; its length also tells which expected piece comes next.
        std::vector<float> times;
        const float start = Time::Real();
        if (c.row)
            Skills().StartRoutine((Skills().*c.row)());
        else
            Skills().SkillB();
        // The step comes at the end of the loop body, so the first look is at time 0 and catches a
        // piece laid by the call itself. Half a second covers the longest row: three flames at
        // 0.17 are done by 0.34.
        for (; Time::Real() - start < 0.5f; Step()) {
            std::vector<std::pair<Ref<GameObject>, float>> live;
            for (const Ref<GameObject>& piece : Live(c.prefab)) {
                live.emplace_back(piece, piece->Position().y);
                const auto old = std::ranges::find(before, piece, &std::pair<Ref<GameObject>, float>::first);
                // A piece that hangs still or falls is an old one. One that was at a lower height
                // in the last look must have been handed out anew, so it goes on to be counted.
                if (old != before.end() && old->second >= piece->Position().y) continue;
                times.push_back(Time::Real() - start);
                // Stops the test at a piece too many, before the next line would read past the end
                // of the expected ones.
                ASSERT_LE(times.size(), c.pieces.size());
                const Piece& expected = c.pieces[times.size() - 1];
                EXPECT_NEAR(piece->Position().x - at.x, expected.ahead, 1e-4f) << "piece " << times.size();
                EXPECT_NEAR(piece->Position().y, c.height, 1e-4f) << "piece " << times.size();
                EXPECT_EQ(piece->LocalScale().x, expected.scaleX) << "piece " << times.size();
            }
            before = live;
        }
        // Catches a row that ended early, which the checks inside the loop cannot see.
        ASSERT_EQ(times.size(), c.pieces.size());
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.pause, 1 / 60.f);
    }
}

TEST_F(SkillEffects, TheSmallFormBurstGoesTheWayTheHeroFacesAndEdgeOnToTheLeftWithOneMark) {
    // A facing of 0 is the model turned edge on, which has to count as left: the blast then lies
    // at -0.01 with an x scale of -1.4, where a facing of 1 gives 0.01 and 1.4.
    for (const float facing : {1.f, 0.f}) {
        SCOPED_TRACE(facing);
        Enter();
        hero->modelTransform->SetScaleX(facing);
        const float side = facing > 0 ? 1 : -1;
        const Vector3 at = hero->Position();
        Skills().FormBurstSmall();
        const std::vector<Ref<GameObject>> blasts = Live(prefab::BlastPrefab), marks = Live(prefab::GroundFxPrefab);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_NEAR(Distance(blasts[0]->Position(), at + Vector3{0.01f * side, -0.0258f, 0.0263539f}), 0, 1e-5f);
        EXPECT_EQ(blasts[0]->LocalScale(), (Vector3{1.4f * side, 1.4f, 1.4f}));
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(Distance(marks[0]->Position(), at + kUp * 0.04f), 0, 1e-5f);
        Wait(0.6f);
        EXPECT_TRUE(Live(prefab::BlastPrefab).empty());
    }
}

// The level is raised after the first flame is out. The third is due at 2 x 0.17 = 0.34 seconds,
// so the wave must read the level then; had it been read at the start, two flames would be the end
// of it.
TEST_F(SkillEffects, AWaveAsksTheLevelForItsThirdFlameOnlyAsItComes) {
    Enter();
    Skills().StartRoutine(Skills().GroundWaveRoutine());
    EXPECT_EQ(Live(prefab::WavePiecePrefab).size(), 1u);
    Skills().levelA = 1;
    Wait(0.4f);
    EXPECT_EQ(Live(prefab::WavePiecePrefab).size(), 3u);
}

TEST_F(SkillEffects, TheBurningFieldTurnsItsLastFlameBackAtEveryBeat) {
    Enter();
    hero->FaceLeft();
    // The first pieces are laid before the call returns, so they can be looked up without a step.
    hero->StartRoutine(Skills().BurnFieldRoutine());
    const std::vector<Ref<GameObject>> flames = Live(prefab::AuraPrefab);
    ASSERT_EQ(flames.size(), 3u);
    const float x = hero->Position().x;
    EXPECT_NEAR(flames[0]->Position().x, x, 1e-4f);
    // The places do not follow the hero's facing: he looks left here, and still the second flame
    // stands to the right and the third to the left.
    EXPECT_NEAR(flames[1]->Position().x, x + 0.15f, 1e-4f);
    EXPECT_NEAR(flames[2]->Position().x, x - 0.15f, 1e-4f);
    for (const Ref<GameObject>& ring : Live(prefab::FlashPrefab)) {
        EXPECT_NEAR(ring->Position().x, x + 0.24f, 1e-4f);
    }

    // Whatever mirrors the last flame meanwhile, the next beat of the field sets it right again.
    flames[2]->SetScaleX(-1);
    // Five steps are still short of the next beat, which shows that the flame is set right by the
    // beat and not at every step.
    Step(5);
    EXPECT_EQ(flames[2]->LocalScale().x, -1);
    Wait(0.1f);
    EXPECT_EQ(flames[2]->LocalScale().x, 1);

    // The rings leave once, at their own time; the beats after it leave alone whatever took them up again.
    Wait(0.2f);
    ASSERT_TRUE(Live(prefab::FlashPrefab).empty());
    // These stand in for another user of the same pooled rings. A field that cleared its old
    // references again at a later beat would take them away, and the count of three would drop.
    for (int i = 0; i < 3; ++i) Pool(pool::StagePool).Spawn(prefab::FlashPrefab, hero->Position());
    Wait(0.6f);
    EXPECT_EQ(Live(prefab::FlashPrefab).size(), 3u);
}

TEST_F(SkillEffects, TheShellEndsInOneStarOverTheHeroThatIsToldItBurst) {
    Enter();
    // The ears must be in place before the cast, because the message may come while the piece is
    // being spawned.
    const std::vector<Ref<BurstEar>> ears = OnNextSpawned<BurstEar>(prefab::FormShatterPrefab, 8);
    Skills().SkillFormFinish();
    const std::vector<Ref<GameObject>> shown = Live(prefab::FormShatterPrefab);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(Distance(shown[0]->Position(), hero->Position() + kUp * 0.095f), 0, 1e-5f);
    // Compared without its sign, so that a mirrored star passes as well.
    EXPECT_NEAR(Abs(shown[0]->LocalScale().x), 0.00122f, 1e-7f);
    int heard = 0;
    // Summed over all the ears, so a second piece told of the burst, or one piece told twice,
    // would give more than 1.
    for (const Ref<BurstEar>& ear : ears) heard += ear->heard;
    EXPECT_EQ(heard, 1);
}

TEST_F(SkillEffects, TheRainOfFireHurtsAndThenEnds) {
    Enter();
    Skills().levelA = 2;
    const auto target = AddDummy(0.25f);
    Skills().SkillA();
    EXPECT_TRUE(Skills().objectRainActive);
    // No time has passed yet, so this first blow is struck by the cast itself.
    ASSERT_EQ(target->blows.size(), 1u);
    EXPECT_EQ(target->blows[0].amount, hero->tickDamageStat);
    Wait(5);
    EXPECT_FALSE(Skills().objectRainActive);
    EXPECT_EQ(target->blows.back().message, msg::BurstDamageMessage);
}

TEST_F(SkillEffects, AHeroWhosePrefabNamesNoLayersForHisSkillsStrikesOnEveryLayer) {
    // The removal is made ahead of Enter, so that the hero is built without the mask.
    AddContent("prefabs",
               "HeroPrefab0: {extends: HeroPrefab, HeroSkillEffects: {hitMask: remove}, "
               "children: {ModelChild: {Figure: {figure: Hero0}}}}");
    Enter();
    Skills().levelA = 2;
    // A dummy on the layer of the dead stands for the layers a narrower mask could leave out.
    // Level 2 is used because its first blow falls within the cast and needs no waiting.
    const auto dead = AddDummy(0.25f, layer::kDead);
    Skills().SkillA();
    EXPECT_EQ(dead->blows.size(), 1u);
}

TEST_F(SkillEffects, ShortEnergyOnlyFizzlesAndTheExactCostPasses) {
    Enter();
    const auto target = AddDummy(0.23f);
    for (auto cast : {&HeroSkillEffects::SkillA, &HeroSkillEffects::SkillB, &HeroSkillEffects::SkillBForm,
                      &HeroSkillEffects::StrikeC, &HeroSkillEffects::StartAura}) {
        // Set afresh for each cast, just short of the price, so that the five casts start alike.
        // The equality after the cast then shows that a refused skill takes nothing.
        Energy() = 24.9f;
        (Skills().*cast)();
        EXPECT_EQ(Energy(), 24.9f);
        EXPECT_EQ(Live(prefab::NoEnergyPrefab).size(), 1u);
        // Gives the mark time to leave; otherwise the next cast's count of one would include the
        // old one.
        Wait(1);
    }
    EXPECT_TRUE(target->blows.empty());
    // Having exactly the price must be enough, which pins the comparison to "at least" rather than
    // "more than", and the energy ends at exactly 0.
    Energy() = hero->energy->costD;
    Skills().StrikeC();
    EXPECT_EQ(Energy(), 0);
}

TEST_F(SkillEffects, TheSpiritFlameTicksAndDrainsUntilTheEnergyIsGone) {
    Enter();
    Skills().levelC = 3;
    hero->skillTickDamage = 10;
    const auto target = AddDummy(0.3f);
    // Set before the aura starts and left on, so that what ends the flame below is the lack of
    // energy and not a release.
    hero->holdB = true;
    Skills().StartAura();
    Wait(1);
    ASSERT_EQ(target->blows.size(), 6u);
    for (const TrainingDummy::Heard& blow : target->blows) EXPECT_NEAR(blow.amount, 12.5f, 0.5f);
    // With the numbers worked out: 100 - 6.25 - 19.6 = 74.15, give or take 0.5.
    EXPECT_NEAR(Energy(), 100 - 6.25f - 14 * 1.4f, 0.5f);
    EXPECT_EQ(Live(prefab::AuraPrefab).size(), 1u);

    ASSERT_TRUE(WaitUntil([&] { return !hero->damageTickOn; }));
    // A small rest may remain, as the flame goes out when little is left and not at exactly 0.
    EXPECT_LT(Energy(), 2);
    Wait(1);
    EXPECT_TRUE(Live(prefab::AuraPrefab).empty());
}

TEST_F(SkillEffects, MasteredBoltsCompoundWithoutOverflowing) {
    Enter();
    Skills().levelC = 3;
    hero->attackStatC = 10;
    // Every bolt builds on the result of the one before, in whole numbers: 10 gives 13, 13 gives
    // 16 and 16 gives 20, so the gain itself grows.
    for (int expected : {13, 16, 20}) {
        Skills().StrikeProc();
        EXPECT_EQ(hero->attackStatC, expected);
    }
    // Far more bolts than an int could hold the growth of. A value that wrapped round to a
    // negative one would fail the check for more than a million.
    for (int i = 0; i < 100; ++i) Skills().StrikeProc();
    EXPECT_GT(hero->attackStatC, 1'000'000);
}

TEST_F(SkillEffects, UsesAddUpAcrossStagesToAnAward) {
    // One skill starts two uses short of 150 and the other two start one short, so the first needs
    // a use in each of two stages.
    SaveApi::Save(save::skillUseCountB, 148);
    SaveApi::Save(save::skillUseCountA, 149);
    SaveApi::Save(save::skillUseCountC, 149);
    Enter();
    Skills().CountUseB();
    // Entering again ends the first stage. The count of 149 must survive that, or the use after it
    // would not reach 150.
    Enter();
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(19)));
    Skills().CountUseB();
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(19), 0), 1);
    EXPECT_EQ(SaveApi::LoadOr(save::skillUseCountB, 0), 150);

    // The other two skills keep counts and awards of their own.
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(18)));
    Skills().CountUseA();
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(18), 0), 1);
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(20)));
    Skills().CountUseC();
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(20), 0), 1);
}

TEST_F(SkillEffects, EitherTickRollsItsDamageEvenWhileTheHeroStandsEdgeOn) {
    // The two modes are tried through a member pointer, each on a fresh hero, so that the first is
    // not still running during the second.
    for (bool HeroState::*mode : {&HeroState::damageTickOn, &HeroState::specialTickOn}) {
        Enter();
        HoldSideChecks();
        hero->modelTransform->SetScaleX(0);
        const auto drawsIn10Steps = [this] {
            // The random state is noted before the steps and compared after them, which counts the
            // rolls without changing them.
            const std::uint64_t before = State().random.State();
            Step(10);
            return DrawsSince(before);
        };
        // Draws made by the rest of the scene are measured first and taken off, leaving those of
        // the tick: one for each of the ten steps.
        const int background = drawsIn10Steps();
        (*hero).*mode = true;
        // Past the first tick: with no side to strike, it tries again at every step.
        Wait(0.2f);
        EXPECT_EQ(drawsIn10Steps() - background, 10);
    }
}

TEST_F(SkillEffects, AHeroWithoutTheEffectsSoundsStopsAsItWakesWithLightSkillsYetKeepsItsCounts) {
    SaveApi::Save(save::UpgradeLevel(13), 2);
    SaveApi::Save(save::skillUseCountC, 40);
    Enter();
    Require(tag::AudioControllerTag2)->SetActive(false);
    const Ref<GameObject> other = Make("{extends: HeroPrefab}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    // Still 0 although an upgrade was saved at 2.
    EXPECT_EQ(other->Get<HeroSkillEffects>()->levelA, 0);
    // The end of the scene saves the counts back: they must be the saved ones, not nothing.
    other->Destroy();
    // The saving back happens as the destroyed object goes, so a step is run before the save is
    // read.
    Step();
    TakeErrors("");
    EXPECT_EQ(SaveApi::LoadOr(save::skillUseCountC, 0), 40);
}

TEST_F(SkillEffects, ASceneShortOfAPoolForTheSkillsStopsThemAsTheyStart) {
    Enter();
    FindPool(pool::ItemPool)->Object()->Destroy();
    Step();
    // Drained here so that the count below holds the errors of the skills' own start.
    TakeErrors("no pool");      // of whatever spawned in that step
    Skills().Send(msg::Start);  // which reaches every script on the hero
    EXPECT_EQ(TakeErrors("HeroSkillEffects"), 1);
    TakeErrors("no pool");
}

TEST_F(SkillEffects, APieceMissingAsTheHeroStartsFailsItsEffectsAndThoseOfLaterPiecesOnly) {
    Enter();
    FindPool(pool::ItemPool)->Object()->Destroy();  // the fire rain's pool, eighth of the pieces
    Step();
    TakeErrors("no pool");
    Skills().Send(msg::Start);
    EXPECT_EQ(TakeErrors("HeroSkillEffects"), 1);

    const Ref<TrainingDummy> target = AddDummy(0.23f);
    // Shows that the pieces found before the gap stay usable, even though the start itself stopped
    // with an error.
    Skills().StrikeC();  // its bolt and mark come before the missing piece
    Wait(1);
    EXPECT_EQ(target->Count(msg::StunHitMessage), 1);
    EXPECT_EQ(TakeErrors("stopped short"), 0);

    const std::size_t live = Live(prefab::NoEnergyPrefab).size();
    Energy() = 0;
    // The energy is at 0, yet the call throws rather than showing its mark, and the unchanged
    // count proves that nothing was spawned on the way.
    EXPECT_ANY_THROW(Skills().ShowNoEnergy());  // a later piece, though its own pool is there
    EXPECT_EQ(Live(prefab::NoEnergyPrefab).size(), live);
    TakeErrors("");
}

TEST_F(SkillEffects, ARainOfFireOrHailInASceneShortOfItsPiecesStopsAsItStarts) {
    struct Case {
        const char* piece;
        PoolName missing;
        const char* script;
        int errors;  ///< A fireball looks for its burst as each use begins, and again as it starts.
    };
    const Case cases[] = {{"FallingObjectPrefabA", pool::StagePool, "HeroHitRelayB", 2},
                          {"FallingStrikePrefab", pool::ItemPool, "HeroFallingProjectile", 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.piece);
        Enter();
        FindPool(test.missing)->Object()->Destroy();
        Step();
        TakeErrors("no pool");
        // The piece is spawned from the pool that is still there, while the one it needs for its
        // own follow-up is gone.
        const PoolName from = test.missing == pool::StagePool ? pool::ItemPool : pool::StagePool;
        Pool(from).Spawn(PrefabName::From(test.piece), hero->Position() + kUp);
        // The piece looks for its pool as it starts, so it needs a step before the errors are
        // counted.
        Step();
        EXPECT_EQ(TakeErrors(test.script), test.errors);
        Wait(1);
        TakeErrors("no pool");
    }
}

TEST_F(SkillEffects, ABoltWithoutTheHeroOrAHailstoneWithoutTheCameraStopsAsItIsSpawned) {
    struct Case {
        const char* piece;
        const char* script;
        void (*hide)(GameObject& hero, GameObject& camera);
    };
    const Case cases[] = {
        {"StrikePrefab", "HeroHitRelayC", [](GameObject& hero, GameObject&) { hero.SetTag({}); }},
        {"FallingStrikePrefab", "HeroFallingProjectile",
         [](GameObject&, GameObject& camera) { camera.SetActive(false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.piece);
        Enter();
        // Fetched before anything is hidden, so that the test still holds it to switch it on
        // again.
        const Ref<GameObject> camera = Require(tag::CameraTag);
        test.hide(*hero->Object(), *camera);
        Pool(pool::StagePool).Spawn(PrefabName::From(test.piece), hero->Position() + kUp);
        // Counted with no step in between, so the error must come from the spawn itself.
        EXPECT_EQ(TakeErrors(test.script), 1);
        // Both are put back before the next step, whichever of them was hidden, so that the scene
        // runs on with its hero and camera.
        camera->SetActive(true);
        hero->Object()->SetTag(tag::PlayerTag);
        Step();
        TakeErrors("");
    }
}

TEST_F(SkillEffects, AStrikeDrawsForAFreeSkillAtEveryUpgradedLevelEvenWithNoChance) {
    AddContent("prefabs",
               "HeroPrefab0: {extends: HeroPrefab, HeroController: {heroType: 0, procChances: [0, 0, 0]}, "
               "children: {ModelChild: {Figure: {figure: Hero0}}}}");
    const struct {
        int level;
        int draws;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 0}};
    // The draw is made at levels 1 and 3, the ends of the range that the three chances cover, and
    // not at 0 or 4, just outside it.
    Enter(10, SpecialMove::C);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.level);
        hero->procLevel = test.level;
        const std::uint64_t before = State().random.State();
        hero->Parts().striker.SkillProc();
        EXPECT_EQ(DrawsSince(before), test.draws);
    }
}

}  // namespace
}  // namespace cinder
