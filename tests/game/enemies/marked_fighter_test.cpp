#include <algorithm>
#include <set>
#include <span>

#include "enemy_test.h"
#include "game/enemies/juggling_fighter.h"
#include "game/enemies/marked_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

/// Opens the one step of a vanish to the tests.
struct VanishNow : PooledEnemy {
    using PooledEnemy::Vanish;
};

/// Opens an enemy's rise or fall to the tests.
struct Rising : PooledEnemy {
    using PooledEnemy::VerticalSpeed;
};

class MarkedFighters : public EnemyTest {
protected:
    /// Hits it until it shows the mark; every hit that falls below nine tenths shows it.
    Ref<MarkedFighter> Marked(PrefabName kind = prefab::EnemyFighterJ, float away = 0.15f) {
        stage->upgradeBonusA = 1;
        const Ref<MarkedFighter> fighter = Spawn(kind, away).As<MarkedFighter>();
        fighter->guardChance = 0;
        fighter->hp = fighter->maxHp = 100;
        while (!fighter->MarkShown() && fighter->hp > 1) {
            fighter->Send(msg::DamageMessage, 5);
            Wait(0.7f);
        }
        // A jab's knock back takes it out of reach for a while, the mark's layer too, until it is up again.
        EXPECT_TRUE(WaitUntil([&] { return fighter->Layer() == layer::kFinisher; }, 5));
        return fighter;
    }

    /// Holds it in its daze, too tough to fall and with no guard up.
    Ref<MarkedFighter> Dazed(PrefabName kind, float away) {
        const Ref<MarkedFighter> fighter = Spawn(kind, away).As<MarkedFighter>();
        fighter->hp = 999;
        fighter->guardChance = 0;
        // A hit that does not hold it may throw it: the next is struck once it is back on its feet.
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (!fighter->IsHeld() && fighter->IsGrounded() && !fighter->IsKnockedDown())
                    fighter->Send(msg::DamageMessageE, 0);
                return fighter->IsHeld();
            },
            5));
        return fighter;
    }
};

TEST_F(MarkedFighters, AFinisherEndsItsLifeAndFreesItsSlot) {
    // They take turns and share the round of finishers. The signalman stands off, or it would blink away from the hero.
    const std::pair<PrefabName, float> kinds[] = {
        {prefab::EnemyFighterJ, 0.15f}, {prefab::EnemyFighterR, 0.6f}, {prefab::EnemyFighterT, 0.15f}};
    for (int life = 1; life <= 5; ++life) {
        SCOPED_TRACE(life);
        const auto [kind, away] = kinds[life % 3];
        const Ref<MarkedFighter> fighter = Marked(kind, away);
        ASSERT_TRUE(fighter->MarkShown());
        EXPECT_EQ(fighter->Layer(), layer::kFinisher);
        const int combo = stage->combo.comboCount;
        fighter->SendRequired(msg::CounterMessage);
        EXPECT_EQ(stage->combo.comboCount, combo + 1);
        EXPECT_EQ(fighter->Layer(), layer::kDead);
        EXPECT_EQ(fighter->hp, 0);
        // The four are shown in turn; the fifth starts the round again.
        EXPECT_EQ(std::ranges::count(stage->sharedFlags, true), life == 5 ? 1 : life);
        ASSERT_TRUE(WaitUntil([&] { return !fighter->Object()->IsActive(); }, 8));
        EXPECT_EQ(TakenSlots(), 0);
        EXPECT_EQ(stage->groupA.aliveCount, 0);
        EXPECT_EQ(stage->groupA.killedCount, life);
        EXPECT_EQ(LiveCount(prefab::FighterRPrefabDash), 0);
        Wait(2);
    }
}

TEST_F(MarkedFighters, TheFourthFinisherOfTheRoundLiftsAndSlamsTheSignalmanAndThrowsTheOthersOverhead) {
    const struct {
        PrefabName kind;
        float away;
        ClipName victimsClip;
    } cases[] = {{prefab::EnemyFighterR, 0.6f, clip::FinisherClipPoseB},
                 {prefab::EnemyFighterT, 0.15f, clip::FinisherClipThrow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.Text());
        const Ref<MarkedFighter> fighter = Marked(c.kind, c.away);
        ASSERT_TRUE(fighter->MarkShown());
        stage->sharedFlags = {false, true, true, true, false};
        fighter->SendRequired(msg::CounterMessage);
        EXPECT_TRUE(stage->sharedFlags[4]);
        Wait(0.4f);
        EXPECT_TRUE(fighter->Model()->Get<BoneAnimation>()->IsPlaying(c.victimsClip));
        ASSERT_TRUE(WaitUntil([&] { return !fighter->Object()->IsActive(); }, 8));
        Wait(2);
    }
}

TEST_F(MarkedFighters, TheSignalmansLightHurtsAndABlowPutsOutItsCharge) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    EXPECT_TRUE(HeroGetsHurt(4));
    const Ref<BoneAnimation> bones = signalman->Model()->Get<BoneAnimation>();
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterRClipDashCharge); }, 3));
    EXPECT_EQ(LiveCount(prefab::FighterRPrefabDash), 1);
    // Charging, it turns to a hero who crosses over.
    const float side = Sign(hero->Position().x - signalman->Position().x);
    hero->SetX(signalman->Position().x - side * 0.6f);
    Step(2);
    EXPECT_EQ(signalman->Facing(), -side);
    signalman->Send(msg::DamageMessage, 1);
    EXPECT_EQ(LiveCount(prefab::FighterRPrefabDash), 0);
}

TEST_F(MarkedFighters, TheSignalmanBlinksBeyondANearHeroWhereThereIsRoom) {
    const Ref<GameObject> leftWall = Require(object::LeftWallMarker);
    const float heroX = hero->Position().x, farZ = Require(object::BackLimitMarker)->Position().z,
                nearZ = Require(object::FrontLimitMarker)->Position().z;
    for (const auto& [wallGap, side] : {std::pair{2.f, -1.f}, {0.6f, 1.f}}) {
        SCOPED_TRACE(wallGap);
        leftWall->SetX(heroX - wallGap);
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.3f);
        signalman->hp = 99999;
        // A second life keeps the first one's wait since its last blink.
        ASSERT_TRUE(WaitUntil([&] { return signalman->Layer() == layer::kDead; }, 8));
        ASSERT_TRUE(WaitUntil([&] { return signalman->Layer() != layer::kDead; }, 1));
        const Vector3 place = signalman->Position();
        // It stands again facing the hero, at once, measured from where he is now: its swings may have shoved him.
        const float heroNow = hero->Position().x;
        EXPECT_EQ(signalman->Facing(), -side);
        EXPECT_GE((place.x - heroNow) * side, 0.6f);
        EXPECT_LE((place.x - heroNow) * side, 0.7f);
        EXPECT_LE(place.z, farZ + 0.06f);
        EXPECT_GE(place.z, nearZ - 0.06f);
        Pool(pool::UnitPool).Despawn(*signalman);
    }
}

TEST_F(MarkedFighters, TheSignalmanBlinksToAnyDepthUpToALittleBeyondEitherLimit) {
    const float farZ = Require(object::BackLimitMarker)->Position().z,
                nearZ = Require(object::FrontLimitMarker)->Position().z;
    float least = 1, most = -1;
    for (int blink = 0; blink < 12; ++blink) {
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.3f);
        signalman->hp = 99999;
        ASSERT_TRUE(WaitUntil([&] { return signalman->Layer() == layer::kDead; }, 8));
        ASSERT_TRUE(WaitUntil([&] { return signalman->Layer() != layer::kDead; }, 1));
        least = std::min(least, signalman->Position().z);
        most = std::max(most, signalman->Position().z);
        Pool(pool::UnitPool).Despawn(*signalman);
    }
    EXPECT_GE(least, nearZ - 0.06f);
    EXPECT_LE(most, farZ + 0.06f);
    EXPECT_TRUE(least < nearZ + 0.06f || most > farZ - 0.06f) << "it comes up near an edge too";
}

// Its idle stops under each busy clip and is played again, whole and from its start, the step nothing busy plays.
TEST_F(MarkedFighters, TheSignalmansIdleStopsUnderItsBusyClipsAndComesBackWhole) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 2);
    const Ref<BoneAnimation> bones = signalman->Model()->Get<BoneAnimation>();
    const ClipName busy[] = {clip::FighterRClipTeleportIn, clip::FighterRClipDashWindUp, clip::FighterRClipDashCharge,
                             clip::FighterRClipSwipe, clip::FighterRClipDashRecover};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterRClipDashWindUp); }, 3));
        Step();
        EXPECT_FALSE(bones->IsPlaying(clip::EnemyClipIdle));
        ASSERT_TRUE(WaitUntil([&] { return !bones->IsPlayingAny(busy); }, 3));
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::EnemyClipIdle); }, 0.05f));
        EXPECT_EQ(bones->State(clip::EnemyClipIdle).weight, 1) << "it does not ease back in";
    }
}

TEST_F(MarkedFighters, TheSignalmanLooksForItsDepthLimitsAndItsLightAsItStartsNotAsItBlinksOrSwings) {
    const struct {
        ObjectName marker;  ///< None for the light's pool.
        std::string_view cause;
    } cases[] = {{object::BackLimitMarker, "no active object is named BackLimitMarker"},
                 {object::FrontLimitMarker, "no active object is named FrontLimitMarker"},
                 {{}, "there is no pool 'EffectPool'"}};
    for (const auto& [marker, cause] : cases) {
        SCOPED_TRACE(cause);
        SetUp();  // a fresh arena
        (marker ? Require(marker) : Pool(pool::EffectPool).Object())->Destroy();
        Step();
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 2);
        EXPECT_EQ(OwnErrors(prefab::EnemyFighterR, Concat("in Start: ", cause)), 1);
        EXPECT_EQ(OwnErrors(prefab::EnemyFighterR, cause), 1);  // and not as it was spawned
        Pool(pool::UnitPool).Despawn(*signalman);
        TakeErrors("");  // the walk-on failures of a stage short of them
    }
}

TEST_F(MarkedFighters, TheSignalmanRollsForNoGuardAsABlowLands) {
    // It has none: a blow draws as much on it as on one that a stagger has left unguardable.
    int draws[2] = {};
    for (const bool unguardable : {false, true}) {
        SCOPED_TRACE(unguardable);
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 2);
        signalman->hp = signalman->maxHp = 9999;
        Wait(1);  // on its feet, as the last life was not
        if (unguardable) signalman->Send(msg::SetUnguardable);
        State().random = RandomGenerator(5);
        const std::uint64_t before = State().random.State();
        signalman->Send(msg::DamageMessage, 1);
        draws[unguardable] = DrawsSince(before);
        Pool(pool::UnitPool).Despawn(*signalman);
        Step();
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(MarkedFighters, ALaunchedSignalmanCanBeJuggledForOneAndAHalfSecondsButABodyThrownIntoItPassesThrough) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    signalman->Send(msg::DamageMessageD, 10);
    Step();
    EXPECT_EQ(signalman->hp, 99999);
    EXPECT_FALSE(signalman->IsKnockedDown());
    signalman->Send(msg::DamageMessageB, 1);
    Wait(1.3f);
    EXPECT_NE(signalman->Layer(), layer::kDead);
    Wait(0.3f);
    EXPECT_EQ(signalman->Layer(), layer::kDead);
}

TEST_F(MarkedFighters, TheSignalmanBlinksAwayAsItLandsBesideTheHero) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    const Ref<BoneAnimation> bones = signalman->Model()->Get<BoneAnimation>();
    signalman->Send(msg::DamageMessageB, 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            hero->SetPosition(signalman->Position().WithY(hero->Position().y) + kRight * 0.2f);
            return bones->IsPlaying(clip::EnemyClipGetUp) || bones->IsPlaying(clip::FighterRClipTeleportOut);
        },
        4));
    Step();
    EXPECT_TRUE(bones->IsPlaying(clip::FighterRClipTeleportOut));
}

TEST_F(MarkedFighters, TheSignalmanAndTheWarderLeaveThreePickupsEveryTime) {
    const auto pickups = [] {
        return LiveCount(prefab::PickupPrefabA) + LiveCount(prefab::PickupPrefabB) + LiveCount(prefab::PickupPrefabC);
    };
    for (const auto& [kind, away] : {std::pair{prefab::EnemyFighterR, 0.6f}, std::pair{prefab::EnemyFighterT, 0.6f}}) {
        for (int life = 1; life <= 4; ++life) {
            SCOPED_TRACE(Concat(kind.Text(), " ", life));
            const Ref<PooledEnemy> fighter = Spawn(kind, away);
            const int before = pickups();
            fighter->Send(msg::DamageMessageB, 99999);
            ASSERT_TRUE(Vanishes(fighter));
            EXPECT_EQ(pickups() - before, 3);
        }
    }
}

TEST_F(MarkedFighters, TheSignalmansCoinsFlyFromAboveItsFeetAndItsRareBladeComesOnlyWhileTheStageGivesThem) {
    int blades = 0;
    for (const bool open : {false, true}) {
        stage->rareDropOpen = open;
        for (int life = 1; life <= (open ? 150 : 30); ++life) {
            SCOPED_TRACE(life);
            const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
            const float feet = signalman->Position().y;
            std::vector<const GameObject*> before;
            for (const GameObject* each : AllObjects())
                if (each->IsActive()) before.push_back(each);
            const int bladesBefore = LiveCount(prefab::ItemPickupPrefab);
            ((*signalman).*&VanishNow::Vanish)();
            for (const GameObject* each : AllObjects())
                if (each->IsActive() && each->GetName().Text().starts_with(prefab::PickupPrefabA.Text()) &&
                    std::ranges::find(before, each) == before.end()) {
                    EXPECT_GT(each->Position().y, feet);
                    EXPECT_LE(each->Position().y, feet + 0.15f);
                }
            const int blade = LiveCount(prefab::ItemPickupPrefab) - bladesBefore;
            EXPECT_TRUE(open || blade == 0);
            blades += blade;
            Step();
        }
    }
    // One life in 33 leaves a blade.
    EXPECT_GT(blades, 0);
}

TEST_F(MarkedFighters, TheBosunAndTheWarderNowAndThenLeaveTheirOwnBladeWhileTheStageGivesThem) {
    const std::pair<PrefabName, int> kJugglers[] = {{prefab::EnemyFighterJ, 8}, {prefab::EnemyFighterT, 10}};
    for (const auto& [fighter, own] : kJugglers) {
        SCOPED_TRACE(fighter.Text());
        for (const bool open : {false, true}) {
            std::vector<SpriteName> blades;
            for (int life = 0; life < 300; ++life) {
                // The stage closes after two blades; here it stays as the case sets it.
                stage->rareDropOpen = open;
                stage->rarePickupCount = 0;
                const Ref<PooledEnemy> juggler = Spawn(fighter, 0.6f);
                ((*juggler).*&VanishNow::Vanish)();
                for (GameObject* each : AllObjects())
                    if (each->IsActive() && each->GetName().Text().starts_with(prefab::ItemPickupPrefab.Text())) {
                        blades.push_back(each->FindChild(ObjectName("Visual"))->Get<Sprite>()->GetSprite());
                        Pool(pool::ItemPool).Despawn(Ref<GameObject>(each));
                    }
            }
            // About one life in twenty for the bosun, one in thirty-three for the warder.
            EXPECT_EQ(blades.empty(), !open);
            EXPECT_LT(blades.size(), 30U);
            for (SpriteName blade : blades) EXPECT_EQ(blade, sprite::Costume.Numbered(own));
        }
    }
}

TEST_F(MarkedFighters, TheSignalmanFallsTwiceAsFastInItsOwnClips) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    const Ref<BoneAnimation> bones = signalman->Model()->Get<BoneAnimation>();
    const float feet = signalman->Position().y;
    // Dropped from 0.2 at gravity 9 it would take 0.21 s; at twice the speed, 0.15 s.
    signalman->Object()->SetPosition(signalman->Position() + kUp * 0.2f);
    bones->Play(clip::FighterRClipTeleportOut);
    EXPECT_TRUE(WaitUntil([&] { return signalman->Position().y <= feet + 0.001f; }, 0.17f));
}

TEST_F(MarkedFighters, TheSignalmanCriesWithItsOwnVoiceWhenStruckOrStunned) {
    const SoundId own[] = {sound::FighterRSoundHurt, sound::FighterRSoundDefeat};
    const SoundId shared[] = {sound::EnemySoundCryA, sound::EnemySoundCryB};
    for (const Message hit : {msg::DamageMessage, msg::StunHitMessage}) {
        SCOPED_TRACE(hit.Text());
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
        signalman->hp = 99999;
        int cries = 0, wrong = 0;
        for (int blow = 0; blow < 30; ++blow) {
            for (const SoundId sound : own) AudioController::Stop(sound);
            signalman->Send(hit, 1);
            Step(2);
            for (const SoundId sound : own) cries += AudioController::IsPlaying(sound);
            for (const SoundId sound : shared) wrong += AudioController::IsPlaying(sound);
            Wait(2);
        }
        EXPECT_GT(cries, 0);
        EXPECT_EQ(wrong, 0);
        Pool(pool::UnitPool).Despawn(*signalman);
        Step();
    }
}

// Its second death voice is the ink spirits' last moan, which the drudge shares.
TEST_F(MarkedFighters, TheSignalmansHeadDropsAtItsDefeatWithItsOwnDeathVoiceNotTheClinkOfADrop) {
    const SoundId own[] = {sound::FighterRSoundFinalBlow, sound::EnemySoundDefeatB};
    const SoundId clinks[] = {sound::EnemySoundDropA, sound::EnemySoundDropB};
    const auto playing = [](std::span<const SoundId> sounds) {
        return std::ranges::any_of(sounds, [](SoundId sound) { return AudioController::IsPlaying(sound); });
    };
    int heads = 0, moans = 0;
    for (int life = 0; life < 60; ++life) {
        SCOPED_TRACE(life);
        const Ref<MarkedFighter> signalman = Spawn(prefab::EnemyFighterR, 0.6f).As<MarkedFighter>();
        signalman->guardChance = 0;
        const int before = LiveCount(prefab::EnemyPrefabDrop);
        signalman->Send(msg::DamageMessageB, 99999);
        const bool head = LiveCount(prefab::EnemyPrefabDrop) > before;
        heads += head;
        moans += AudioController::IsPlaying(sound::EnemySoundDefeatB);
        EXPECT_EQ(playing(own), head);
        EXPECT_FALSE(playing(clinks));
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::EffectPool).DespawnAll();
        for (const SoundId sound : own) AudioController::Stop(sound);
        Wait(0.1f);
    }
    EXPECT_GT(heads, 0);
    EXPECT_GT(moans, 0);
}

// Told to flinch by name, the signalman stands again at its stand's own pace, where the others snap up at once.
TEST_F(MarkedFighters, AskedToFlinchTheSignalmanStandsAtItsOwnPace) {
    const ClipName hurt[] = {clip::EnemyClipHurtA, clip::EnemyClipHurtB, clip::EnemyClipHurtC, clip::EnemyClipHurtD};
    for (const auto& [kind, standsAWhile] : {std::pair{prefab::EnemyFighterR, true}, {prefab::EnemyFighterT, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.6f);
        fighter->hp = 99999;
        Wait(2);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->Send(msg::EnemyFlinchRoutine);
        ASSERT_TRUE(bones->IsPlayingAny(hurt));
        ASSERT_TRUE(WaitUntil([&] { return !bones->IsPlayingAny(hurt); }, 2));
        Step(2);
        EXPECT_EQ(bones->IsPlaying(clip::EnemyClipRecover), standsAWhile);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(MarkedFighters, TheSignalmanIsHeldOnlyOnItsFeetAndItsHoldIsLoud) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    const Ref<Fighter> fighter = signalman.As<Fighter>();
    signalman->Object()->SetY(kGroundY + 0.2f);
    Step();
    signalman->Send(msg::DamageMessageE, 3);
    EXPECT_FALSE(fighter->IsHeld());
    EXPECT_EQ(signalman->hp, 99996);
    Pool(pool::UnitPool).Despawn(*signalman);
    Step();
    const Ref<PooledEnemy> again = Spawn(prefab::EnemyFighterR, 0.6f);
    again->hp = 99999;
    // One hold blow in ten strikes instead.
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!again.As<Fighter>()->IsHeld()) again->Send(msg::DamageMessageE, 1);
            return again.As<Fighter>()->IsHeld();
        },
        3));
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHold));
}

TEST_F(MarkedFighters, TheSignalmansBarStaysOpenOverItsKillingBlow) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    const Ref<GameObject> panel = signalman->FindChild(ObjectName("Bar"));
    signalman->Send(msg::DamageMessageB, 99999);
    Wait(1.5f);
    ASSERT_TRUE(signalman->Object()->IsActive());
    EXPECT_NEAR(panel->LocalScale().y, 0.873f, 1e-4f);
}

TEST_F(MarkedFighters, TheSignalmansBarFoldsAwayAtItsOwnPaceAsItBlinksOut) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    const Ref<GameObject> panel = signalman->FindChild(ObjectName("Bar"));
    signalman->Send(msg::DamageMessageB, 1);
    Wait(0.3f);
    ASSERT_NEAR(panel->LocalScale().y, 0.873f, 1e-4f);
    signalman->Send(msg::FighterRTeleportRoutine);
    Step();
    EXPECT_GT(panel->LocalScale().y, 0.7f);
    Wait(0.2f);
    EXPECT_EQ(panel->LocalScale().y, 0);
}

TEST_F(MarkedFighters, TheSignalmansBlinkEndsItsStatusButItsTintStays) {
    const Ref<PooledEnemy> signalman = SpawnSturdy(prefab::EnemyFighterR, 0.6f);
    signalman->Send(msg::SpecialHitMessage, 30.f);
    Wait(0.5f);
    signalman->Send(msg::FighterRTeleportRoutine);
    Wait(1.5f);
    const int hp = signalman->hp;
    Wait(1.5f);
    EXPECT_EQ(signalman->hp, hp) << "its burn ended";
    // The next flash ends on the status colour.
    signalman->Send(msg::FlashA);
    Wait(0.5f);
    EXPECT_NE(signalman->Model()->Get<Renderer>()->color, kGrey);
}

TEST_F(MarkedFighters, ABurstPutsOutTheSignalmansChargeButItsSwingStillComes) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    signalman->hp = 99999;
    const Ref<BoneAnimation> bones = signalman->Model()->Get<BoneAnimation>();
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterRClipDashCharge); }, 3));
    signalman->Send(msg::BurstDamageMessage, 1);
    EXPECT_EQ(LiveCount(prefab::FighterRPrefabDash), 0);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterRClipSwipe); }, 1.6f));
    EXPECT_EQ(LiveCount(prefab::FighterRPrefabDash), 1);
}

// Rooted to its post, the signalman cannot be seized: the hero's throw passes it by, and so does the blow that would
// throw a fighter caught by its hold in the first moments.
TEST_F(MarkedFighters, OnlyTheSignalmanCannotBeSeizedAndThrown) {
    for (const auto& [kind, away, thrown] :
         {std::tuple{prefab::EnemyFighterJ, 0.15f, true}, std::tuple{prefab::EnemyFighterR, 0.6f, false}}) {
        SCOPED_TRACE(kind.Text());
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "in its hold" : "on its feet");
            const Ref<PooledEnemy> fighter = Spawn(kind, away);
            fighter->hp = 99999;
            Step(10);
            if (held) {
                const Ref<Fighter> holder = fighter.As<Fighter>();
                // A hit that does not hold it may throw it: the next is struck once it is back on its feet.
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        if (!holder->IsHeld() && holder->IsGrounded() && !holder->IsKnockedDown())
                            fighter->Send(msg::DamageMessageE, 1);
                        return holder->IsHeld();
                    },
                    5));
                fighter->hp = 99999;
                fighter->Send(msg::DamageMessageE, 1);
            } else {
                EXPECT_EQ(fighter->Send(msg::ThrowGrabMessage, 1), thrown);
            }
            EXPECT_EQ(WaitUntil([&] { return fighter->IsKnockedDown(); }, 1), thrown);
            if (!thrown) {
                EXPECT_EQ(fighter->hp, 99999);
            }
            Pool(pool::UnitPool).Despawn(*fighter);
            Step();
        }
    }
}

TEST_F(MarkedFighters, AWarderWithTheOtherVoiceCriesWithItAlone) {
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other);
        const Ref<GameObject> warder =
            Make(Concat("extends: EnemyFighterT\nEnemyFighterT: {altVoice: ", other ? "true" : "false", "}"));
        warder->SetPosition(hero->Position() + kRight * 0.4f);
        warder->Send(msg::SpawnedMessage);
        Step(2);
        int own = 0, wrong = 0;
        for (int hit = 0; hit < 60; ++hit) {
            warder->Send(msg::DamageMessage, 0);
            own += AudioController::IsPlaying(other ? sound::FighterTSoundHurtAlt : sound::FighterTSoundHurt);
            wrong += AudioController::IsPlaying(other ? sound::FighterTSoundHurt : sound::FighterTSoundHurtAlt);
            Step(30);
        }
        EXPECT_GT(own, 0);
        EXPECT_EQ(wrong, 0);
        warder->Destroy();
        Step();
    }
}

// Hurt, felled, jeering or roaring, a bosun with the other voice speaks with it alone.
TEST_F(MarkedFighters, ABosunWithTheOtherVoiceSpeaksWithItAlone) {
    const struct {
        Message cue;
        SoundId own, other;
    } voices[] = {{msg::FinisherHitMessage, sound::FighterJSoundHurt, sound::FighterJSoundHurtAlt},
                  {msg::StaggerMessage, sound::FighterJSoundDefeat, sound::FighterJSoundDefeatAlt},
                  {msg::HeroHitMessage, sound::FighterJSoundTaunt, sound::FighterJSoundTauntAlt},
                  {msg::FighterJRoarRoutine, sound::FighterJSoundVoice, sound::FighterJSoundVoiceAlt}};
    for (const bool other : {false, true}) {
        const Ref<GameObject> bosun =
            Make(Concat("extends: EnemyFighterJ\nEnemyFighterJ: {altVoice: ", other ? "true" : "false", "}"));
        bosun->SetPosition(hero->Position() + kRight * 1.5f);
        bosun->Send(msg::SpawnedMessage);
        Step(2);
        for (const auto& [cue, own, alt] : voices) {
            SCOPED_TRACE(::testing::Message() << cue.Text() << (other ? " other" : " own"));
            const SoundId heard = other ? alt : own, unheard = other ? own : alt;
            AudioController::Stop(heard);
            AudioController::Stop(unheard);
            bosun->SendRequired(cue);
            EXPECT_TRUE(WaitUntil([&] { return AudioController::IsPlaying(heard); }, 1));
            EXPECT_FALSE(AudioController::IsPlaying(unheard));
            Wait(1);
        }
        bosun->Destroy();
        Step();
    }
}

TEST_F(MarkedFighters, FelledByBlowsItDropsItsMarkAndNowAndThenBreaksCriesAndCountsForTheAwards) {
    const struct {
        PrefabName kind;
        SoundId defeatVoice;
        bool inPartnerB;
        int award;
    } kinds[] = {{prefab::EnemyFighterJ, sound::FighterJSoundDefeat, true, 2},
                 {prefab::EnemyFighterT, sound::FighterTSoundDefeat, false, 8}};
    const Ref<HeroController> controller = hero->Get<HeroController>();
    for (const auto& [kind, defeatVoice, inPartnerB, award] : kinds) {
        SCOPED_TRACE(kind.Text());
        // Riding a partner, the hero is one defeat short of its award. He rides only while the blows land.
        const auto ride = [&](bool riding) {
            controller->inPartnerB = riding && inPartnerB;
            controller->inPartnerC = riding && !inPartnerB;
        };
        ride(true);
        for (int kill = 0; kill < 29; ++kill) controller->CountBossKill();
        ride(false);
        constexpr int kLives = 24;
        int breaks = 0, cries = 0;
        for (int life = 0; life < kLives; ++life) {
            SCOPED_TRACE(life);
            const Ref<MarkedFighter> fighter = Marked(kind, 0.6f);
            const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
            // Its cracks show only when it breaks.
            ASSERT_FALSE(bones->GetFigure()->IsBoneVisible(object::EnemyBoneDefeatA));
            ASSERT_TRUE(fighter->MarkShown());
            ride(life == 0);
            fighter->Send(msg::DamageMessageB, 99999);
            ride(false);
            EXPECT_FALSE(fighter->MarkShown());
            EXPECT_EQ(fighter->FindChild(ObjectName("FinisherMark"))->LocalScale().x, 0);
            breaks += bones->GetFigure()->IsBoneVisible(object::EnemyBoneDefeatA);
            cries += AudioController::IsPlaying(defeatVoice);
            if (life == 0) {
                EXPECT_TRUE(StageState::HasAward(award));
            }
            ASSERT_TRUE(Vanishes(fighter));
            Step();
        }
        // Three times in ten it breaks; every other time it cries.
        EXPECT_GT(breaks, 0);
        EXPECT_LT(breaks, kLives * 2 / 3);
        EXPECT_GT(cries, 0);
        EXPECT_LT(cries, kLives);
    }
}

TEST_F(MarkedFighters, BurntToDeathItKeepsItsMarkUntilItFallsOutOfReach) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Marked(kind);
        ASSERT_TRUE(fighter->MarkShown());
        fighter->Send(msg::TakeTickDamage, 999);
        Wait(1.4f);
        EXPECT_TRUE(fighter->MarkShown());
        Wait(0.2f);
        EXPECT_FALSE(fighter->MarkShown());
        EXPECT_EQ(fighter->Layer(), layer::kDead);
        EXPECT_EQ(fighter->FindChild(ObjectName("FinisherMark"))->LocalScale(), Vector3{});
        ASSERT_TRUE(Vanishes(fighter));
    }
}

TEST_F(MarkedFighters, ItsRingPulsesOnlyWhileItsMarkIsShown) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT, prefab::EnemyFighterR}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Marked(kind);
        ASSERT_TRUE(fighter->MarkShown());
        const Ref<SpriteAnimator> ring = fighter->FindChild(ObjectName("FinisherMark"))->Get<SpriteAnimator>();
        EXPECT_TRUE(ring->IsPlaying(clip::FinisherMarkClip));
        fighter->Send(msg::DamageMessageB, 99999);
        ASSERT_FALSE(fighter->MarkShown());
        EXPECT_FALSE(ring->IsPlaying());
        ASSERT_TRUE(Vanishes(fighter));
        Step();
    }
}

TEST_F(MarkedFighters, ItsMarkOpensTheHerosFollowUpOnlyIfItFacesAgainstHim) {
    stage->upgradeBonusA = 1;
    const Ref<HeroController> controller = hero->Get<HeroController>();
    // Turned edge-on, it faces neither way.
    for (const auto& [side, opens] : {std::pair{-1.f, true}, {1.f, false}, {0.f, false}}) {
        SCOPED_TRACE(side);
        int opened = 0;
        for (int life = 0; life < 8; ++life) {
            controller->FaceRight();
            const Ref<MarkedFighter> warder = Spawn(prefab::EnemyFighterT, 0.15f).As<MarkedFighter>();
            warder->guardChance = 0;
            warder->maxHp = 100;
            warder->hp = 90;
            warder->Model()->SetScaleX(side * 0.000992f);
            warder->Send(msg::DamageMessage, 1);
            ASSERT_TRUE(warder->MarkShown());
            opened += controller->followUpWindow;
            Pool(pool::UnitPool).Despawn(*warder);
            Wait(0.6f);
        }
        EXPECT_EQ(opened > 0, opens) << opened;
    }
}

TEST_F(MarkedFighters, ACounterWithoutTheMarkOrAfterTheBreakDoesNothing) {
    const Ref<MarkedFighter> fighter = Marked();
    fighter->SetLayer(layer::kDead);
    fighter->SendRequired(msg::CounterMessage);
    EXPECT_EQ(std::ranges::count(stage->sharedFlags, true), 0);
    EXPECT_GT(fighter->hp, 0);
}

TEST_F(MarkedFighters, TheBosunFollowsAlongTheFloorToWhereTheHeroStood) {
    const Ref<PooledEnemy> fighter = Spawn(prefab::EnemyFighterJ, 0.6f, 0.02f);
    const Vector3 stood = hero->Position();
    const Vector3 start = fighter->Position();
    fighter->SendRequired(msg::FighterJFollowMarkRoutine);
    // The hero slips past it to the right; it still goes left, to the mark, and keeps its depth.
    hero->SetX(start.x + 0.6f);
    Wait(0.9f);
    EXPECT_LT(fighter->Position().x, start.x - 0.2f);
    EXPECT_GE(fighter->Position().x, stood.x - kCloseApproach.offset - 0.02f);
    EXPECT_NEAR(fighter->Position().z, start.z, 1e-4f);
}

TEST_F(MarkedFighters, AGuardSwallowsBlowsUntilAStaggerOpensIt) {
    const Ref<MarkedFighter> fighter = Spawn(prefab::EnemyFighterJ).As<MarkedFighter>();
    fighter->guardChance = 1;
    const int full = fighter->hp;
    fighter->Send(msg::DamageMessage, 5);
    fighter->Send(msg::DamageMessageC, 5);
    EXPECT_EQ(fighter->hp, full);
    // A heavy blow is never guarded, and launches it.
    fighter->Send(msg::DamageMessageB, 5);
    EXPECT_EQ(fighter->hp, full - 5);
    Step(1);
    EXPECT_EQ(fighter->Layer(), layer::kLaunched);
}

TEST_F(MarkedFighters, EachGuardedBlowBeginsTheBlockAgainAndALaunchBreaksIt) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Spawn(kind, 0.6f).As<MarkedFighter>();
        fighter->guardChance = 1;
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->Send(msg::DamageMessage, 5);
        ASSERT_TRUE(bones->IsPlaying(clip::EnemyClipGuard));
        Wait(0.2f);
        ASSERT_GT(bones->State(clip::EnemyClipGuard).time, 0.15f);
        fighter->Send(msg::DamageMessage, 5);
        EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipGuard));
        EXPECT_EQ(bones->State(clip::EnemyClipGuard).time, 0);
        fighter->Send(msg::DamageMessageB, 5);
        EXPECT_FALSE(bones->IsPlaying(clip::EnemyClipGuard));
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(MarkedFighters, APummelsBlowStaggersItOpenToTheNextBlow) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT, prefab::EnemyFighterR}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Spawn(kind, 0.6f).As<MarkedFighter>();
        fighter->guardChance = 1;
        const int full = fighter->hp;
        fighter->Send(msg::PummelHitMessage);
        Step();
        fighter->Send(msg::DamageMessage, 5);
        EXPECT_EQ(fighter->hp, full - 5);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(MarkedFighters, HeldForThePummelTheSignalmanIsKnockedBackByEachBlowAndTheOthersStaggerInPlace) {
    for (const auto& [kind, away, knocked] :
         {std::tuple{prefab::EnemyFighterJ, 0.15f, false}, std::tuple{prefab::EnemyFighterT, 0.15f, false},
          std::tuple{prefab::EnemyFighterR, 0.6f, true}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Marked(kind, away);
        ASSERT_TRUE(fighter->MarkShown());
        stage->sharedFlags = {false, false, true, true, true};  // the grab and pummel
        fighter->SendRequired(msg::CounterMessage);
        Wait(0.6f);  // the pummel has begun, and its first blow has pushed the victim on
        const float start = Abs(fighter->Position().x - hero->Position().x);
        float highest = fighter->Position().y;
        for (float t = 0; t < 1.2f; t += Time::Delta()) {
            Step();
            highest = Max(highest, fighter->Position().y);
        }
        const float gained = Abs(fighter->Position().x - hero->Position().x) - start;
        if (knocked) {
            EXPECT_GT(gained, 0.1f);
            EXPECT_GT(highest, kGroundY + 0.02f);
        } else {
            EXPECT_NEAR(gained, 0, 1e-4f);
            EXPECT_NEAR(highest, kGroundY, 1e-4f);
        }
        ASSERT_TRUE(WaitUntil([&] { return !fighter->Object()->IsActive(); }, 8));
        Wait(2);
    }
}

TEST_F(MarkedFighters, AnAirBlowLaunchesTheBosunButOnlyStaggersAWarderOnItsFeet) {
    for (const auto& [kind, launches] :
         {std::pair{prefab::EnemyFighterJ, true}, std::pair{prefab::EnemyFighterT, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = Spawn(kind, 0.6f).As<MarkedFighter>();
        fighter->guardChance = 0;
        fighter->hp = 999;
        fighter->Send(msg::DamageMessageC, 5);
        EXPECT_EQ(fighter->hp, 994);
        Step(2);
        EXPECT_EQ(fighter->Layer(), launches ? layer::kLaunched : layer::kTarget);
        EXPECT_EQ(fighter->IsKnockedDown(), launches);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(MarkedFighters, TheHeldBosunOnGuardStaggersAtAnAirBlow) {
    const Ref<MarkedFighter> bosun = Dazed(prefab::EnemyFighterJ, 0.6f);
    ASSERT_TRUE(bosun->IsHeld());
    // Held, it cannot guard; the guard it tried keeps it on its feet. The blow ends its daze, stars and all.
    bosun->guardChance = 1;
    bosun->Send(msg::DamageMessageC, 5);
    EXPECT_LT(bosun->hp, 999);
    EXPECT_FALSE(bosun->IsRunning(msg::EnemyHoldRoutine));
    Step(2);
    EXPECT_FALSE(bosun->IsKnockedDown());
}

// A blow that its guard turns aside still ends its daze first, stars and all.
TEST_F(MarkedFighters, AGuardedBlowEndsTheBosunsDaze) {
    for (const Message blow : {msg::DamageMessageC, msg::DamageMessage}) {
        SCOPED_TRACE(blow.Text());
        const Ref<MarkedFighter> bosun = Dazed(prefab::EnemyFighterJ, 0.6f);
        ASSERT_TRUE(bosun->IsHeld());
        Wait(0.3f);
        // Its guard is up: the blow lands on it, and only begins the block again.
        bosun->StartRoutine(msg::EnemyGuardRoutine);
        const int effects = LiveCount(prefab::EnemyPrefabHold);
        bosun->Send(blow, 5);
        EXPECT_EQ(bosun->hp, 999);
        EXPECT_FALSE(bosun->IsRunning(msg::EnemyHoldRoutine));
        EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), effects - 1);
        Pool(pool::UnitPool).Despawn(*bosun);
        Step();
    }
}

// An air blow ends the warder's daze as a plain one does, though it only staggers the warder; a body thrown into it
// leaves the daze running.
TEST_F(MarkedFighters, AnAirBlowEndsTheWardersDazeAsAPlainOneDoes) {
    for (const auto& [blow, ends] :
         {std::pair{msg::DamageMessageC, true}, {msg::DamageMessage, true}, {msg::DamageMessageD, false}}) {
        SCOPED_TRACE(blow.Text());
        const Ref<MarkedFighter> warder = Dazed(prefab::EnemyFighterT, 0.6f);
        ASSERT_TRUE(warder->IsHeld());
        Wait(0.3f);
        warder->Send(blow, 5);
        EXPECT_LT(warder->hp, 999);
        Step();
        EXPECT_EQ(warder->IsRunning(msg::EnemyHoldRoutine), !ends);
        Pool(pool::UnitPool).Despawn(*warder);
        Step();
    }
}

// Struck out of its daze by a stunning blow, the bosun lets the dizzy effect go in silence; any other blow, or
// the daze running out, ends it with its sound.
TEST_F(MarkedFighters, AStunningBlowBreaksTheBosunsDazeInSilence) {
    const auto dazed = [&](Message blow, float x) {
        const Ref<MarkedFighter> bosun = Dazed(prefab::EnemyFighterJ, x);
        Wait(0.3f);  // past the moment in which a blow would throw it
        AudioController::Stop(sound::EnemySoundRelease);
        bosun->Send(blow, 5);
        EXPECT_FALSE(bosun->IsHeld());
        EXPECT_LT(bosun->hp, 999);
        return AudioController::IsPlaying(sound::EnemySoundRelease);
    };
    EXPECT_FALSE(dazed(msg::DamageMessageE, 0.6f));
    EXPECT_TRUE(dazed(msg::DamageMessage, -0.6f));
}

constexpr ClipName kBosunWindUps[] = {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC,
                                      clip::FighterJClipWindUpD};

TEST_F(MarkedFighters, TheBosunsFirstLifeRestsASecondAndItsLaterLivesTheStagesWait) {
    stage->stageLevel = 1;  // its row rests 5.5 to 6 seconds between attacks
    Ref<PooledEnemy> first;
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> fighter = Spawn(prefab::EnemyFighterJ, 0.4f);
        if (life == 1) first = fighter;
        ASSERT_TRUE(fighter == first);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->Send(msg::PickedMessage);
        const int steps = StepsUntil(
            [&] {
                health->FullHeal();
                return bones->IsPlayingAny(kBosunWindUps);
            },
            10);
        const float waited = static_cast<float>(steps) / kStepsPerSecond;
        if (life == 1)
            EXPECT_LT(waited, 3.5f);
        else
            EXPECT_GT(waited, 5.5f);
        EXPECT_LT(waited, 9.f);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step(2);
    }
}

TEST_F(MarkedFighters, TheBosunNeitherRunsNorLeapsWhileATauntHoldsIt) {
    // Far enough to run at: on the first stage its next run falls due 10.5 to 12.7 seconds of free time later.
    const Ref<PooledEnemy> fighter = Spawn(prefab::EnemyFighterJ, 0.45f);
    fighter->hp = fighter->maxHp = 999;
    const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
    const auto moving = [&] { return bones->IsPlayingAny(std::array{clip::FighterJClipAdvance, clip::EnemyClipJump}); };
    // A run that began as it came in ends on its own first; then it is put back out of reach.
    ASSERT_TRUE(WaitUntil([&] { return !moving(); }, 3));
    fighter->SetPosition(fighter->Position().WithX(hero->Position().x + 0.45f));
    bool moved = false;
    for (int step = 0; step < 60 * 20 && !moved; ++step) {
        bones->Play(clip::FighterJClipTaunt);
        Step(1);
        moved = moving();
    }
    EXPECT_FALSE(moved);
}

TEST_F(MarkedFighters, ABlowOnTheWayInDoesNotChangeTheBosunsChoiceOfAttack) {
    // Each coat is a first life, so its first attack falls due a second after it holds the token.
    const struct {
        PrefabName kind;
        float atRange;
    } coats[] = {{prefab::EnemyFighterJ, 0.5f}, {prefab::EnemyFighterJB, 0.37f}, {prefab::EnemyFighterJC, 0.37f}};
    int walks = 0;
    for (const auto& coat : coats) {
        SCOPED_TRACE(coat.kind.Text());
        // Just beside the hero and off his lane, it neither backs away nor follows him: it stands until its attack is
        // due, then steps into his lane for a combo, or away from him for a shot.
        const Ref<PooledEnemy> fighter = Spawn(coat.kind, 0.225f, 0.05f);
        fighter.As<MarkedFighter>()->guardChance = 0;
        fighter->hp = fighter->maxHp = 999;
        // It stands from the start until a follow sets its pace: one first, then back to its place.
        const Vector3 place = fighter->Position();
        fighter->Send(msg::FighterJFollowRoutine);
        (void)WaitUntil([&] { return !fighter->IsRunning(msg::FighterJFollowRoutine); }, 2);
        fighter->SetPosition(place);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        const auto windingUp = [&] { return bones->IsPlayingAny(kBosunWindUps); };
        fighter->Send(msg::PickedMessage);
        ASSERT_TRUE(WaitUntil([&] { return windingUp() || bones->IsPlaying(clip::EnemyClipRun); }, 4));
        const auto gap = [&] { return Abs(fighter->Position().x - hero->Position().x); };
        const float from = gap();
        // The run may play a moment before the walk to the attack begins: its first steps tell which way it goes.
        (void)WaitUntil([&] { return windingUp() || Abs(gap() - from) > 0.004f; }, 2);
        if (!windingUp()) {
            ++walks;
            const bool atRange = gap() > from;
            for (int blow = 0; blow < 3 && !windingUp(); ++blow) {
                fighter->Send(msg::DamageMessage, 1);
                (void)WaitUntil(windingUp, 0.75f);
            }
            ASSERT_TRUE(WaitUntil(windingUp, 4));
            if (atRange) {
                EXPECT_GT(gap(), from + 0.03f);
                EXPECT_LT(gap(), coat.atRange + 0.02f);
            } else {
                EXPECT_NEAR(gap(), kCloseApproach.offset, 0.02f);
            }
        }
        Pool(pool::UnitPool).Despawn(*fighter);
        Step(2);
    }
    EXPECT_GT(walks, 0);
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

using Dizzy = EnemyTest;

TEST_F(Dizzy, GoingDizzyEndsTheShockAndItsSparks) {
    const Ref<PooledEnemy> fighter = Spawn(prefab::EnemyFighterJ);
    const Ref<Renderer> overlay = fighter->Object()->FindChild(object::StatusOverlay)->Get<Renderer>();
    fighter->Send(msg::RelayStrikeMessage, 4.f);
    EXPECT_TRUE(overlay->IsEnabled());
    // A dizzy spell wins nine times in ten; it may take a few tries.
    ASSERT_TRUE(WaitUntil([&] {
        fighter->hp = fighter->maxHp;
        fighter->Send(msg::DamageMessageE, 1);
        return fighter.As<Fighter>()->IsHeld();
    }));
    EXPECT_FALSE(overlay->IsEnabled());
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

using Jugglers = EnemyTest;

TEST_F(Jugglers, EachPosesNowAndThenWithItsSlashesAndTauntsWhenTheHeroIsHit) {
    const std::tuple<PrefabName, ClipName, ClipName, PrefabName> kinds[] = {
        {prefab::EnemyFighterJ, clip::FighterJClipRoar, clip::FighterJClipTaunt, prefab::FighterJPrefabRoarSlash},
        {prefab::EnemyFighterT, clip::FighterTClipPose, clip::FighterTClipTaunt, prefab::FighterTPrefabSlash}};
    for (const auto& [kind, pose, taunt, slash] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.6f);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(pose); }, 45));
        ASSERT_TRUE(WaitUntil([&] { return LiveCount(slash) > 0; }, 0.5f));
        ASSERT_TRUE(WaitUntil([&] { return !bones->IsPlaying(pose); }, 2));
        ASSERT_TRUE(WaitUntil(
            [&] {
                fighter->Send(msg::HeroHitMessage);
                return bones->IsPlaying(taunt);
            },
            5));
        fighter.As<MarkedFighter>()->guardChance = 0;
        fighter->Send(msg::DamageMessage, 99999);
        ASSERT_TRUE(Vanishes(fighter));
    }
}

// Scattered, the bosun shows either mood, and now and then roars or jeers after it; a hero out of play keeps it idle.
TEST_F(Jugglers, TheBosunScatteredShowsEitherMoodAndSometimesJeersAfter) {
    const int heroLayer = hero->Layer();
    hero->SetLayer(layer::kDead);
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.6f);
    bosun->hp = bosun->maxHp = 99999;
    const Ref<BoneAnimation> bones = bosun->Model()->Get<BoneAnimation>();
    bool alarmed = false, jeered = false;
    for (int i = 0; i < 40 && !(alarmed && jeered); ++i) {
        bosun->Send(msg::ScatterMessage);
        static_cast<void>(WaitUntil(
            [&] {
                alarmed |= LiveCount(prefab::EnemyPrefabEffectF) > 0;
                jeered |= bones->IsPlaying(clip::FighterJClipTaunt);
                return false;
            },
            2.6f));
    }
    EXPECT_TRUE(alarmed);
    EXPECT_TRUE(jeered);
    hero->SetLayer(heroLayer);
}

// A blow in the air lifts the bosun, the warder, the lamplighter or the thug only once it has hopped:
// until its first hop back it has no lift to give, and the blow leaves it falling. The blot, the knocker and the
// cutpurse have theirs from the start.
TEST_F(Jugglers, ABlowInTheAirLiftsAFighterOnlyOnceItHasHoppedUnlessItsKindSprings) {
    const struct {
        PrefabName kind;
        bool springs;
    } kinds[] = {{prefab::EnemyFighterJ, false}, {prefab::EnemyFighterT, false}, {prefab::EnemyFighterB, false},
                 {prefab::EnemyFighterN, false}, {prefab::EnemyFighterC, true},  {prefab::EnemyFighterK, true},
                 {prefab::EnemyFighterQ, true}};
    for (const auto& [kind, springs] : kinds) {
        for (const bool hopped : {false, true}) {
            if (springs && hopped) continue;
            SCOPED_TRACE(std::string(kind.Text()) + (hopped ? " hopped" : " fresh"));
            const Ref<PooledEnemy> fighter = Spawn(kind, 0.3f);
            fighter->hp = fighter->maxHp = 9999;
            if (const Ref<MarkedFighter> marked = fighter.As<MarkedFighter>()) marked->guardChance = 0;
            if (hopped) {
                fighter->SendRequired(msg::HopBackRoutine);
                ASSERT_TRUE(WaitUntil([&] { return !fighter->IsGrounded(); }, 1));
                ASSERT_TRUE(WaitUntil([&] { return fighter->IsGrounded(); }, 3));
                Wait(1);
            }
            const auto rise = [&] { return ((*fighter).*&Rising::VerticalSpeed)(); };
            fighter->Send(msg::DamageMessageB, 1);
            ASSERT_TRUE(WaitUntil([&] { return !fighter->IsGrounded() && rise() < 0.5f; }, 2));
            fighter->Send(msg::DamageMessageB, 1);
            Step();
            if (hopped || springs)
                EXPECT_GT(rise(), 1);
            else
                EXPECT_LE(rise(), 0);
            Pool(pool::UnitPool).Despawn(*fighter);
            Step();
        }
    }
}

TEST_F(Jugglers, TheBosunRoarsWithItsAttackVoiceAsItsSlashesFanOut) {
    const Ref<PooledEnemy> bosun = SpawnSturdy(prefab::EnemyFighterJ, 0.6f);
    bosun->Send(msg::FighterJRoarRoutine);
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::FighterJPrefabRoarSlash) > 0; }, 0.5f));
    EXPECT_TRUE(AudioController::IsPlaying(sound::FighterJSoundVoice));
}

// The roar starts its slashes as a run of their own: they fan out on after the roar is over.
TEST_F(Jugglers, TheBosunsRoarStartsItsSlashesByTheirOwnName) {
    const Ref<PooledEnemy> bosun = SpawnSturdy(prefab::EnemyFighterJ, 0.6f);
    bosun->Send(msg::FighterJRoarRoutine);
    ASSERT_TRUE(WaitUntil([&] { return bosun->IsRunning(msg::FighterJSlashFanRoutine); }, 0.5f));
    EXPECT_FALSE(bosun->IsRunning(msg::FighterJRoarRoutine));
    Wait(0.5f);
    EXPECT_EQ(LiveCount(prefab::FighterJPrefabRoarSlash), 3);
    bosun->Send(msg::FighterJSlashFanRoutine);
    EXPECT_EQ(LiveCount(prefab::FighterJPrefabRoarSlash), 4) << "by its name alone, the first slash at once";
}

TEST_F(MarkedFighters, TheWarderFlungByAFinishersBlowStopsBeingBeatenOrHeldInAPoseAtOnce) {
    for (const auto& [pose, clip] : {std::pair{msg::BossHitMessageB, clip::FinisherClipStrike},
                                     std::pair{msg::BossHitMessageC, clip::FinisherClipPoseB}}) {
        SCOPED_TRACE(clip.Text());
        const Ref<PooledEnemy> warder = SpawnSturdy(prefab::EnemyFighterT, 0.3f);
        const Ref<BoneAnimation> bones = warder->Model()->Get<BoneAnimation>();
        warder->Send(pose);
        ASSERT_TRUE(bones->IsPlaying(clip));
        warder->Send(msg::ThrowMessage);
        EXPECT_FALSE(bones->IsPlaying(clip));
        Pool(pool::UnitPool).Despawn(*warder);
        Step();
    }
}

TEST_F(MarkedFighters, SeizedForAFinisherWhileThrownItStillKnocksOverWhatItMeets) {
    const Ref<PooledEnemy> bosun = SpawnSturdy(prefab::EnemyFighterJ, 0.15f);
    const Ref<PooledEnemy> neighbour = Spawn(prefab::EnemyFighterB, 1.5f);
    bosun->Send(msg::ThrowGrabMessage, 8);
    ASSERT_TRUE(WaitUntil([&] { return bosun->IsKnockedDown(); }, 1));
    bosun->Send(msg::CounterMessage);
    ASSERT_EQ(bosun->Layer(), layer::kDead);
    Step();
    neighbour->SetPosition(bosun->Position().WithY(kGroundY));
    Step(2);
    EXPECT_EQ(neighbour->maxHp - neighbour->hp, 1);
    EXPECT_TRUE(neighbour->IsKnockedDown());
}

// Asked by name, the bosun bursts from well beside the hero, swings its third combo alone, holds a facing, or falls
// back to its end.
TEST_F(MarkedFighters, TheBosunAskedByNameBurstsSwingsItsThirdComboHoldsAFacingOrFallsBack) {
    // From afar it walks in until it is within the burst's reach, at the hero's very depth.
    const Ref<PooledEnemy> bosun = SpawnSturdy(prefab::EnemyFighterJ, 1.2f, 0.1f);
    const Ref<BoneAnimation> bones = bosun->Model()->Get<BoneAnimation>();
    bool burst = false;
    for (int step = 0; step < 5 * kStepsPerSecond && !burst; ++step) {
        health->FullHeal();
        bosun->Send(msg::FighterJBurstStep);
        burst = bones->IsPlaying(clip::FighterJClipBurstWindUp);
        Step();
    }
    ASSERT_TRUE(burst);
    EXPECT_NEAR(Abs(bosun->Position().x - hero->Position().x), 0.48f, 0.02f);
    EXPECT_LT(Abs(bosun->Position().z - hero->Position().z), 0.01f);
    Wait(0.44f);
    EXPECT_FALSE(bones->IsPlaying(clip::FighterJClipBurstStrike));
    Wait(0.05f);
    EXPECT_TRUE(bones->IsPlaying(clip::FighterJClipBurstStrike));
    Wait(1.5f);

    bosun->Send(msg::FighterJThirdComboRoutine);
    EXPECT_TRUE(bones->IsPlaying(clip::EnemyClipWindUpC));
    Wait(2);

    for (const auto& [lock, facing] :
         {std::pair{msg::FighterJLockFacingLeft, -1.f}, std::pair{msg::FighterJLockFacingRight, 1.f}}) {
        bosun->Send(lock);
        EXPECT_EQ(bosun->Facing(), facing);
    }

    const float facing = bosun->Facing(), from = bosun->Position().x;
    bosun->Send(msg::FighterJFallBackRoutine);
    Wait(0.3f);
    EXPECT_LT((bosun->Position().x - from) * facing, -0.03f);
    EXPECT_TRUE(Vanishes(bosun));
}

TEST_F(Jugglers, APoseTurnedEdgeOnThrowsNoSlash) {
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.6f);
    bosun->Send(msg::FighterJRoarRoutine);
    // Held edge-on through the whole fan of slashes.
    EXPECT_FALSE(WaitUntil(
        [&] {
            bosun->Model()->SetScaleX(0);
            return LiveCount(prefab::FighterJPrefabRoarSlash) > 0;
        },
        1.2f));
}

/// Counts the word a flash is given as it is spawned.
class FlashEar final : public Script {
public:
    static void Describe(ScriptType<FlashEar>& type) {
        type.On(msg::ShotFlashMessage, [](FlashEar& self) { ++self.heard; });
    }

    int heard = 0;
};

TEST_F(Jugglers, TheBosunsFlareBurstsAStepAheadInItsLaneAndGoesOutInUnderASecond) {
    UseScripts<FlashEar>();
    // Every flash the pool holds listens, whichever the bosun is given.
    std::vector<Ref<GameObject>> flashes;
    for (int i = 0; i < 12; ++i) flashes.push_back(Pool(pool::StagePool).Spawn(prefab::FighterJPrefabFlash, {}));
    for (const Ref<GameObject>& flash : flashes) {
        flash->Add<FlashEar>();
        Pool(pool::StagePool).Despawn(flash);
    }
    const Ref<PooledEnemy> bosun = SpawnSturdy(prefab::EnemyFighterJC, 0.3f);
    const Vector3 place = bosun->Position();
    ASSERT_LT(bosun->Facing(), 0);
    // Its charged blow, by its own name.
    bosun->Send(msg::EnemyAttackRoutine, 2);
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::FighterJPrefabFlare) == 1; }, 2));
    Ref<GameObject> flare;
    for (GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::FighterJPrefabFlare.Text())) flare = each;
    EXPECT_NEAR(flare->Position().x, place.x - 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(flare->Position().y, 0.18317661f);
    EXPECT_NEAR(flare->Position().z, place.z + 0.09f, 1e-4f);
    EXPECT_FLOAT_EQ(flare->LocalScale().x, -1) << "turned its way once the flash beside it is there";
    int told = 0;
    for (const Ref<GameObject>& flash : flashes)
        if (flash->IsActive()) told += flash->Get<FlashEar>()->heard;
    EXPECT_EQ(told, 1);
    // Its blast finds the hero, who stands in the bosun's lane where the flare bursts.
    health->FullHeal();
    Wait(0.1f);
    EXPECT_LT(health->health, health->maxHealth);
    Wait(0.7f);
    EXPECT_TRUE(flare->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(flare->IsActive());
}

// Its charged wind-up plays at its own pace, and the blow comes as far into it as the sweeps' pace would have gone.
TEST_F(Jugglers, TheBosunsChargedBlowComesAtThePaceOfItsSweeps) {
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.6f);
    bosun->hp = bosun->maxHp = 9999;
    Step();
    const Ref<BoneAnimation> bones = bosun->Model()->Get<BoneAnimation>();
    const float pace = bones->State(clip::EnemyClipWindUpA).speed;
    EXPECT_FLOAT_EQ(pace, 1.2f);
    EXPECT_FLOAT_EQ(bones->State(clip::FighterJClipWindUpD).speed, 1);
    bosun->Send(msg::EnemyAttackRoutine, 2);
    ASSERT_TRUE(bones->IsPlaying(clip::FighterJClipWindUpD));
    const int steps = StepsUntil([&] { return bones->IsPlaying(clip::FighterJClipAttackD); }, 3);
    EXPECT_NEAR(static_cast<float>(steps) / kStepsPerSecond, bones->Length(clip::FighterJClipWindUpD) / pace,
                1.5f / kStepsPerSecond);
}

// The bosun's combo and charged blow last one step past the strike; the warder's combo ends with its blow.
TEST_F(Jugglers, TheBosunsBlowsLastOneStepPastTheirStrike) {
    constexpr ClipName kStrikes[] = {clip::EnemyClipAttackA, clip::EnemyClipAttackB, clip::EnemyClipAttackC,
                                     clip::FighterJClipAttackD};
    const struct {
        PrefabName kind;
        int attack;  // 0 a combo, 2 its own
        bool lingers;
    } cases[] = {{prefab::EnemyFighterJ, 0, true}, {prefab::EnemyFighterJ, 2, true}, {prefab::EnemyFighterT, 0, false}};
    for (const auto& [kind, attack, lingers] : cases) {
        SCOPED_TRACE(Concat(kind.Text(), " ", attack));
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.6f);
        fighter->hp = fighter->maxHp = 9999;
        fighter->SetField("counterEnabled", false);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->Send(msg::EnemyAttackRoutine, attack);
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlayingAny(kStrikes); }, 3));
        EXPECT_EQ(fighter->IsRunning(msg::EnemyAttackRoutine), lingers);
        Step();
        EXPECT_FALSE(fighter->IsRunning(msg::EnemyAttackRoutine));
        Pool(pool::UnitPool).Despawn(*fighter);
        Step(2);
    }
}

// A bosun of none of the three variants has no range of its own: a due charged blow waits until it stands right at
// the hero, and a pick of 2 holds it still with its attack due.
TEST_F(Jugglers, ABosunOfNoKnownVariantHasNoRangeOfItsOwn) {
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.25f);
    bosun->hp = bosun->maxHp = 9999;
    bosun->SetField("attackVariant", 3);
    bosun->SetField("counterEnabled", false);
    ASSERT_TRUE(WaitUntil([&] { return bosun->HasToken(); }, 2));
    const Ref<BoneAnimation> bones = bosun->Model()->Get<BoneAnimation>();
    const bool woundUp = WaitUntil(
        [&] {
            health->FullHeal();
            return bones->IsPlayingAny(kBosunWindUps);
        },
        4);
    const int pick = bosun->AttackPick();
    SCOPED_TRACE(pick);
    EXPECT_EQ(woundUp, pick != 2);
    if (pick < 2) {
        EXPECT_TRUE(bones->IsPlaying(clip::FighterJClipWindUpD));
        EXPECT_LE(Abs(bosun->Position().x - hero->Position().x), 0.01f);
    }
}

// Following the hero as it burns, the bosun raises its dust first in its step: the dust's first puff takes the step's
// first draws, before the flames and smoke that the step draws for.
TEST_F(Jugglers, TheBosunsDustIsRaisedBeforeItsFlames) {
    const Ref<PooledEnemy> bosun = Spawn(prefab::EnemyFighterJ, 0.8f);
    bosun->hp = bosun->maxHp = 9999;
    bosun->SetField("counterEnabled", false);
    bosun->Send(msg::SpecialHitMessage, 30.f);
    int puffs = 0;
    for (int step = 0; step < 3 * kStepsPerSecond; ++step) {
        if (step % (kStepsPerSecond / 2) == 0) bosun->Send(msg::FighterJFollowRoutine);
        // Its own step alone, so that nothing else draws between.
        RandomGenerator ahead = State().random;
        const float facing = bosun->Facing();
        const Vector3 expected = bosun->Position() + Vector3{ahead.Range(0.f, -0.01f * facing),
                                                             ahead.Range(-0.04f, -0.02f), ahead.Range(0.07f, 0.09f)};
        const int before = LiveCount(prefab::RunDustPrefab);
        bosun->Receive(msg::Update);
        if (LiveCount(prefab::RunDustPrefab) > before) {
            ++puffs;
            float nearest = 1;
            for (GameObject* each : AllObjects())
                if (each->IsActive() && each->GetName().Text().starts_with(prefab::RunDustPrefab.Text()))
                    nearest = Min(nearest, Distance(each->Position(), expected));
            EXPECT_LT(nearest, 1e-5f);
        }
        Step();
    }
    EXPECT_GT(puffs, 5);
}

// Run to where the hero stood, the bosun stops there, but its run clip is not cut: it fades into its stance, raising
// dust while it still plays. The warder's rush clip stops as he arrives.
TEST_F(Jugglers, AtItsMarkTheBosunsRunClipFadesOutWhereTheWardersStops) {
    const struct {
        PrefabName kind;
        Message run;
        ClipName clip;
        bool fades;
    } cases[] = {{prefab::EnemyFighterJ, msg::FighterJFollowMarkRoutine, clip::FighterJClipAdvance, true},
                 {prefab::EnemyFighterT, msg::FighterTRushToPointRoutine, clip::FighterTClipRush, false}};
    for (const auto& [kind, run, clip, fades] : cases) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.3f);
        fighter->hp = fighter->maxHp = 9999;
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->SendRequired(run);
        // It arrives within 0.23 of where the hero stood, and he stands still.
        ASSERT_TRUE(WaitUntil([&] { return Abs(fighter->Position().x - hero->Position().x) <= 0.23f; }, 0.5f));
        Step(2);
        EXPECT_TRUE(fighter->IsRunning(run));
        EXPECT_EQ(bones->IsPlaying(clip), fades);
        Wait(0.3f);
        EXPECT_FALSE(bones->IsPlaying(clip));
        Pool(pool::UnitPool).Despawn(*fighter);
        Wait(1);
    }
}

/// An ally that writes down what a blow tells it, in order.
class AllyEar final : public Script {
public:
    static void Describe(ScriptType<AllyEar>& type) {
        for (Message name : {msg::FirstHitMessage, msg::HitSideAMessage, msg::HitSideBMessage, msg::DamageMessage,
                             msg::HitCountMessage})
            type.On(name, [name](AllyEar& self) { self.heard.push_back(name); });
    }
    std::vector<Message> heard;
};

TEST_F(Jugglers, TheirCombosTellAnAllyTheSideDamageAndCountOfEachBlowAndNothingMore) {
    UseScripts<AllyEar>();
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 0.3f);
        const Ref<GameObject> ally = Make("{layer: 24, BoxCollider: {size: [0.05, 0.2, 0.05]}, AllyEar: {}}");
        ally->SetPosition(fighter->Position() + Vector3{-0.1f, 0.1f, 0});
        fighter->Send(msg::EnemyAttackRoutine, 0);
        ASSERT_TRUE(WaitUntil([&] { return !ally->Get<AllyEar>()->heard.empty(); }, 2));
        const std::vector<Message> once{msg::HitSideAMessage, msg::DamageMessage, msg::HitCountMessage};
        EXPECT_EQ(ally->Get<AllyEar>()->heard, once);
        ally->Destroy();
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(Jugglers, TheirLandingStrikeSoundsAsABlowDoesNotAsTheyLand) {
    const struct {
        PrefabName kind;
        SoundId thud, other;
    } cases[] = {{prefab::EnemyFighterT, sound::EnemySoundHitB, sound::FighterTSoundLand},
                 {prefab::EnemyFighterJ, sound::EnemySoundLand, sound::FighterJSoundLand}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.Text());
        for (const SoundId each : {c.thud, c.other}) AudioController::Stop(each);
        Wait(0.5f);  // for them to fade out
        const Ref<PooledEnemy> fighter = Spawn(c.kind, 0.6f);
        fighter->Send(msg::EnemyAttackRoutine, 1);  // the landing strike
        EXPECT_TRUE(AudioController::IsPlaying(c.thud));
        EXPECT_FALSE(AudioController::IsPlaying(c.other));
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// The warder's and the drummer's blows are heard in the same sounds: three in ten the heavier hit, never the bump of a
// fall; a blow the warder blocks, and every blow on the drummer, the clank of metal.
TEST_F(MarkedFighters, TheWarderAndTheDrummerSoundTheirBlowsAlike) {
    const auto heard = [](SoundId sound) {
        const bool playing = AudioController::IsPlaying(sound);
        AudioController::Stop(sound);
        return playing;
    };
    const Ref<MarkedFighter> warder = SpawnSturdy(prefab::EnemyFighterT, 0.6f).As<MarkedFighter>();
    warder->guardChance = 0;
    int heavier = 0;
    for (int blow = 0; blow < 30; ++blow) {
        for (const SoundId each : {sound::EnemySoundHitB, sound::EnemySoundLand}) AudioController::Stop(each);
        warder->Send(msg::DamageMessage, 1);
        heavier += heard(sound::EnemySoundHitB);
        EXPECT_FALSE(heard(sound::EnemySoundLand));
        EXPECT_FALSE(heard(sound::EnemySoundClank));
        Step();
    }
    EXPECT_GT(heavier, 0);
    EXPECT_LT(heavier, 30);
    Pool(pool::UnitPool).Despawn(*warder);
    Wait(1);
    const Ref<MarkedFighter> guarding = SpawnSturdy(prefab::EnemyFighterT, 0.6f).As<MarkedFighter>();
    guarding->guardChance = 1;
    guarding->Send(msg::DamageMessage, 1);
    EXPECT_TRUE(heard(sound::EnemySoundClank));
    Pool(pool::UnitPool).Despawn(*guarding);
    const Ref<PooledEnemy> drummer = SpawnSturdy(prefab::EnemyFighterO, 0.6f);
    drummer->Send(msg::DamageMessage, 1);
    EXPECT_TRUE(heard(sound::EnemySoundClank));
}

// Asked by name, the warder swaggers with his keys, shows a mood, or falls back to his end.
TEST_F(MarkedFighters, TheWarderAskedByNameSwaggersShowsAMoodOrFallsBackToHisEnd) {
    const Ref<PooledEnemy> warder = SpawnSturdy(prefab::EnemyFighterT, 0.6f);
    const Ref<BoneAnimation> bones = warder->Model()->Get<BoneAnimation>();
    Wait(1);
    AudioController::Stop(sound::FighterTSoundSwing);
    warder->Send(msg::FighterTSwaggerRoutine);
    EXPECT_TRUE(bones->IsPlaying(clip::FighterTClipSwagger));
    Wait(0.45f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::FighterTSoundSwing));
    Wait(0.05f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::FighterTSoundSwing));
    EXPECT_TRUE(bones->IsPlaying(clip::FighterTClipSwaggerEnd));
    Wait(1);

    const auto moods = [] { return LiveCount(prefab::EnemyPrefabEffectE) + LiveCount(prefab::EnemyPrefabEffectF); };
    ASSERT_EQ(moods(), 0);
    warder->Send(msg::FighterTMoodsRoutine);
    Wait(0.45f);
    EXPECT_EQ(moods(), 0);
    EXPECT_TRUE(WaitUntil([&] { return moods() == 1; }, 0.6f));
    Wait(3);

    const float facing = warder->Facing(), from = warder->Position().x;
    warder->Send(msg::FighterTFallBackRoutine);
    Wait(0.3f);
    EXPECT_LT((warder->Position().x - from) * facing, -0.03f);
    EXPECT_TRUE(Vanishes(warder));
}

TEST_F(Jugglers, ALeapThatLosesItsRollIsRolledForAgainAtOnce) {
    // Half the waits that run out end in a leap; were the roll lost with the wait, one in ten would. A hero out of
    // play draws no attacks, which would keep it busy.
    const int heroLayer = hero->Layer();
    hero->SetLayer(layer::kDead);
    stage->stageLevel = 15;  // its leaps fall due every 1.5 to 13.7 seconds
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.4f);
        fighter->hp = fighter->maxHp = 99999;
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        int leaps = 0;
        bool leaping = false;
        for (int step = 0; step < 240 * kStepsPerSecond; ++step) {
            health->FullHeal();
            // Kept within leaping reach of the hero while it stands.
            if (!leaping && fighter->IsGrounded())
                fighter->SetPosition(hero->Position().WithY(fighter->Position().y) + kRight * 0.4f);
            Step();
            const bool now = bones->IsPlaying(clip::EnemyClipJump);
            leaps += now && !leaping;
            leaping = now;
        }
        EXPECT_GE(leaps, 7) << leaps;
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
    hero->SetLayer(heroLayer);
}

// A hold ends a run at the hero at once, rather than leave it to end a second later.
TEST_F(Jugglers, OnlyTheBosunOffersItselfToAFinisherAtTheOneKey) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<MarkedFighter> fighter = SpawnSturdy(kind, 1.5f).As<MarkedFighter>();
        Step();
        ASSERT_FALSE(fighter->MarkShown());
        Press(key::Digit1Key);
        EXPECT_EQ(fighter->MarkShown(), kind == prefab::EnemyFighterJ);
        EXPECT_EQ(fighter->Layer() == layer::kFinisher, kind == prefab::EnemyFighterJ);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(Jugglers, AHoldEndsARunAtTheHero) {
    const std::tuple<PrefabName, Message, ClipName> kinds[] = {
        {prefab::EnemyFighterJ, msg::FighterJFollowRoutine, clip::FighterJClipAdvance},
        {prefab::EnemyFighterT, msg::FighterTRushRoutine, clip::FighterTClipRush}};
    for (const auto& [kind, run, runClip] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->Send(run);
        Step(3);
        ASSERT_TRUE(bones->IsPlaying(runClip));
        ASSERT_TRUE(WaitUntil(
            [&] {
                // One hit in ten does not hold.
                if (!fighter.As<Fighter>()->IsHeld()) fighter->Send(msg::DamageMessageE, 1);
                return fighter.As<Fighter>()->IsHeld();
            },
            0.5f));
        EXPECT_FALSE(bones->IsPlaying(runClip));
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

TEST_F(Jugglers, AHoldingBlowInAHoldsFirstQuarterSecondThrowsTheWarderAndALaterOneBreaksTheHold) {
    const struct {
        float after;
        bool thrown;
    } cases[] = {{0.1f, true}, {0.4f, false}};
    for (const auto& [after, thrown] : cases) {
        SCOPED_TRACE(after);
        const Ref<PooledEnemy> warder = Spawn(prefab::EnemyFighterT, 0.6f);
        const Ref<Fighter> fighter = warder.As<Fighter>();
        warder.As<MarkedFighter>()->guardChance = 0;
        warder->hp = 9999;
        ASSERT_TRUE(WaitUntil([&] {
            // One hit in ten does not hold.
            if (!fighter->IsKnockedDown() && !fighter->IsHeld()) warder->Send(msg::DamageMessageE, 1);
            return fighter->IsHeld();
        }));
        Wait(after);
        ASSERT_TRUE(fighter->IsHeld());
        const int hp = warder->hp;
        warder->Send(msg::DamageMessageE, 7);
        // Seized, it is dealt the blow only as it is thrown; the hold's effect stays on through the throw.
        EXPECT_EQ(warder->hp, thrown ? hp : hp - 7);
        EXPECT_FALSE(fighter->IsHeld());
        EXPECT_EQ(AudioController::IsPlaying(sound::EnemySoundRelease), !thrown);
        Wait(0.25f);
        EXPECT_EQ(warder->hp, hp - 7);
        EXPECT_EQ(warder->IsKnockedDown(), thrown);
        EXPECT_EQ(LiveCount(prefab::EnemyPrefabHold), thrown ? 1 : 0);
        Pool(pool::UnitPool).Despawn(*warder);
        Step();
    }
}

// Out of reach, rolling clear or seized, a clip carries it only while it recoils into a finisher's first hold, and
// then further than on its feet.
TEST_F(Jugglers, OnlyAFinishersFirstHoldCarriesThemWhileOutOfReach) {
    constexpr float kKeyed = 0.1f, kTime = 0.25f;
    const auto carried = [&](const Ref<PooledEnemy>& fighter, ClipName clip, int onLayer) {
        const Ref<GameObject> driver = fighter->Object()->FindDescendant(ObjectName("RootMotionChild"));
        fighter->SetLayer(onLayer);
        fighter->Model()->Get<BoneAnimation>()->Play(clip, PlayMode::StopAll);
        const float from = fighter->Position().x;
        for (int step = 0; step < static_cast<int>(kTime * kStepsPerSecond); ++step) {
            driver->SetLocalScale(kOne.WithX(kKeyed));
            Step();
        }
        return Abs(fighter->Position().x - from) / (kKeyed * kTime);
    };
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterR, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        Step(2);
        EXPECT_NEAR(carried(fighter, clip::FinisherClipHoldB, layer::kTarget), 0.7f, 0.05f);
        EXPECT_NEAR(carried(fighter, clip::FinisherClipHoldA, layer::kTarget), 0.7f, 0.05f);
        EXPECT_NEAR(carried(fighter, clip::FinisherClipHoldA, layer::kDead), 1.2f, 0.05f);
        EXPECT_EQ(carried(fighter, clip::FinisherClipHoldB, layer::kDead), 0);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// An ordered hop ends a run at once. Only the warder cries out as it goes, on half the hops that lift off at its next
// step, and on none of the others.
TEST_F(Jugglers, AnOrderedHopEndsARunAndOnlyTheWarderCriesAsItGoes) {
    const struct {
        PrefabName kind;
        Message run;
        ClipName runClip;
        SoundId cry;
        bool cries;
    } kinds[] = {
        {prefab::EnemyFighterJ, msg::FighterJFollowRoutine, clip::FighterJClipAdvance, sound::FighterJSoundLeap, false},
        {prefab::EnemyFighterT, msg::FighterTRushRoutine, clip::FighterTClipRush, sound::FighterTSoundJump, true}};
    const Message orders[] = {msg::HopBackRoutine, msg::JumpBackX, msg::JumpBackZ};
    constexpr int kHops = 20;
    for (const auto& [kind, run, runClip, cry, cries] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        int cried[std::size(orders)] = {};
        for (int hop = 0; hop < kHops * static_cast<int>(std::size(orders)); ++hop) {
            const size_t order = hop % std::size(orders);
            SCOPED_TRACE(orders[order].Text());
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return fighter->IsGrounded() && !bones->IsPlaying(clip::EnemyClipJump) &&
                           !bones->IsPlaying(clip::EnemyClipLand) && !AudioController::IsPlaying(cry);
                },
                3));
            fighter->SetPosition(hero->Position().WithY(fighter->Position().y) + kRight * 1.5f);
            fighter->Send(run);
            Step(2);
            ASSERT_TRUE(bones->IsPlaying(runClip));
            fighter->Send(orders[order]);
            EXPECT_FALSE(bones->IsPlaying(runClip));
            cried[order] += AudioController::IsPlaying(cry);
        }
        if (cries) {
            EXPECT_GT(cried[0], kHops / 5);
            EXPECT_LT(cried[0], kHops * 4 / 5);
        } else {
            EXPECT_EQ(cried[0], 0);
        }
        EXPECT_EQ(cried[1] + cried[2], 0);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

/// Opens a juggler's strike to come as it lands from a leap, the leap and its drift to the tests.
struct Leaping : JugglingFighter {
    using JugglingFighter::jumpDrift;
    using JugglingFighter::LeapAtHero;
    using JugglingFighter::leapAttackPending;
};

// A gate lets a juggler out with a low hop, drifting the gate's way and a step back in depth.
TEST_F(Jugglers, AGateLetsThemOutWithALowHopThatStepsBack) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        ASSERT_TRUE(WaitUntil([&] { return fighter->IsGrounded() && !fighter->IsKnockedDown(); }, 1));
        const Vector3 from = fighter->Position();
        fighter->Send(msg::UnitLaunchMessage, 1.5f);
        float peak = 0;
        for (int step = 0; step < 3 || !fighter->IsGrounded(); ++step) {
            ASSERT_LT(step, 120);
            Step();
            peak = std::max(peak, fighter->Position().y - from.y);
        }
        // Off at 0.8 under a fall of 4.5, where a jump sets off at 1.6 under 5.5: it climbs twice as fast aloft, to
        // 0.16 where a jump would reach 0.47.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 0.2f);
        EXPECT_GT(fighter->Position().x - from.x, 0.05f);
        EXPECT_LT(fighter->Position().z - from.z, -0.04f);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// Level with the hero in depth, a leap keeps the depth drift of its last hop or leap; a shock takes that drift away.
TEST_F(Jugglers, ALeapLevelInDepthKeepsTheLastDriftUnlessAShockTookIt) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT})
        for (const bool shocked : {false, true}) {
            SCOPED_TRACE(Concat(kind.Text(), shocked ? " shocked" : ""));
            const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 0.3f);
            auto& leaping = static_cast<Leaping&>(*fighter.As<JugglingFighter>());
            leaping.jumpDrift = kBack;  // as a hop leaves it
            if (shocked) fighter->Send(msg::StunHitMessage, 1);
            float from = 0;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    fighter->SetPosition(fighter->Position().WithZ(hero->Position().z));
                    from = fighter->Position().z;
                    leaping.LeapAtHero();
                    return fighter->Model()->Get<BoneAnimation>()->IsPlaying(clip::EnemyClipJump);
                },
                8));
            Step(10);
            EXPECT_EQ(fighter->Position().z < from - 0.005f, !shocked);
            EXPECT_NEAR(fighter->Position().z, from, shocked ? 1e-5f : 1);
            Pool(pool::UnitPool).Despawn(*fighter);
            Step();
        }
}

// A blow that knocks a juggler out of its leap takes the leap's strike with it: it does not strike as it lands from
// the blow, nor as a finisher ends.
TEST_F(Jugglers, ABlowOrAFinisherTakesALeapsStrikeAway) {
    const std::pair<PrefabName, ClipName> kinds[] = {{prefab::EnemyFighterJ, clip::FighterJClipLandingStrike},
                                                     {prefab::EnemyFighterT, clip::FighterTClipStomp}};
    stage->upgradeBonusA = 1;
    for (const auto& [kind, strike] : kinds) {
        for (const bool finisher : {false, true}) {
            SCOPED_TRACE(Concat(kind.Text(), finisher ? " finished" : " struck"));
            const Ref<PooledEnemy> fighter = Spawn(kind, 0.15f);
            fighter.As<MarkedFighter>()->guardChance = 0;
            fighter->hp = fighter->maxHp = 100;
            Step(2);
            while (finisher && !fighter.As<MarkedFighter>()->MarkShown()) fighter->Send(msg::DamageMessage, 5);
            // Up in its leap.
            fighter->Object()->SetY(kGroundY + 0.2f);
            constexpr bool JugglingFighter::*kStrikePending = &Leaping::leapAttackPending;
            (*fighter.As<JugglingFighter>()).*kStrikePending = true;
            fighter->Send(finisher ? msg::CounterMessage : msg::DamageMessageB, 1);
            const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
            EXPECT_FALSE(WaitUntil(
                [&] {
                    health->FullHeal();
                    return bones->IsPlaying(strike);
                },
                finisher ? 1.f : 4.f));
            Pool(pool::UnitPool).Despawn(*fighter);
            Step();
        }
    }
}

// A run that finds the hero level with it, a hair off in depth, has reached him for the warder; the bosun runs on
// until it stands to one side.
TEST_F(Jugglers, OnlyTheWarderHasReachedAHeroLevelWithHim) {
    const std::tuple<PrefabName, Message, ClipName, bool> kinds[] = {
        {prefab::EnemyFighterJ, msg::FighterJFollowRoutine, clip::FighterJClipAdvance, false},
        {prefab::EnemyFighterT, msg::FighterTRushRoutine, clip::FighterTClipRush, true}};
    for (const auto& [kind, run, runClip, arrives] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        Step(2);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        fighter->SetPosition(hero->Position().WithY(fighter->Position().y) + kForward * 0.01f);
        fighter->Send(run);
        Step();
        EXPECT_EQ(bones->IsPlaying(runClip), !arrives);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

using Finishers = EnemyTest;

/// The hit sparks alive now, each once.
std::vector<Ref<GameObject>> LiveSparks() {
    std::vector<Ref<GameObject>> sparks;
    for (GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::HitSparkPrefab.Text()))
            sparks.emplace_back(each);
    return sparks;
}

TEST_F(Finishers, TheWarderAndTheSignalmanRecoilIntoTheFirstHoldAFifthFasterThanTheBosun) {
    for (const auto& [kind, speed] : {std::pair{prefab::EnemyFighterJ, 1.f}, std::pair{prefab::EnemyFighterT, 1.21f},
                                      std::pair{prefab::EnemyFighterR, 1.21f}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.6f);
        EXPECT_FLOAT_EQ(fighter->Model()->Get<BoneAnimation>()->State(clip::FinisherClipHoldA).speed, speed);
        Pool(pool::UnitPool).Despawn(*fighter);
    }
}

TEST_F(Finishers, TheHerosBeatingStrikesSmallUprightSparksAndATossStrikesNone) {
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = Spawn(kind, 0.3f);
        fighter->hp = 99999;
        std::vector<Ref<GameObject>> seen;
        fighter->Send(msg::BossHitMessageB);
        for (int step = 0; step < 30; ++step) {
            for (const Ref<GameObject>& spark : LiveSparks())
                if (std::ranges::find(seen, spark) == seen.end()) seen.push_back(spark);
            Step();
        }
        // Four sparks in 0.4 seconds; the pool may hand the first one out again as the last.
        ASSERT_GE(seen.size(), 3U);
        for (const Ref<GameObject>& spark : seen) {
            EXPECT_FLOAT_EQ(Abs(spark->LocalScale().x), 0.52f);
            EXPECT_FLOAT_EQ(spark->LocalScale().y, 0.52f);
            float tilt = spark->EulerAngles().z;
            if (tilt > 180) tilt -= 360;
            EXPECT_LE(Abs(tilt), 14.01f);
        }
        Wait(0.5f);
        // Tossed up again and again, it is never struck.
        for (int toss = 0; toss < 12; ++toss) {
            fighter->Send(msg::SlamMessage);
            Step(3);
            EXPECT_TRUE(LiveSparks().empty());
        }
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// A finisher's blows fling the warder off; the bosun they only fell where it lies, and once it lies on the floor it is
// down for good. Tossed up, it drops straight back and lies there until the last blow.
TEST_F(Finishers, TheBosunGoesDownWhereAFinishersBlowsLeaveIt) {
    const struct {
        PrefabName kind;
        Message blow;
        float lift;
        bool flung;
    } cases[] = {{prefab::EnemyFighterJ, msg::ThrowMessage, 0, false},
                 {prefab::EnemyFighterJ, msg::FinisherEndMessage, 0, false},
                 {prefab::EnemyFighterJ, msg::SlamMessage, 0.15f, false},
                 {prefab::EnemyFighterT, msg::ThrowMessage, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Concat(c.kind.Text(), " ", c.blow.Text()));
        const Ref<PooledEnemy> fighter = Spawn(c.kind, 0.6f);
        Step(2);
        fighter->SendRequired(msg::FinisherStartMessage);
        fighter->Object()->SetY(kGroundY + c.lift);
        const float x = fighter->Position().x;
        fighter->Send(c.blow);
        Wait(0.5f);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        if (c.flung) {
            EXPECT_GT(Abs(fighter->Position().x - x), 0.05f);
        } else {
            EXPECT_LT(Abs(fighter->Position().x - x), 0.01f);
            EXPECT_FLOAT_EQ(fighter->Position().y, kGroundY);
            EXPECT_EQ(bones->IsPlaying(clip::EnemyClipDefeatDown), c.lift == 0);
        }
        if (c.lift > 0) {
            Wait(1.5f);
            ASSERT_TRUE(fighter->Object()->IsActive());
            fighter->Send(msg::FinisherEndMessage);
        }
        if (!c.flung) {
            EXPECT_TRUE(WaitUntil([&] { return !fighter->Object()->IsActive(); }, 1.2f));
        }
        Pool(pool::UnitPool).DespawnAll();
        Step();
    }
}

/// Counts the defeat notices that its object heard.
class NoticeLog final : public Script {
public:
    static void Describe(ScriptType<NoticeLog>& type) {
        type.On(msg::DefeatedMessage, [](NoticeLog& self) { ++self.count; });
    }

    int count = 0;
};

// The last blow of a finisher gives no defeat notice and no coins, yet the token goes on to the next of its group.
TEST_F(Finishers, TheLastBlowGivesNoDefeatNoticeNorCoinsButPassesTheToken) {
    UseScripts<NoticeLog>();
    for (const PrefabName kind : {prefab::EnemyFighterJ, prefab::EnemyFighterT}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> holder = Spawn(kind, 0.6f), next = Spawn(kind, -0.6f);
        const Ref<NoticeLog> log = holder->Object()->Add<NoticeLog>();
        holder->Send(msg::PickedMessage);
        ASSERT_TRUE(holder->HasToken());
        const int coins = LiveCount(prefab::PickupPrefabA);
        holder->SendRequired(msg::FinisherEndMessage);
        EXPECT_EQ(log->count, 0);
        EXPECT_EQ(LiveCount(prefab::PickupPrefabA), coins);
        EXPECT_TRUE(WaitUntil([&] { return next->HasToken(); }, 3));
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
        Step();
    }
}

TEST_F(Finishers, TheSignalmanSpillsItsInkOnlyAsTheLastBlowBreaksIt) {
    const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
    const auto figure = signalman->Model()->Get<BoneAnimation>()->GetFigure();
    for (const ObjectName bone : {object::EnemyBoneDefeatA, object::EnemyBoneDefeatB}) {
        EXPECT_FALSE(figure->IsBoneVisible(bone));
        signalman->SendRequired(msg::FinisherEndMessage);
        EXPECT_TRUE(figure->IsBoneVisible(bone));
        Pool(pool::UnitPool).DespawnAll();
        Step();
        ASSERT_TRUE(Spawn(prefab::EnemyFighterR, 0.6f) == signalman);
    }
}

TEST_F(Finishers, TheSignalmanScattersSixTimesInTenAtTheLastBlowAndCriesInPainWhenItsHeadDrops) {
    constexpr int kBlows = 400;
    const SoundId cries[] = {sound::FighterRSoundHurt, sound::FighterRSoundDefeat, sound::FighterRSoundFinalBlow};
    int heads = 0;
    for (int blow = 0; blow < kBlows; ++blow) {
        SCOPED_TRACE(blow);
        const Ref<PooledEnemy> signalman = Spawn(prefab::EnemyFighterR, 0.6f);
        const int before = LiveCount(prefab::EnemyPrefabDrop);
        signalman->SendRequired(msg::FinisherEndMessage);
        const bool head = LiveCount(prefab::EnemyPrefabDrop) > before;
        heads += head;
        EXPECT_EQ(AudioController::IsPlaying(sound::FighterRSoundHurt), head);
        EXPECT_EQ(AudioController::IsPlaying(sound::FighterRSoundFinalBlow), head);
        EXPECT_FALSE(AudioController::IsPlaying(sound::FighterRSoundDefeat));
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::EffectPool).DespawnAll();
        for (const SoundId cry : cries) AudioController::Stop(cry);
        Wait(0.1f);
    }
    // Four in ten drop the head; at one in two this lies six deviations away.
    EXPECT_GT(heads, kBlows * 0.33f);
    EXPECT_LT(heads, kBlows * 0.45f);
}

TEST_F(Finishers, AWardersHeadDropsAtTheLastBlowWithItsHurtCryNotItsDefeatVoice) {
    const SoundId hurts[] = {sound::FighterTSoundHurt, sound::FighterTSoundHurtAlt};
    const SoundId defeats[] = {sound::FighterTSoundDefeat, sound::FighterTSoundDefeatAlt};
    const auto playing = [](std::span<const SoundId> sounds) {
        return std::ranges::any_of(sounds, [](SoundId cry) { return AudioController::IsPlaying(cry); });
    };
    int heads = 0;
    for (int blow = 0; blow < 40; ++blow) {
        SCOPED_TRACE(blow);
        const Ref<PooledEnemy> warder = Spawn(prefab::EnemyFighterT, 0.6f);
        const int before = LiveCount(prefab::EnemyPrefabDrop);
        warder->SendRequired(msg::FinisherEndMessage);
        const bool head = LiveCount(prefab::EnemyPrefabDrop) > before;
        heads += head;
        EXPECT_EQ(playing(hurts), head);
        EXPECT_FALSE(playing(defeats));
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::EffectPool).DespawnAll();
        for (const SoundId cry : hurts) AudioController::Stop(cry);
        for (const SoundId cry : defeats) AudioController::Stop(cry);
        Wait(0.1f);
    }
    EXPECT_GT(heads, 0);
}

// A wall turns a flight back once until the next number. The warder also spends that once as it meets a wall on its
// feet, so that a blow that shows no number carries him on past the wall; the bosun bounces off it.
TEST_F(Jugglers, AWardersTouchOfAWallOnItsFeetSpendsItsBounceOffIt) {
    const float wall = Require(object::RightWallMarker)->Position().x;
    for (const auto& [kind, bounces] : {std::pair{prefab::EnemyFighterJ, true}, {prefab::EnemyFighterT, false}}) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1);
        // At or past the wall, with the hero to its left.
        fighter->Object()->SetX(wall + 0.05f);
        Step();
        ASSERT_GE(fighter->Position().x, wall);
        fighter->Send(msg::ShockwaveDamageMessage);
        Wait(0.3f);
        if (bounces)
            EXPECT_LT(fighter->Position().x, wall - 0.02f);
        else
            EXPECT_GT(fighter->Position().x, wall + 0.02f);
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// The end of a roll plays the landing clip fast; a landing from a jump plays it at the landing's own pace again, with
// its two sounds: the bosun's oilskins slop and the warder's keys rattle as they land.
TEST_F(Jugglers, TheyLandFromAJumpSoundingItAtTheLandingsOwnPaceWhateverPaceARollLeft) {
    const std::pair<PrefabName, std::vector<SoundId>> kinds[] = {
        {prefab::EnemyFighterJ, {sound::FighterJSoundLand, sound::FighterJSoundLandSplash}},
        {prefab::EnemyFighterT, {sound::FighterTSoundLand, sound::FighterTSoundLandKeys}}};
    for (const auto& [kind, sounds] : kinds) {
        SCOPED_TRACE(kind.Text());
        const Ref<PooledEnemy> fighter = SpawnSturdy(kind, 1.5f);
        const Ref<BoneAnimation> bones = fighter->Model()->Get<BoneAnimation>();
        bones->State(clip::EnemyClipLand).speed = 2.5f;
        ASSERT_TRUE(WaitUntil(
            [&] {
                fighter->Send(msg::JumpBackZ);
                return bones->IsPlaying(clip::EnemyClipJump);
            },
            2));
        for (const SoundId sound : sounds) AudioController::Stop(sound);
        ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::EnemyClipLand); }, 2));
        EXPECT_EQ(bones->State(clip::EnemyClipLand).speed, 1.5f);
        for (const SoundId sound : sounds) EXPECT_TRUE(AudioController::IsPlaying(sound)) << sound.Text();
        Pool(pool::UnitPool).Despawn(*fighter);
        Step();
    }
}

// Each ready wait that runs out draws the warder's pick of how to walk in again.
TEST_F(Jugglers, TheWarderDrawsItsPickAgainAsEachReadyWaitRunsOut) {
    stage->stageLevel = 15;  // its waits run out every second and a half or so
    const Ref<PooledEnemy> warder = Spawn(prefab::EnemyFighterT, 0.6f);
    warder->hp = warder->maxHp = 99999;
    warder->Send(msg::PickedMessage);
    std::set<int> picks;
    for (int step = 0; step < 20 * kStepsPerSecond; ++step) {
        health->FullHeal();
        Step();
        picks.insert(warder->AttackPick());
    }
    EXPECT_EQ(picks.size(), 2u);
}

}  // namespace
}  // namespace cinder
