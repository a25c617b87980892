/*
 * Checks how two hovering fighters, the claw (EnemyFighterU) and the caster (EnemyFighterV),
 * float, drift, flinch, fall and sound. Many tests play one scene with both and derive from the
 * kind a flag for what should differ. A round spawns a fighter, sends it a message as a blow or
 * order, lets steps pass and then reads its height, layer, clips, sounds or what the pools have
 * live. Chance is handled by replaying the generator from a saved state, or by enough rounds for
 * both outcomes to turn up. Rounds usually end with the fighter handed back or seen to vanish, so
 * that its leavings do not reach the next.
 */
#include <set>

#include "enemy_test.h"
#include "game/combat/combat_test.h"
#include "game/enemies/fighter.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

using HoverFighters = EnemyTest;

// How high they float above kGroundY. Looser checks against 0.15 or 0.17 only tell a body on its
// hover from one on the floor.
constexpr float kHover = 0.2f;

// Measured from the ground line, so a fighter lying on the floor reads 0 and one on its hover
// about 0.2.
float Height(Ref<PooledEnemy> enemy) { return enemy->Position().y - kGroundY; }

TEST_F(HoverFighters, FloatAboveTheFloorUntilAFallAndRiseAgain) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        EXPECT_NEAR(Height(enemy), kHover, 0.011f);
        // Slammed, it bounces on its hover.
        enemy->Send(msg::DamageMessageD, 1);
        // The slam ends with the fighter still up at its hover: it never needs the floor, unlike
        // the launch below.
        ASSERT_TRUE(WaitUntil([&] { return !enemy->IsKnockedDown(); }, 6));
        EXPECT_GT(Height(enemy), 0.15f);
        // Launched, it falls to the floor, and its hover climbs back as it gets up.
        enemy->Send(msg::DamageMessageB, 1);
        // All three are needed: in flight it is knocked down but not grounded, and on its hover it
        // counts as grounded too, so only the height tells that it has reached the floor itself.
        ASSERT_TRUE(WaitUntil([&] { return enemy->IsKnockedDown() && enemy->IsGrounded() && Height(enemy) < 0.01f; }));
        ASSERT_TRUE(WaitUntil([&] { return !enemy->IsKnockedDown(); }, 6));
        // It is up before its hover has fully climbed back, so the height gets two more seconds to
        // pass 0.17.
        EXPECT_TRUE(WaitUntil([&] { return Height(enemy) > 0.17f; }, 2));
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, OnlyTheCasterLooksForItsSparksAndAsItStarts) {
    // The same arena without its effect pool, made as a scene of its own because the pool must be
    // missing before a fighter starts.
    AddContent("scenes", "Sparkless: {extends: Arena, children: {Pools/EffectPool: remove}}");
    Load("Sparkless");
    Wait(1);
    // The loaded scene brings its own player, so the fixture's hero has to be looked up again.
    hero = Require(tag::PlayerTag);
    // Whatever loading and settling reported is dropped, so the counts below belong to the
    // fighters alone.
    engine->Errors().clear();
    for (const auto& [kind, stops] : {std::pair(prefab::EnemyFighterU, false), {prefab::EnemyFighterV, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        // The count is compared with a flag: no error for the claw, exactly one for the caster.
        EXPECT_EQ(TakeErrors("in Start: there is no pool 'EffectPool'"), stops);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// All that they leave and show is looked up as they start, so a scene short of the stage's pool stops them there.
TEST_F(HoverFighters, WithoutTheStagePoolBothStopAsTheyStart) {
    Pool(pool::StagePool).Object()->Destroy();
    Step();
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 2);
        EXPECT_EQ(OwnErrors(kind, "in Start: there is no pool 'StagePool'"), 1);
        // Destroyed rather than despawned, so a fighter whose start broke off cannot be handed out
        // again by the pool.
        enemy->Object()->Destroy();
        Step();
        engine->Errors().clear();
    }
}

TEST_F(HoverFighters, LeaveAHealOnlyAtTheFirstOfSixDraws) {
    UseScripts<LeaveLog>();
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << kind.Text() << " " << round);
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
            // The pool may hand out a fighter that already got its log in an earlier round;
            // another is added only where there is none.
            Ref<LeaveLog> log = enemy->Object()->Get<LeaveLog>();
            if (!log) log = enemy->Object()->Add<LeaveLog>();
            const int heals = LiveCount(prefab::PickupPrefabB);
            enemy->Send(msg::DamageMessageB, 9999);
            ASSERT_TRUE(Vanishes(enemy));
            // The log keeps the generator's state as the fighter leaves. A generator set to that
            // state repeats the draw, so the test knows beforehand whether this round owes a heal:
            // 0 out of 0 to 5 does, the other five do not.
            const bool heal = RandomGenerator(log->drawsAt).Range(0, 6) == 0;
            EXPECT_EQ(LiveCount(prefab::PickupPrefabB) - heals, heal);
            Wait(1.5f);
            Pool(pool::StagePool).DespawnAll();  // an earlier heal taken or run out would miscount the next
        }
    }
}

TEST_F(HoverFighters, TheClawHoversInPlaceForASecondAfterItRises) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        // The claw alone stays put after it rises; the caster is run through the same steps to
        // show the difference.
        const bool settles = kind == prefab::EnemyFighterU;
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        enemy->Send(msg::DamageMessageB, 1);
        // The layer marks the rise: it leaves kTarget when the blow throws the fighter and comes
        // back once it is up. Waiting for the return alone would end at once, before the fall had
        // begun.
        ASSERT_TRUE(WaitUntil([&] { return enemy->Layer() != layer::kTarget; }, 3));
        ASSERT_TRUE(WaitUntil([&] { return enemy->Layer() == layer::kTarget; }, 6));
        const float x = enemy->Position().x;
        Wait(0.9f);
        // Compared exactly, since the claw must not move at all in these 0.9 s, whereas the caster
        // must have moved by now.
        EXPECT_EQ(enemy->Position().x == x, settles);
        // Both must be under way within another 0.3 s, which places the end of the claw's pause
        // between 0.9 and 1.2 s after its rise.
        EXPECT_TRUE(WaitUntil([&] { return Abs(enemy->Position().x - x) > 0.005f; }, 0.3f));
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, HumOnlyWhileTheyHover) {
    const struct {
        const char* how;
        Message blow;
        int amount;
    } cases[] = {{"launched", msg::DamageMessageB, 1},
                 {"slammed to death", msg::DamageMessageD, 999},
                 {"thrown to death", msg::ThrowGrabMessage, 999}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterU, 0.8f);
        EXPECT_TRUE(AudioController::IsPlaying(sound::FighterUSoundHover));
        enemy->Send(each.blow, each.amount);
        Wait(0.5f);
        // A fighter that lived through the blow is handed back here; one that is dying leaves by
        // itself. Testing both flags keeps a fighter already gone, or on its way out, from being
        // despawned a second time.
        if (enemy->Object()->IsActive() && enemy->alive) Pool(pool::UnitPool).Despawn(*enemy);
        ASSERT_TRUE(Vanishes(enemy));
        // The hum fades rather than stops, so it gets half a second to die away.
        Wait(0.5f);
        EXPECT_FALSE(AudioController::IsPlaying(sound::FighterUSoundHover));
    }
}

TEST_F(HoverFighters, AStunTakesTheirHoverAndHumAtOnceAndTheRiseGivesThemBack) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        const Ref<GameObject> hover = enemy->Object()->FindChild(ObjectName("Hover"));
        enemy->Send(msg::StunHitMessage, 1);
        Step(2);
        // Two steps after the stun the support is already off while the body is still above 0.15,
        // so the hover is lost at the blow and not on reaching the floor.
        EXPECT_FALSE(hover->IsActive());
        EXPECT_GT(Height(enemy), 0.15f);
        // The hum fades out.
        Wait(0.5f);
        EXPECT_FALSE(AudioController::IsPlaying(sound::FighterUSoundHover));
        // Eight seconds cover the stun, the fall and the rise that switches the hover on again.
        EXPECT_TRUE(WaitUntil([&] { return hover->IsActive(); }, 8));
        EXPECT_TRUE(AudioController::IsPlaying(sound::FighterUSoundHover));
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, AFlinchDrawsTheDustsSizeButNoHurtClipOfTheirOnlyOne) {
    // A blow draws whether it sparks (and the spark's place, tilt and side), the token's roll for its holder, the
    // flinch's dust, and the caster's two hurt cries; the claw cries alike every time.
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        Wait(1.5f);
        // Read before the blow, because the holder of the token makes one draw more than the
        // others.
        const bool holdsToken = enemy->HasToken();
        const std::uint64_t before = State().random.State();
        // A copy of the generator looks ahead without using up a draw of the real one. Its first
        // value decides the spark: above 0.6 there is one, and it costs three more draws.
        RandomGenerator ahead(before);
        const int spark = ahead.Value() > 0.6f ? 3 : 0;
        enemy->Send(msg::DamageMessage, 1);
        // Counted before any step passes, so nothing but the blow has drawn. A claw without the
        // token that sparks makes 1 + 3 + 0 + 1 + 0 = 5 draws; a caster with the token and no
        // spark makes 1 + 0 + 1 + 1 + 2 = 5.
        EXPECT_EQ(DrawsSince(before), 1 + spark + (holdsToken ? 1 : 0) + 1 + (kind == prefab::EnemyFighterV ? 2 : 0));
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(HoverFighters, NeverStrikeCritically) {
    stage->critChance = 2;
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
        enemy->Send(msg::DamageMessage, 7);
        // What is measured is the blow the fighter takes: 7 sent must cost exactly 7, with nothing
        // added on top, however high the stage's chance is set.
        EXPECT_EQ(enemy->maxHp - enemy->hp, 7) << kind.Text();
    }
}

// The storm skill, hail and a partner's beam hold other fighters; nothing holds an ink spirit, so they only wound it.
TEST_F(HoverFighters, AreNeverHeldByWhatHoldsOthers) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
        enemy->hp = enemy->maxHp = 9999;
        for (int blow = 0; blow < 5; ++blow) {
            enemy->Send(msg::DamageMessageE, 1);
            // A step after each blow gives a hold the time to show, so the two checks below are
            // not read too early.
            Step();
            EXPECT_FALSE(enemy.As<Fighter>()->IsHeld());
            EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), 0);
        }
        // All five blows still wound: being immune to the hold does not turn the damage away.
        EXPECT_EQ(enemy->hp, 9999 - 5);
        Pool(pool::UnitPool).Despawn(*enemy);
        Step();
    }
}

TEST_F(HoverFighters, SlamsAndThrowsShowAPlainNumberFromTheFlightAndAKillingThrowNone) {
    const auto live = [](PrefabName shown) {
        int count = 0;
        // Spawned objects are matched by how their names begin, so a name that carries something
        // after the prefab's own still counts.
        for (int i = 0; i < Pool(pool::StagePool).Count(); ++i)
            count += Pool(pool::StagePool).GetSpawned(i)->GetName().Text().starts_with(shown.Text());
        return count;
    };
    const struct {
        const char* how;
        Message blow;
        // How many numbers and hit flashes are live 0.3 s after the blow. A plain strike shows one
        // of each, a slam or a throw has no flash, and a throw that kills shows neither.
        int amount, numbers, flashes;
    } cases[] = {{"struck", msg::DamageMessage, 1, 1, 1},
                 {"slammed", msg::DamageMessageD, 1, 1, 0},
                 {"slammed to death", msg::DamageMessageD, 999, 1, 0},
                 {"thrown", msg::ThrowGrabMessage, 1, 1, 0},
                 {"thrown to death", msg::ThrowGrabMessage, 999, 0, 0},
                 {"struck by a hazard", msg::HazardDamageMessage, 1, 1, 1},
                 {"thrown by a hazard", msg::HazardDamageMessageB, 1, 1, 0},
                 {"thrown to death by a hazard", msg::HazardDamageMessageB, 999, 0, 0}};
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV})
        for (const auto& each : cases) {
            SCOPED_TRACE(testing::Message() << kind.Text() << " " << each.how);
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
            enemy->Send(each.blow, each.amount);
            Wait(0.3f);
            EXPECT_EQ(live(prefab::DamageNumberPrefab), each.numbers);
            EXPECT_EQ(live(prefab::HitEffectPrefabA), each.flashes);
            // The last number has to run out before the next case begins, or it would be counted
            // there as well.
            ASSERT_TRUE(WaitUntil([&] { return live(prefab::DamageNumberPrefab) == 0; }, 2));
            if (enemy->Object()->IsActive() && enemy->alive) Pool(pool::UnitPool).Despawn(*enemy);
            ASSERT_TRUE(Vanishes(enemy));
        }
}

// Started by name, the forward flight carries them off the way they face on their hover, hurting nothing.
TEST_F(HoverFighters, AForwardLaunchByNameFliesThemTheWayTheyFaceOnTheirHover) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        Wait(0.5f);
        const int hp = enemy->hp;
        const float facing = enemy->Facing(), from = enemy->Position().x;
        enemy->Send(msg::ForwardLaunchRoutine);
        Wait(0.3f);
        EXPECT_TRUE(enemy->IsKnockedDown());
        // Multiplied by the facing, so a flight to either side comes out positive: facing -1 and
        // moving by -0.1 gives 0.1.
        EXPECT_GT((enemy->Position().x - from) * facing, 0.05f);
        EXPECT_EQ(enemy->hp, hp);
        // The lowest point is followed step by step, because the height at the end would not show
        // a dip to the floor in between.
        float lowest = Height(enemy);
        ASSERT_TRUE(WaitUntil(
            [&] {
                lowest = Min(lowest, Height(enemy));
                return !enemy->IsKnockedDown();
            },
            6));
        EXPECT_GT(lowest, 0.15f) << "it bounced on its hover";
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// Set down before a relayed blow, they are put on the floor itself; their hover lifts them again at once.
TEST_F(HoverFighters, ASnapToTheGroundPutsThemOnTheFloorAndTheirHoverLiftsThemAgain) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        Wait(0.5f);
        enemy->Send(msg::RelayPreHitMessageA);
        // Read before any step, so the message itself must have set the fighter down. A single
        // step later the hover has it back at its full height.
        EXPECT_NEAR(Height(enemy), 0, 1e-6f);
        EXPECT_TRUE(enemy->IsGrounded());
        Step();
        EXPECT_NEAR(Height(enemy), kHover, 0.011f);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, AnAirBlowAsItRisesNeverLeavesTheClawLockedUp) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const Ref<PooledEnemy> claw = SpawnSturdy(prefab::EnemyFighterU, 0.8f);
        // A slam always throws it; a heavy blow may only make it flinch.
        claw->Send(msg::DamageMessageD, 1);
        ASSERT_TRUE(WaitUntil([&] { return claw->IsKnockedDown() && claw->IsGrounded(); }));
        // Each round strikes 0.025 s later than the one before, from 1 s to 1.275 s after the
        // landing, so that the blow falls at many points of the rise.
        Wait(1 + 0.025f * static_cast<float>(round));
        // What holds other fighters: a blow from the air would seize and throw it.
        claw->Send(msg::DamageMessageE, 1);
        // Both signs of a finished rise are wanted: off the ground state and back on the layer
        // where it can be struck.
        EXPECT_TRUE(WaitUntil([&] { return !claw->IsKnockedDown() && claw->Layer() == layer::kTarget; }, 8));
        // Standing up is not proof enough. The claw must also go on to hurt the hero, which one
        // that is locked up would never do.
        claw->Send(msg::PickedMessage);
        EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 20));
        // The next round waits for health to drop below full, so it has to start full.
        health->FullHeal();
        Pool(pool::UnitPool).Despawn(*claw);
    }
}

// What holds other fighters strikes a spirit as a blow that needs no footing.
TEST_F(HoverFighters, AHoldingBlowInFlightSometimesOnlyMakesTheClawFlinch) {
    int flinches = 0, launches = 0;
    for (int round = 0; round < 12; ++round) {
        const Ref<PooledEnemy> claw = SpawnSturdy(prefab::EnemyFighterU, 0.8f);
        claw->Send(msg::DamageMessageD, 1);
        // Struck on the way down: a fresh launch lifts it again, a flinch lets it fall on.
        float last = Height(claw);
        // It is falling once it is off the ground and lower than at the last look. The height is
        // kept from step to step, since a slammed claw first goes up and would otherwise be struck
        // too early.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const float now = Height(claw);
                const bool falling = !claw->IsGrounded() && now < last;
                last = now;
                return falling;
            },
            3));
        claw->Send(msg::DamageMessageE, 1);
        const float struck = Height(claw);
        // Three steps are enough to tell the two apart: a fresh launch has it above the height at
        // which it was struck, a flinch leaves it dropping below.
        Step(3);
        (Height(claw) > struck ? launches : flinches)++;
        Pool(pool::UnitPool).Despawn(*claw);
    }
    // Which of the two a blow brings is left to chance, so no single round is checked; both must
    // merely turn up among the twelve.
    EXPECT_GT(flinches, 0);
    EXPECT_GT(launches, 0);
}

TEST_F(HoverFighters, TheirFlamesLickUpFromBelowTheirHoverAndTheirSparksStartLevelWithIt) {
    // Gathers the live objects of one prefab by address, so that two snapshots show which of them
    // are new.
    const auto spawnedOf = [](PrefabName prefab) {
        std::set<const GameObject*> found;
        for (int i = 0; i < Pool(pool::StagePool).Count(); ++i)
            if (const Ref<GameObject> each = Pool(pool::StagePool).GetSpawned(i);
                each->GetName().Text().starts_with(prefab.Text()))
                found.insert(each.Pointer());
        return found;
    };
    // It drifts by less than this in a step.
    constexpr float kDrift = 0.006f;
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = SpawnSturdy(kind, 0.8f);
        Wait(1);
        enemy->Send(msg::SpecialHitMessage, 1.5f);
        std::set<const GameObject*> flamesBefore, sparksBefore;
        int flames = 0, sparks = 0;
        for (int step = 0; step < 80; ++step) {
            // Taken before the step, while what appears is placed during it. The fighter may have
            // drifted in between, which is why kDrift widens the bounds below.
            const Vector3 at = enemy->Position();
            Step();
            const std::set<const GameObject*> flamesNow = spawnedOf(prefab::StatusEffectPrefabA);
            const std::set<const GameObject*> sparksNow = spawnedOf(prefab::StatusEffectPrefabB);
            for (const GameObject* flame : flamesNow) {
                // An object is measured only in the step in which it appears, because later it
                // need no longer be where it started.
                if (flamesBefore.contains(flame)) continue;
                const Vector3 offset = flame->Position() - at;
                EXPECT_LE(Abs(offset.x), 0.05f + kDrift);
                // Flames start between 0.02 and 0.1 below the fighter, give or take its drift.
                EXPECT_GE(offset.y, -0.1f - kDrift);
                EXPECT_LE(offset.y, -0.02f + kDrift);
                ++flames;
            }
            for (const GameObject* spark : sparksNow) {
                if (sparksBefore.contains(spark)) continue;
                const Vector3 offset = spark->Position() - at;
                EXPECT_LE(Abs(offset.x), 0.02f + kDrift);
                // Sparks start at the fighter's own height and 0.1 from it in depth, within 0.02
                // to either side.
                EXPECT_NEAR(offset.y, 0, kDrift);
                EXPECT_NEAR(offset.z, 0.1f, kDrift);
                ++sparks;
            }
            // Only the previous step is remembered, so an object that went back to the pool and
            // was handed out again later counts as new.
            flamesBefore = flamesNow;
            sparksBefore = sparksNow;
        }
        EXPECT_GT(flames, 4);
        EXPECT_GT(sparks, 10);
        Pool(pool::UnitPool).Despawn(*enemy);
        // Lets what is still burning go out: the next fighter begins with empty snapshots and
        // would take leftovers for its own.
        Wait(2);
    }
}

TEST_F(HoverFighters, TheClawFliesInOnePoseTheCasterTumblesAndEachFlinchesOneWay) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const bool tumbles = kind == prefab::EnemyFighterV;
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        enemy->hp = 9999;
        // The numbers of the hurt clips seen, out of four. After twelve blows it must hold just
        // the first, so no other was picked even once.
        std::set<int> hurts;
        for (int blow = 0; blow < 12; ++blow) {
            // A blow may knock the fighter down, so the next waits until it stands again; one
            // struck while down would not show its flinch.
            ASSERT_TRUE(WaitUntil([&] { return enemy->IsGrounded() && !enemy->IsKnockedDown(); }, 6));
            enemy->Send(msg::DamageMessage, 1);
            const ClipName kHurts[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC,
                                       clip::EnemyClipHurtD};
            for (int i = 0; i < 4; ++i)
                if (bones->IsPlaying(kHurts[i])) hurts.insert(i);
            Wait(0.5f);
        }
        EXPECT_EQ(hurts, std::set<int>{0});
        // Slammed, it bounces three times or more.
        enemy->Send(msg::DamageMessageD, 1);
        bool faceDown = false;
        ASSERT_TRUE(WaitUntil(
            [&] {
                // Gathered over the whole flight, since the face-down clip may play for only a
                // part of it.
                faceDown |= bones->IsPlaying(clip::EnemyClipFallB);
                return !enemy->IsKnockedDown();
            },
            8));
        EXPECT_EQ(faceDown, tumbles);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, AFallToTheFloorStartsWithAHopWhereverTheBlowFindsThem) {
    const struct {
        const char* how;
        PrefabName kind;
        Message blow;
        int amount;
        float before;  ///< Until the launch.
    } cases[] = {{"caster knocked off its hover", prefab::EnemyFighterV, msg::DamageMessageB, 1, 0},
                 {"claw stunned", prefab::EnemyFighterU, msg::StunHitMessage, 1, 0.2f},
                 {"claw struck down", prefab::EnemyFighterU, msg::DamageMessage, 999, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        const Ref<PooledEnemy> enemy = Spawn(each.kind, 0.8f);
        Wait(1);
        enemy->Send(each.blow, each.amount);
        Wait(each.before);
        // The height at the launch: for the stunned claw this is 0.2 s after the blow, for the
        // other two the moment they are struck.
        const float struck = Height(enemy);
        // Starting from the struck height, a fighter that merely dropped would end with a rise of
        // 0, so the check below needs a real hop.
        float highest = struck;
        for (int step = 0; step < 20; ++step) {
            Step();
            highest = Max(highest, Height(enemy));
        }
        // The hop speed lifts it about 0.09.
        EXPECT_GT(highest - struck, 0.06f);
        if (enemy->Object()->IsActive() && enemy->alive) Pool(pool::UnitPool).Despawn(*enemy);
        ASSERT_TRUE(Vanishes(enemy));
    }
}

TEST_F(HoverFighters, AFlinchHoldsTheClawStillButTheCasterDriftsOnThroughIt) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const bool drifts = kind == prefab::EnemyFighterV;
        // Far off, it makes for its target.
        const Ref<PooledEnemy> enemy = Spawn(kind, 1.2f);
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        enemy->hp = 9999;
        Wait(1);
        enemy->Send(msg::DamageMessage, 1);
        ASSERT_TRUE(bones->IsPlaying(clip::EnemyClipHurtA));
        const float x = enemy->Position().x;
        Wait(0.25f);
        // The same clip is checked before and after the quarter second, so any movement measured
        // falls within the flinch and not after it.
        ASSERT_TRUE(bones->IsPlaying(clip::EnemyClipHurtA));
        // A shift of 0.005 is the line between still and drifting: the caster has to pass it and
        // the claw must not.
        EXPECT_EQ(Abs(enemy->Position().x - x) > 0.005f, drifts);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, OnlyTheCastersHoverGoesOutWithASound) {
    const struct {
        const char* how;
        Message blow;
        int amount;
        float until;
    } cases[] = {{"struck down", msg::DamageMessage, 999, 0.1f}, {"stunned", msg::StunHitMessage, 1, 0.1f}};
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV})
        for (const auto& each : cases) {
            SCOPED_TRACE(testing::Message() << kind.Text() << " " << each.how);
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
            // At least 2 hit points, so the stun's single point cannot kill and each case stays
            // what its label says; the blow of 999 still does.
            enemy->hp = Max(enemy->hp, 2);
            Wait(1);
            // Cuts off what an earlier case may have left playing, so that the sound can come only
            // from this blow.
            AudioController::Stop(sound::FighterUSoundHoverOff);
            enemy->Send(each.blow, each.amount);
            Wait(each.until);
            EXPECT_EQ(AudioController::IsPlaying(sound::FighterUSoundHoverOff), kind == prefab::EnemyFighterV);
            if (enemy->Object()->IsActive() && enemy->alive) Pool(pool::UnitPool).Despawn(*enemy);
            ASSERT_TRUE(Vanishes(enemy));
        }
}

TEST_F(HoverFighters, EveryDriftGoesAtOneSpeed) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.3f);
        const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
        // While one of these clips plays the fighter is not simply drifting, so such steps are
        // left out of the count.
        const ClipName kOwnClips[] = {clip::FighterUClipStrike, clip::FighterVClipShoot, clip::FighterVClipRise,
                                      clip::EnemyClipHurtA};
        enemy->hp = 9999;
        int slow = 0, steady = 0;
        for (int step = 0; step < 20 * kStepsPerSecond; ++step) {
            // Twenty seconds beside the fighter would wear the hero down, so he is healed before
            // each step.
            health->FullHeal();
            const Vector3 from = enemy->Position();
            Step();
            if (enemy->IsKnockedDown() || bones->IsPlayingAny(kOwnClips)) continue;
            // Along the lane's edge, or up against the hero, only one part of a step is left.
            const Vector3 moved = enemy->Position() - from;
            if (moved.x == 0 || moved.z == 0) continue;
            // The rise and fall of the hover is left out, and the length of one step is turned
            // into a speed per second.
            const float speed = moved.WithY(0).Length() * kStepsPerSecond;
            // A step counts as slow between 0.05 and 0.14 and as steady within 0.005 of 0.15. One
            // at 0.1 would betray a second, slower gait.
            slow += speed > 0.05f && speed < 0.14f;
            steady += Abs(speed - 0.15f) < 0.005f;
        }
        // The step that runs into an edge is cut short there.
        EXPECT_LE(slow, 2);
        // More than two seconds of steady drift must be seen, or a fighter that hardly moved would
        // pass on the slow count alone.
        EXPECT_GT(steady, 2 * kStepsPerSecond);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

// Its last step in may stop a rounding beyond its aim point, 0.1 beside the hero; it strikes from there all the same.
TEST_F(HoverFighters, TheClawComesBesideAStandingHeroAndRakesHim) {
    const Ref<PooledEnemy> claw = Spawn(prefab::EnemyFighterU, 0.3f);
    const Ref<BoneAnimation> bones = claw->Model()->Get<BoneAnimation>();
    claw->hp = 9999;
    EXPECT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterUClipStrike); }, 4));
    EXPECT_NEAR(Abs(claw->Position().x - hero->Position().x), 0.1f, 0.003f);
}

TEST_F(HoverFighters, AStunCutsTheClawsRakeAndBobShort) {
    const Ref<PooledEnemy> claw = Spawn(prefab::EnemyFighterU, 0.8f);
    const Ref<BoneAnimation> bones = claw->Model()->Get<BoneAnimation>();
    claw->hp = 9999;
    // Started by name, so the rake begins at once and does not wait for the claw to come within
    // reach.
    claw->Send(msg::EnemyAttackRoutine);
    Step(3);
    // The rake must be running first, otherwise its absence after the stun would prove nothing.
    ASSERT_TRUE(bones->IsPlaying(clip::FighterUClipStrike));
    claw->Send(msg::StunHitMessage, 1);
    Step(2);
    EXPECT_FALSE(bones->IsPlaying(clip::FighterUClipStrike));
    EXPECT_FALSE(bones->IsPlaying(clip::FighterUClipHover));
    EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipStun));
}

TEST_F(HoverFighters, TheClawsRakeLeavesItsBobRunningAsItStrikes) {
    const Ref<PooledEnemy> claw = Spawn(prefab::EnemyFighterU, 0.8f);
    const Ref<BoneAnimation> bones = claw->Model()->Get<BoneAnimation>();
    claw->Send(msg::EnemyAttackRoutine);
    Wait(0.3f);
    ASSERT_TRUE(bones->IsPlaying(clip::FighterUClipHover));
    const float bob = bones->State(clip::FighterUClipHover).time;
    Wait(0.15f);
    ASSERT_TRUE(bones->IsPlaying(clip::FighterUClipStrike));
    // The strike and the bob play side by side, and the bob's own time has moved on over the last
    // 0.15 s, so it is running and not merely frozen beneath the strike.
    EXPECT_GT(bones->State(clip::FighterUClipHover).time, bob);
}

TEST_F(HoverFighters, TheCasterRightInFrontOfItsTargetMakesForItsLeftToShoot) {
    // Backing away from a target at the same x only moves it in depth; only its aim can take it aside.
    const Ref<PooledEnemy> caster = Spawn(prefab::EnemyFighterV, 0, 0.05f);
    EXPECT_TRUE(WaitUntil([&] { return caster->Position().x < hero->Position().x - 0.25f; }, 6));
}

TEST_F(HoverFighters, DriftingAtOneSpeedTheyNeverDrawAGait) {
    // Facing a target with no health to watch, they only hover: no step of theirs draws more than another.
    const Ref<GameObject> post = Make("{layer: 24}");
    post->SetPosition(hero->Position() + Vector3{0.6f, 0, 0});
    stage->targetCount = 1;
    HoldSideChecks();
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 1.2f);
        enemy->Send(msg::SetTargetMessage, post);
        Wait(1);  // past the patter of its arrival
        // The different numbers of draws a step has made. One entry left after five seconds means
        // that all steps drew alike, whether that is none or some; a gait chosen now and then
        // would add a second.
        std::set<int> draws;
        for (int step = 0; step < 5 * kStepsPerSecond; ++step) {
            const std::uint64_t before = State().random.State();
            Step();
            draws.insert(DrawsSince(before));
        }
        EXPECT_EQ(draws.size(), 1u);
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, TheCasterTurnedEdgeOnIdlesAndInAFlightBobsNoMore) {
    const Ref<PooledEnemy> caster = Spawn(prefab::EnemyFighterV, 1.2f);
    const Ref<BoneAnimation> bones = caster->Model()->Get<BoneAnimation>();
    caster->hp = 9999;
    Wait(1);
    // A scale of 0 has no sign, so the model faces neither left nor right and neither drift clip
    // fits.
    caster->Model()->SetScaleX(0);
    Wait(0.4f);
    EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipIdle));
    EXPECT_FALSE(bones->IsPlaying(clip::FighterVClipHoverForward));
    EXPECT_FALSE(bones->IsPlaying(clip::FighterVClipHoverBack));
    // Slammed, it keeps its hover but not its bob.
    caster->Model()->SetScaleX(1);
    // The facing is restored first, so that the bob's absence comes from the flight and not from
    // the model being edge on.
    caster->Send(msg::DamageMessageD, 1);
    Step(3);
    ASSERT_TRUE(caster->IsKnockedDown());
    EXPECT_FALSE(bones->IsPlaying(clip::FighterUClipHover));
}

// Only the panel shuts: a delayed bar still held after the hit stays held for the rest of its moment.
TEST_F(HoverFighters, TheirBarFoldsAtOnceWhenAskedByName) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> enemy = Spawn(kind, 0.8f);
        enemy->hp = enemy->maxHp = 9999;
        // Half the health goes in one blow, from 9999 to 4999, so the delayed bar has a long way
        // to fall and a clear difference between held at 1 and let go.
        enemy->Send(msg::DamageMessage, 5000);
        Wait(0.1f);
        const Ref<GameObject> panel = enemy->FindChild(ObjectName("Bar"));
        const Ref<UiProgressBar> delayed = enemy->FindChild(ObjectName("Bar/Delayed"))->Get<UiProgressBar>();
        // The panel must be open before it is asked to shut, or the check after it would pass
        // without the message.
        ASSERT_GT(panel->LocalScale().y, 0);
        enemy->Send(msg::HideBar);
        EXPECT_EQ(panel->LocalScale().y, 0);
        Step(3);
        // Read again some steps later, so that a bar which opened itself again would be caught.
        EXPECT_EQ(panel->LocalScale().y, 0);
        EXPECT_EQ(delayed->GetValue(), 1) << "still held";
        Wait(0.4f);
        EXPECT_LT(delayed->GetValue(), 1) << "let go once the hold is over";
        Pool(pool::UnitPool).Despawn(*enemy);
    }
}

TEST_F(HoverFighters, OnlyTheClawThrownKnocksOverWhatItMeets) {
    for (const PrefabName kind : {prefab::EnemyFighterU, prefab::EnemyFighterV}) {
        SCOPED_TRACE(kind.Text());
        const bool knocks = kind == prefab::EnemyFighterU;
        const Ref<PooledEnemy> thrown = Spawn(kind), neighbour = Spawn(prefab::EnemyFighterB);
        thrown->Send(msg::ThrowGrabMessage, 8);
        ASSERT_TRUE(WaitUntil([&] { return thrown->IsKnockedDown(); }, 1));
        // Put where the thrown fighter is but down on the ground, so that the two meet although
        // one of them flies at hover height.
        neighbour->SetPosition(thrown->Position().WithY(kGroundY));
        Step(2);
        // The collision costs the neighbour one point and knocks it over; beside a thrown caster
        // it keeps all its health and stays on its feet.
        EXPECT_EQ(neighbour->maxHp - neighbour->hp, knocks ? 1 : 0);
        EXPECT_EQ(neighbour->IsKnockedDown(), knocks);
        Pool(pool::UnitPool).Despawn(*thrown);
        Pool(pool::UnitPool).Despawn(*neighbour);
    }
}

TEST_F(HoverFighters, TheCasterDriftsWithItsOwnClipsRatherThanItsGaitRunBackwards) {
    const Ref<PooledEnemy> caster = Spawn(prefab::EnemyFighterV, 1.2f);
    const Ref<BoneAnimation> bones = caster->Model()->Get<BoneAnimation>();
    bool forward = false, back = false;
    // The two clips need not play together, so each is noted when it is seen and the wait ends
    // once both have been.
    EXPECT_TRUE(WaitUntil(
        [&] {
            forward |= bones->IsPlaying(clip::FighterVClipHoverForward);
            back |= bones->IsPlaying(clip::FighterVClipHoverBack);
            return forward && back;
        },
        20));
}

// Handed out again between its bands, where no drift of its own moves it, the caster keeps the step its last life took
// on its way to shoot: it hovers on forward, as that life went, rather than backing off.
TEST_F(HoverFighters, TheCasterHandedOutAgainHoversOnTheWayItsLastLifeWent) {
    const Ref<PooledEnemy> caster = Spawn(prefab::EnemyFighterV, 0.6f);
    caster->hp = caster->maxHp = 9999;
    // Between its bands only the token's run at its shooting place moves it.
    caster->Send(msg::PickedMessage);
    const float from = caster->Position().x;
    // A move of 0.02 towards smaller x shows that the caster is on its way to shoot, which sets
    // the step its next life is to inherit.
    ASSERT_TRUE(WaitUntil([&] { return caster->Position().x < from - 0.02f; }, 10));
    Pool(pool::UnitPool).Despawn(*caster);
    Step();
    // The pool must hand out the very same fighter, since what is tested is something it carries
    // over from its last life.
    ASSERT_EQ(Spawn(prefab::EnemyFighterV, 0.5f), caster);
    const Ref<BoneAnimation> bones = caster->Model()->Get<BoneAnimation>();
    Wait(0.6f);
    // Both clips may be blended at once, so their weights are compared: the heavier one is the way
    // it is seen to go.
    EXPECT_GT(bones->State(clip::FighterVClipHoverForward).weight, bones->State(clip::FighterVClipHoverBack).weight);
}

// A caster whose prefab gives it the second voice cries in it, struck and as it falls, and never in the first.
TEST_F(HoverFighters, ACasterGivenTheSecondVoiceCriesInItAsItIsStruckAndAsItFalls) {
    // Differs from the caster in nothing but the voice, so the two rounds can be compared cry by
    // cry.
    AddContent("prefabs", "HoarseCaster: {extends: EnemyFighterV, EnemyFighterV: {altVoice: true}}");
    const SoundId cries[] = {sound::EnemySoundCryA, sound::EnemySoundCryB, sound::FighterVSoundCryAlt,
                             sound::FighterVSoundDefeatAlt};
    for (const auto& [kind, second] : {std::pair{prefab::EnemyFighterV, false}, {PrefabName("HoarseCaster"), true}}) {
        SCOPED_TRACE(kind.Text());
        bool heard[4] = {};
        const auto listen = [&] {
            // Once heard, a cry stays noted: it may be over by the next look, and the check comes
            // only after all the lives.
            for (int i = 0; i < 4; ++i) heard[i] = heard[i] || AudioController::IsPlaying(cries[i]);
        };
        for (int life = 0; life < 12; ++life) {
            const Ref<PooledEnemy> caster = Spawn(kind, 0.6f);
            // Eleven points for eleven blows of one: ten strike it and the last fells it, so each
            // life brings out both the cries of pain and the cry of defeat.
            caster->hp = 11;
            for (int blow = 0; blow < 11; ++blow) {
                caster->Send(msg::DamageMessage, 1);
                // Listened for right after the blow, before any step could let a short cry run
                // out.
                listen();
                Step(3);
            }
            ASSERT_TRUE(Vanishes(caster));
        }
        // Struck, then as it falls.
        EXPECT_EQ(heard[0], !second);
        EXPECT_EQ(heard[1], !second);
        EXPECT_EQ(heard[2], second);
        EXPECT_EQ(heard[3], second);
    }
}

}  // namespace
}  // namespace cinder
