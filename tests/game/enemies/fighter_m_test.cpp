#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "enemy_test.h"
#include "game/combat/combat_test.h"
#include "game/enemies/fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/input.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

constexpr int kGrab = 3, kSummon = 4;  // rows among the brute's attacks

/// A body on the hero's side that tells the sweep's blows from their echo a step later.
class Struck final : public Script {
public:
    static void Describe(ScriptType<Struck>& type) {
        for (const Message blow : {msg::HeroDamageMessageE, msg::HeroDamageMessageF})
            type.On(blow, [](Struck& self) { ++self.blows; });
        type.On(msg::HeroDamageMessageG, [](Struck& self) { ++self.echoes; });
    }

    int blows = 0, echoes = 0;
};

/// A body on the hero's side that notes how many draws the decision steps made before each blow reached it.
class DrawWatcher final : public Script {
public:
    static void Describe(ScriptType<DrawWatcher>& type) {
        type.Order(-1);  // its step comes before every enemy's
        type.On(msg::AfterUpdate, [](DrawWatcher& self) { self.stepBegan = State().random.State(); });
        for (const Message blow : {msg::HeroDamageMessageE, msg::HeroDamageMessageF})
            type.On(blow, [](DrawWatcher& self) { self.drawsBefore.push_back(DrawsSince(self.stepBegan)); });
    }

    std::uint64_t stepBegan = 0;
    std::vector<int> drawsBefore;
};

class Brute : public EnemyTest {
protected:
    /// A brute beside the hero, with its hands on it.
    Ref<PooledEnemy> Grab() {
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.2f);
        brute->hp = brute->maxHp = 9999;
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (!brute->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterMClipGrab))
                    brute->Send(msg::EnemyAttackRoutine, kGrab);
                return Held();
            },
            3));
        return brute;
    }

    bool Held() const { return hero->Get<HeroController>()->captured; }

    /// The hero is let go, and once the brute is gone, walks when told to.
    bool MovesAgain(Ref<PooledEnemy> brute) {
        if (!WaitUntil([&] { return !Held() && hero->Layer() == layer::kHero; }, 4)) return false;
        if (brute->Object()->IsActive()) Pool(pool::UnitPool).Despawn(*brute);
        Wait(2);
        const float before = hero->Position().x;
        Feed().SetAxis(key::HorizontalAxis, -1);
        Wait(0.5f);
        Feed().SetAxis(key::HorizontalAxis, 0);
        return hero->Position().x < before - 0.05f;
    }
};

TEST_F(Brute, AskedByNameHopsBackSilentlyDriftingSidewaysAtTheSpeedItIsGiven) {
    for (const float drift : {1.5f, -1.5f}) {
        SCOPED_TRACE(drift);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.8f, 0.05f);
        brute->hp = 9999;
        Step();
        const Vector3 from = brute->Position();
        AudioController::Stop(sound::FighterMSoundJump);
        brute->SendRequired(msg::FighterMDirectedSideStep, drift);
        EXPECT_FALSE(AudioController::IsPlaying(sound::FighterMSoundJump));  // it goes without a sound
        ASSERT_TRUE(WaitUntil([&] { return !brute->IsGrounded(); }, 1));
        ASSERT_TRUE(WaitUntil([&] { return brute->IsGrounded(); }, 2));
        EXPECT_GT((brute->Position().x - from.x) * Sign(drift), 0.05f);
        EXPECT_LT(brute->Position().z - from.z, -0.03f);
        Pool(pool::UnitPool).Despawn(*brute);
        Step();
    }
}

TEST_F(Brute, ARelayedBlowHurtsItAsItsAirBlowDoes) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 2);
    const int full = brute->hp;
    brute->Send(msg::RelayDamageC, 5);
    EXPECT_EQ(brute->hp, full - 5);
}

TEST_F(Brute, ThrowsTheHeroItGrabs) {
    const Ref<PooledEnemy> brute = Grab();
    ASSERT_TRUE(Held());
    health->FullHeal();
    EXPECT_TRUE(WaitUntil([&] { return !Held(); }, 2));
    EXPECT_LT(health->health, health->maxHealth);
    EXPECT_TRUE(MovesAgain(brute));
}

// Gone, it lets the hero go unharmed; a stun that launches it leaves its throw to run its course, and hurt him.
TEST_F(Brute, AlwaysLetsGoOfTheHero) {
    const struct {
        const char* how;
        void (*end)(Ref<PooledEnemy> brute);
        bool thrown;
    } cases[] = {
        {"despawned", [](Ref<PooledEnemy> brute) { Pool(pool::UnitPool).Despawn(*brute); }, false},
        {"stunned and launched", [](Ref<PooledEnemy> brute) { brute->Send(msg::StunHitMessage, 1); }, true},
        {"stunned by a killing blow", [](Ref<PooledEnemy> brute) { brute->Send(msg::StunHitMessage, 99999); }, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        const Ref<PooledEnemy> brute = Grab();
        ASSERT_TRUE(Held());
        health->FullHeal();
        each.end(brute);
        if (each.thrown) {
            ASSERT_TRUE(WaitUntil([&] { return brute.As<Fighter>()->IsKnockedDown(); }, 1));
            EXPECT_TRUE(Held());
        }
        EXPECT_TRUE(WaitUntil([&] { return !Held(); }, 2));
        EXPECT_EQ(health->health < health->maxHealth, each.thrown);
        EXPECT_TRUE(MovesAgain(brute));
    }
}

TEST_F(Brute, IgnoresBlowsWhileItHoldsTheHero) {
    const Ref<PooledEnemy> brute = Grab();
    const int hp = brute->hp;
    for (const Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageD})
        brute->Send(blow, 20);
    EXPECT_EQ(brute->hp, hp);
}

TEST_F(Brute, AStunWhileItHoldsTheHeroStunsItWithoutHarm) {
    const Ref<PooledEnemy> brute = Grab();
    const int hp = brute->hp, combo = stage->combo.comboCount;
    brute->Send(msg::StunHitMessage, 9999);
    EXPECT_EQ(brute->hp, hp);
    EXPECT_EQ(stage->combo.comboCount, combo);
    Step();
    EXPECT_TRUE(brute->Model()->Get<BoneAnimation>()->IsPlaying(clip::EnemyClipStun));
    EXPECT_TRUE(MovesAgain(brute));

    // Free, it takes the stun's damage with it.
    const Ref<PooledEnemy> free = Spawn(prefab::EnemyFighterM, 0.5f);
    free->Send(msg::StunHitMessage, 5);
    EXPECT_EQ(free->hp, free->maxHp - 5);
}

TEST_F(Brute, ShrugsOffBlowsOnItsFeetButNotABody) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.6f);
    for (int blow = 0; blow < 5; ++blow) {
        brute->Send(msg::DamageMessage, 1);
        Wait(0.1f);
        EXPECT_EQ(brute->Layer(), layer::kTarget);
        EXPECT_FALSE(brute->IsKnockedDown());
    }
    brute->Send(msg::DamageMessageD, 1);
    Wait(0.1f);
    EXPECT_TRUE(brute->IsKnockedDown());
}

// Getting up beside its target, it turns its impact by a draw of its own, made whether or not an impact is spawned:
// with nobody in its reach, that is the last draw of its step.
TEST_F(Brute, ItsImpactTurnsByTheValueItDrawsBeforeSpawningIt) {
    hero->SetLayer(layer::kDead);  // beside it, but struck by nothing, so that he draws nothing
    std::set<float> sides;
    for (int life = 0; life < 8; ++life) {
        SCOPED_TRACE(life);
        State().random = RandomGenerator(life + 1);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.6f);
        brute->hp = brute->maxHp = 9999;
        brute->Send(msg::DamageMessageD, 1);
        const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
        const int before = LiveCount(prefab::LandingImpact);
        std::uint64_t stepBegan = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (brute->IsGrounded()) hero->SetPosition(brute->Position() + kRight * 0.1f);
                if (bones->IsPlaying(clip::FighterMClipAreaStrike)) return true;
                stepBegan = State().random.State();
                return false;
            },
            6));
        ASSERT_EQ(LiveCount(prefab::LandingImpact), before + 1);
        RandomGenerator drawn(stepBegan);
        for (int draw = 1; draw < DrawsSince(stepBegan); ++draw) drawn.Next();
        const float side = drawn.Value() >= 0.5f ? -1.f : 1.f;
        for (const GameObject* each : AllObjects()) {
            if (each->IsActive() && each->GetName().Text().starts_with(prefab::LandingImpact.Text())) {
                EXPECT_EQ(each->LocalScale().x, side * 1.3f);
            }
        }
        sides.insert(side);
        Pool(pool::UnitPool).Despawn(*brute);
        Wait(1);
    }
    EXPECT_EQ(sides.size(), 2u);
    hero->SetLayer(layer::kHero);
}

// The storm skill, hail and a partner's beam hold other fighters; they only wound the brute.
TEST_F(Brute, IsNeverHeldByWhatHoldsOthers) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.6f);
    brute->hp = brute->maxHp = 9999;
    for (int blow = 0; blow < 10; ++blow) {
        brute->Send(msg::DamageMessageE, 1);
        Step();
        EXPECT_FALSE(brute.As<Fighter>()->IsHeld());
    }
    EXPECT_LT(brute->hp, 9999);
}

// Too big to be lifted: the hero's grab only knocks the brute over, as a body thrown into it does.
TEST_F(Brute, TheHerosGrabKnocksItOverAsABodyDoes) {
    const auto landings = [&](Message blow) {
        std::set<int> seen;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.04f);
            brute->hp = brute->maxHp = 9999;
            const float x = brute->Position().x;
            brute->Send(blow, 1);
            Step();
            // Nothing pulls it to the hero's hands.
            if (attempt == 0) {
                EXPECT_NEAR(brute->Position().x, x, 0.02f);
            }
            int landed = 0;
            bool wasGrounded = true;
            for (int step = 0; step < 6 * kStepsPerSecond && (step < 15 || brute->IsKnockedDown()); ++step) {
                Step();
                landed += brute->IsGrounded() && !wasGrounded;
                wasGrounded = brute->IsGrounded();
            }
            seen.insert(landed);
            Pool(pool::UnitPool).Despawn(*brute);
            Step();
        }
        return seen;
    };
    const std::set<int> bumped = landings(msg::DamageMessageD);
    ASSERT_EQ(bumped.size(), 1u);
    EXPECT_EQ(landings(msg::ThrowGrabMessage), bumped);
}

// Heavy, it has nothing to spring from in the air: a blow up there stops its rise and it drops.
TEST_F(Brute, ABlowInTheAirStopsItsRise) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.6f);
    brute->hp = brute->maxHp = 9999;
    brute->Object()->SetY(kGroundY + 0.3f);
    Step();
    const float high = brute->Position().y;
    brute->Send(msg::DamageMessage, 1);
    float highest = high;
    for (int step = 0; step < 10; ++step) {
        Step();
        highest = std::max(highest, brute->Position().y);
    }
    EXPECT_EQ(highest, high);
}

// Knocked off its feet by a blow, living or not, it turns to face the one it fights as it flies.
TEST_F(Brute, TurnsToItsTargetAsABlowLaunchesIt) {
    for (const int amount : {1, 99999}) {
        SCOPED_TRACE(amount);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.4f);
        brute->hp = brute->maxHp = 9999;
        ASSERT_EQ(brute->Facing(), -1);
        const Vector3 stood = hero->Position();
        hero->SetPosition(brute->Position() + kRight * 0.4f);
        brute->Send(msg::DamageMessageD, amount);
        Step();
        EXPECT_EQ(brute->Facing(), 1);
        hero->SetPosition(stood);
        Pool(pool::UnitPool).Despawn(*brute);
        Step();
    }
}

// A break knocks the cap off its boiler; the brass band beneath stays on, and the next life has its cap again.
TEST_F(Brute, ABreakTakesOnlyItsCap) {
    int breaks = 0;
    for (int life = 0; life < 16; ++life) {
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.6f);
        const Ref<Figure> figure = brute->Model()->Get<BoneAnimation>()->GetFigure();
        ASSERT_TRUE(figure->IsBoneVisible(object::EnemyBoneDefeatA));
        brute->Send(msg::DamageMessageB, 99999);
        breaks += !figure->IsBoneVisible(object::EnemyBoneDefeatA);
        EXPECT_TRUE(figure->IsBoneVisible(object::EnemyBoneDefeatB));
        ASSERT_TRUE(Vanishes(brute));
    }
    EXPECT_GT(breaks, 0);
}

TEST_F(Brute, TakesItsHitPointsFromADirector) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM);
    brute->Send(msg::UnitValueMessage, 321);
    EXPECT_EQ(brute->hp, 321);
    EXPECT_EQ(brute->maxHp, 321);
}

TEST_F(Brute, HandsItsTokenOnWithinGroupC) {
    const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterM), next = Spawn(prefab::EnemyFighterM, -0.4f);
    holder->Send(msg::PickedMessage);
    ASSERT_TRUE(holder->HasToken());
    holder->Send(msg::DamageMessageB, 99999);
    EXPECT_TRUE(WaitUntil([&] { return next->HasToken(); }, 3));
}

// Struck, the deckhand now and then hands its token back and the brute never does; the courier knocks coins out of
// both.
TEST_F(Brute, OnlyTheDeckhandGivesUpItsTokenUnderBlowsAndTheCourierRobsBoth) {
    stage->heroIndex = 7;
    for (const auto& [kind, yields] : {std::pair{prefab::EnemyFighterM, false}, {prefab::EnemyFighterN, true}}) {
        SCOPED_TRACE(kind.Text());
        // The stage hands its token to the first to arrive, so that only a blow can give it to the second.
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
        ASSERT_TRUE(WaitUntil([&] { return enemy->HasToken(); }, 1));
        const Ref<PooledEnemy> next = Spawn(kind, -0.6f);
        enemy->hp = enemy->maxHp = 99999;
        bool coins = false;
        for (int i = 0; i < 40; ++i) {
            enemy->Send(msg::DamageMessageB, 1);
            coins = coins || LiveCount(prefab::PickupPrefabA) > 0;
            Wait(0.1f);
        }
        EXPECT_EQ(next->HasToken(), yields);
        EXPECT_TRUE(coins);
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
        Step(2);
    }
}

// Held, the deckhand on guard takes even a light blow or a guarded launch, but only flinches at it; off guard the
// launch sends it flying.
TEST_F(Brute, TheHeldDeckhandCannotGuardAndFlinchesAtALightBlowOrAGuardedLaunch) {
    AddContent("prefabs", "GuardedDeckhand: {extends: EnemyFighterN, EnemyFighterN: {blockChance: 1}}");
    AddContent("prefabs", "OpenDeckhand: {extends: EnemyFighterN, EnemyFighterN: {blockChance: 0}}");
    const struct {
        PrefabName kind;
        Message blow;
        bool flies;
    } rows[] = {{PrefabName("GuardedDeckhand"), msg::DamageMessage, false},
                {PrefabName("GuardedDeckhand"), msg::HazardDamageMessageB, false},
                {PrefabName("OpenDeckhand"), msg::HazardDamageMessageB, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(Concat(row.kind, " ", row.blow));
        const Ref<PooledEnemy> deckhand = Spawn(row.kind, 0.6f);
        const Ref<Fighter> fighter = deckhand.As<Fighter>();
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (!fighter->IsHeld()) deckhand->Send(msg::DamageMessageE, 1);
                return fighter->IsHeld();
            },
            0.5f));
        const int hp = deckhand->hp;
        deckhand->Send(row.blow, 10);
        EXPECT_LT(deckhand->hp, hp);
        EXPECT_FALSE(deckhand->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterNClipStagger));
        Step(2);
        EXPECT_EQ(deckhand->IsKnockedDown(), row.flies);
        Pool(pool::UnitPool).DespawnAll();
        Step(2);
    }
}

// Its guard meets the guarded launch as it meets a light blow.
TEST_F(Brute, TheDeckhandOnGuardStaggersInsteadOfTakingABlow) {
    AddContent("prefabs", "GuardedDeckhand: {extends: EnemyFighterN, EnemyFighterN: {blockChance: 1}}");
    for (const Message guarded : {msg::DamageMessage, msg::HazardDamageMessageB}) {
        SCOPED_TRACE(guarded.Text());
        const Ref<PooledEnemy> deckhand = Spawn(PrefabName("GuardedDeckhand"), 0.6f);
        const int hp = deckhand->hp;
        deckhand->Send(guarded, 10);
        EXPECT_EQ(deckhand->hp, hp);
        EXPECT_TRUE(deckhand->Model()->Get<BoneAnimation>()->IsPlaying(clip::FighterNClipStagger));
        // Staggered, it blocks every light blow and every guarded launch; a heavy blow goes through any guard.
        deckhand->Send(msg::DamageMessage, 10);
        deckhand->Send(msg::HazardDamageMessageB, 10);
        EXPECT_EQ(deckhand->hp, hp);
        deckhand->Send(msg::DamageMessageB, 10);
        EXPECT_EQ(deckhand->hp, hp - 10);
        Pool(pool::UnitPool).DespawnAll();
        Step(2);
    }
}

// Holding the hero, it pins its target to its hand, whoever that is.
TEST_F(Brute, PinsItsTargetToItsHand) {
    const Ref<PooledEnemy> brute = Grab();
    Step(3);
    const Ref<GameObject> ally = Make("{layer: 24}");
    ally->SetPosition(brute->Position() + kRight * 2);
    stage->targetCount = 1;
    brute->Send(msg::SetTargetMessage, ally);
    Step();
    EXPECT_LT(Abs(ally->Position().x - brute->Position().x), 0.3f);
}

// The brute's sprint kicks up its dust just ahead of it.
TEST_F(Brute, ItsSprintKicksUpDustAheadOfIt) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM);
    brute->hp = brute->maxHp = 9999;
    const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
    std::set<GameObject*> seen;
    int puffs = 0;
    for (int step = 0; step < 120; ++step) {
        // A looping dash holds it still; its sprint clip alone makes it kick up dust.
        bones->Play(clip::EnemyClipDash);
        bones->Play(clip::FighterMClipAdvance);
        const float from = brute->Position().x;
        Step();
        for (GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with("RunDustPrefab") && seen.insert(each).second) {
                ++puffs;
                const float ahead = (each->Position().x - from) * brute->Facing();
                EXPECT_GE(ahead, 0);
                EXPECT_LE(ahead, 0.01f);
            }
    }
    EXPECT_GT(puffs, 5);
}

// Down from its last bounce, the brute goes straight into its rise; the deckhand passes through a pose first.
TEST_F(Brute, ItRisesFromItsLastLandingWithoutAPose) {
    for (const auto& [kind, posed] : {std::pair{prefab::EnemyFighterM, false}, {prefab::EnemyFighterN, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind);
        enemy->hp = enemy->maxHp = 9999;
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        enemy->Send(msg::DamageMessageD, 1);
        ASSERT_TRUE(enemy->IsKnockedDown());
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::EnemyClipGetUp); }, 6));
        EXPECT_EQ(bones->IsPlaying(clip::EnemyClipGetUpEnd), posed);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

// A partner's scatter sets off its idle taunt: anger or, now and then, alarm.
TEST_F(Brute, AScatterSetsOffItsIdleTaunt) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM);
    brute->hp = brute->maxHp = 9999;
    int alarms = 0;
    for (int round = 0; round < 30; ++round) {
        brute->Send(msg::ScatterMessage);
        Wait(1.05f);
        alarms += LiveCount(prefab::EnemyPrefabEffectF);
        Wait(2);
    }
    EXPECT_GT(alarms, 0);
}

TEST_F(Brute, ItsStackPuffsSootAndOnlyABruteAtEaseFidgets) {
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.36f);
    const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
    const Ref<ParticleSystem> soot = brute->Model()->FindChild(ObjectName("SmokePoint"))->Get<ParticleSystem>();
    const auto fidgets = [&] {
        return bones->IsPlaying(clip::FighterMClipIdleA) || bones->IsPlaying(clip::FighterMClipIdleB);
    };
    // Its idle calls for the puff itself, just past the middle of the breath; a sprint that begins in that step takes
    // the idle's place, and it is tried again.
    for (int tries = 0; tries < 3 * kStepsPerSecond && !soot->IsPlaying(); ++tries) {
        bones->Play(clip::EnemyClipIdle, PlayMode::StopAll);
        bones->State(clip::EnemyClipIdle).time = 0.69f;
        Step();
    }
    ASSERT_TRUE(soot->IsPlaying());
    EXPECT_GE(soot->startSize, 0.04f);
    EXPECT_LE(soot->startSize, 0.05f);
    EXPECT_TRUE(fidgets());

    brute->Send(msg::EnemyAttackRoutine, 0);
    Step();
    soot->Stop();
    brute->Send(msg::FighterMPuffDust);
    EXPECT_TRUE(soot->IsPlaying());
    EXPECT_FALSE(fidgets());
}

// Against a hero inside a partner each body in the sweep is struck, and struck again a step later. With a dozen
// bodies one sweep is still echoing when the next begins; each must echo on its own bodies.
TEST_F(Brute, EverySweepEchoesOnTheBodiesItStruck) {
    UseScripts<Struck>();
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.3f);
    brute->hp = brute->maxHp = 9999;
    hero->SetLayer(layer::kLinkedHero);
    std::vector<Ref<Struck>> bodies;
    for (int i = 0; i < 12; ++i) {
        const Ref<GameObject> body = Make("{Struck: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.04, 0.2, 0.04]}}");
        body->SetLayer(layer::kHero);
        body->SetPosition(brute->Position() + kLeft * 0.1f);
        bodies.push_back(body->Get<Struck>());
    }
    brute->Send(msg::EnemyAttackRoutine, kSummon);
    Wait(1.5f);
    for (const Ref<Struck>& body : bodies) {
        EXPECT_GE(body->blows, 4);
        EXPECT_EQ(body->echoes, body->blows);
    }
}

// Each sweep of the summoned ring comes after the draw by which the brute weighs the stage's call, in its decision
// step.
TEST_F(Brute, ItsSweepComesAfterItWeighsTheStagesCall) {
    UseScripts<DrawWatcher>();
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 1.2f);
    brute->hp = brute->maxHp = 9999;
    const Ref<GameObject> body = Make("{DrawWatcher: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.04, 0.2, 0.04]}}");
    body->SetLayer(layer::kHero);
    body->SetPosition(brute->Position() + kLeft * 0.1f);
    brute->Send(msg::EnemyAttackRoutine, kSummon);
    Wait(1.5f);
    const std::vector<int>& drawn = body->Get<DrawWatcher>()->drawsBefore;
    ASSERT_GE(drawn.size(), 3u);
    for (const int draws : drawn) EXPECT_EQ(draws, 1);
}

TEST_F(Brute, TheDeckhandGoesWithACrash) {
    const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
    deckhand->Send(msg::DamageMessageB, 9999);
    ASSERT_TRUE(Vanishes(deckhand));
    EXPECT_EQ(LiveCount(prefab::ExplosionPrefab), 1);
}

TEST_F(Brute, TheDeckhandsMarkShowsWholeForABeatBeforeItFlickersAsItBlinksOut) {
    const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
    const Ref<Renderer> mark = deckhand->Object()->FindChild(ObjectName::From("DefeatMark"))->Get<Renderer>();
    deckhand->Send(msg::DamageMessageB, 9999);
    ASSERT_TRUE(WaitUntil([&] { return mark->IsEnabled(); }, 10));
    EXPECT_EQ(mark->color.a, 0.8f);
    Step();
    EXPECT_EQ(mark->color.a, 0.8f);
    ASSERT_TRUE(WaitUntil([&] { return mark->color.a == 0; }, 0.1f));
}

TEST_F(Brute, AnIdleTauntAlwaysShowsAMood) {
    for (const PrefabName kind : {prefab::EnemyFighterM, prefab::EnemyFighterN}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.8f);
        // The hero stays on its feet: a fallen hero slows the game, and the taunt's waits with it.
        const auto wait = [&](float seconds) {
            for (int step = 0; static_cast<float>(step) < seconds * kStepsPerSecond; ++step) {
                health->FullHeal();
                Step();
            }
        };
        int moods = 0;
        for (int round = 0; round < 12; ++round) {
            brawler->Send(msg::BrawlerIdleTauntRoutine);
            const int before = LiveCount(prefab::EnemyPrefabEffectE) + LiveCount(prefab::EnemyPrefabEffectF);
            wait(1.05f);
            moods += LiveCount(prefab::EnemyPrefabEffectE) + LiveCount(prefab::EnemyPrefabEffectF) > before;
            wait(3.5f);
        }
        EXPECT_EQ(moods, 12);
        Pool(pool::UnitPool).Despawn(*brawler);
    }
}

// A brute in a scene short of the stage's pool stops as it starts, where it looks up all that it shows and leaves,
// and again as its life begins.
TEST_F(Brute, WithoutTheStagePoolItStopsAsItStartsAndAgainAsItsLifeBegins) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM);
    EXPECT_EQ(OwnErrors(prefab::EnemyFighterM, "in Start: there is no pool 'StagePool'"), 1);
    EXPECT_EQ(OwnErrors(prefab::EnemyFighterM, "there is no pool 'StagePool'"), 2);
    EXPECT_EQ(TakeErrors(Concat(prefab::EnemyFighterM, " on '")), 2) << "and nothing else of its own fails";
    brute->Object()->Destroy();
    Step();
    TakeErrors("CharacterShadowA on");
    TakeErrors("OffscreenEnemyMarker on");
}

// Held in one of its own clips, the brute draws no gait: in the gait it had as the clip began, it goes on once the clip
// has ended, however long the clip held it.
TEST_F(Brute, ItDrawsNoGaitWhileOneOfItsClipsHoldsIt) {
    HoldSideChecks();
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        State().random = RandomGenerator(seed);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.36f);
        brute->hp = brute->maxHp = 9999;
        const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
        const auto gait = [&]() -> std::optional<ClipName> {
            const bool walks = bones->IsPlaying(clip::EnemyClipWalk), runs = bones->IsPlaying(clip::EnemyClipRun);
            if (walks == runs || bones->IsPlaying(clip::EnemyClipIdle)) return {};
            return walks ? clip::EnemyClipWalk : clip::EnemyClipRun;
        };
        ASSERT_TRUE(WaitUntil([&] { return gait().has_value(); }, 10));
        const ClipName before = *gait();
        // Out of hit points it stops choosing its way, and keeps the step it last took.
        brute->hp = 0;
        bones->Play(clip::FighterMClipStandUp);
        bones->State(clip::FighterMClipStandUp).speed = 0;
        Wait(10);
        bones->Stop(clip::FighterMClipStandUp);
        Wait(0.25f);  // its cross-fade
        EXPECT_EQ(gait(), before);
        Pool(pool::UnitPool).Despawn(*brute);
        Step();
    }
}

TEST_F(Brute, AnIdleTauntDrawsAJeerOnlyWhereItMayEndInOne) {
    HoldSideChecks();
    // Stilled, a brawler draws only for its taunt: the wait, the mood, whether it goes on, the second wait, then (for
    // one that jeers) a jeer or a volley; a volley draws a slant for each of its four streaks.
    const struct {
        PrefabName kind;
        std::set<int> draws;
    } kinds[] = {{prefab::EnemyFighterM, {3, 8}}, {prefab::EnemyFighterN, {3, 5, 9}}};
    for (const auto& [kind, draws] : kinds) {
        SCOPED_TRACE(kind.Text());
        // What its clips call draws too; on this stream both windows of a round hold as much of it.
        State().random = RandomGenerator(1);
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.8f);
        brawler->SetEnabled(false);
        Wait(2);
        int wentOn = 0;
        for (int round = 0; round < 16; ++round) {
            std::uint64_t before = State().random.State();
            Wait(4);
            const int idle = DrawsSince(before);
            before = State().random.State();
            brawler->Send(msg::BrawlerIdleTauntRoutine);
            Wait(4);
            const int drawn = DrawsSince(before) - idle;
            EXPECT_TRUE(draws.contains(drawn)) << drawn;
            wentOn += drawn > 3;
        }
        EXPECT_GT(wentOn, 0);
        Pool(pool::UnitPool).Despawn(*brawler);
    }
}

TEST_F(Brute, TheDeckhandFlipsItsRemainsBeforeItDrawsItsLoot) {
    UseScripts<LeaveLog>();
    constexpr PrefabName kLoot[] = {prefab::PickupPrefabC, prefab::PickupPrefabB, prefab::PickupPrefabA};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
        Ref<LeaveLog> log = deckhand->Object()->Get<LeaveLog>();
        if (!log) log = deckhand->Object()->Add<LeaveLog>();
        std::map<PrefabName, int> before;
        for (const PrefabName each : kLoot) before[each] = LiveCount(each);
        deckhand->Send(msg::DamageMessageB, 9999);
        ASSERT_TRUE(Vanishes(deckhand));
        RandomGenerator drawn(log->drawsAt);
        const float flip = drawn.Range(0, 2) == 1 ? -1.f : 1.f;
        const int loot = drawn.Range(0, 6);
        const PrefabName left = loot == 0   ? prefab::PickupPrefabC
                                : loot == 1 ? prefab::PickupPrefabB
                                            : prefab::PickupPrefabA;
        for (const PrefabName each : kLoot) EXPECT_EQ(LiveCount(each) - before[each], each == left) << each.Text();
        const auto remains = std::ranges::find_if(AllObjects(), [](const GameObject* each) {
            return each->IsActive() && each->GetName().Text().starts_with(prefab::ExplosionPrefab.Text());
        });
        ASSERT_NE(remains, AllObjects().end());
        EXPECT_EQ((*remains)->LocalScale().x, flip);
        Wait(1.5f);
    }
}

// Beside its target but held by a clip, a brawler walked in to attack makes no draw for an attack it cannot start.
TEST_F(Brute, HeldByAClipBesideItsTargetItDrawsNoAttack) {
    const struct {
        PrefabName kind;
        ClipName busy;
    } kinds[] = {{prefab::EnemyFighterM, clip::FighterMClipStandUp}, {prefab::EnemyFighterN, clip::FighterNClipTaunt}};
    for (const auto& [kind, busy] : kinds) {
        SCOPED_TRACE(kind.Text());
        // Several lives: the deckhand most times walks in for its wave, which it starts without a draw.
        int beside = 0;
        for (int life = 0; life < 12; ++life) {
            hero->SetLayer(layer::kDead);  // out of reach, so that it walks up beside the hero and waits there
            const Ref<PooledEnemy> brawler = Spawn(kind, 0.3f);
            brawler->hp = brawler->maxHp = 9999;
            ASSERT_TRUE(WaitUntil([&] { return brawler->HasToken(); }, 1));
            Wait(1.5f);  // its first wait between attacks runs out
            const bool arrived = WaitUntil(
                [&] {
                    const Vector3 offset = brawler->Position() - hero->Position();
                    return Abs(offset.z) < 0.02f && (Abs(offset.x) <= 0.23f || Abs(Abs(offset.x) - 0.42f) < 0.01f);
                },
                4);
            if (arrived) {
                ++beside;
                const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
                bones->Play(busy);
                bones->State(busy).speed = 0;
                const auto fewestDraws = [&](int heroLayer) {
                    hero->SetLayer(heroLayer);
                    int fewest = std::numeric_limits<int>::max();
                    for (int step = 0; step < 20; ++step) {
                        const std::uint64_t before = State().random.State();
                        Step();
                        fewest = std::min(fewest, DrawsSince(before));
                    }
                    return fewest;
                };
                const int unreachable = fewestDraws(layer::kDead);
                EXPECT_EQ(fewestDraws(layer::kLinkedHero), unreachable);
            }
            Pool(pool::UnitPool).Despawn(*brawler);
            Step();
        }
        EXPECT_GT(beside, 6);
    }
    hero->SetLayer(layer::kHero);
}

// Its leap ends in a plain blow of its chain, as its sweeps do.
TEST_F(Brute, TheDeckhandsLeapEndsInAPlainBlow) {
    UseScripts<Witness>();
    const Ref<Witness> ear = hero->Add<Witness>();
    stage->stageLevel = 15;  // its leaps fall due within seconds
    int landings = 0, struck = 0;
    // Leaps come and land by chance: a few runs of it, so that some land on the hero.
    for (const std::uint64_t seed : {1, 2, 3}) {
        State().random = RandomGenerator(seed);
        const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.35f);
        deckhand->hp = deckhand->maxHp = 9999;
        const Ref<BoneAnimation> bones = deckhand->Model()->Get<BoneAnimation>();
        for (int step = 0, landed = 0; step < 30 * kStepsPerSecond && landed < 4; ++step) {
            health->FullHeal();
            const bool landing = bones->IsPlaying(clip::FighterNClipLandStrike);
            const std::size_t heard = ear->heard.size();
            AudioController::Stop(sound::FighterNSoundSlash);
            Step();
            if (landing || !bones->IsPlaying(clip::FighterNClipLandStrike)) continue;
            ++landed;
            ++landings;
            EXPECT_TRUE(AudioController::IsPlaying(sound::FighterNSoundSlash));
            for (std::size_t i = heard; i < ear->heard.size(); ++i) {
                const Message blow = ear->heard[i].message;
                EXPECT_NE(blow, msg::HeroDamageMessageE);
                EXPECT_NE(blow, msg::HeroDamageMessageF);
                struck += blow == msg::HeroDamageMessageA || blow == msg::HeroDamageMessageB;
            }
        }
        Pool(pool::UnitPool).Despawn(*deckhand);
        Step();
    }
    EXPECT_GT(landings, 0);
    EXPECT_GT(struck, 0);
}

// A new life draws how long its sprint and leap timers have run before the stage's row gives it its attack power.
TEST_F(Brute, ANewLifeDrawsItsTimersBeforeItsAttackPower) {
    stage->stageLevel = 12;  // a row whose attack power is drawn: 11 or 12
    for (const PrefabName kind : {prefab::EnemyFighterM, prefab::EnemyFighterN}) {
        SCOPED_TRACE(kind.Text());
        // The first life is a new object, which draws as it wakes.
        Pool(pool::UnitPool).Despawn(*Spawn(kind, 0.6f));
        Step();
        for (int life = 0; life < 8; ++life) {
            RandomGenerator drawn(State().random.State());
            const Ref<PooledEnemy> brawler = Spawn(kind, 0.6f);
            drawn.Range(5, 15);
            drawn.Range(5, 15);
            EXPECT_EQ(brawler->attackPower, drawn.Range(11, 13));
            Pool(pool::UnitPool).Despawn(*brawler);
            Step();
        }
    }
}

// Without the pools of what it shows and leaves, a new life stops as it begins: it is never counted.
TEST_F(Brute, ANewLifeStopsAsItBeginsWithoutThePoolsOfWhatItShowsOrLeaves) {
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    for (const auto& [kind, group] :
         {std::pair{prefab::EnemyFighterM, EnemyGroupId::C}, {prefab::EnemyFighterN, EnemyGroupId::A}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 2);
        EXPECT_EQ(TakeErrors("in SpawnedMessage: there is no pool 'EffectPool'"), 1);
        EXPECT_EQ(stage->Group(group).aliveCount, 0);
        brawler->Object()->Destroy();
        Step();
        TakeErrors("EffectPool");
    }
}

// Made, each draws only its gait as it wakes: its pick of attack waits for its start.
TEST_F(Brute, EachDrawsNothingAsItIsMadeButItsGait) {
    for (const PrefabName kind : {prefab::EnemyFighterM, prefab::EnemyFighterN}) {
        const std::uint64_t before = State().random.State();
        const Ref<GameObject> fighter = Instantiate(kind, Vector3{2, kGroundY, 0});
        EXPECT_EQ(DrawsSince(before), 1) << kind.Text();
        fighter->Destroy();
        Step();
    }
}

// Its start picks among all four attacks that a window may walk in for, and keeps the pick.
TEST_F(Brute, ItsStartPicksAmongAllFourAttacksOfAWindow) {
    std::set<int> picks;
    for (int i = 0; i < 16; ++i) {
        const Ref<GameObject> brute = Instantiate(prefab::EnemyFighterM, Vector3{2, kGroundY, 0});
        Step();
        picks.insert(brute->Get<PooledEnemy>()->AttackPick());
        brute->Destroy();
        Step();
    }
    EXPECT_EQ(picks, (std::set{0, 1, 2, 3}));
}

// The brute rises from a flight at the clip's own pace; the deckhand, like most fighters, a little faster.
TEST_F(Brute, EachRisesFromAFlightAtItsOwnPace) {
    for (const auto& [kind, pace] : {std::pair{prefab::EnemyFighterM, 1.f}, {prefab::EnemyFighterN, 1.2f}}) {
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.6f);
        Step();
        EXPECT_FLOAT_EQ(brawler->Model()->Get<BoneAnimation>()->State(clip::EnemyClipGetUp).speed, pace) << kind.Text();
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// Its wave winds up as fast as its sweeps do, and is sent as the wind-up has played once.
TEST_F(Brute, TheDeckhandsWaveWindsUpAtThePaceOfItsSweeps) {
    const Ref<PooledEnemy> deckhand = Spawn(prefab::EnemyFighterN, 0.6f);
    deckhand->hp = deckhand->maxHp = 9999;
    Step();
    const Ref<BoneAnimation> bones = deckhand->Model()->Get<BoneAnimation>();
    const float pace = bones->State(clip::EnemyClipWindUpA).speed;
    EXPECT_FLOAT_EQ(pace, 1.2f);
    EXPECT_FLOAT_EQ(bones->State(clip::FighterNClipWindUpD).speed, pace);
    EXPECT_FLOAT_EQ(bones->State(clip::FighterNClipAttackD).speed, pace);
    deckhand->Send(msg::EnemyAttackRoutine, 3);
    ASSERT_TRUE(bones->IsPlaying(clip::FighterNClipWindUpD));
    const int steps = StepsUntil([&] { return bones->IsPlaying(clip::FighterNClipAttackD); }, 3);
    EXPECT_NEAR(static_cast<float>(steps) / kStepsPerSecond, bones->Length(clip::FighterNClipWindUpD) / pace,
                1.5f / kStepsPerSecond);
}

// Held in one of its own clips, the brute leaves its gaits as they were and draws none; the deckhand goes on choosing
// its gait beneath the clip. The brute's gloat holds it in none of them.
TEST_F(Brute, OnlyTheBruteLeavesItsGaitsAsTheyWereWhileAClipHoldsIt) {
    const struct {
        PrefabName kind;
        ClipName busy, sprint;
        bool leaves;
    } kinds[] = {{prefab::EnemyFighterM, clip::FighterMClipStandUp, clip::FighterMClipAdvance, true},
                 {prefab::EnemyFighterM, clip::FighterMClipGloat, clip::FighterMClipAdvance, false},
                 {prefab::EnemyFighterN, clip::FighterNClipTaunt, clip::FighterNClipAdvance, false}};
    for (const auto& [kind, busy, sprint, leaves] : kinds) {
        SCOPED_TRACE(busy.Text());
        const Ref<PooledEnemy> brawler = SpawnSturdy(kind, 1.5f);
        const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
        // A sprint plays over every clip; the clip that holds it starts between sprints, and none starts under it.
        Wait(0.5f);
        ASSERT_TRUE(WaitUntil([&] { return !bones->IsPlaying(sprint); }, 3));
        // Two gaits at once, which any choice of one ends within a fifth of a second.
        bones->Play(clip::EnemyClipIdle);
        bones->CrossFade(clip::EnemyClipRun, 100);
        bones->Play(busy);
        bones->State(busy).speed = 0;
        int both = 0;
        for (int step = 0; step < 3 * kStepsPerSecond; ++step) {
            Step();
            both += bones->IsPlaying(clip::EnemyClipIdle) && bones->IsPlaying(clip::EnemyClipRun);
        }
        if (leaves)
            EXPECT_EQ(both, 3 * kStepsPerSecond);
        else
            EXPECT_LT(both, kStepsPerSecond / 2);
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// The deckhand's walk turns with every step, as both runs do; the brute's keeps the pace it was left at, whichever
// way it steps, and only a sprint at its target, facing left, turns it.
TEST_F(Brute, OnlyTheDeckhandsWalkTurnsWithEachStep) {
    constexpr float kLeftAt = 0.5f;  // a pace that no gait sets
    for (const auto& [kind, walkTurns] : {std::pair{prefab::EnemyFighterM, false}, {prefab::EnemyFighterN, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.6f);
        brawler->hp = brawler->maxHp = 9999;
        const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
        const auto leave = [&] {
            for (const ClipName gait : {clip::EnemyClipWalk, clip::EnemyClipRun}) bones->State(gait).speed = kLeftAt;
        };
        // A sprint at a mark turns no gait, and sets a pace for its steps.
        brawler->Send(msg::ChaseRoutine);
        leave();
        int stepped = 0, walkTurned = 0, runTurned = 0;
        bool sprinted = false;
        for (int step = 0; step < 8 * kStepsPerSecond; ++step) {
            const float x = brawler->Position().x;
            Step();
            // A sprint at the target may turn both gaits: they are left at that pace again once it is over.
            if (brawler->IsRunning(msg::CloseInRoutine)) {
                sprinted = true;
                continue;
            }
            if (std::exchange(sprinted, false)) leave();
            const bool gait = bones->IsPlaying(clip::EnemyClipWalk) || bones->IsPlaying(clip::EnemyClipRun);
            if (!gait || std::abs(brawler->Position().x - x) < 1e-5f) continue;
            ++stepped;
            const auto turned = [&](ClipName clip) { return bones->State(clip).speed != kLeftAt; };
            walkTurned += turned(clip::EnemyClipWalk);
            runTurned += turned(clip::EnemyClipRun);
        }
        ASSERT_GT(stepped, 0);
        EXPECT_GT(runTurned, 0);
        EXPECT_EQ(walkTurned > 0, walkTurns);
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// Close by, a sprint at the hero first steps back to its own side: facing left, that turns the brute's walk back
// with it; facing right, it leaves the walk.
TEST_F(Brute, ASprintAtItsTargetTurnsTheBrutesWalkOnlyFacingLeft) {
    for (const auto& [side, pace] : {std::pair{1.f, -1.2f}, {-1.f, 0.5f}}) {
        SCOPED_TRACE(side);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 0.15f * side);
        brute->hp = brute->maxHp = 9999;
        ASSERT_EQ(brute->Facing(), -side);
        const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
        bones->State(clip::EnemyClipWalk).speed = 0.5f;
        brute->Send(msg::CloseInRoutine);
        Step();
        EXPECT_FLOAT_EQ(bones->State(clip::EnemyClipWalk).speed, pace);
        Pool(pool::UnitPool).Despawn(*brute);
        Step();
    }
}

// A sprint at the hero that gets there early still ends its second in the brute's run, as one that runs out does.
// Held by a clip of its own from its arrival, it chooses no gait, so the run comes only where the second ends it.
TEST_F(Brute, ASprintThatArrivesEarlyStillEndsInItsRunWhenItsSecondIsUp) {
    const Ref<PooledEnemy> brute = SpawnSturdy(prefab::EnemyFighterM, 0.3f);
    const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
    brute->Send(msg::CloseInRoutine);
    int steps = 1;
    Step();
    ASSERT_TRUE(bones->IsPlaying(clip::FighterMClipAdvance));
    for (; bones->IsPlaying(clip::FighterMClipAdvance) && steps < kStepsPerSecond / 2; ++steps) Step();
    ASSERT_FALSE(bones->IsPlaying(clip::FighterMClipAdvance));
    bones->Play(clip::FighterMClipStandUp);
    bones->Play(clip::EnemyClipIdle);
    for (; !bones->IsPlaying(clip::EnemyClipRun) && steps < 2 * kStepsPerSecond; ++steps) {
        if (!bones->IsPlaying(clip::FighterMClipStandUp)) bones->Play(clip::FighterMClipStandUp);
        Step();
    }
    EXPECT_NEAR(steps, kStepsPerSecond, 1);
}

// A jeer mid-sprint holds for the deckhand, whose sprint plays over its walks only; the brute's sprint plays over every
// clip at each step, and ends its gloat at once.
TEST_F(Brute, OnlyTheDeckhandsJeerHoldsThroughASprint) {
    for (const auto& [kind, jeer, holds] : {std::tuple{prefab::EnemyFighterN, clip::FighterNClipTaunt, true},
                                            {prefab::EnemyFighterM, clip::FighterMClipGloat, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = SpawnSturdy(kind, 1.2f);
        const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
        brawler->Send(msg::CloseInRoutine);
        Step(3);
        brawler->Send(msg::HeroHitMessage);
        ASSERT_TRUE(bones->IsPlaying(jeer));
        Step(3);
        EXPECT_TRUE(brawler->IsRunning(msg::CloseInRoutine));
        EXPECT_EQ(bones->IsPlaying(jeer), holds);
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// A sprint at where the hero stood re-aims only while the hero is on the ground: with the hero in the air, either
// brawler runs on along its last heading, depth and all.
// The brute stands where it came until its first sprint has set a pace for its steps.
// Far off, it would advance on the hero as soon as it may move; it stands instead, until a sprint, which may come at
// once, sets a pace.
TEST_F(Brute, ItStandsUntilItsFirstSprint) {
    const auto sprints = [](Ref<PooledEnemy> brute) {
        return brute->IsRunning(msg::ChaseRoutine) || brute->IsRunning(msg::CloseInRoutine);
    };
    int watched = 0;
    for (int tries = 0; tries < 12 && watched < 3; ++tries) {
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 1.5f, 0.1f);
        brute->hp = brute->maxHp = 9999;
        const Vector3 from = brute->Position();
        int steps = 0;
        for (; steps < 60 && !sprints(brute); ++steps) Step();
        if (steps >= 30) {
            ++watched;
            EXPECT_NEAR(brute->Position().x, from.x, 1e-4f);
            EXPECT_NEAR(brute->Position().z, from.z, 1e-4f);
            brute->Send(msg::ChaseRoutine);
            Wait(0.5f);
            EXPECT_LT(brute->Position().x, from.x - 0.05f);
        }
        // A new one each time: a life taken from the pool keeps the last one's pace.
        brute->Object()->Destroy();
        Step();
    }
    EXPECT_GT(watched, 0) << "every one sprinted at once";
}

TEST_F(Brute, ASprintAtAMarkKeepsItsLastHeadingWhileTheHeroIsInTheAir) {
    HeroController& controller = *hero->Get<HeroController>();
    for (const PrefabName kind : {prefab::EnemyFighterM, prefab::EnemyFighterN}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.5f, -0.15f);
        brawler->hp = brawler->maxHp = 9999;
        brawler->Send(msg::CloseInRoutine);
        Step(3);  // heading for the hero, across and up the floor
        controller.verticalFrozen = true;
        controller.grounded = false;
        brawler->Send(msg::ChaseRoutine);
        Step();
        const float z = brawler->Position().z;
        Step(10);
        EXPECT_GT(brawler->Position().z, z + 0.01f);
        controller.verticalFrozen = false;
        Pool(pool::UnitPool).Despawn(*brawler);
        Wait(1);
    }
}

// Level with its target, a brawler has walked in as far as it need, and its attack starts there.
TEST_F(Brute, LevelWithItsTargetABrawlerStillAttacks) {
    const struct {
        PrefabName kind;
        std::vector<ClipName> windUps;
    } kinds[] = {
        {prefab::EnemyFighterM,
         {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC, clip::FighterMClipGrabWindUp}},
        {prefab::EnemyFighterN,
         {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC, clip::FighterNClipWindUpD}}};
    for (const auto& [kind, windUps] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 0.6f);
        brawler->hp = brawler->maxHp = 9999;
        const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
        bool attacked = false;
        for (int step = 0; step < 10 * kStepsPerSecond && !attacked; ++step) {
            health->FullHeal();
            brawler->SetPosition(hero->Position().WithY(brawler->Position().y));
            Step();
            attacked = bones->IsPlayingAny(windUps);
        }
        EXPECT_TRUE(attacked);
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// Level with its target, the walk in to attack keeps the heading it had, rather than turning straight at the target.
TEST_F(Brute, LevelWithItsTargetItsWalkInKeepsItsLastHeading) {
    for (const PrefabName kind : {prefab::EnemyFighterM, prefab::EnemyFighterN}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << kind.Text() << ", seed " << seed);
            State().random = RandomGenerator(seed);
            stage->stageLevel = 15;  // its first chance to attack comes soon
            const Ref<PooledEnemy> brawler = SpawnSturdy(kind, 0.6f, -0.2f);
            brawler->Send(msg::PickedMessage);
            // Held out of reach until it walks in with the token, heading left.
            const auto place = [&](float x) {
                brawler->SetPosition((hero->Position() + Vector3{x, 0, -0.2f}).WithY(kGroundY));
            };
            for (int step = 0; step < 3 * kStepsPerSecond; ++step) {
                place(0.6f);
                Step();
            }
            place(0);
            Step();
            EXPECT_LT(brawler->Position().x, hero->Position().x - 1e-4f);
            Pool(pool::UnitPool).Despawn(*brawler);
            Step();
        }
    }
}

// Ready to strike as its window opens, the brute walks in for a plain strike: a grab comes only from its draw.
TEST_F(Brute, ReadyAsItsWindowOpensItGoesInForAPlainStrike) {
    int trials = 0, grabs = 0;
    for (int life = 0; life < 60; ++life) {
        State().random = RandomGenerator(life + 1);
        // Another holds the token while it makes an attack ready, out of reach; then the token comes to it.
        const Ref<PooledEnemy> holder = Spawn(prefab::EnemyFighterM, -1.5f);
        holder->Send(msg::PickedMessage);
        const Ref<PooledEnemy> brute = Spawn(prefab::EnemyFighterM, 1.5f);
        brute->hp = brute->maxHp = 9999;
        const auto keepAway = [&](float seconds) {
            for (int step = 0; step < seconds * kStepsPerSecond; ++step) {
                if (holder->Object()->IsActive()) holder->SetPosition(hero->Position() + kLeft * 1.5f);
                brute->SetPosition(hero->Position() + kRight * 1.5f);
                health->FullHeal();
                Step();
            }
        };
        keepAway(20);
        // Now and then the token comes to it early, and it makes nothing ready.
        const bool ready = !brute->HasToken();
        Pool(pool::UnitPool).Despawn(*holder);
        brute->Send(msg::PickedMessage);
        keepAway(8);  // its window opens
        brute->SetPosition(hero->Position() + kRight * 0.22f);
        Step();
        const Ref<BoneAnimation> bones = brute->Model()->Get<BoneAnimation>();
        if (ready && bones->IsPlayingAny(std::vector{clip::EnemyClipWindUpA, clip::EnemyClipWindUpB,
                                                     clip::EnemyClipWindUpC, clip::FighterMClipGrabWindUp})) {
            ++trials;
            grabs += bones->IsPlaying(clip::FighterMClipGrabWindUp);
        }
        Pool(pool::UnitPool).Despawn(*brute);
        Step();
    }
    EXPECT_GT(trials, 15);
    // A plain strike draws the grab one time in five; the window's pick, more than half the time.
    EXPECT_LT(grabs, trials * 2 / 5);
}

// The deckhand lands from a hop in its landing clip at the landing's own pace, whatever pace the end of a roll left,
// and sounds it; the brute comes down with no landing clip.
TEST_F(Brute, OnlyTheDeckhandLandsFromAHopInItsLandingClipAtItsOwnPace) {
    for (const auto& [kind, lands] : {std::pair{prefab::EnemyFighterM, false}, {prefab::EnemyFighterN, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> brawler = Spawn(kind, 1.5f);
        brawler->hp = brawler->maxHp = 9999;
        const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
        Step();
        bones->State(clip::EnemyClipLand).speed = 2.5f;
        ASSERT_TRUE(WaitUntil(
            [&] {
                brawler->Send(msg::JumpBackZ);
                return bones->IsPlaying(clip::EnemyClipJump);
            },
            2));
        AudioController::Stop(sound::FighterNSoundLand);
        ASSERT_TRUE(WaitUntil([&] { return brawler->Object()->Position().y > kGroundY + 0.01f; }, 1));
        ASSERT_TRUE(WaitUntil([&] { return brawler->Object()->Position().y <= kGroundY + 0.001f; }, 2));
        EXPECT_EQ(bones->IsPlaying(clip::EnemyClipLand), lands);
        EXPECT_EQ(AudioController::IsPlaying(sound::FighterNSoundLand), lands);
        if (lands) {
            EXPECT_EQ(bones->State(clip::EnemyClipLand).speed, 1.5f);
        }
        Pool(pool::UnitPool).Despawn(*brawler);
        Step();
    }
}

// An ordered hop ends the brute's sprint, so that the sprint does not cut the hop short; only the hop to the left
// sounds. The deckhand's hops leave its sprint alone.
TEST_F(Brute, AnOrderedHopEndsOnlyTheBrutesSprint) {
    const struct {
        PrefabName kind;
        ClipName sprint;
        SoundId jump;
        bool endsSprint;
    } kinds[] = {{prefab::EnemyFighterM, clip::FighterMClipAdvance, sound::FighterMSoundJump, true},
                 {prefab::EnemyFighterN, clip::FighterNClipAdvance, sound::FighterNSoundJump, false}};
    for (const auto& [kind, sprint, jump, endsSprint] : kinds) {
        for (const Message hop : {msg::JumpBackZ, msg::JumpBackX}) {
            SCOPED_TRACE(::testing::Message() << kind.Text() << " " << hop.Text());
            const Ref<PooledEnemy> brawler = Spawn(kind, 1.2f);
            brawler->hp = brawler->maxHp = 9999;
            const Ref<BoneAnimation> bones = brawler->Model()->Get<BoneAnimation>();
            brawler->Send(msg::CloseInRoutine);
            Step();
            ASSERT_TRUE(bones->IsPlaying(sprint));
            AudioController::Stop(jump);
            brawler->Send(hop);
            Step(3);
            EXPECT_TRUE(!endsSprint || bones->IsPlaying(clip::EnemyClipJump));
            EXPECT_EQ(bones->IsPlaying(sprint), !endsSprint);
            EXPECT_EQ(AudioController::IsPlaying(jump), endsSprint && hop == msg::JumpBackX);
            Pool(pool::UnitPool).Despawn(*brawler);
            Step();
        }
    }
}

// A volley flings its four streaks to the side the brawler faces, and none while it is turned edge-on; it runs after
// the streak attack or asked for by its own name.
TEST_F(Brute, AVolleyFlingsNoStreakWhileTheBrawlerIsEdgeOn) {
    for (const auto& [kind, volley] : {std::pair{prefab::EnemyFighterM, msg::FighterMStreakAttack},
                                       {prefab::EnemyFighterN, msg::FighterNStreakAttack},
                                       {prefab::EnemyFighterM, msg::BrawlerPrefabStreak},
                                       {prefab::EnemyFighterN, msg::BrawlerPrefabStreak}}) {
        for (const bool edgeOn : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << kind.Text() << " " << volley.Text() << (edgeOn ? " edge-on" : " turned"));
            const Ref<PooledEnemy> brawler = Spawn(kind, 1.5f);
            brawler->hp = brawler->maxHp = 9999;
            brawler->SetEnabled(false);  // stilled, so that its own turning cannot face it again
            const Ref<GameObject> model = brawler->Model();
            const float facing = model->LocalScale().x;
            model->SetScaleX(edgeOn ? 0 : facing);  // asked for by name, its first streak flies at once
            brawler->Send(volley);
            int streaks = 0, live = 0;
            for (int step = 0; step < 2 * kStepsPerSecond; ++step) {
                model->SetScaleX(edgeOn ? 0 : facing);
                Step();
                const int now = LiveCount(prefab::BrawlerPrefabStreak);
                streaks += std::max(now - live, 0);
                live = now;
            }
            EXPECT_EQ(streaks, edgeOn ? 0 : 4);
            model->SetScaleX(facing);  // the pool hands the same body out again, turned as it left
            Pool(pool::UnitPool).Despawn(*brawler);
            Wait(1);
        }
    }
}

}  // namespace
}  // namespace cinder
