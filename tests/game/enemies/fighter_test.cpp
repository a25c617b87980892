#include <algorithm>
#include <functional>
#include <numeric>
#include <set>

#include "enemy_test.h"
#include "game/combat/character_shadow.h"
#include "game/combat/combat_test.h"
#include "game/enemies/drop_piece.h"
#include "game/enemies/enemy_fighter_c.h"
#include "game/enemies/fighter_body.h"
#include "game/enemies/marked_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/effects.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/figure.h"
#include "platform/bones/rig.h"
#include "platform/content/catalog.h"
#include "platform/engine/engine_state.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

constexpr int kArmour = 200;

bool CanBeStruck(Ref<PooledEnemy> enemy) { return enemy->Object()->IsActive() && enemy->Layer() != layer::kDead; }
bool Plays(Ref<PooledEnemy> enemy, ClipName clip) { return enemy->Model()->Get<BoneAnimation>()->IsPlaying(clip); }

/// The least that an ally is to a fighter.
class Decoy final : public Script, public Character {
public:
    static void Describe(ScriptType<Decoy>& type) {
        type.On(msg::DamageMessage, [](Decoy& self, int amount) { self.hp -= amount; });
    }
    int HitPoints() const override { return hp; }
    bool IsGrounded() const override { return true; }

    int hp = 100;
};

struct Kind {
    PrefabName prefab;
    EnemyGroupId group;
    bool countsInTotal;
    bool holdable = true;
    bool airBlowThrows = false;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.prefab.Text(); }

class EveryFighter : public EnemyTest, public testing::WithParamInterface<Kind> {
protected:
    /// Brings the fighter into play the way the game does.
    Ref<PooledEnemy> Enter() {
        const Ref<PooledEnemy> enemy = Spawn(GetParam().prefab, 0.6f, 0.08f);
        if (const Ref<EnemyFighterC> released = enemy.As<EnemyFighterC>()) {
            ++stage->groupB.aliveCount;
            released->Send(msg::ApplyStageStats);
            released->Send(msg::RegisterMessage);
            released->TakeOver(50);
            released->Send(msg::DamageMessage, 1);
        }
        return enemy;
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, EveryFighter,
                         testing::Values(Kind{prefab::EnemyFighterA, EnemyGroupId::A, false},
                                         Kind{prefab::EnemyFighterB, EnemyGroupId::A, true},
                                         Kind{prefab::EnemyFighterC, EnemyGroupId::B, true},
                                         Kind{prefab::EnemyFighterM, EnemyGroupId::C, true, false},
                                         Kind{prefab::EnemyFighterK, EnemyGroupId::A, true},
                                         Kind{prefab::EnemyFighterQ, EnemyGroupId::A, true},
                                         Kind{prefab::EnemyFighterJ, EnemyGroupId::A, true},
                                         Kind{prefab::EnemyFighterJC, EnemyGroupId::A, true},
                                         Kind{prefab::EnemyFighterU, EnemyGroupId::B, true, false, true},
                                         Kind{prefab::EnemyFighterV, EnemyGroupId::B, true, false, true},
                                         Kind{prefab::EnemyFighterN, EnemyGroupId::A, true, true, true},
                                         Kind{prefab::EnemyFighterT, EnemyGroupId::A, true}),
                         [](const auto& info) { return std::string(info.param.prefab.Text()); });

TEST_P(EveryFighter, HurtsAStandingHeroAndIsBeatenInThreeLives) {
    const EnemyGroup& group = stage->Group(GetParam().group);
    const int shadows = LiveCount(prefab::GroundShadow);
    Ref<PooledEnemy> first;
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> enemy = Enter();
        if (!first) first = enemy;
        EXPECT_EQ(enemy, first);
        EXPECT_EQ(group.aliveCount, 1);
        EXPECT_EQ(TakenSlots(), 1);
        EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows + 1);
        EXPECT_TRUE(HeroGetsHurt(20));

        for (int blow = 0; blow < 100 && enemy->alive; ++blow) {
            if (CanBeStruck(enemy)) enemy->Send(blow % 4 == 3 ? msg::DamageMessageB : msg::DamageMessage, 15);
            Wait(0.3f);
        }
        EXPECT_EQ(TakenSlots(), 0);
        EXPECT_EQ(group.killedCount, life - 1);
        ASSERT_TRUE(Vanishes(enemy));
        EXPECT_EQ(group.aliveCount, 0);
        EXPECT_EQ(group.killedCount, life);
        EXPECT_EQ(stage->totalKills, GetParam().countsInTotal ? life : 0);
        Wait(3);
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
        EXPECT_EQ(LiveCount(prefab::GroundShadow), shadows);
    }
}

TEST_P(EveryFighter, NoOrderOfHitsLeavesItStuck) {
    constexpr Message kHits[] = {msg::DamageMessage,          msg::DamageMessageB,   msg::DamageMessageC,
                                 msg::DamageMessageD,         msg::DamageMessageE,   msg::DamageMessageE,
                                 msg::BurstDamageMessage,     msg::StunHitMessage,   msg::SpecialHitMessage,
                                 msg::ShockwaveDamageMessage, msg::ThrowGrabMessage, msg::RelayStrikeMessage,
                                 msg::HitSideAMessage,        msg::JumpBackX,        msg::HopBackRoutine};
    RandomGenerator dice(7);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const Ref<PooledEnemy> enemy = Enter();
        for (int hits = dice.Range(2, 14); hits > 0; --hits) {
            if (CanBeStruck(enemy)) enemy->Send(PickOne(kHits), dice.Range(1, 45));
            Step(dice.Range(0, 25));
        }
        Wait(0.25f);  // a throw deals its damage late
        if (enemy->alive) {
            enemy->Send(msg::PickedMessage);
            ASSERT_TRUE(WaitUntil([&] { return CanBeStruck(enemy) && !enemy->IsKnockedDown(); }, 5));
            ASSERT_TRUE(HeroGetsHurt(40));
            ASSERT_TRUE(WaitUntil([&] { return CanBeStruck(enemy); }, 2));
            enemy->Send(msg::DamageMessageB, 999);
        }
        ASSERT_TRUE(Vanishes(enemy));
        ASSERT_EQ(stage->Group(GetParam().group).aliveCount, 0);
        ASSERT_EQ(LiveCount(prefab::EnemyPrefabHold), 0);
    }
}

TEST_P(EveryFighter, ADespawnFromOutsideFreesSlotAndHoldEffect) {
    const Ref<PooledEnemy> enemy = Enter();
    enemy->hp = 9999;
    const Ref<Fighter> fighter = enemy.As<Fighter>();
    if (GetParam().holdable) {
        ASSERT_TRUE(WaitUntil([&] {
            // One hit in ten does not hold.
            if (!fighter->IsKnockedDown() && !fighter->IsHeld()) fighter->Send(msg::DamageMessageE, 1);
            return fighter->IsHeld();
        }));
        EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), 1);
    }
    Pool(pool::UnitPool).Despawn(*enemy);
    EXPECT_EQ(TakenSlots(), 0);
    EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), 0);
    EXPECT_EQ(stage->Group(GetParam().group).killedCount, 1);
    Enter();
    EXPECT_TRUE(HeroGetsHurt(25));
}

// Every blow of the hero ends a hold, from the air too, unless it seizes the fighter to throw it; a body thrown into
// the fighter leaves it running.
TEST_P(EveryFighter, AnyBlowOfTheHerosEndsItsHoldWhereABodyThrownIntoItLeavesIt) {
    if (!GetParam().holdable) GTEST_SKIP() << "nothing holds it";
    for (const auto& [blow, ends] : {std::pair{msg::DamageMessageC, !GetParam().airBlowThrows},
                                     {msg::DamageMessage, true},
                                     {msg::DamageMessageB, true},
                                     {msg::DamageMessageD, false}}) {
        SCOPED_TRACE(blow.Text());
        const Ref<PooledEnemy> enemy = Enter();
        enemy->hp = 9999;
        const Ref<Fighter> fighter = enemy.As<Fighter>();
        // Held past the hold's first moments, when a hit may be a throw.
        int heldSteps = 0;
        ASSERT_TRUE(WaitUntil([&] {
            if (!fighter->IsKnockedDown() && !fighter->IsHeld()) fighter->Send(msg::DamageMessageE, 1);
            heldSteps = fighter->IsHeld() ? heldSteps + 1 : 0;
            return heldSteps > 18;
        }));
        enemy->Send(blow, 5);
        Step();
        EXPECT_EQ(fighter->IsRunning(msg::EnemyHoldRoutine), !ends);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

class Fighters : public EnemyTest {
protected:
    /// Its gait plays on while it goes nowhere.
    void ExpectTreadsOnTheSpot(const Ref<PooledEnemy>& enemy, float after = 0.6f) {
        Wait(after);
        const Vector3 from = enemy->Position();
        Wait(0.3f);
        EXPECT_TRUE(Plays(enemy, clip::EnemyClipWalk) || Plays(enemy, clip::EnemyClipRun));
        EXPECT_FALSE(Plays(enemy, clip::EnemyClipIdle));
        EXPECT_NEAR(enemy->Position().x, from.x, 1e-4f);
        EXPECT_NEAR(enemy->Position().z, from.z, 1e-4f);
    }
};

// The thug and the spirits are seized by a blow from the air and thrown a moment later; the others take it at once.
TEST_F(Fighters, ABlowFromTheAirSeizesAndThrowsTheThugAndTheSpiritsAndStrikesTheOthersAtOnce) {
    stage->critChance = 0;
    const struct {
        PrefabName kind;
        bool throws;
    } rows[] = {{prefab::EnemyFighterN, true},
                {prefab::EnemyFighterU, true},
                {prefab::EnemyFighterV, true},
                {prefab::EnemyFighterB, false},
                {prefab::EnemyFighterK, false}};
    for (const auto& [kind, throws] : rows) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.3f);
        enemy->Send(msg::DamageMessageC, 5);
        EXPECT_EQ(enemy->hp, throws ? 9999 : 9994);
        if (throws) {
            Wait(0.1f);
            EXPECT_NEAR(enemy->Position().x, hero->Position().x, 0.04f);
            Wait(0.15f);
            EXPECT_EQ(enemy->hp, 9994);
        }
        EXPECT_TRUE(enemy->IsKnockedDown());
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

// Locked in a flight, or held past the hold's first quarter second, a hold hit that the thug does not keep seizes
// and throws it; within that quarter second the hit does nothing.
TEST_F(Fighters, AHoldHitThatTheThugDoesNotKeepThrowsItSaveInTheHoldsFirstQuarterSecond) {
    stage->critChance = 0;
    const struct {
        const char* when;
        float heldFor;  ///< Negative: in a flight instead.
        bool thrown;
    } rows[] = {{"early in the hold", 0.1f, false}, {"later in the hold", 0.4f, true}, {"in a flight", -1, true}};
    for (const auto& [when, heldFor, thrown] : rows) {
        SCOPED_TRACE(when);
        Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterN, 0.3f);
        if (heldFor >= 0) {
            // One hit in ten throws it instead: that one is taken back for another.
            for (int tries = 0; tries < 40; ++tries) {
                Wait(0.5f);
                enemy->Send(msg::DamageMessageE, 1);
                if (enemy.As<Fighter>()->IsHeld()) break;
                Pool(pool::UnitPool).Despawn(*enemy);
                Step();
                enemy = Spawn(prefab::EnemyFighterN, 0.3f);
            }
        }
        const Ref<Fighter> fighter = enemy.As<Fighter>();
        enemy->hp = 9999;
        if (heldFor >= 0) {
            Wait(heldFor);
            ASSERT_TRUE(fighter->IsHeld());
        } else {
            enemy->Send(msg::DamageMessageB, 1);
            Step();
            ASSERT_TRUE(fighter->IsKnockedDown());
        }
        const int hp = enemy->hp;
        enemy->Send(msg::DamageMessageE, 7);
        // A throw deals its blow only as it lets go.
        EXPECT_EQ(enemy->hp, hp);
        Wait(0.25f);
        EXPECT_EQ(enemy->hp, thrown ? hp - 7 : hp);
        EXPECT_EQ(fighter->IsHeld(), !thrown);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

// A blot that dodges every blow it may.
constexpr const char* kSureDodger =
    "Dodger: {extends: EnemyFighterC, EnemyFighterC: {counterEnabled: true, counterInterval: 0, counterChance: 2}}";

// Far off, each would advance on the hero as soon as it may move; it stands where it came instead, until the first
// run that sets a pace for its steps (which may come at once).
TEST_F(Fighters, TheIroncladTheThugTheBosunAndTheWarderStandUntilTheirFirstRun) {
    const struct {
        PrefabName kind;
        Message runs[2];
    } rows[] = {
        {prefab::EnemyFighterA, {msg::CloseInRoutine, msg::ChaseRoutine}},
        {prefab::EnemyFighterN, {msg::CloseInRoutine, msg::ChaseRoutine}},
        {prefab::EnemyFighterJ, {msg::FighterJFollowRoutine, msg::FighterJFollowMarkRoutine}},
        {prefab::EnemyFighterT, {msg::FighterTRushRoutine, msg::FighterTRushToPointRoutine}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind.Text());
        const auto runs = [&](Ref<PooledEnemy> fighter) {
            return fighter->IsRunning(row.runs[0]) || fighter->IsRunning(row.runs[1]);
        };
        int watched = 0;
        for (int tries = 0; tries < 12 && watched < 3; ++tries) {
            const Ref<PooledEnemy> fighter = Spawn(row.kind, 1.5f, 0.1f);
            fighter->hp = fighter->maxHp = 9999;
            const Vector3 from = fighter->Position();
            Vector3 beforeTheRun = from;  // a run may take its first step in the frame it starts
            int steps = 0;
            for (; steps < 60 && !runs(fighter); ++steps) {
                beforeTheRun = fighter->Position();
                Step();
            }
            if (steps >= 30) {
                ++watched;
                EXPECT_NEAR(beforeTheRun.x, from.x, 1e-4f);
                EXPECT_NEAR(beforeTheRun.z, from.z, 1e-4f);
            }
            // A new one each time: a life taken from the pool keeps the last one's pace.
            fighter->Object()->Destroy();
            Step();
        }
        EXPECT_GT(watched, 0) << "every one ran at once";
    }
}

// A burn ends a running shock's overlay for most kinds. The knocker and the drummer let the shock run on under it:
// both count on the one clock, so the burn is over in half its time and the shock then runs a whole time more.
TEST_F(Fighters, ABurnEndsTheShockUnlessTheKindLetsBothRun) {
    const struct {
        PrefabName kind;
        bool bothRun;
    } rows[] = {{prefab::EnemyFighterB, false}, {prefab::EnemyFighterK, true}, {prefab::EnemyFighterO, true}};
    for (const auto& [kind, bothRun] : rows) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 1.5f);
        fighter->hp = fighter->maxHp = 9999;
        fighter->Send(msg::RelayStrikeMessage, 3.f);
        Step();
        fighter->Send(msg::SpecialHitMessage, 3.f);
        Wait(2.25f);
        EXPECT_EQ(LiveCount(prefab::StatusEffectPrefabA) == 0, bothRun) << "the burn's flames";
        Wait(2);
        EXPECT_EQ(LiveCount(prefab::StatusEffectPrefabB) > 0, bothRun) << "the shock's smoke";
        Pool(pool::UnitPool).Despawn(*fighter);
        Wait(3);
    }
}

TEST_F(Fighters, ALaunchThatAlwaysHopsLeavesTheGroundAtTheHopSpeed) {
    for (const bool hops : {false, true}) {
        SCOPED_TRACE(hops);
        FighterBody body;
        body.grounded = true;
        body.hopSpeed = 1.3f;
        body.BeginFlight({.fromGround = {5, 5, 5}, .alwaysHops = hops}, 1, false);
        body.StepFlight();
        body.Rebound();
        // Five bounces to go: the low table draws from 1.7 to 1.9.
        if (hops)
            EXPECT_EQ(body.verticalSpeed, body.hopSpeed);
        else
            EXPECT_GE(body.verticalSpeed, 1.7f);
    }
}

TEST_F(Fighters, TheDeckhandNowAndThenLeavesItsBladeWhileTheStageGivesThem) {
    const auto blades = [] { return LiveCount(prefab::ItemPickupPrefab); };
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        stage->rareDropOpen = open;
        for (int life = 0; life < 80 && blades() == 0; ++life) {
            const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
            deckhand->Send(msg::StunHitMessage, 99999);
            ASSERT_TRUE(Vanishes(deckhand));
        }
        EXPECT_EQ(blades(), open ? 1 : 0);
    }
}

TEST_F(Fighters, TheDeckhandBlinksOutUnderAFlickeringMarkThatItsNextLifeHides) {
    Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
    const Ref<Renderer> mark = deckhand->Object()->FindChild(ObjectName("DefeatMark"))->Get<Renderer>();
    EXPECT_FALSE(mark->IsEnabled());
    deckhand->Send(msg::StunHitMessage, 99999);
    ASSERT_TRUE(WaitUntil([&] { return mark->IsEnabled(); }, 6));
    std::set<float> alphas;
    EXPECT_TRUE(WaitUntil([&] { return alphas.insert(mark->color.a), alphas.size() == 2; }, 0.2f));
    ASSERT_TRUE(Vanishes(deckhand));
    deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
    EXPECT_FALSE(deckhand->Object()->FindChild(ObjectName("DefeatMark"))->Get<Renderer>()->IsEnabled());
}

// Held mid-sprint, the deckhand stops running rather than sprint on with its dizzy clip cut short; its hold is loud.
TEST_F(Fighters, TheDeckhandHeldMidSprintStaysHeld) {
    const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 1.5f);
    const Ref<Fighter> fighter = deckhand.As<Fighter>();
    deckhand->Send(msg::CloseInRoutine);
    Step(3);
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!fighter->IsHeld()) deckhand->Send(msg::DamageMessageE, 1);
            return fighter->IsHeld();
        },
        0.5f));
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHold));
    const float x = deckhand->Position().x;
    Wait(0.5f);
    EXPECT_TRUE(fighter->IsHeld());
    EXPECT_FALSE(deckhand->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterNClipAdvance));
    EXPECT_NEAR(deckhand->Position().x, x, 0.01f);
}

TEST_F(Fighters, StatsFollowTheStageLevel) {
    const struct {
        PrefabName prefab;
        int level, hp, weakest, strongest;
    } cases[] = {{prefab::EnemyFighterB, 1, 100, 7, 7},    {prefab::EnemyFighterB, 2, 120, 6, 7},
                 {prefab::EnemyFighterB, 15, 440, 16, 18}, {prefab::EnemyFighterA, 1, 50, 5, 5},
                 {prefab::EnemyFighterA, 15, 220, 11, 12}, {prefab::EnemyFighterC, 15, 220, 11, 12},
                 {prefab::EnemyFighterM, 1, 150, 5, 5},    {prefab::EnemyFighterM, 15, 660, 11, 12},
                 {prefab::EnemyFighterK, 1, 50, 5, 5},     {prefab::EnemyFighterK, 15, 220, 11, 12},
                 {prefab::EnemyFighterQ, 1, 50, 5, 5},     {prefab::EnemyFighterQ, 15, 220, 11, 12},
                 {prefab::EnemyFighterN, 15, 220, 11, 12}, {prefab::EnemyFighterT, 1, 50, 5, 5},
                 {prefab::EnemyFighterT, 15, 220, 11, 12}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.prefab.Text() << " at " << expected.level);
        stage->stageLevel = expected.level;
        const Ref<PooledEnemy> enemy = Spawn(expected.prefab);
        enemy->Send(msg::ApplyStageStats);
        EXPECT_EQ(enemy->hp, expected.hp);
        // The ironclad has no bar: its row gives it hit points but leaves its full hit points as they were.
        EXPECT_EQ(enemy->maxHp == expected.hp, expected.prefab != prefab::EnemyFighterA);
        EXPECT_GE(enemy->attackPower, expected.weakest);
        EXPECT_LE(enemy->attackPower, expected.strongest);
    }
}

TEST_F(Fighters, OutsideTheTablesLevelsAFighterKeepsItsLastLifesStats) {
    // Only the stage's own factors still apply: B's and M's. B draws a blow of 5 to 9 as it comes back; the others keep
    // theirs, the ironclad too.
    const struct {
        PrefabName prefab;
        int hpFactor;
        bool powerUp;
        bool drawsPower = false;
    } cases[] = {
        {prefab::EnemyFighterB, 2, true, true}, {prefab::EnemyFighterA, 1, false}, {prefab::EnemyFighterC, 1, false},
        {prefab::EnemyFighterM, 3, false},      {prefab::EnemyFighterN, 1, false}, {prefab::EnemyFighterK, 1, false},
        {prefab::EnemyFighterQ, 1, false},      {prefab::EnemyFighterT, 1, false}, {prefab::EnemyFighterI, 1, false}};
    for (const auto& expected : cases) {
        for (int level : {0, 16, 19}) {
            SCOPED_TRACE(testing::Message() << expected.prefab.Text() << " at " << level);
            stage->stageLevel = 3;
            const Ref<PooledEnemy> first = Spawn(expected.prefab);
            first->Send(msg::ApplyStageStats);
            const int hp = first->hp;
            first->attackPower = 100;  // far above anything it draws
            Pool(pool::UnitPool).Despawn(*first);
            stage->stageLevel = level;
            const Ref<PooledEnemy> again = Spawn(expected.prefab);
            ASSERT_EQ(again, first);
            again->Send(msg::ApplyStageStats);
            EXPECT_EQ(again->hp, hp * expected.hpFactor);
            // The ironclad, which has no bar, keeps no full hit points.
            EXPECT_EQ(again->maxHp == again->hp, expected.prefab != prefab::EnemyFighterA);
            if (expected.drawsPower) {
                const int factor = expected.powerUp ? 3 : 2;
                EXPECT_GE(again->attackPower, 5 * factor / 2);
                EXPECT_LE(again->attackPower, 9 * factor / 2);
            } else {
                EXPECT_EQ(again->attackPower, 100);
            }
            Pool(pool::UnitPool).Despawn(*again);
        }
    }
}

TEST_F(Fighters, ABarThatHoldsOrIsPausedStillCatchesUpAndFolds) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.6f);
    const Ref<GameObject> panel = enemy->Object()->FindChild(ObjectName("Bar"));
    const auto bar = [&](const char* name) { return panel->FindChild(ObjectName::From(name))->Get<UiProgressBar>(); };
    const Ref<UiProgressBar> main = bar("Main"), delayed = bar("Delayed");
    Step(30);
    EXPECT_EQ(panel->LocalScale().y, 0);
    enemy->Send(msg::DamageMessage, enemy->maxHp / 4);
    Step(3);
    const float opening = panel->LocalScale().y;
    EXPECT_GT(opening, 0);
    EXPECT_LT(main->GetValue(), 1);
    // Paused half open: nothing moves, and nothing is stuck once time runs again.
    Time::SetScale(0);
    Step(30);
    EXPECT_EQ(panel->LocalScale().y, opening);
    Time::SetScale(1);
    Step(3);
    EXPECT_GT(panel->LocalScale().y, opening);
    EXPECT_EQ(delayed->GetValue(), 1) << "held a moment after the hit";
    Wait(0.6f);
    EXPECT_LT(delayed->GetValue(), 1) << "slides once the hold is over";
    Wait(3);
    // It aims just under the bar and stops in the first step that finds it no longer above it: it is left a hair
    // under, and never rises back.
    EXPECT_LT(delayed->GetValue(), main->GetValue());
    EXPECT_GE(delayed->GetValue(), main->GetValue() - 0.003f);
    EXPECT_EQ(panel->LocalScale().y, 0);
}

TEST_F(Fighters, QuickBlowsPrintTheirNumbersAtTheirKindsOwnHeight) {
    // Above the body, in the body's turn; a blow that follows another while its number shows is printed no higher.
    const std::pair<PrefabName, float> rows[] = {{prefab::EnemyFighterK, 0.2f},
                                                 {prefab::EnemyFighterO, 0.15f},
                                                 {prefab::EnemyFighterS, 0.15f},
                                                 {prefab::EnemyFighterW, 0.25f}};
    for (const auto& [kind, height] : rows) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind);
        for (int blow = 0; blow < 3; ++blow) {
            enemy->Send(msg::DamageMessage, 1);
            const float expected = (enemy->Position() + enemy->Model()->Rotation() * Vector3{0, height, -0.01f}).y;
            std::vector<float> heights;
            for (int i = 0; i < Pool(pool::StagePool).Count(); ++i)
                if (const Ref<GameObject> shown = Pool(pool::StagePool).GetSpawned(i);
                    shown->GetName().Text().starts_with(prefab::DamageNumberPrefab.Text()))
                    heights.push_back(shown->Position().y);
            ASSERT_EQ(heights.size(), static_cast<std::size_t>(blow + 1));
            for (const float y : heights) EXPECT_NEAR(y, expected, 1e-4f) << blow;
            Step(6);
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(1);
    }
}

TEST_F(Fighters, AMarkedOutFighterWearsTheForemansLookForThatLifeOnly) {
    for (const auto& [kind, look] :
         {std::pair{prefab::EnemyFighterB, "LamplighterForeman"}, {prefab::EnemyFighterK, "KnockerForeman"}}) {
        SCOPED_TRACE(look);
        const Ref<PooledEnemy> fighter = Spawn(kind);
        Figure& figure = *fighter->Model()->Get<Figure>();
        EXPECT_EQ(figure.GetSkin(), figure.GetRig());
        fighter->Send(msg::EnemyVariantMessage);
        EXPECT_EQ(figure.GetSkin(), Rig::Find(look));
        Pool(pool::UnitPool).Despawn(*fighter);
        EXPECT_EQ(Spawn(kind), fighter);
        EXPECT_EQ(figure.GetSkin(), figure.GetRig());
        Pool(pool::UnitPool).Despawn(*fighter);
    }
}

TEST_F(Fighters, AFighterToldItFlinchesKeepsThatFlag) {
    const Ref<Fighter> fighter = Spawn(prefab::EnemyFighterB).As<Fighter>();
    EXPECT_FALSE(fighter->IsFlinching());
    fighter->Object()->SendRequired(msg::SetFlinching);
    EXPECT_TRUE(fighter->IsFlinching());
}

// A jab on its feet flinches it for 0.62 s, under the flinch's own name, which a second jab starts afresh.
TEST_F(Fighters, AFlinchRunsByItsNameAndIsFlaggedWhileItLasts) {
    for (const PrefabName kind : {prefab::EnemyFighterB, prefab::EnemyFighterA}) {
        SCOPED_TRACE(kind.Text());
        const Ref<Fighter> fighter = SpawnSturdy(kind, 0.6f).As<Fighter>();
        if (kind == prefab::EnemyFighterA) fighter->Send(msg::DamageMessage, 200);  // its armour off
        Wait(3);
        fighter->Send(msg::DamageMessage, 1);
        EXPECT_TRUE(fighter->IsRunning(msg::EnemyFlinchRoutine));
        EXPECT_TRUE(fighter->IsFlinching());
        Wait(0.4f);
        fighter->Send(msg::DamageMessage, 1);
        Wait(0.4f);
        EXPECT_TRUE(fighter->IsFlinching()) << "the second jab's flinch";
        Wait(0.3f);
        EXPECT_FALSE(fighter->IsFlinching());
        Pool(pool::UnitPool).Despawn(fighter->Object());
        Step();
    }
}

TEST_F(Fighters, EachKindOfHitHasItsOwnReaction) {
    const struct {
        Message message;
        int combo, lossWhenCritical;
        bool launches;
    } cases[] = {{msg::DamageMessage, 1, 14, false},        {msg::DamageMessageB, 1, 14, true},
                 {msg::DamageMessageC, 1, 14, true},        {msg::DamageMessageD, 0, 14, true},
                 {msg::ThrowGrabMessage, 0, 14, true},      {msg::BurstDamageMessage, 1, 7, false},
                 {msg::AreaDamageMessage, 1, 7, false},     {msg::StunHitMessage, 1, 7, true},
                 {msg::ShockwaveDamageMessage, 0, 0, true}, {msg::HitCountMessage, 0, 0, false}};
    stage->critChance = 2;
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.message.Text());
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB);
        const int combo = stage->combo.comboCount;
        enemy->Send(expected.message, 7);
        Wait(0.35f);
        EXPECT_EQ(enemy->maxHp - enemy->hp, expected.lossWhenCritical);
        EXPECT_EQ(stage->combo.comboCount - combo, expected.combo);
        EXPECT_EQ(enemy->Layer(), expected.launches ? layer::kLaunched : layer::kTarget);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, TheKnockerWindsUpAsItEntersAndCriesAtABodyThrownIntoIt) {
    const Ref<PooledEnemy> knocker = Spawn(prefab::EnemyFighterK);
    const Vector3 start = knocker->Position();
    EXPECT_TRUE(Plays(knocker, clip::EnemyClipSpawn));
    EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::FighterKSoundEntrance); }, 0.4f));
    EXPECT_EQ(knocker->Position(), start);
    Wait(1);
    knocker->Send(msg::DamageMessageD, 1);
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
    EXPECT_TRUE(knocker->IsKnockedDown());
}

TEST_F(Fighters, ALaunchCutsTheKnockersFlinchShort) {
    const Ref<PooledEnemy> knocker = SpawnSturdy(prefab::EnemyFighterK, 0.6f);
    Wait(1);
    const Ref<BoneAnimation> bones = knocker->Model()->Get<BoneAnimation>();
    const auto flinching = [&] {
        return bones->IsPlaying(clip::EnemyClipHurtA) || bones->IsPlaying(clip::EnemyClipHurtB) ||
               bones->IsPlaying(clip::EnemyClipHurtC) || bones->IsPlaying(clip::EnemyClipRecover);
    };
    knocker->Send(msg::DamageMessage, 1);
    Step();
    ASSERT_TRUE(flinching());
    knocker->Send(msg::DamageMessageB, 1);
    EXPECT_FALSE(flinching()) << "before its flight begins";
}

TEST_F(Fighters, TheKnockersAttackEndsAFrameAfterItsBlow) {
    const Ref<PooledEnemy> knocker = Spawn(prefab::EnemyFighterK, 0.2f);
    Wait(1);
    knocker->Send(msg::PickedMessage);
    ASSERT_TRUE(WaitUntil([&] { return Plays(knocker, clip::EnemyClipAttackA); }, 10));
    EXPECT_TRUE(knocker->IsRunning(msg::EnemyAttackRoutine));
    Step();
    EXPECT_FALSE(knocker->IsRunning(msg::EnemyAttackRoutine));
}

// With room for one flame at a time, the lamplighter tries again every step and lights the next as the last goes out;
// the knocker, the cutpurse and the blot wait anew after each flame they could not light, so they burn unlit for a
// while in each round.
TEST_F(Fighters, AFlameThatCannotBeLitIsTriedAgainOrWaitedForAsTheKindHasIt) {
    Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::StatusEffectPrefabA, .limit = 1});
    const std::pair<PrefabName, bool> rows[] = {{prefab::EnemyFighterB, true},
                                                {prefab::EnemyFighterK, false},
                                                {prefab::EnemyFighterQ, false},
                                                {prefab::EnemyFighterC, false}};
    for (const auto& [kind, retries] : rows) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        enemy->Send(msg::SpecialHitMessage, 5.f);
        int unlit = 0;
        for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
            Step();
            unlit += LiveCount(prefab::StatusEffectPrefabA) == 0;
        }
        // The first flame comes 0.3 s in, and four seconds hold about eight flames' lives.
        if (retries)
            EXPECT_LE(unlit, 18 + 8);
        else
            EXPECT_GE(unlit, 36);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(1);
    }
}

// A scene short of either sound controller stops the knocker as it wakes; one short of what it spawns, all of it from
// the stage's pool, stops it as it starts.
TEST_F(Fighters, TheKnockerLooksForBothSoundControllersAsItWakesAndForAllItSpawnsAsItStarts) {
    const auto make = [&] { return Make(Concat("extends: ", prefab::EnemyFighterK)); };
    for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag}) {
        SCOPED_TRACE(controller.Text());
        const Ref<GameObject> found = Require(controller);
        found->SetActive(false);
        const Ref<GameObject> knocker = make();
        EXPECT_EQ(TakeErrors(controller.Text()), 1);
        knocker->SetActive(false);
        knocker->Destroy();
        found->SetActive(true);
        Step();
    }
    for (const PoolName gone : {pool::ItemPool, pool::StagePool}) {
        SCOPED_TRACE(gone.Text());
        Pool(gone).Object()->Destroy();
        Step();
        const Ref<GameObject> knocker = make();
        Step();
        EXPECT_EQ(TakeErrors(Concat("EnemyFighterK on '", knocker->GetName(), "', in Start: there is no pool '", gone)),
                  gone == pool::StagePool ? 1 : 0);
        // Its shadow and its marker need the stage's pool too.
        TakeErrors(Concat("in Start: there is no pool '", gone));
        knocker->Destroy();
        Step();
    }
}

TEST_F(Fighters, TheCutpurseChucklesAsItWaitsAndFallsSilentlyUnderABody) {
    const Ref<PooledEnemy> cutpurse = Spawn(prefab::EnemyFighterQ);
    EXPECT_FALSE(Plays(cutpurse, clip::EnemyClipSpawn));
    // A chuckle comes with an even chance every 5 to 7 s: in 40 s one is all but sure.
    EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::FighterQSoundIdle); }, 40));
    cutpurse->Send(msg::DamageMessageD, 1);
    EXPECT_FALSE(AudioController::IsPlaying(sound::EnemySoundHitC));
    EXPECT_TRUE(cutpurse->IsKnockedDown());
    Wait(3);
    cutpurse->Send(msg::DamageMessage, 1);
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
}

// A jab makes most fighters flinch where they stand; the cutpurse and the signalman it knocks back, away from the
// hero, and they get up again as from any flight.
TEST_F(Fighters, AJabKnocksOnlyTheCutpurseAndTheSignalmanBack) {
    for (const auto& [kind, knocked] : {std::pair{prefab::EnemyFighterQ, true},
                                        {prefab::EnemyFighterR, true},
                                        {prefab::EnemyFighterK, false},
                                        {prefab::EnemyFighterB, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.4f);
        enemy->hp = 999;
        Wait(1);
        ASSERT_TRUE(enemy->IsGrounded());
        const float from = enemy->Position().x;
        enemy->Send(msg::DamageMessage, 1);
        Step(10);
        EXPECT_EQ(enemy->IsKnockedDown(), knocked);
        EXPECT_EQ(enemy->IsGrounded(), !knocked);
        if (knocked) {
            EXPECT_GT(enemy->Position().x, from + 0.02f);
        }
        EXPECT_EQ(Plays(enemy, clip::EnemyClipHurtA) || Plays(enemy, clip::EnemyClipHurtB) ||
                      Plays(enemy, clip::EnemyClipHurtC) || Plays(enemy, clip::EnemyClipRecover),
                  !knocked);
        EXPECT_TRUE(WaitUntil([&] { return !enemy->IsKnockedDown(); }, 6));
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

// A jab's knock back falls out of reach 1.5 s after the jab, whatever stuns or knocks it on the way.
TEST_F(Fighters, AJabsKnockBackFallsOutOfReachOnItsOwnClock) {
    const struct {
        const char* then;
        Message hit;
    } cases[] = {{"stunned", msg::StunHitMessage}, {"struck in the air", msg::DamageMessage}};
    for (const PrefabName kind : {prefab::EnemyFighterQ, prefab::EnemyFighterR})
        for (const auto& [then, hit] : cases) {
            SCOPED_TRACE(Concat(kind.Text(), " ", then));
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.4f);
            enemy->hp = 999;
            Wait(1);
            enemy->Send(msg::DamageMessage, 1);
            Wait(0.3f);
            ASSERT_FALSE(enemy->IsGrounded());
            enemy->Send(hit, 1);
            Wait(1.1f);
            EXPECT_NE(enemy->Layer(), layer::kDead);
            Wait(0.15f);
            EXPECT_EQ(enemy->Layer(), layer::kDead);
            Pool(pool::UnitPool).Despawn(*enemy);
            Step();
        }
}

// Out of a shock that it survives, the cutpurse is flung the way it faces, at the hero; the signalman flies away.
TEST_F(Fighters, AShockThatTheCutpurseSurvivesFlingsItTheWayItFaces) {
    for (const auto& [kind, forwards] : {std::pair{prefab::EnemyFighterQ, true}, {prefab::EnemyFighterR, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.4f);
        enemy->hp = 999;
        Wait(1);
        ASSERT_LT(enemy->Facing(), 0);
        enemy->Send(msg::StunHitMessage, 1);
        ASSERT_TRUE(WaitUntil([&] { return enemy->IsKnockedDown(); }, 1));
        const float from = enemy->Position().x;
        Step(10);
        EXPECT_EQ(enemy->Position().x < from - 0.02f, forwards);
        EXPECT_EQ(enemy->Position().x > from + 0.02f, !forwards);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(Fighters, TheCutpursesNextLifeKeepsTheWaitForItsNextChuckle) {
    const Ref<PooledEnemy> cutpurse = Spawn(prefab::EnemyFighterQ);
    Wait(1);
    Pool(pool::UnitPool).Despawn(*cutpurse);
    Step();
    const Ref<PooledEnemy> again = Spawn(prefab::EnemyFighterQ);
    ASSERT_EQ(again, cutpurse);
    EXPECT_GT(again->GetField("voiceTimer").As<float>(), 0.9f);
}

// Its chuckle comes first in its step: the step that ends a stun and launches it still gives it its turn.
TEST_F(Fighters, TheCutpurseChucklesFirstInItsStepEvenInTheOneThatEndsItsStun) {
    const Ref<PooledEnemy> cutpurse = Spawn(prefab::EnemyFighterQ);
    cutpurse->hp = cutpurse->maxHp = 9999;
    Wait(1);
    cutpurse->Send(msg::StunHitMessage, 1);
    for (int i = 0; i < 60 && !cutpurse->IsKnockedDown(); ++i) {
        cutpurse->SetField("voiceTimer", 100.f);  // due in every step
        Step();
    }
    ASSERT_TRUE(cutpurse->IsKnockedDown());
    EXPECT_EQ(cutpurse->GetField("voiceTimer").As<float>(), 0);
}

// A blow that takes it below nothing cuts its cry short; one that leaves it at nothing or more may draw it.
TEST_F(Fighters, TheCutpurseCriesOnlyUnderABlowThatLeavesItNoLessThanNothing) {
    int cries[2] = {};
    for (int blow = 0; blow < 40; ++blow) {
        const bool overkill = blow % 2;
        const Ref<PooledEnemy> cutpurse = Spawn(prefab::EnemyFighterQ);
        cutpurse->hp = 1;
        cutpurse->Send(msg::DamageMessageB, overkill ? 2 : 1);
        cries[overkill] += AudioController::IsPlaying(sound::FighterQSoundHurt);
        Pool(pool::UnitPool).Despawn(*cutpurse);
        Wait(1);
    }
    EXPECT_GT(cries[false], 0);
    EXPECT_EQ(cries[true], 0);
}

// The cutpurse's hold is heard as it starts and ends, and any blow that wakes it ends it, even once a body thrown into
// it has knocked it out of its held clip; the knocker's is silent, and ends only with that clip; the bosun's rings go
// with its held clip, unheard.
TEST_F(Fighters, EachHoldIsHeardOrNotAndEndsByItsOwnRule) {
    const struct {
        PrefabName kind;
        bool loud, goesWithItsClip;
    } kinds[] = {{prefab::EnemyFighterQ, true, false},
                 {prefab::EnemyFighterK, false, false},
                 {prefab::EnemyFighterJ, true, true}};
    for (const auto& [kind, loud, goesWithItsClip] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
        enemy->hp = 99999;
        const Ref<Fighter> fighter = enemy.As<Fighter>();
        ASSERT_TRUE(WaitUntil([&] {
            if (!fighter->IsKnockedDown() && !fighter->IsHeld()) enemy->Send(msg::DamageMessageE, 1);
            return fighter->IsHeld();
        }));
        EXPECT_EQ(AudioController::IsPlaying(sound::EnemySoundHold), loud);
        enemy->Send(msg::DamageMessageD, 1);
        Step(2);
        ASSERT_FALSE(fighter->IsHeld());
        EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), goesWithItsClip ? 0 : 1);
        EXPECT_FALSE(AudioController::IsPlaying(sound::EnemySoundRelease));
        enemy->Send(msg::DamageMessage, 1);
        EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), loud ? 0 : 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::EnemySoundRelease), loud && !goesWithItsClip);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(1);
    }
}

// A hold hit after the hold's first moment breaks it and deals its blow: the lamplighter's hold effect goes, unheard.
TEST_F(Fighters, TheLamplightersHoldBrokenByAHoldHitEndsUnheard) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.6f);
    enemy->hp = 99999;
    const Ref<Fighter> fighter = enemy.As<Fighter>();
    ASSERT_TRUE(WaitUntil([&] {
        if (!fighter->IsKnockedDown() && !fighter->IsHeld()) enemy->Send(msg::DamageMessageE, 1);
        return fighter->IsHeld();
    }));
    Wait(0.3f);
    AudioController::Stop(sound::EnemySoundRelease);
    const int before = enemy->hp;
    enemy->Send(msg::DamageMessageE, 1);
    EXPECT_FALSE(fighter->IsHeld());
    EXPECT_LT(enemy->hp, before);
    EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), 0);
    EXPECT_FALSE(AudioController::IsPlaying(sound::EnemySoundRelease));
}

// Turned by name, it faces that way whatever its target; its next decision turns it back.
TEST_F(Fighters, ATurnByNameFacesItThatWay) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.6f);
    Wait(0.5f);
    enemy->SendRequired(msg::TurnRight);
    EXPECT_FLOAT_EQ(enemy->Model()->LocalScale().x, 0.000992f);
    enemy->SendRequired(msg::TurnLeft);
    EXPECT_FLOAT_EQ(enemy->Model()->LocalScale().x, -0.000992f);
}

/// Strikes a fighter once, in the step of a bounce that it lands face down for, after the fighter's own update.
class BounceStriker final : public Script {
public:
    static void Describe(ScriptType<BounceStriker>& type) { type.On(msg::Update, &BounceStriker::Update); }

    Ref<PooledEnemy> victim;
    bool struck = false;

private:
    void Update() {
        if (!victim || struck || !victim->IsKnockedDown()) return;
        groundSteps = victim->Position().y <= kGroundY ? groundSteps + 1 : 0;
        if (groundSteps != 1 || !victim->Model()->Get<BoneAnimation>()->IsPlaying(clip::EnemyClipFallB)) return;
        victim->Send(msg::DamageMessage, 1);
        struck = true;
    }

    int groundSteps = 0;
};

// A blow in the step of a bounce starts a flight face up, and the bounce turns it over from the pose it lands in: it
// goes on face up.
TEST_F(Fighters, ABounceTurnsAFighterOverFromThePoseItLandsIn) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterB, 0.6f);
    Wait(0.5f);
    UseScripts<BounceStriker>();
    const Ref<BounceStriker> striker = Make("{BounceStriker: {}}")->Get<BounceStriker>();
    striker->victim = enemy;
    enemy->Send(msg::DamageMessageB, 1);
    ASSERT_TRUE(WaitUntil([&] { return striker->struck; }, 4));
    Step();
    EXPECT_TRUE(Plays(enemy, clip::EnemyClipFallA));
}

TEST_F(Fighters, ASinkThroughTheFloorLastsOneLife) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterK}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind);
        fighter->SendRequired(msg::SinkBelowGround);
        Wait(0.5f);
        EXPECT_LT(fighter->Position().y, kGroundY - 0.1f);
        Pool(pool::UnitPool).Despawn(*fighter);
        const Ref<PooledEnemy> again = Spawn(kind);
        ASSERT_TRUE(again == fighter);
        again->Object()->SetY(kGroundY + 0.2f);
        Wait(1);
        EXPECT_EQ(again->Position().y, kGroundY);
        Pool(pool::UnitPool).Despawn(*again);
    }
}

TEST_F(Fighters, AThrownBodyKnocksOverItsNeighbour) {
    const Ref<PooledEnemy> thrown = Spawn(prefab::EnemyFighterB), neighbour = Spawn(prefab::EnemyFighterB);
    thrown->Send(msg::ThrowGrabMessage, 8);
    ASSERT_TRUE(WaitUntil([&] { return thrown->IsKnockedDown(); }, 1));
    neighbour->SetPosition(thrown->Position().WithY(kGroundY));
    Step(2);
    EXPECT_EQ(neighbour->maxHp - neighbour->hp, 1);
    EXPECT_TRUE(neighbour->IsKnockedDown());
    EXPECT_EQ(thrown->maxHp - thrown->hp, 8);
}

TEST_F(Fighters, BurningNeverKills) {
    const struct { int level, hp, left; } cases[] = {{3, 40, 4}, {3, 10, 5}, {2, 40, 40}};
    for (const auto& expected : cases) {
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB);
        stage->tickLevel = expected.level;
        stage->tickDamage = 12;
        enemy->hp = expected.hp;
        enemy->Send(msg::SpecialHitMessage, 7);
        Wait(8);
        EXPECT_EQ(enemy->hp, expected.left);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, AHitInTheWindUpCancelsTheBeam) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB);
    ASSERT_TRUE(WaitUntil([&] { return Plays(enemy, clip::EnemyClipWindUpA); }));
    EXPECT_FALSE(HeroGetsHurt(0.8f));
    enemy->Send(msg::DamageMessage, 1);
    EXPECT_FALSE(HeroGetsHurt(0.6f));
}

TEST_F(Fighters, ArmourTakesHitsUntilOneBreaksItInFull) {
    for (int life = 0; life < 2; ++life) {
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA);
        enemy->Send(msg::DamageMessageB, kArmour - 10);
        enemy->Send(msg::TakeTickDamage, 30);
        EXPECT_EQ(enemy->hp, 50);
        EXPECT_TRUE(Plays(enemy, clip::FighterAClipGuardHit));
        enemy->Send(msg::DamageMessage, 10);
        EXPECT_EQ(enemy->hp, 40);
        Wait(0.1f);
        EXPECT_EQ(LiveCount(prefab::ArmourShardPrefab), 11);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(5);
    }
}

TEST_F(Fighters, TheIroncladStopsAsItStartsInContentWithoutTheIroncladThatNothingSpawns) {
    Catalog::Of("prefabs").Remove(prefab::FighterAPrefabUnused.Text());
    Spawn(prefab::EnemyFighterA, 2);
    EXPECT_EQ(TakeErrors("in Start: the scene has no prefab 'FighterAPrefabUnused' for StagePool"), 1);
}

TEST_F(Fighters, TheIroncladCountersFromItsGuardAndLeapsOnceStripped) {
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA);
    health->FullHeal();
    for (int blow = 0; blow < 20 && health->health == health->maxHealth; ++blow) {
        enemy->Object()->SetPosition(hero->Position() + kRight * 0.2f);
        enemy->Send(msg::DamageMessage, 1);
        Wait(0.3f);
    }
    EXPECT_LT(health->health, health->maxHealth);

    enemy->hp = 9999;
    enemy->Send(msg::DamageMessage, kArmour);
    EXPECT_TRUE(WaitUntil(
        [&] {
            health->FullHeal();
            return Plays(enemy, clip::FighterAClipLandingStrike);
        },
        200));
    EXPECT_NEAR(enemy->Position().y, kGroundY, 1e-6f);
}

// Its raised guard goes by the name of its clip, for a blow on the armour or for any sender.
TEST_F(Fighters, TheIroncladRaisesItsGuardByTheNameOfItsClip) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterA, 1.5f);
    Step();
    EXPECT_TRUE(enemy->Send(Message(clip::FighterAClipGuardHit)));
    EXPECT_TRUE(Plays(enemy, clip::FighterAClipGuardHit));
}

// Its taunt comes now and then of itself, by its own name.
TEST_F(Fighters, TheIroncladTauntsByItsOwnName) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterA, 1.5f);
    EXPECT_TRUE(WaitUntil(
        [&] {
            health->FullHeal();
            return enemy->IsRunning(msg::FighterATauntRoutine);
        },
        90));
    EXPECT_TRUE(Plays(enemy, clip::FighterAClipTauntArmoured));
    // Its jets then blow as a run of their own.
    Wait(0.4f);
    EXPECT_FALSE(enemy->IsRunning(msg::FighterATauntRoutine));
    EXPECT_TRUE(enemy->IsRunning(Message(prefab::FighterAPrefabSlash)));
}

TEST_F(Fighters, TheIroncladsCounterBlowsItsJetsTheWayItFacesAndNoneEdgeOn) {
    const struct {
        float width;
        int jets;
    } cases[] = {{1, 4}, {-1, 4}, {0, 0}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.width);
        // Standing on the hero, it has no side to turn to.
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, 0);
        const Ref<GameObject> model = enemy->Model();
        const float width = expected.width * Abs(model->LocalScale().x);
        std::set<const GameObject*> live;
        int jets = 0;
        bool wrongWay = false;
        // Counts the jets that came out in the last step, and holds the model at its width.
        const auto watch = [&] {
            model->SetScaleX(width);
            std::set<const GameObject*> now;
            for (const GameObject* each : AllObjects())
                if (each->IsActive() && each->GetName().Text().starts_with(prefab::FighterAPrefabSlash.Text())) {
                    now.insert(each);
                    if (live.contains(each)) continue;
                    ++jets;
                    wrongWay |= each->LocalScale().x * expected.width <= 0;
                }
            live = now;
            return Plays(enemy, clip::FighterAClipAttackAArmoured) || Plays(enemy, clip::FighterAClipAttackBArmoured);
        };
        bool countered = false;
        for (int blow = 0; blow < 30 && !countered; ++blow) {
            health->FullHeal();
            watch();
            enemy->Send(msg::DamageMessage, 1);
            countered = WaitUntil(watch, 0.3f);
        }
        ASSERT_TRUE(countered);
        for (int frame = 0; frame < 50; ++frame, Step()) watch();
        EXPECT_EQ(jets, expected.jets);
        EXPECT_FALSE(wrongWay);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, TheIroncladObeysItsOrders) {
    const struct {
        Message order;
        float distance;
        ClipName shows;
        SoundId sounds{};  ///< Heard as the clip starts.
    } cases[] = {{msg::ChaseRoutine, 0.6f, clip::FighterAClipStepArmoured},
                 {msg::ApproachForFeint, 0.24f, clip::FighterAClipFeintEnd, sound::SwingSound},
                 {msg::ApproachFlank, 0.22f, {}},
                 {msg::StartThirdStrike, 0.24f, clip::FighterAClipAttackCArmoured, sound::SwingSound},
                 {msg::HeroHitMessage, 0.24f, clip::FighterAClipGloatArmoured},
                 {msg::CollapseMessage, 0.24f, clip::EnemyClipDefeatDown}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.order.Text());
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, expected.distance);
        enemy->Send(expected.order);
        // A flank ends in any of the three swings.
        if (!expected.shows)
            EXPECT_TRUE(HeroGetsHurt(0.7f));
        else
            EXPECT_TRUE(WaitUntil([&] { return Plays(enemy, expected.shows); }, 3));
        if (expected.sounds) {
            EXPECT_TRUE(AudioController::IsPlaying(expected.sounds));
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, TheIroncladStrikesFromAFlankOnlyFromOneSideOfItsTarget) {
    constexpr ClipName kWindUps[] = {clip::FighterAClipWindUpArmoured, clip::FighterAClipWindUpBArmoured,
                                     clip::FighterAClipWindUpCArmoured};
    for (const auto& [x, strikes] : {std::pair{0.2f, true}, {0.f, false}}) {
        SCOPED_TRACE(x);
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, x);
        enemy->Send(msg::ApproachFlank);
        EXPECT_EQ(enemy->Model()->Get<BoneAnimation>()->IsPlayingAny(kWindUps), strikes);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, AShockwaveCancelsTheIroncladsLeapStrike) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterA);
    enemy->Send(msg::DamageMessage, kArmour);
    ASSERT_TRUE(WaitUntil(
        [&] {
            health->FullHeal();
            return Plays(enemy, clip::EnemyClipJump) && !enemy->IsGrounded();
        },
        200));
    enemy->Send(msg::ShockwaveDamageMessage);
    EXPECT_FALSE(WaitUntil([&] { return Plays(enemy, clip::FighterAClipLandingStrike); }, 2));
}

TEST_F(Fighters, AnUncountedBlotLeavesTheAliveCountAlone) {
    const Ref<PooledEnemy> blot = Spawn(prefab::EnemyFighterC);
    blot->Send(msg::DamageMessage, 1);
    ASSERT_TRUE(Vanishes(blot));
    EXPECT_EQ(stage->groupB.aliveCount, 0);
    EXPECT_EQ(stage->groupB.killedCount, 1);
}

TEST_F(Fighters, TheTokenPassesOnAtADefeat) {
    const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterB);
    ASSERT_TRUE(WaitUntil([&] { return holder->HasToken(); }, 2));
    const Ref<PooledEnemy> next = Spawn(prefab::EnemyFighterB, -0.4f);
    Wait(0.5f);
    EXPECT_FALSE(next->HasToken());
    holder->Send(msg::DamageMessageB, 999);
    EXPECT_TRUE(WaitUntil([&] { return next->HasToken(); }, 2));
}

TEST_F(Fighters, OnlyAServedFighterCrossesToTheOtherSide) {
    const struct {
        PrefabName kind;
        bool counted, crosses;
    } cases[] = {{prefab::EnemyFighterB, true, true},   {prefab::EnemyFighterA, true, false},
                 {prefab::EnemyFighterF, true, false},  {prefab::EnemyFighterQ, true, true},
                 {prefab::EnemyFighterV, true, false},  {prefab::EnemyFighterR, false, false},
                 {prefab::EnemyFighterS, false, false}, {prefab::EnemyFighterW, false, false},
                 {prefab::EnemyFighterE, false, false}, {prefab::EnemyUnitG, false, false}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.kind.Text());
        const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterB, 0.5f);
        ASSERT_TRUE(WaitUntil([&] { return holder->HasToken(); }, 2));
        const Ref<PooledEnemy> enemy = Spawn(expected.kind, -0.1f, 0.05f);
        EXPECT_EQ(enemy->Object()->GetTag() == tag::LeftOfHeroTag, expected.counted);
        enemy->Send(msg::CrossToRightMessage);
        EXPECT_EQ(WaitUntil([&] { return enemy->Object()->GetTag() == tag::RightOfHeroTag; }, 1), expected.crosses);
        Pool(pool::UnitPool).DespawnAll();
        Step(2);
    }
}

// The bosun keeps to its own side of the hero, however crowded: the stage's request to cross moves it nowhere.
TEST_F(Fighters, TheBosunStaysOnItsSideWhenAskedToCross) {
    const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterB, 0.5f);
    ASSERT_TRUE(WaitUntil([&] { return holder->HasToken(); }, 2));
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, -0.3f, 0.05f);
    bosun->hp = bosun->maxHp = 9999;
    bosun->SendRequired(msg::FighterJFollowMarkRoutine);  // which gives it a pace to walk at
    Wait(1.2f);
    ASSERT_EQ(bosun->Object()->GetTag(), tag::LeftOfHeroTag);
    bosun->Send(msg::CrossToRightMessage);
    EXPECT_FALSE(WaitUntil([&] { return bosun->Object()->GetTag() == tag::RightOfHeroTag; }, 5));
}

// A wall turns a fighter's flight back but does not hold it: one that rises past a wall walks in from there. Those
// that shoot are the exception.
TEST_F(Fighters, OnlyThoseThatShootAreHeldInsideTheWalls) {
    const struct {
        PrefabName kind;
        bool held;
    } cases[] = {{prefab::EnemyFighterA, false}, {prefab::EnemyFighterB, true},  {prefab::EnemyFighterC, false},
                 {prefab::EnemyFighterE, false}, {prefab::EnemyFighterF, false}, {prefab::EnemyFighterG, true},
                 {prefab::EnemyFighterJ, true},  {prefab::EnemyFighterK, false}, {prefab::EnemyFighterM, false},
                 {prefab::EnemyFighterN, false}, {prefab::EnemyFighterO, false}, {prefab::EnemyFighterQ, false},
                 {prefab::EnemyFighterR, true},  {prefab::EnemyFighterS, false}, {prefab::EnemyFighterT, false},
                 {prefab::EnemyFighterU, false}, {prefab::EnemyFighterV, true},  {prefab::EnemyFighterW, false},
                 {prefab::EnemyUnitG, false}};
    const float wall = hero->Position().x + 0.3f;
    Require(object::RightWallMarker)->SetX(wall);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(expected.kind, 0.6f);
        if (expected.held)
            EXPECT_LE(enemy->Position().x, wall);
        else
            EXPECT_GT(enemy->Position().x, wall + 0.2f);
        Pool(pool::UnitPool).DespawnAll();
        Step(2);
    }
}

// The hero is held on the floor and his blows reach little beyond it in depth: a fighter flung or spawned past the
// back or front limit must be brought onto it, or it could stand where the fight cannot be finished.
TEST_F(Fighters, EveryKindIsHeldOnTheFloorInDepth) {
    const PrefabName kinds[] = {
        prefab::EnemyFighterA, prefab::EnemyFighterB, prefab::EnemyFighterC, prefab::EnemyFighterE,
        prefab::EnemyFighterF, prefab::EnemyFighterG, prefab::EnemyFighterJ, prefab::EnemyFighterK,
        prefab::EnemyFighterM, prefab::EnemyFighterN, prefab::EnemyFighterO, prefab::EnemyFighterQ,
        prefab::EnemyFighterR, prefab::EnemyFighterS, prefab::EnemyFighterT, prefab::EnemyFighterU,
        prefab::EnemyFighterV, prefab::EnemyFighterW, prefab::EnemyUnitG};
    const float back = Require(object::BackLimitMarker)->Position().z;
    const float front = Require(object::FrontLimitMarker)->Position().z;
    const float heroZ = hero->Position().z;
    for (const PrefabName kind : kinds) {
        for (const float z : {back + 0.4f, front - 0.4f}) {
            SCOPED_TRACE(Concat(kind.Text(), " spawned at z ", z));
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.5f, z - heroZ);
            EXPECT_LE(enemy->Position().z, back);
            EXPECT_GE(enemy->Position().z, front);
            Pool(pool::UnitPool).DespawnAll();
            Step(2);
        }
    }
}

TEST_F(Fighters, TheTwoKindsLivingByTheirBaseGrowOnlyTheirCurrentHitPointsWithTheSavedLevels) {
    SaveApi::Save(save::savedLevelA, 20);
    const struct {
        PrefabName kind;
        bool maxGrows;
    } rows[] = {{prefab::EnemyFighterE, false}, {prefab::EnemyFighterO, false}, {prefab::EnemyFighterB, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(row.kind, 0.5f);
        const int hp = enemy->hp, maxHp = enemy->maxHp;
        Wait(0.6f);
        EXPECT_EQ(enemy->hp, static_cast<int>(static_cast<float>(hp) * 1.3f));
        EXPECT_EQ(enemy->maxHp, row.maxGrows ? static_cast<int>(static_cast<float>(maxHp) * 1.3f) : maxHp);
        Pool(pool::UnitPool).DespawnAll();
        Step(2);
    }
}

TEST_F(Fighters, ItsSideTagFollowsTheHeroBackAndForthAndAcrossAReuse) {
    Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.3f);
    for (const float heroFromEnemy : {-0.3f, 0.3f, -0.3f}) {
        hero->SetX(enemy->Position().x + heroFromEnemy);
        Step(1);
        EXPECT_EQ(enemy->Object()->GetTag(), heroFromEnemy < 0 ? tag::RightOfHeroTag : tag::LeftOfHeroTag);
    }
    Pool(pool::UnitPool).DespawnAll();
    Step(2);
    enemy = Spawn(prefab::EnemyFighterB, -0.3f);
    EXPECT_EQ(enemy->Object()->GetTag(), tag::LeftOfHeroTag);
}

TEST_F(Fighters, DodgesOnlyAHeroWhoSwingsAtItFromCloseBy) {
    for (const char* kind : {"A", "B", "C"})
        AddContent("prefabs", Concat("Dodger", kind, ": {extends: EnemyFighter", kind, ", EnemyFighter", kind,
                                     ": {counterEnabled: true, counterInterval: 0, counterChance: 2}}"));
    const struct {
        PrefabName prefab;
        float x, z;
        bool swings, dodges;
    } cases[] = {{PrefabName("DodgerA"), 0.24f, 0, true, true},     {PrefabName("DodgerB"), 0.28f, 0, true, true},
                 {PrefabName("DodgerC"), 0.28f, 0, true, true},     {PrefabName("DodgerB"), 0.28f, 0, false, false},
                 {PrefabName("DodgerB"), -0.28f, 0, true, false},   {PrefabName("DodgerB"), 0.4f, 0, true, false},
                 {PrefabName("DodgerB"), 0.28f, 0.06f, true, false}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.prefab.Text() << " at " << expected.x << ", " << expected.z);
        const Ref<PooledEnemy> enemy = Spawn(expected.prefab, expected.x, expected.z);
        if (expected.swings) hero->Get<HeroController>()->AttackPress();
        Step(4);
        EXPECT_EQ(!CanBeStruck(enemy), expected.dodges);
        if (expected.dodges) {
            const float from = enemy->Position().x;
            EXPECT_TRUE(WaitUntil([&] { return CanBeStruck(enemy); }, 0.7f));
            EXPECT_LT(enemy->Position().x, from - 0.2f);
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

// A fighter turned edge-on faces neither way: it turns to no one, and it and a hero who is edge-on never face.
TEST_F(Fighters, TurnedEdgeOnItNeitherTurnsToTheHeroNorDodgesHim) {
    AddContent("prefabs", kSureDodger);
    const Ref<GameObject> heroModel = hero->Get<HeroController>()->Model();
    const float heroWidth = Abs(heroModel->LocalScale().x);
    const struct {
        float hero, own;
        bool dodges;
    } cases[] = {{1, -1, true}, {-1, 1, true}, {1, 0, false}, {-1, 0, false}, {0, 1, false}, {0, -1, false}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.hero << " against " << expected.own);
        const Ref<PooledEnemy> enemy = Spawn(PrefabName("Dodger"), 0.28f);
        const float width = Abs(enemy->Model()->LocalScale().x);
        const auto hold = [&] {
            heroModel->SetScaleX(expected.hero * heroWidth);
            enemy->Model()->SetScaleX(expected.own * width);
        };
        hold();
        hero->Get<HeroController>()->AttackPress();
        for (int i = 0; i < 4; ++i) {
            hold();
            Step();
        }
        EXPECT_EQ(!CanBeStruck(enemy), expected.dodges);
        Pool(pool::UnitPool).Despawn(*enemy);
        heroModel->SetScaleX(heroWidth);
        Wait(2);
    }
    // On the hero's right it turns to him from its right, but not from edge-on.
    for (const float own : {1.f, 0.f}) {
        SCOPED_TRACE(own);
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterC, 0.28f);
        const float width = Abs(enemy->Model()->LocalScale().x);
        enemy->Model()->SetScaleX(own * width);
        Wait(0.5f);
        EXPECT_EQ(enemy->Model()->LocalScale().x, -own * width);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

// Held, the blot, the knocker, the thug and the warder draw no dodge, even in the step the hold began, before they
// count as busy.
TEST_F(Fighters, HeldTheBlotTheKnockerTheThugAndTheWarderDrawNoDodge) {
    AddContent("prefabs", kSureDodger);
    AddContent("prefabs", "DodgerK: {extends: EnemyFighterK, EnemyFighterK: {counterInterval: 0, counterChance: 2}}");
    AddContent("prefabs", "DodgerN: {extends: EnemyFighterN, EnemyFighterN: {counterInterval: 0, counterChance: 2}}");
    AddContent("prefabs", "DodgerT: {extends: EnemyFighterT, EnemyFighterT: {counterInterval: 0, counterChance: 2}}");
    const Ref<GameObject> heroModel = hero->Get<HeroController>()->Model();
    const float heroWidth = Abs(heroModel->LocalScale().x);
    for (const auto& [prefab, held] : {std::pair{PrefabName("Dodger"), false},
                                       {PrefabName("Dodger"), true},
                                       {PrefabName("DodgerK"), false},
                                       {PrefabName("DodgerK"), true},
                                       {PrefabName("DodgerN"), false},
                                       {PrefabName("DodgerN"), true},
                                       {PrefabName("DodgerT"), false},
                                       {PrefabName("DodgerT"), true}}) {
        SCOPED_TRACE(testing::Message() << prefab.Text() << (held ? " held" : " free"));
        const Ref<PooledEnemy> enemy = Spawn(prefab, 0.28f);
        // The knocker's entrance is over before the hero swings, and the thug's and the warder's first runs, which
        // would cut a hold short, are over.
        enemy->Model()->Get<BoneAnimation>()->Stop(clip::EnemyClipSpawn);
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const Message run : {msg::ChaseRoutine, msg::CloseInRoutine, msg::FighterTRushRoutine,
                                          msg::FighterTRushToPointRoutine})
                    if (enemy->IsRunning(run)) return false;
                return true;
            },
            2));
        const float width = Abs(enemy->Model()->LocalScale().x);
        // Turned away while its swing begins, the hero draws no dodge yet.
        heroModel->SetScaleX(-heroWidth);
        hero->Get<HeroController>()->AttackPress();
        Step(2);
        ASSERT_TRUE(hero->Get<HeroController>()->anyClipFlag);
        heroModel->SetScaleX(heroWidth);
        enemy->Model()->SetScaleX(-width);
        if (held) enemy->Send(msg::EnemyHoldRoutine);
        Step();
        EXPECT_EQ(CanBeStruck(enemy), held);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, TurnedEdgeOnItRollsOffToTheRightAsItRises) {
    for (const char* kind : {"B", "J", "T"})
        AddContent("prefabs", Concat("EdgeOn", kind, ": {extends: EnemyFighter", kind, ", EnemyFighter", kind,
                                     ": {counterEnabled: false, counterRiseChance: 2}}"));
    for (const PrefabName prefab : {PrefabName("EdgeOnB"), PrefabName("EdgeOnJ"), PrefabName("EdgeOnT")}) {
        SCOPED_TRACE(prefab.Text());
        // On the hero's right, edge-on counts as facing left, towards the hero; yet it rolls away from him.
        const Ref<PooledEnemy> enemy = Spawn(prefab, 0.6f);
        enemy->hp = enemy->maxHp = 9999;
        enemy->Send(msg::DamageMessageB, 1);
        ASSERT_TRUE(WaitUntil([&] { return Plays(enemy, clip::EnemyClipGetUp); }, 5));
        enemy->Model()->SetScaleX(0);
        const float from = enemy->Position().x;
        ASSERT_TRUE(WaitUntil([&] { return Plays(enemy, clip::EnemyClipDash); }, 1.5f));
        Wait(0.4f);
        EXPECT_GT(enemy->Position().x, from + 0.2f);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, TurnedEdgeOnTheBosunIsKnockedForwardsToTheRight) {
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.6f);
    bosun->hp = bosun->maxHp = 9999;
    bosun->Model()->SetScaleX(0);
    const float from = bosun->Position().x;
    bosun->Send(msg::DamageMessageD, 1);
    Step(10);
    EXPECT_GT(bosun->Position().x, from + 0.05f);
}

// The ironclad's wait for a dodge stands still while it runs at the hero; the deckhand's goes on, and it may
// dodge the first swing after its run.
TEST_F(Fighters, ARunEitherHoldsOrOnlyBarsTheDodge) {
    for (const char* kind : {"A", "N"})
        AddContent("prefabs", Concat("Runner", kind, ": {extends: EnemyFighter", kind, ", EnemyFighter", kind,
                                     ": {counterEnabled: true, counterInterval: 0.8, counterChance: 2}}"));
    for (const auto& [prefab, dodges] : {std::pair{PrefabName("RunnerA"), false}, {PrefabName("RunnerN"), true}}) {
        SCOPED_TRACE(prefab.Text());
        const Ref<PooledEnemy> enemy = Spawn(prefab, 1.5f);
        enemy->Send(msg::ChaseRoutine);
        Wait(1.05f);
        enemy->Object()->SetPosition((hero->Position() + Vector3{0.28f, 0, 0}).WithY(kGroundY));
        hero->Get<HeroController>()->AttackPress();
        Step(4);
        EXPECT_EQ(!CanBeStruck(enemy), dodges);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

// The blot, the knocker and the cutpurse roll out of the way with their blows still coming; the lamplighter gives its
// attack up.
TEST_F(Fighters, ADodgeCutsShortAnAttackOnlyWhereTheKindGivesItUp) {
    for (const char* kind : {"B", "C", "K", "Q"})
        AddContent("prefabs", Concat("Dodger", kind, ": {extends: EnemyFighter", kind, ", EnemyFighter", kind,
                                     ": {counterEnabled: true, counterInterval: 0, counterChance: 2}}"));
    for (const auto& [prefab, goesOn] : {std::pair{PrefabName("DodgerB"), false},
                                         {PrefabName("DodgerC"), true},
                                         {PrefabName("DodgerK"), true},
                                         {PrefabName("DodgerQ"), true}}) {
        SCOPED_TRACE(prefab.Text());
        const Ref<PooledEnemy> enemy = Spawn(prefab, 0.28f);
        enemy->hp = enemy->maxHp = 9999;
        Wait(1);
        // Begun, but with no clip that bars the dodge, as in the step between its wind-up and its blow.
        enemy->Send(msg::EnemyAttackRoutine);
        enemy->Model()->Get<BoneAnimation>()->StopAll();
        ASSERT_TRUE(enemy->IsRunning(msg::EnemyAttackRoutine));
        hero->Get<HeroController>()->AttackPress();
        Step(4);
        ASSERT_FALSE(CanBeStruck(enemy)) << "it dodges";
        EXPECT_EQ(enemy->IsRunning(msg::EnemyAttackRoutine), goesOn);
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(2);
    }
}

TEST_F(Fighters, ADodgeIntoTheBlotsWindUpEarnsTwoHitsOnce) {
    for (const float distance : {0.2f, 0.3f}) {
        const Ref<PooledEnemy> blot = Spawn(prefab::EnemyFighterC, distance);
        const int combo = stage->combo.comboCount;
        bool& dodging = hero->Get<HeroController>()->skillStrikeOn;
        dodging = true;
        Step(2);
        EXPECT_EQ(stage->combo.comboCount, combo);
        blot->Send(msg::EnemyAttackRoutine);
        Step(5);
        const bool parried = distance < 0.23f;
        EXPECT_EQ(stage->combo.comboCount - combo, parried ? 2 : 0);
        EXPECT_EQ(dodging, !parried);
        Pool(pool::UnitPool).Despawn(*blot);
    }
}

TEST_F(Fighters, EachStaysInReachOfAJuggleAndShowsItsShockForItsOwnTime) {
    const struct {
        PrefabName kind;
        float inReach, shock;
    } kinds[] = {
        {prefab::EnemyFighterJ, 1.5f, 4}, {prefab::EnemyFighterT, 1.5f, 2.5f}, {prefab::EnemyFighterN, 0.8f, 2.5f}};
    for (const auto& [kind, inReach, shock] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> launched = Spawn(kind, 0.6f);
        launched->hp = 99999;
        launched->Send(msg::DamageMessageB, 1);
        Wait(inReach - 0.1f);
        EXPECT_NE(launched->Layer(), layer::kDead);
        Wait(0.2f);
        EXPECT_EQ(launched->Layer(), layer::kDead);
        Pool(pool::UnitPool).Despawn(*launched);
        Step();

        // The shock holds it for a fifth of a second; its sparks and overlay run on after that.
        const Ref<PooledEnemy> shocked = Spawn(kind, 0.6f);
        shocked->hp = 99999;
        const Ref<Renderer> overlay = shocked->Object()->FindChild(object::StatusOverlay)->Get<Renderer>();
        shocked->Send(msg::StunHitMessage, 1);
        Wait(0.2f + shock - 0.1f);
        EXPECT_TRUE(overlay->IsEnabled());
        Wait(0.2f);
        EXPECT_FALSE(overlay->IsEnabled());
        Pool(pool::UnitPool).Despawn(*shocked);
        Step();
    }
}

TEST_F(Fighters, ThrownFromTheGroundOrStruckByABodyEachFliesByItsOwnTable) {
    const struct {
        PrefabName kind;
        int fewestLandings;  ///< Of a throw from the ground, one per bounce drawn: the rarer count is one more.
        float bumpedFlies;   ///< 1 the way it faces, -1 away.
    } kinds[] = {{prefab::EnemyFighterJ, 3, 1}, {prefab::EnemyFighterN, 2, -1}, {prefab::EnemyFighterT, 2, -1}};
    for (const auto& [kind, fewestLandings, bumpedFlies] : kinds) {
        SCOPED_TRACE(kind.Text());
        std::set<int> landingsSeen;
        for (int toss = 0; toss < 16; ++toss) {  // enough that both counts show
            const Ref<PooledEnemy> thrown = Spawn(kind, 0.3f);
            thrown->hp = 99999;
            // The hero lifts what he grabs a little above his feet: here he stands low enough to hold it on the ground.
            const float feet = hero->Position().y;
            hero->SetY(feet - 0.08f);
            thrown->Send(msg::ThrowGrabMessage, 1);
            hero->SetY(feet);
            int landings = 0;
            bool wasGrounded = true;
            // It is held a fifth of a second before the throw.
            for (int step = 0; step < 6 * kStepsPerSecond && (step < 15 || thrown->IsKnockedDown()); ++step) {
                Step();
                landings += thrown->IsGrounded() && !wasGrounded;
                wasGrounded = thrown->IsGrounded();
            }
            landingsSeen.insert(landings);
            Pool(pool::UnitPool).Despawn(*thrown);
            Step();
        }
        EXPECT_EQ(*landingsSeen.begin(), fewestLandings);
        EXPECT_EQ(*landingsSeen.rbegin(), fewestLandings + 1);

        const Ref<PooledEnemy> bumped = Spawn(kind, 0.4f);
        bumped->hp = 99999;
        const float facing = bumped->Facing(), x = bumped->Position().x;
        bumped->Send(msg::DamageMessageD, 1);
        Wait(0.3f);
        EXPECT_GT((bumped->Position().x - x) * facing * bumpedFlies, 0.05f);
        Pool(pool::UnitPool).Despawn(*bumped);
        Step();
    }
}

TEST_F(Fighters, EachCriesOutAsAShockStunsItAndSoundsABodyThrownIntoIt) {
    const struct {
        PrefabName kind;
        SoundId cryA, cryB;
    } kinds[] = {{prefab::EnemyFighterJ, sound::FighterJSoundHurt, sound::FighterJSoundDefeat},
                 {prefab::EnemyFighterT, sound::FighterTSoundHurt, sound::FighterTSoundDefeat},
                 {prefab::EnemyFighterN, sound::EnemySoundCryA, sound::EnemySoundCryB}};
    for (const auto& [kind, cryA, cryB] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> shocked = Spawn(kind, 0.6f);
        shocked->hp = 99999;
        shocked->Send(msg::StunHitMessage, 1);
        Step(2);
        EXPECT_TRUE(AudioController::IsPlaying(cryA) || AudioController::IsPlaying(cryB));
        Pool(pool::UnitPool).Despawn(*shocked);
        Wait(1);

        const Ref<PooledEnemy> bumped = Spawn(kind, 0.6f);
        bumped->hp = 99999;
        bumped->Send(msg::DamageMessageD, 1);
        EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
        Pool(pool::UnitPool).Despawn(*bumped);
        Wait(1);
    }
}

TEST_F(Fighters, TheBosunAndTheWarderRiseTwiceAsFastInTheirOwnClips) {
    // A hop at 1.6 against a fall of 4.5 rises 0.28 at its own speed; in their clips they rise twice that, and their
    // drift a fifth more.
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        constexpr float peak = 0.63f;
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> hopper = Spawn(kind, 0.6f);
        hopper->hp = 99999;
        Wait(1);
        const float feet = hopper->Position().y;
        hopper->Send(msg::JumpBackZ);
        float highest = feet;
        for (int step = 0; step < kStepsPerSecond; ++step) {
            Step();
            highest = Max(highest, hopper->Position().y);
        }
        EXPECT_NEAR(highest - feet, peak, 0.03f);
        Pool(pool::UnitPool).Despawn(*hopper);
        Step();
    }
}

TEST_F(Fighters, LeftInTheAirBetweenClipsTheyFallByTheirWalkAndTheirOwnStep) {
    // Dropped from 0.2 at gravity 9, one step of its vertical speed a frame lands it in 0.21 s, two in 0.15 s. The
    // signalman never walks, so it has only its own.
    const std::pair<PrefabName, int> cases[] = {
        {prefab::EnemyFighterJ, 9}, {prefab::EnemyFighterT, 9}, {prefab::EnemyFighterR, 13}};
    for (const auto& [kind, frames] : cases) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> faller = Spawn(kind, 0.6f);
        faller->hp = 99999;
        Wait(1);
        const float feet = faller->Position().y;
        faller->Object()->SetPosition(faller->Position() + kUp * 0.2f);
        int steps = 0;
        for (; faller->Position().y > feet + 0.001f && steps < kStepsPerSecond; ++steps) Step();
        EXPECT_NEAR(steps, frames, 1);
        Pool(pool::UnitPool).Despawn(*faller);
        Step();
    }
}

TEST_F(Fighters, ABlowThatShowsCutsAShoutOrATauntShortButABurnsTickDoesNot) {
    const struct {
        PrefabName kind;
        Message starts;
        SoundId voice;
    } cases[] = {{prefab::EnemyFighterJ, msg::FighterJRoarRoutine, sound::FighterJSoundVoice},
                 {prefab::EnemyFighterJ, msg::HeroHitMessage, sound::FighterJSoundTaunt},
                 {prefab::EnemyFighterT, msg::FighterTPoseRoutine, sound::FighterTSoundVoice},
                 {prefab::EnemyFighterT, msg::HeroHitMessage, sound::FighterTSoundJeer},
                 {prefab::EnemyFighterN, msg::FighterNStreakAttack, sound::FighterNSoundRush}};
    for (const auto& [kind, starts, voice] : cases) {
        SCOPED_TRACE(Concat(kind.Text(), " ", starts.Text()));
        for (const bool blow : {false, true}) {
            const Ref<PooledEnemy> fighter = Spawn(kind, 0.6f);
            if (const Ref<MarkedFighter> marked = fighter.As<MarkedFighter>()) marked->guardChance = 0;
            if (kind == prefab::EnemyFighterN) fighter->SetField("blockChance", 0.f);
            fighter->hp = 9999;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    fighter->Send(starts);
                    return WaitUntil([&] { return AudioController::IsPlaying(voice); }, 0.5f);
                },
                5));
            fighter->Send(blow ? msg::DamageMessage : msg::TakeTickDamage, 1);
            Wait(0.1f);
            EXPECT_EQ(AudioController::IsPlaying(voice), !blow);
            Pool(pool::UnitPool).Despawn(*fighter);
            Wait(2);
        }
    }
}

TEST_F(Fighters, JugglingCannotKeepTheBlotInReachAfterAGroundHit) {
    for (const Message opener : {msg::DamageMessage, msg::DamageMessageB}) {
        const Ref<PooledEnemy> blot = Spawn(prefab::EnemyFighterC);
        blot->hp = 50;
        blot->Send(opener, 1);
        Wait(0.5f);
        blot->Send(msg::DamageMessageC, 1);
        Wait(0.5f);
        EXPECT_EQ(CanBeStruck(blot), opener == msg::DamageMessageB);
        Pool(pool::UnitPool).Despawn(*blot);
    }
}

TEST_F(Fighters, TurnsOnAnAllyUntilItFalls) {
    UseScripts<Decoy>();
    const Ref<GameObject> ally = Make(
        "{layer: 24, Decoy: {}, SavedLevelStats: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.08, 0.2, 0.03]}}");
    ally->SetPosition(hero->Position() + Vector3{1.2f, 0, 0.1f});
    stage->unitSlots.Register(ally, kFrontSlots);
    stage->targetCount = 1;
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.7f);
    ASSERT_TRUE(WaitUntil([&] { return enemy->HasToken(); }, 2));

    enemy->Send(msg::SetTargetMessage, ally);
    EXPECT_EQ(TakenSlots(), 0);  // so that the token goes to someone who is after the hero
    EXPECT_TRUE(WaitUntil([&] { return ally->Get<Decoy>()->hp == 100 - enemy->attackPower; }));

    enemy->Send(msg::RequestRetarget);
    Step();
    EXPECT_EQ(enemy->Target(), hero);
    enemy->Send(msg::RequestRandomTarget);
    EXPECT_TRUE(WaitUntil([&] { return enemy->Target() == ally; }, 2));

    ally->Get<Decoy>()->hp = 0;
    Step(2);
    EXPECT_EQ(enemy->Target(), hero);
}

// Told that its target is lost, the warder or the knocker takes the hero again at its next step.
TEST_F(Fighters, TheWarderAndTheKnockerToldTheirTargetIsLostTakeTheHeroAgain) {
    UseScripts<Decoy>();
    const Ref<GameObject> ally = Make(
        "{layer: 24, Decoy: {}, SavedLevelStats: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.08, 0.2, 0.03]}}");
    ally->SetPosition(hero->Position() + Vector3{1.2f, 0, 0.1f});
    stage->targetCount = 1;
    for (const PrefabName kind : {prefab::EnemyFighterT, prefab::EnemyFighterK}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.7f);
        enemy->Send(msg::SetTargetMessage, ally);
        Step();
        ASSERT_EQ(enemy->Target(), ally);
        enemy->Send(msg::SetTargetLost);
        Step();
        EXPECT_EQ(enemy->Target(), hero);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// The drummer, the leech, the gull, the boiler and the drudge keep whatever target they were set on: after it falls,
// when asked to look again, and into their next life.
TEST_F(Fighters, SomeKeepTheAllyTheyWereSetOnAfterItFallsAndIntoTheirNextLife) {
    UseScripts<Decoy>();
    const Ref<GameObject> ally = Make(
        "{layer: 24, Decoy: {}, SavedLevelStats: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.08, 0.2, 0.03]}}");
    ally->SetPosition(hero->Position() + Vector3{1.2f, 0, 0.1f});
    stage->unitSlots.Register(ally, kFrontSlots);
    stage->targetCount = 1;
    for (const PrefabName kind : {prefab::EnemyFighterO, prefab::EnemyFighterF, prefab::EnemyFighterG,
                                  prefab::EnemyFighterW, prefab::EnemyFighterS}) {
        SCOPED_TRACE(kind.Text());
        ally->Get<Decoy>()->hp = 100;
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.7f);
        enemy->Send(msg::SetTargetMessage, ally);
        ally->Get<Decoy>()->hp = 0;
        enemy->Send(msg::RequestRetarget);
        Step(3);
        EXPECT_EQ(enemy->Target(), ally);
        Pool(pool::UnitPool).Despawn(*enemy);
        ASSERT_EQ(Pool(pool::UnitPool).Spawn(kind, hero->Position() + kRight * 0.7f), enemy->Object());
        Step(3);
        EXPECT_EQ(enemy->Target(), ally) << "in its next life";
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, AnOrderedJumpCarriesItAndLands) {
    const struct {
        Message order;
        float drift;
        Vector3 direction;
    } cases[] = {{msg::UnitLaunchMessage, 1.5f, kRight},
                 {msg::JumpBackX, 0, kLeft},
                 {msg::JumpBackZ, 0, kBack},
                 {msg::HopBackRoutine, 0, kBack}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.order.Text());
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterB, 0.5f, 0.05f);
        const Vector3 from = enemy->Position();
        enemy->Send(expected.order, expected.drift);
        Step(5);
        EXPECT_FALSE(enemy->IsGrounded());
        EXPECT_TRUE(WaitUntil([&] { return enemy->IsGrounded(); }, 1));
        EXPECT_TRUE(Plays(enemy, clip::EnemyClipLand));
        EXPECT_GT(Dot(enemy->Position() - from, expected.direction), 0.06f);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, AHopByNameStepsBackInDepthButTheBosunsRisesStraightUp) {
    for (const auto& [kind, steps] : {std::pair{prefab::EnemyFighterJ, false}, {prefab::EnemyFighterT, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.5f, 0.05f);
        Step();
        const Vector3 from = enemy->Position();
        enemy->SendRequired(msg::HopBackRoutine);
        ASSERT_TRUE(WaitUntil([&] { return !enemy->IsGrounded(); }, 1));
        ASSERT_TRUE(WaitUntil([&] { return enemy->IsGrounded(); }, 2));
        if (steps)
            EXPECT_LT(enemy->Position().z - from.z, -0.03f);
        else
            EXPECT_NEAR(Distance(enemy->Position(), from), 0, 1e-4f);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// What only another part asks of the warder, by name: a step in to strike, one to roll in from beside the hero, his
// third combo alone and his roll.
TEST_F(Fighters, TheWarderAnswersWhatIsAskedOfHimByName) {
    const auto windingUp = [](Ref<PooledEnemy> warder) {
        return Plays(warder, clip::EnemyClipWindUpA) || Plays(warder, clip::EnemyClipWindUpB) ||
               Plays(warder, clip::EnemyClipWindUpC);
    };
    const auto rolling = [](Ref<PooledEnemy> warder) { return warder->Layer() == layer::kDead; };
    const struct {
        Message order;
        float away, off;
        std::function<bool(Ref<PooledEnemy>)> does;
    } orders[] = {{msg::FighterTStrikeGroundedStep, 0.22f, 0, windingUp},
                  {msg::FighterTSideRollStep, 0.48f, 0, rolling},
                  {msg::FighterTSideRollStep, 0.48f, 0.05f, std::not_fn(rolling)},
                  {msg::FighterTThirdComboRoutine, 1, 0,
                   [](Ref<PooledEnemy> warder) { return Plays(warder, clip::EnemyClipWindUpC); }},
                  {msg::FighterTSideRoll, 1, 0, rolling},
                  {msg::FighterTDodgeRollRoutine, 1, 0, rolling}};
    for (const auto& [order, away, off, does] : orders) {
        SCOPED_TRACE(Concat(order.Text(), " from ", away, ", ", off));
        const Ref<PooledEnemy> warder = Spawn(prefab::EnemyFighterT, away, off);
        warder->hp = 9999;
        warder->SendRequired(order);
        Step();
        EXPECT_TRUE(does(warder));
        Pool(pool::UnitPool).Despawn(*warder);
        Step();
    }
}

TEST_F(Fighters, AGateThrowsItsFighterOut) {
    const Ref<GameObject> gate = Pool(pool::StagePool).Spawn(PrefabName("UnitGatePrefab"), {1, 1.075f, 0});
    ASSERT_TRUE(WaitUntil([&] { return stage->groupA.aliveCount == 1; }, 1));
    const Ref<PooledEnemy> enemy = stage->groupA.slots[0]->Get<PooledEnemy>();
    Wait(0.3f);
    EXPECT_FALSE(enemy->IsGrounded());
    EXPECT_LT(enemy->Position().x, gate->Position().x - 0.05f);
}

// A blow that breaks off its strike leaves it in its approach with the step it last took: it treads on the spot.
TEST_F(Fighters, InterruptedFightersThatKeepTheirLastStepTreadOnTheSpot) {
    // A blow on its feet sends the blot flying and knocks the cutpurse back; their strike alone ends their chase, and
    // the step each last took goes on under its wind-up. The blot waits for a blow before it fights.
    const struct {
        PrefabName kind;
        int armour;
        bool struckDuringWindUp;
    } kinds[] = {{prefab::EnemyFighterA, kArmour, true},
                 {prefab::EnemyFighterB, 0, true},
                 {prefab::EnemyFighterC, 1, false},
                 {prefab::EnemyFighterQ, 0, false}};
    for (const auto& [kind, armour, struckDuringWindUp] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.3f, 0.05f);
        if (armour > 0) enemy->Send(msg::DamageMessage, armour);
        ASSERT_TRUE(WaitUntil([&] { return Plays(enemy, clip::EnemyClipWindUpA); }, 60));
        if (struckDuringWindUp) enemy->Send(msg::DamageMessage, 1);
        ExpectTreadsOnTheSpot(enemy, struckDuringWindUp ? 0.6f : 0.05f);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// Nothing that hands a fighter out again clears the step it last took: back in its approach, it treads at once.
TEST_F(Fighters, TheLamplighterHandedOutAgainKeepsTheStepOfItsLastLife) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterB, 0.3f, 0.05f);
    ASSERT_TRUE(WaitUntil([&] { return Plays(enemy, clip::EnemyClipWindUpA); }, 60));
    enemy->Send(msg::DamageMessage, 1);
    Wait(0.9f);
    ASSERT_TRUE(Plays(enemy, clip::EnemyClipWalk) || Plays(enemy, clip::EnemyClipRun));
    Pool(pool::UnitPool).Despawn(*enemy);
    Step();
    ASSERT_EQ(Spawn(prefab::EnemyFighterB, 0.3f, 0.05f), enemy);
    Wait(0.15f);
    const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
    const float gait = std::max(bones->State(clip::EnemyClipWalk).weight, bones->State(clip::EnemyClipRun).weight);
    EXPECT_GT(gait, bones->State(clip::EnemyClipIdle).weight) << "its gait fades in, not its idle";
}

// Nothing that hands these out again clears the step the last life took: going for a hero in the air, whom they do
// not aim at, they walk on the way the last life went rather than stand.
TEST_F(Fighters, FightersHandedOutAgainWalkOnTheWayTheirLastLifeWentWhileTheHeroIsInTheAir) {
    HeroController& controller = *hero->Get<HeroController>();
    const struct {
        PrefabName kind;
        float x;
        float within = 6;  ///< Seconds, for it to set off in its new life.
    } rows[] = {
        {prefab::EnemyFighterF, 0.25f},     // in a gap between its bands, where only its armed approach moves it
        {prefab::EnemyFighterG, 0.9f},      // it goes straight for the hero as it comes
        {prefab::EnemyFighterO, 0.5f},      // the drummer
        {prefab::EnemyFighterS, 0.5f},      // it walks in once it has appeared
        {prefab::EnemyFighterI, 0.5f, 12},  // once its long first rest is over
    };
    for (const auto& [kind, x, within] : rows) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, x);
        enemy->hp = enemy->maxHp = 9999;
        Vector3 last = enemy->Position();
        // On its way in, and stepping as this life ends.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const bool stepped = enemy->Position().x < last.x - 1e-5f;
                last = enemy->Position();
                return stepped && last.x < hero->Position().x + x - 0.01f;
            },
            8));
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
        controller.verticalFrozen = true;
        controller.grounded = false;
        ASSERT_EQ(Spawn(kind, x), enemy);
        const float from = enemy->Position().x;
        EXPECT_TRUE(WaitUntil([&] { return enemy->Position().x < from - 0.005f; }, within)) << "it stood";
        controller.verticalFrozen = false;
        Pool(pool::UnitPool).Despawn(*enemy);
        Wait(0.5f);
    }
}

// Its approach broken off where no roaming mode takes over, each keeps its last step: its gait plays on, and it goes
// nowhere.
TEST_F(Fighters, AKnockerAWarderOrABosunWhoseApproachBreaksOffTreadsOnTheSpot) {
    for (const auto& [kind, back] :
         {std::pair(prefab::EnemyFighterK, 0.3f), {prefab::EnemyFighterT, 0.26f}, {prefab::EnemyFighterJ, 0.26f}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.3f, 0.05f);
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Plays(enemy, clip::EnemyClipWindUpA) || Plays(enemy, clip::EnemyClipWindUpB) ||
                       Plays(enemy, clip::EnemyClipWindUpC);
            },
            60));
        // As a blow that carried it back would, out of reach yet too near to wander.
        enemy->Object()->SetPosition((hero->Position() + kRight * back).WithY(kGroundY));
        enemy->Send(msg::DamageMessage, 1);
        ExpectTreadsOnTheSpot(enemy);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// Let out as a relay or a cutter lets it out, with hit points and a blow but no row of the stage's, a blot still hurts.
TEST_F(Fighters, AReleasedBlotHurtsTheHero) {
    const Ref<PooledEnemy> blot = Spawn(prefab::EnemyFighterC, 0.3f);
    blot->hp = 200;
    blot->Send(msg::DamageMessage, 1);
    EXPECT_TRUE(HeroGetsHurt(20));
}

// Its cry is the knock of the other kinds that share its sound, not one of its own.
TEST_F(Fighters, ABlowToTheBlotSoundsTheSharedKnock) {
    const Ref<PooledEnemy> blot = SpawnSturdy(prefab::EnemyFighterC, 0.6f);
    Wait(1);
    blot->Send(msg::DamageMessage, 1);
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitA));
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
}

TEST_F(Fighters, NoFightersBarSinksWhileItFliesOrLies) {
    const struct {
        PrefabName kind;
        Message launch = msg::DamageMessageB;
    } cases[] = {
        {prefab::EnemyFighterJ}, {prefab::EnemyFighterB},
        {prefab::EnemyFighterK}, {prefab::EnemyFighterM, msg::DamageMessageD},  // a brute shrugs off most blows
        {prefab::EnemyFighterN}, {prefab::EnemyFighterT},
        {prefab::EnemyFighterQ}, {prefab::EnemyFighterR},
        {prefab::EnemyFighterU}, {prefab::EnemyFighterV}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(c.kind);
        Wait(0.8f);
        const Ref<GameObject> bar = enemy->FindChild(ObjectName("Bar"));
        const float height = bar->LocalPosition().y;
        // Some only flinch at a share of the blows: it is struck again until one throws it.
        bool flies = false;
        for (int blow = 0; blow < 10 && !flies; ++blow) {
            enemy->Send(c.launch, 1);
            flies = WaitUntil([&] { return !enemy->IsGrounded(); }, 1);
        }
        ASSERT_TRUE(flies);
        Wait(0.5f);
        EXPECT_GT(bar->LocalScale().y, 0.8f);
        EXPECT_NEAR(bar->LocalPosition().y, height, 1e-4f);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// It moves by whole steps of 8 a second: the cutpurse's step that passes its end draws it past, the next sets it there;
// the lamplighter's, the knocker's, the bosun's and the gull's are set there in the step that passes it.
TEST_F(Fighters, ABarsPanelOvershootsForOneStepAsItOpensAndAsItFoldsUnlessItStopsAtOnce) {
    for (const auto& [kind, overshoots] : {std::pair{prefab::EnemyFighterQ, true},
                                           {prefab::EnemyFighterB, false},
                                           {prefab::EnemyFighterK, false},
                                           {prefab::EnemyFighterJ, false},
                                           {prefab::EnemyFighterG, false},
                                           {prefab::EnemyUnit12, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind);
        enemy->hp = 9999;
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        Step();
        ASSERT_EQ(panel->LocalScale().y, 0);
        enemy->Send(msg::DamageMessageB, 1);
        std::vector<float> heights;
        for (int step = 0; step < 3.5f * kStepsPerSecond; ++step) {
            Step();
            heights.push_back(panel->LocalScale().y);
        }
        const auto count = [&](auto test) { return std::ranges::count_if(heights, test); };
        EXPECT_EQ(count([](float y) { return y > 0.873f + 1e-4f; }), overshoots ? 1 : 0);
        EXPECT_EQ(count([](float y) { return y < 0; }), overshoots ? 1 : 0);
        EXPECT_EQ(heights.back(), 0);
        if (!overshoots) {
            // Open by the seventh step, the first at which 8 a second passes its end.
            EXPECT_NEAR(heights[6], 0.873f, 1e-4f);
            Pool(pool::UnitPool).Despawn(*enemy);
            continue;
        }
        const auto over = std::ranges::find_if(heights, [](float y) { return y > 0.873f + 1e-4f; });
        ASSERT_NE(over, heights.end());
        EXPECT_NEAR(*over, 7 * 8.f / kStepsPerSecond, 1e-3f);
        EXPECT_NEAR(over[1], 0.873f, 1e-4f);
        const auto under = std::ranges::find_if(heights, [](float y) { return y < 0; });
        ASSERT_NE(under, heights.end());
        EXPECT_EQ(under[1], 0);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, ManyFightersBarsStayOpenOverTheKillingBlowAsOverAnyOther) {
    for (const PrefabName kind :
         {prefab::EnemyFighterB, prefab::EnemyFighterK, prefab::EnemyFighterW, prefab::EnemyFighterQ,
          prefab::EnemyFighterM, prefab::EnemyFighterN, prefab::EnemyFighterT, prefab::EnemyFighterU,
          prefab::EnemyFighterV, prefab::EnemyFighterJ, prefab::EnemyFighterS}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind);
        Wait(0.8f);  // the boiler's entrance
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        // The deckhand, the warder and the bosun may guard a light blow.
        const bool guards =
            kind == prefab::EnemyFighterN || kind == prefab::EnemyFighterT || kind == prefab::EnemyFighterJ;
        enemy->Send(guards ? msg::DamageMessageB : msg::DamageMessage, 999);
        Wait(1);
        ASSERT_TRUE(enemy->Object()->IsActive());
        EXPECT_NEAR(panel->LocalScale().y, 0.873f, 1e-4f);
        ASSERT_TRUE(WaitUntil([&] { return !enemy->Object()->IsActive(); }, 6));
    }
}

TEST_F(Fighters, ItsMoodShowsAtItsFrontAndNotAtAllWhileItIsTurnedEdgeOn) {
    // The deckhand's alarm shows a step ahead of it, the others' a step behind; the brute's moods stand higher, right
    // above it, and its alarm is drawn facing back.
    const struct {
        PrefabName kind;
        float anger, alarm, height, alarmTurn;
    } kinds[] = {{prefab::EnemyFighterB, 0.07f, -0.02f, 0.15f, 1},
                 {prefab::EnemyFighterN, 0.07f, 0.02f, 0.15f, 1},
                 {prefab::EnemyFighterM, 0, 0, 0.22f, -1}};
    for (const auto& [kind, anger, alarm, height, alarmTurn] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind);
        enemy->hp = enemy->maxHp = 9999;
        // A looping dash holds it still and keeps it from turning to the hero.
        enemy->Model()->Get<BoneAnimation>()->Play(clip::EnemyClipDash);
        const auto moods = [] {
            std::vector<GameObject*> found;
            for (GameObject* each : AllObjects())
                for (const PrefabName mood : {prefab::EnemyPrefabEffectE, prefab::EnemyPrefabEffectF})
                    if (each->IsActive() && each->GetName().Text().starts_with(mood.Text())) found.push_back(each);
            return found;
        };
        for (const float side : {1.f, -1.f, 0.f}) {
            SCOPED_TRACE(side);
            enemy->Model()->SetScaleX(side * 0.000992f);
            for (int round = 0; round < 6; ++round) {
                enemy->Send(msg::EffectChoiceRoutine);
                Wait(0.45f);
                const std::vector<GameObject*> shown = moods();
                if (side == 0) {
                    EXPECT_TRUE(shown.empty());
                    continue;
                }
                ASSERT_EQ(shown.size(), 1u);
                const bool e = shown[0]->GetName().Text().starts_with(prefab::EnemyPrefabEffectE.Text());
                EXPECT_NEAR(shown[0]->Position().x - enemy->Position().x, (e ? anger : alarm) * side, 1e-4f);
                EXPECT_NEAR(shown[0]->Position().y - enemy->Position().y, height, 1e-4f);
                EXPECT_EQ(Sign(shown[0]->LocalScale().x), e ? 1 : alarmTurn * side);
                Wait(1);
            }
        }
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(Fighters, ALaunchTakesItOutOfAJumpAtOnce) {
    const Ref<PooledEnemy> enemy = SpawnSturdy(prefab::EnemyFighterB);
    enemy->Send(msg::JumpBackZ);  // which drifts it back in depth
    ASSERT_TRUE(WaitUntil([&] { return !enemy->IsGrounded(); }, 1));
    Step(3);
    ASSERT_TRUE(Plays(enemy, clip::EnemyClipJump));
    const float depth = enemy->Position().z;
    enemy->Send(msg::DamageMessageB, 1);
    EXPECT_FALSE(Plays(enemy, clip::EnemyClipJump));
    Step();
    EXPECT_NEAR(enemy->Position().z, depth, 1e-6f);
}

TEST_F(Fighters, AKnockedOffHeadDrawsItsFlightOnlyOnceItIsOnItsOwn) {
    // So the defeat that drops it makes only its own draws, in their order.
    const std::uint64_t before = State().random.State();
    DropPiece::Spawn(hero->Position() + kRight * 0.3f, 1, SpriteName("LooseLampHead"), true);
    EXPECT_EQ(DrawsSince(before), 0);
    ASSERT_EQ(LiveCount(prefab::EnemyPrefabDrop), 1);
    const float start = kGroundY + 0.2f;
    Wait(0.2f);
    for (const GameObject* each : AllObjects()) {
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::EnemyPrefabDrop.Text())) {
            EXPECT_GT(each->Position().y, start + 0.05f);  // it flew up
        }
    }
    EXPECT_TRUE(WaitUntil([] { return LiveCount(prefab::EnemyPrefabDrop) == 0; }, 6));
}

TEST_F(Fighters, RoamingStaysOnTheFloor) {
    const float back = Require(object::BackLimitMarker)->Position().z;
    const float front = Require(object::FrontLimitMarker)->Position().z;
    const Ref<PooledEnemy> crowd[] = {Spawn(prefab::EnemyFighterB, 0.1f), Spawn(prefab::EnemyFighterB, -0.1f),
                                      Spawn(prefab::EnemyFighterA, 0.9f)};
    for (int second = 0; second < 40; ++second) {
        health->FullHeal();
        Wait(1);
        for (const Ref<PooledEnemy> enemy : crowd)
            ASSERT_EQ(enemy->Position().z, Clamp(enemy->Position().z, front, back));
    }
}

TEST_F(Fighters, WithoutTheTokenEachChanceToAttackIsTakenAtItsOwnRate) {
    // Every fighter, the shade (every other chance), the bosun (six in ten).
    const struct { float lockAbove, taken; } cases[] = {{0, 1}, {0.5f, 0.5f}, {0.4f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockAbove);
        Roaming roaming;
        roaming.lockAbove = c.lockAbove;
        roaming.actionInterval = 0;
        constexpr int kChances = 4000;
        int taken = 0;
        for (int i = 0; i < kChances; ++i) {
            roaming.AdvanceTimers(false, true, {});
            taken += roaming.actionLocked;
            roaming.BeginAttack();
            // The token's holder never locks on: its rest ends in a charge instead.
            roaming.AdvanceTimers(true, false, {});
            EXPECT_FALSE(roaming.actionLocked);
        }
        EXPECT_NEAR(static_cast<float>(taken) / kChances, c.taken, 0.03f);
    }
}

TEST_F(Fighters, BothWaitsRunningOutAtOnceDrawTheRestsPickBeforeTheRollToAttackAndThePickAfterIt) {
    // The warder and the brute let every other chance go by, the bosun four in ten; each picks how to walk in as each
    // wait runs out.
    for (const float lockAbove : {0.5f, 0.4f}) {
        SCOPED_TRACE(lockAbove);
        int locked = 0;
        constexpr int kTrials = 200;
        for (int trial = 0; trial < kTrials; ++trial) {
            Roaming roaming;
            roaming.lockAbove = lockAbove;
            roaming.PrimeTimers();
            RandomGenerator ahead = State().random;
            const int restPick = ahead.Range(0, 2);
            const bool locks = ahead.Value() > lockAbove;
            const int actionPick = ahead.Range(0, 2);
            std::vector<int> picks;
            roaming.AdvanceTimers(false, true, {}, [&](Roaming::RanOut) { picks.push_back(Random::Range(0, 2)); });
            ASSERT_EQ(picks, (std::vector{restPick, actionPick}));
            ASSERT_EQ(roaming.actionLocked, locks);
            EXPECT_TRUE(roaming.charging);
            locked += locks;
        }
        EXPECT_NEAR(static_cast<float>(locked) / kTrials, 1 - lockAbove, 0.1f);
    }
}

TEST_F(Fighters, TurnedEdgeOnAFighterWalksOnWithoutTurningItsGaitOrItsSteps) {
    // The lamplighter runs at the hero; the ironclad sprints at him in its armour, its bare stride kept in step.
    const struct {
        PrefabName kind;
        Message order;
        std::vector<ClipName> clips;
        float turned;
        ClipName otherStance{};
    } cases[] = {
        {prefab::EnemyFighterB, {}, {clip::EnemyClipRun, clip::EnemyClipWalk}, 1.2f},
        {prefab::EnemyFighterA, msg::CloseInRoutine, {clip::FighterAClipStepArmoured}, 1, clip::FighterAClipStep}};
    for (const auto& expected : cases) {
        for (const bool edgeOn : {false, true}) {
            SCOPED_TRACE(Concat(expected.kind, edgeOn ? " edge-on" : " facing the hero"));
            const Ref<PooledEnemy> enemy = Spawn(expected.kind, 1.5f);
            const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
            if (edgeOn) enemy->Model()->SetScaleX(0);
            for (const ClipName each : expected.clips) bones->State(each).speed = 0.5f;
            if (expected.otherStance) bones->State(expected.otherStance).speed = 0.5f;
            const float from = enemy->Position().x;
            if (expected.order) enemy->Send(expected.order);
            const auto playing = [&] {
                return std::ranges::find_if(expected.clips, [&](ClipName each) { return bones->IsPlaying(each); });
            };
            ASSERT_TRUE(
                WaitUntil([&] { return playing() != expected.clips.end() && enemy->Position().x < from - 0.05f; }, 1));
            EXPECT_EQ(bones->State(*playing()).speed, edgeOn ? 0.5f : expected.turned);
            if (expected.otherStance) {
                EXPECT_EQ(bones->State(expected.otherStance).speed, edgeOn ? 0.5f : expected.turned);
            }
            Pool(pool::UnitPool).Despawn(*enemy);
            Wait(2);
        }
    }
}

TEST_F(Fighters, EachGaitDrawPicksTheRunAtItsOwnRate) {
    // Most fighters run one time in two, the brute one in three.
    for (const int oneIn : {2, 3}) {
        SCOPED_TRACE(oneIn);
        Roaming roaming;
        roaming.runOneIn = oneIn;
        constexpr int kDraws = 3000;
        int runs = 0;
        for (int i = 0; i < kDraws * 2 * kStepsPerSecond; ++i) runs += roaming.ChooseGait(false);
        EXPECT_NEAR(static_cast<float>(runs) / (kDraws * 2 * kStepsPerSecond), 1.f / static_cast<float>(oneIn), 0.03f);
    }
}

TEST_F(Fighters, OnlyTheLamplighterDrawsItsNextGaitIntervalAfterEachGaitDraw) {
    for (const bool redraws : {false, true}) {
        SCOPED_TRACE(redraws);
        Roaming roaming;
        roaming.redrawsGaitInterval = redraws;
        for (int change = 0; change < 2; ++change) {
            const RandomGenerator before = State().random;
            int steps = 0;
            while (State().random.State() == before.State() && steps < 1000) {
                roaming.ChooseGait(false);
                ++steps;
            }
            EXPECT_NEAR(steps, 2 * kStepsPerSecond, 1);
            RandomGenerator expected = before;
            expected.Next();
            if (redraws) expected.Next();
            EXPECT_EQ(State().random.State(), expected.State());
        }
    }
}

TEST_F(Fighters, TheIroncladDrawsItsNextGaitWaitAfterEachGaitDraw) {
    // Far off, it chases: each drift in depth draws twice, each change of gait once and its next wait once more.
    // Its decisions are made alone, so that nothing else in the scene draws between them.
    // Another holds the attack token, so that it never charges; its first chance to attack passes far off.
    const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterB, -1.5f);
    ASSERT_TRUE(WaitUntil([&] { return holder->HasToken(); }, 2));
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, 2);
    // A sprint that it may have begun has ended too; the next is far off. Its first chance to attack has passed as
    // well, far off: that wait draws its approach pick alone.
    Wait(1.1f);
    ASSERT_TRUE(WaitUntil([&] { return !Plays(enemy, clip::FighterAClipStepArmoured); }, 1.1f));
    Wait(1.1f);
    ASSERT_FALSE(Plays(enemy, clip::FighterAClipStepArmoured));
    std::vector<int> draws;
    for (int step = 0; step < kStepsPerSecond * 4; ++step) {
        const std::uint64_t before = State().random.State();
        enemy->Object()->Send(msg::AfterUpdate);
        draws.push_back(DrawsSince(before));
    }
    EXPECT_FALSE(Plays(enemy, clip::FighterAClipStepArmoured));
    const int least = *std::ranges::min_element(draws);
    EXPECT_GE(std::ranges::count_if(draws, [&](int each) { return each > least; }), 4);
    EXPECT_EQ(std::ranges::count_if(draws, [&](int each) { return (each - least) % 2 != 0; }), 0);
}

TEST_F(Fighters, BothOfTheIroncladsWaitsThatRunOutAtOnceDrawTheirOwnApproachPick) {
    // A life of a low stage fills both waits, one without the attack token and one with it; a life of a high stage
    // draws waits shorter than both, so that both run out at its first decision.
    const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterB, -1.5f);
    ASSERT_TRUE(WaitUntil([&] { return holder->HasToken(); }, 2));
    Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterA, 2);
    Pool(pool::UnitPool).Despawn(*enemy);
    enemy = Spawn(prefab::EnemyFighterA, 2);
    Wait(3);
    enemy->Send(msg::PickedMessage);
    Wait(3);
    Pool(pool::UnitPool).Despawn(*enemy);
    stage->stageLevel = 15;
    Pool(pool::UnitPool).Spawn(prefab::EnemyFighterA, enemy->Position());
    // Its taunt's threshold, perhaps a gait and its next wait, and a pick for each wait: decided alone.
    const std::uint64_t before = State().random.State();
    enemy->Object()->Send(msg::AfterUpdate);
    const int draws = DrawsSince(before);
    EXPECT_GE(draws, 3);
    EXPECT_EQ((draws - 1) % 2, 0);
}

TEST_F(Fighters, GettingUpOnlyAFighterThatMayDashOffRollsForIt) {
    HoldSideChecks();
    // The signalman never runs, nor do the ink spirits or the brute dash off, so they rise without a roll; the
    // cutpurse and the deckhand roll whether to run as they rise.
    for (const auto& [kind, rolls] : {std::pair{prefab::EnemyFighterQ, true},
                                      {prefab::EnemyFighterR, false},
                                      {prefab::EnemyFighterU, false},
                                      {prefab::EnemyFighterV, false},
                                      {prefab::EnemyFighterM, false},
                                      {prefab::EnemyFighterN, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 1);
        enemy->hp = enemy->maxHp = 9999;
        Wait(1);
        // A brute shrugs off most blows, but not a body.
        enemy->Send(kind == prefab::EnemyFighterM ? msg::DamageMessageD : msg::DamageMessageB, 1);
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::EnemyClipGetUp); }, 5));
        // The rest of the scene draws alike each step while it lies; the roll is a draw above that.
        std::vector<int> draws;
        for (int step = 0; step < kStepsPerSecond; ++step) {
            const std::uint64_t before = State().random.State();
            Step();
            draws.push_back(DrawsSince(before));
        }
        const int least = *std::ranges::min_element(draws);
        EXPECT_EQ(std::accumulate(draws.begin(), draws.end(), 0) > least * kStepsPerSecond, rolls);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(Fighters, AFighterShortOfItsDustStopsAsItWakesBeforeItDrawsHowItFirstWalks) {
    for (const PrefabName kind : {prefab::EnemyFighterK, prefab::EnemyFighterB}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        enemy->Object()->FindChild(object::HitDust)->Destroy();
        Step();
        const std::uint64_t before = State().random.State();
        enemy->Object()->Send(msg::Awake);
        EXPECT_EQ(TakeErrors("in Awake"), 1);
        EXPECT_EQ(DrawsSince(before), 0);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, EachKindDrawsAsItWakesAndStartsOnlyWhatItsOwnStartUpDraws) {
    // The template's kinds draw their gait as they wake, and their attack pick and wander direction as they start;
    // the kinds of their own make only the draws of their own start-up.
    const struct {
        PrefabName kind;
        int waking, starting;
    } kinds[] = {
        {prefab::EnemyFighterB, 1, 3}, {prefab::EnemyUnitG, 0, 0},    {prefab::EnemyFighterE, 0, 0},
        {prefab::EnemyFighterF, 0, 2}, {prefab::EnemyFighterG, 0, 3}, {prefab::EnemyFighterW, 0, 0},
        {prefab::EnemyFighterU, 0, 3}, {prefab::EnemyFighterV, 0, 3}, {prefab::EnemyFighterJ, 1, 3},
        {prefab::EnemyFighterT, 1, 3}, {prefab::EnemyFighterM, 1, 3}, {prefab::EnemyFighterN, 1, 3},
        {prefab::EnemyFighterK, 1, 3}, {prefab::EnemyFighterO, 1, 3}, {prefab::EnemyFighterQ, 1, 2},
        {prefab::EnemyFighterR, 0, 0}, {prefab::EnemyFighterS, 0, 0}, {prefab::EnemyFighterC, 1, 3},
        {prefab::EnemyFighterI, 0, 2},
    };
    for (const auto& [kind, waking, starting] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        std::uint64_t before = State().random.State();
        enemy->Object()->Send(msg::Awake);
        EXPECT_EQ(DrawsSince(before), waking);
        before = State().random.State();
        enemy->Object()->Send(msg::Start);
        EXPECT_EQ(DrawsSince(before), starting);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, APauseHoldsThroughTheChaseOnlyWhereTheChaseDoesNotEndIt) {
    // Most chasers shake a pause off; the drummer stands on through it.
    for (const bool chaseEndsPause : {true, false}) {
        SCOPED_TRACE(chaseEndsPause);
        Roaming roaming;
        roaming.chaseEndsPause = chaseEndsPause;
        roaming.mode = Roaming::Mode::Chase;
        roaming.wandering = false;
        const Vector3 aim = roaming.Aim({1, 0, 0.5f});
        EXPECT_EQ(aim.x, chaseEndsPause ? 1 : 0);
        EXPECT_EQ(roaming.wandering, chaseEndsPause);
        roaming.wandering = true;
        EXPECT_EQ(roaming.Aim({1, 0, 0.5f}).x, 1);
    }
}

TEST_F(Fighters, AShadowStaysOnTheGroundAndShrinksWithHeight) {
    const struct {
        const char* size;
        float height, scale;
    } cases[] = {{"normal", 0, 1}, {"normal", 0.3f, 0.6f}, {"large", 0, 1.3f}, {"huge", 0.3f, 0.9f}};
    SpawnPool& stagePool = Pool(pool::StagePool);
    for (const auto& expected : cases) {
        const Ref<GameObject> caster = Make(std::string("CharacterShadowA: {size: ") + expected.size + "}");
        caster->SetPosition({1, kGroundY + expected.height, 0});
        Step();
        const Ref<GameObject> shadow = stagePool.GetSpawned(stagePool.Count() - 1);
        EXPECT_NEAR(shadow->LocalScale().x, expected.scale, 1e-4f);
        EXPECT_NEAR(Distance(shadow->Position(), {0.996f, kGroundY, 0.008f}), 0, 1e-4f);
    }
}

TEST_F(Fighters, TheCutpurseShortOfWhatItSpawnsStopsAsItStartsBeforeItDrawsWhichWayItWanders) {
    const Ref<PooledEnemy> cutpurse = Spawn(prefab::EnemyFighterQ, 2);
    Pool(pool::ItemPool).Object()->Destroy();
    Step();
    const std::uint64_t before = State().random.State();
    cutpurse->Object()->Send(msg::Start);
    EXPECT_EQ(TakeErrors("ItemPool"), 1);
    EXPECT_EQ(DrawsSince(before), 0);
}

TEST_F(Fighters, TheCutpurseTheSignalmanTheBosunTheWarderAndTheDeckhandStopAsTheyStartWithoutThePoolOfTheirDrops) {
    Pool(pool::ItemPool).Object()->Destroy();
    Step();
    for (const PrefabName kind : {prefab::EnemyFighterQ, prefab::EnemyFighterR, prefab::EnemyFighterJ,
                                  prefab::EnemyFighterT, prefab::EnemyFighterN}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        EXPECT_EQ(TakeErrors("in Start: there is no pool 'ItemPool'"), 1);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(Fighters, EachThatMayBreakIntoPiecesStopsAsItStartsWithoutTheirPool) {
    // The lamplighter, the bosun, the brute, the deckhand, the signalman and the warder; the striker and the cutpurse
    // break into none.
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    for (const auto& [kind, stops] : {std::pair{prefab::EnemyFighterB, true},
                                      {prefab::EnemyFighterJ, true},
                                      {prefab::EnemyFighterM, true},
                                      {prefab::EnemyFighterN, true},
                                      {prefab::EnemyFighterR, true},
                                      {prefab::EnemyFighterT, true},
                                      {prefab::EnemyFighterK, false},
                                      {prefab::EnemyFighterQ, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        const std::string own = Concat(kind, " on '");
        EXPECT_EQ(std::ranges::count_if(engine->Errors(),
                                        [&](const std::string& error) {
                                            return error.starts_with(own) &&
                                                   error.find("in Start: there is no pool 'EffectPool'") !=
                                                       std::string::npos;
                                        }),
                  stops ? 1 : 0);
        // A brawler's new life looks for the pool too, as it comes out of its own; nothing else of its own fails.
        TakeErrors("in SpawnedMessage: there is no pool 'EffectPool'");
        EXPECT_EQ(TakeErrors(own), stops ? 1 : 0);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(Fighters, TheWarderLooksUpAllThatItSpawnsBeforeItDrawsHowItRoams) {
    Pool(pool::ItemPool).Object()->Destroy();
    Step();
    const Ref<PooledEnemy> warder = Spawn(prefab::EnemyFighterT, 2);
    EXPECT_EQ(TakeErrors("in Start: there is no pool 'ItemPool'"), 1);
    const std::uint64_t before = State().random.State();
    warder->Object()->Send(msg::Start);
    EXPECT_EQ(DrawsSince(before), 0);
    EXPECT_EQ(TakeErrors("in Start: there is no pool 'ItemPool'"), 1);
}

TEST_F(Fighters,
       TheTadpoleTheLeechTheGullTheLamplighterAndTheIroncladStopAsTheyStartWithoutThePoolsOfWhatTheyLeaveShowOrShoot) {
    // The gull and the lamplighter look for their shots' pool before the stage pool.
    const struct {
        PoolName pool;
        std::vector<PrefabName> kinds;
    } cases[] = {{pool::StagePool,
                  {prefab::EnemyFighterE, prefab::EnemyFighterF, prefab::EnemyFighterG, prefab::EnemyFighterB,
                   prefab::EnemyFighterA}},
                 {pool::EffectPool, {prefab::EnemyFighterG, prefab::EnemyFighterB}}};
    for (const auto& [pool, kinds] : cases) {
        Pool(pool).Object()->Destroy();
        Step();
        for (const PrefabName kind : kinds) {
            SCOPED_TRACE(kind.Text());
            const Ref<PooledEnemy> enemy = Spawn(kind, 2);
            const std::string own = Concat(kind, " on '"), where = Concat("in Start: there is no pool '", pool, "'");
            EXPECT_EQ(std::ranges::count_if(engine->Errors(),
                                            [&](const std::string& error) {
                                                return error.starts_with(own) && error.find(where) != std::string::npos;
                                            }),
                      1);
            EXPECT_EQ(TakeErrors(own), 1) << "and nothing else of its own fails";
            // It looks them up before it draws how it roams.
            const std::uint64_t before = State().random.State();
            enemy->Object()->Send(msg::Start);
            EXPECT_EQ(DrawsSince(before), 0);
            EXPECT_EQ(TakeErrors(own), 1);
            enemy->Object()->Destroy();
            Step();
            // What it wears fails without the stage pool in its own way.
            TakeErrors("CharacterShadowA on");
            TakeErrors("OffscreenEnemyMarker on");
        }
    }
}

TEST_F(Fighters, TheBlotAndTheShadeStopAsTheyStartWithoutTheStagePool) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    // The shade's coming puffs before its start, and fails there too.
    for (const auto& [kind, errors] : {std::pair{prefab::EnemyFighterC, 1}, {prefab::EnemyFighterI, 2}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        const std::string own = Concat(kind, " on '");
        EXPECT_EQ(std::ranges::count_if(engine->Errors(),
                                        [&](const std::string& error) {
                                            return error.starts_with(own) &&
                                                   error.find("in Start: there is no pool 'StagePool'") !=
                                                       std::string::npos;
                                        }),
                  1);
        EXPECT_EQ(TakeErrors(own), errors) << "and nothing else of its own fails";
        enemy->Object()->Destroy();
        Step();
        TakeErrors("CharacterShadowA on");
        TakeErrors("OffscreenEnemyMarker on");
    }
}

TEST_F(Fighters, TheBlotsFirstChanceToAttackRunsOutASecondAfterItStandsAndDrawsItsApproach) {
    HoldSideChecks();
    const Ref<PooledEnemy> blot = Spawn(prefab::EnemyFighterC, 1.5f);
    blot->hp = blot->maxHp = 9999;
    // Its decisions start only once it has been knocked down and has got up.
    blot->Send(msg::DamageMessage, 1);
    ASSERT_TRUE(WaitUntil([&] { return blot->Layer() == layer::kTarget && !blot->IsKnockedDown(); }, 5));
    std::vector<int> draws;
    for (int step = 0; step < kStepsPerSecond * 3 / 2; ++step) {
        const std::uint64_t before = State().random.State();
        Step();
        draws.push_back(DrawsSince(before));
    }
    // Its drift in depth draws twice at a time; the pick of approach is a single draw above the scene's own.
    const int least = *std::ranges::min_element(draws);
    std::vector<int> single;
    for (int step = 0; step < std::ssize(draws); ++step)
        if (draws[step] == least + 1) single.push_back(step);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NEAR(single[0], kStepsPerSecond, 2);
}

TEST_F(Fighters, AHerosShadowLooksForItsPoolAsItStartsEvenWhereNoShadowIsShown) {
    stage->showHeroShadow = false;
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    Make("CharacterShadowB: {}");
    Step();
    EXPECT_EQ(TakeErrors("CharacterShadowB on"), 1);
}

}  // namespace
}  // namespace cinder
