/*
 * Plays out bombs, eruptions, bursts and an enemy's blows in simulated time and checks whom they
 * strike, what sounds and where the objects go. Tests spawn prefabs, advance with `Step`, `Wait`
 * or `WaitUntil`, then read the witnesses' `heard` lists, the live prefabs and the audio. Several
 * run an object through more than one life, or spawn it from another pool, to see what carries
 * over. Expected errors are taken by their text and counted.
 */
#include "combat_test.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/stage/stage_stat_table.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using AttacksTest = CombatTest;

// The height is sampled every step: a rebound is counted when the bomb leaves the ground after a
// landing, and the peak of each hop is kept.
TEST_F(AttacksTest, ABouncingBombHopsLowerUntilItsLimitThenBlowsUpOnce) {
    MakeHeroIntangible();
    struct Case {
        int bounceLimit, rebounds;
    };
    // The first landing only arms a bounce; each later one is counted and hops again.
    for (const Case c : {Case{3, 0}, {2, 0}, {1, 1}, {0, 2}}) {
        SCOPED_TRACE(c.bounceLimit);
        const Ref<GameObject> bomb = Spawn("BouncingBombPrefab", kUp * 0.05f);
        bomb->Send(msg::SetBounceLimit, c.bounceLimit);
        bomb->Send(msg::MoveLeft);
        const Ref<Sprite> lamp = bomb->FindChild(ObjectName::From("Body/Lamp"))->Get<Sprite>();
        EXPECT_TRUE(AudioController::IsPlaying(sound::BombLoopSound));
        int rebounds = 0;
        bool landed = false, up = true;
        // The first entry is the fall from the spawn point, which is no rebound and stays out of
        // the comparison below.
        std::vector<float> peaks{0};
        std::vector<float> lampAlphas;
        // At 60 steps a second this is ten seconds, so a bomb that never goes off fails the test
        // instead of hanging it.
        for (int step = 0; step < 600 && bomb->IsActive(); ++step) {
            Step();
            const float height = bomb->Position().y - kGroundY;
            EXPECT_GE(height, -0.0001f);
            peaks.back() = Max(peaks.back(), height);
            if (height < 0.001f) landed = true, up = false;
            // Landing counts below 0.001 and rising only above 0.03, so jitter near the ground
            // adds no rebound.
            if (landed && !up && height > 0.03f) {
                up = true;
                ++rebounds;
                peaks.push_back(0);
            }
            // One sample for each step the lamp is enabled, so the length of the list measures the
            // fuse: 60 samples are a second.
            if (lamp->IsEnabled()) lampAlphas.push_back(lamp->color.a);
        }
        EXPECT_FALSE(bomb->IsActive());
        EXPECT_EQ(rebounds, c.rebounds);
        Wait(0.2f);
        EXPECT_TRUE(std::ranges::is_sorted(peaks.begin() + 1, peaks.end(), std::greater{}));
        EXPECT_EQ(Live("ExplosionPrefab").size(), 1u);
        EXPECT_TRUE(Live("ShadowPrefab").empty());
        EXPECT_FALSE(AudioController::IsPlaying(sound::BombLoopSound));
        // The lamp blinks between 0.8 and nothing while the fuse burns, about a second.
        EXPECT_NEAR(static_cast<float>(lampAlphas.size()), 60, 2);
        // The two exact values must account for every sample, so a fade through values in between
        // would fail.
        EXPECT_EQ(std::ranges::count(lampAlphas, 0.8f) + std::ranges::count(lampAlphas, 0.f),
                  static_cast<long>(lampAlphas.size()));
        EXPECT_GT(std::ranges::count(lampAlphas, 0.f), 20);
        Wait(1.3f);
    }
}

TEST_F(AttacksTest, ABouncingBombThatCannotReachItsLimitSlidesUntilItsFuseIsLitFromOutside) {
    const Ref<GameObject> bomb = Spawn("BouncingBombPrefab", kUp * 0.05f);
    bomb->Send(msg::SetBounceLimit, -1);
    bomb->Send(msg::MoveRightAtSpeed, 0.2f);
    Wait(3);
    ASSERT_TRUE(bomb->IsActive());
    EXPECT_NEAR(bomb->Position().y, kGroundY, 0.001f);
    const float x = bomb->Position().x;
    Step();
    EXPECT_NEAR(bomb->Position().x - x, 0.2f / 60, 1e-4f);
    // Its shadow lies under it at full size.
    const Ref<GameObject> shadow = Live("ShadowPrefab").at(0);
    EXPECT_NEAR(shadow->LocalScale().x, 0.78f, 1e-4f);
    EXPECT_NEAR(shadow->Position().x, bomb->Position().x - 0.004f, 1e-4f);
    bomb->Send(msg::FuseSequence);
    Wait(1.1f);
    EXPECT_FALSE(bomb->IsActive());
    EXPECT_EQ(Live("ExplosionPrefab").size(), 1u);
}

/// Notes what could be heard as its object went back to the pool.
class DespawnEar final : public Script {
public:
    static void Describe(ScriptType<DespawnEar>& type) {
        type.On(msg::DespawnedMessage,
                [](DespawnEar& self) { self.heardBang = AudioController::IsPlaying(sound::BlastSound); });
    }

    // Stays false if the despawn message never comes, so the test fails then too.
    bool heardBang = false;
};

TEST_F(AttacksTest, ABouncingBombBangsBeforeItAndItsShadowLeave) {
    UseScripts<DespawnEar>();
    const Ref<GameObject> bomb = Spawn("BouncingBombPrefab", kUp * 0.05f);
    bomb->Send(msg::SetBounceLimit, 3);
    const Ref<DespawnEar> bombEar = bomb->Add<DespawnEar>();
    const Ref<DespawnEar> shadowEar = Live("ShadowPrefab").at(0)->Add<DespawnEar>();
    Wait(2);
    ASSERT_FALSE(bomb->IsActive());
    EXPECT_TRUE(bombEar->heardBang);
    EXPECT_TRUE(shadowEar->heardBang);

    // It goes back to the effects pool alone: one spawned from another stays where it blew up.
    const Ref<GameObject> stray = Pool(pool::StagePool).Spawn(Prefab("BouncingBombPrefab"), spot + kUp * 0.05f);
    stray->Send(msg::SetBounceLimit, 3);
    Wait(2);
    // Exactly one error shows that the bomb tried to leave once and did not keep trying.
    EXPECT_EQ(TakeErrors("is not a live instance of EffectPool"), 1);
    EXPECT_TRUE(stray->IsActive());
}

TEST_F(AttacksTest, ABombWithNoShadowToSpareStillBlowsUp) {
    // The one shadow this pool may hold is taken first, five units above the spot, so the bomb has
    // to manage without.
    Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::ShadowPrefab, .limit = 1});
    ASSERT_TRUE(Pool(pool::StagePool).Spawn(prefab::ShadowPrefab, spot + kUp * 5));
    const Ref<GameObject> bomb = Spawn("BouncingBombPrefab", kUp * 0.05f);
    bomb->Send(msg::SetBounceLimit, 3);
    Wait(2);
    EXPECT_FALSE(bomb->IsActive());
    EXPECT_EQ(Live("ExplosionPrefab").size(), 1u);
}

// After 0.3 seconds the bomb cannot have gone off, as its fuse alone takes about a second, so the
// silence and the missing shadow come from the despawn and not from a blast.
TEST_F(AttacksTest, ABombTakenBackEarlyFallsSilentAndFreesItsShadow) {
    Spawn("BouncingBombPrefab", kUp * 0.05f);
    Wait(0.3f);
    Pool(pool::EffectPool).DespawnAll();
    Wait(0.2f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::BombLoopSound));
    EXPECT_TRUE(Live("ShadowPrefab").empty());
}

TEST_F(AttacksTest, AnEruptionStrikesEveryoneInItOnceFromItsSideThenBlinksAway) {
    MakeHeroIntangible();
    struct Case {
        float scaleX;
        Message expected;
    };
    for (const Case c :
         {Case{1, msg::HeroDamageMessageE}, {0, msg::HeroDamageMessageF}, {-1, msg::HeroDamageMessageF}}) {
        SCOPED_TRACE(c.scaleX);
        const Ref<Witness> first = AddVictim(layer::kHero), second = AddVictim(layer::kHero, kRight * 0.1f);
        const Ref<Witness> bystander = AddVictim(layer::kTarget);
        const Ref<GameObject> eruption = Pool(pool::EffectPool).Spawn(Prefab("AreaHitPrefab"), spot);
        eruption->SetScaleX(c.scaleX);
        Wait(0.05f);
        EXPECT_TRUE(first->heard.empty());
        Wait(0.1f);
        for (const Ref<Witness>& victim : {first, second}) {
            EXPECT_EQ(victim->Count(c.expected), 1);
            EXPECT_EQ(victim->heard.back().amount, 10);
        }
        // Of the two struck, only one counts a first hit, so that mark goes to the strike as a
        // whole.
        EXPECT_EQ(first->firstHits + second->firstHits, 1);
        EXPECT_TRUE(bystander->heard.empty());
        Wait(3.45f);
        EXPECT_TRUE(eruption->IsActive());
        Wait(0.3f);
        EXPECT_FALSE(eruption->IsActive());
        // The blinking must not leave the renderer off, or the object could start its next life
        // unseen.
        EXPECT_TRUE(eruption->Get<Renderer>()->IsEnabled());
        EXPECT_EQ(first->heard.size() + second->heard.size(), 2u);
        // Witnesses left standing could be struck in the next case too and upset its count of
        // first hits.
        for (const Ref<Witness>& victim : {first, second, bystander}) victim->Object()->Destroy();
    }
}

// Each wait outlasts the life of its prefab, so exactly one failed attempt to leave is expected by
// then.
TEST_F(AttacksTest, AttacksThatLeaveByThemselvesGoBackToTheEffectsPoolAlone) {
    MakeHeroIntangible();
    // One spawned from another pool fails to leave and stays where its life ended.
    for (const auto& [prefab, life] : {std::pair{"AreaHitPrefab", 3.8f},
                                       {"AttackBurstPrefab", 4.1f},
                                       {"ShooterAttack", 6.7f},
                                       {"VolleySpawnerPrefab", 0.8f}}) {
        SCOPED_TRACE(prefab);
        const Ref<GameObject> stray = Pool(pool::StagePool).Spawn(Prefab(prefab), spot);
        Wait(life);
        EXPECT_EQ(TakeErrors("is not a live instance of EffectPool"), 1);
        EXPECT_TRUE(stray->IsActive());
        Pool(pool::StagePool).Despawn(stray);
    }
}

TEST_F(AttacksTest, AStageBurstHitsAtTheStagesStrengthFromTheSideItWasGiven) {
    MakeHeroIntangible();
    const int power = StageStatTable::Find(3)->attackPower;
    struct Case {
        int level;
        Message turn;
        Message expected;
        int lowest, highest;
    };
    // The rows build on each other: the third keeps the right-facing side of the second, and the
    // last keeps both the left-facing side of the fourth and the damage from level 3.
    const Case cases[] = {
        {1, {}, msg::HeroDamageMessageE, StageStatTable::Find(1)->attackPower, StageStatTable::Find(1)->attackPower},
        {3, msg::FaceRightMessage, msg::HeroDamageMessageF, power - 1, power},
        {3, {}, msg::HeroDamageMessageF, power - 1, power},  // the side outlives a life
        {3, msg::FaceLeftMessage, msg::HeroDamageMessageE, power - 1, power},
        {16, {}, msg::HeroDamageMessageE, power - 1, power}};  // no row: it keeps its last damage
    const Ref<Witness> victim = AddVictim(layer::kHero, {0, 0, -0.09f});
    const Ref<GameObject> burst = Pool(pool::EffectPool).Spawn(Prefab("AreaBurstPrefab"), spot);
    for (const Case& c : cases) {
        // The burst is put back before the level changes, so its next life starts under the new
        // level. `burst` is not reassigned: the pool is expected to hand out the same object
        // again.
        Pool(pool::EffectPool).Despawn(burst);
        stage->stageLevel = c.level;
        Pool(pool::EffectPool).Spawn(Prefab("AreaBurstPrefab"), spot);
        if (c.turn) burst->Send(c.turn);
        victim->heard.clear();
        Wait(0.1f);
        ASSERT_EQ(victim->heard.size(), 1u) << c.level;
        EXPECT_EQ(victim->heard[0].message, c.expected);
        EXPECT_GE(victim->heard[0].amount, c.lowest);
        EXPECT_LE(victim->heard[0].amount, c.highest);
        Wait(1);
        EXPECT_TRUE(burst->IsActive());
        EXPECT_EQ(victim->heard.size(), 1u);
    }
}

// The same witnesses stay through both lives, so `near` has heard one hit after the first and two
// after the second. `far` stands 1.2 units along a slide of 0.55 * 4 = 2.2 and hears nothing,
// because the one strike is already spent.
TEST_F(AttacksTest, ASlidingBurstStrikesOnlyOnceInItsLifeAndScattersWhereItStrikes) {
    MakeHeroIntangible();
    const Ref<Witness> near = AddVictim(layer::kHero, kLeft * 0.3f), nearToo = AddVictim(layer::kHero, kLeft * 0.3f);
    const Ref<Witness> far = AddVictim(layer::kHero, kLeft * 1.2f);
    for (int life = 0; life < 2; ++life) {
        const Ref<GameObject> burst = Spawn("AttackBurstPrefab");
        burst->Send(msg::GoLeftMessage);
        ASSERT_TRUE(WaitUntil([&] { return near->heard.size() > static_cast<std::size_t>(life); }, 1));
        EXPECT_EQ(near->heard.back().message, msg::HeroDamageMessageE);
        EXPECT_EQ(nearToo->heard.size(), near->heard.size());
        EXPECT_EQ(Live("ScatterPrefab").size(), 6u);
        EXPECT_FALSE(Live("TrailPrefab").empty());
        ASSERT_TRUE(WaitUntil([&] { return !burst->IsActive(); }, 4));
        EXPECT_TRUE(far->heard.empty());
        EXPECT_NEAR(burst->Position().x, spot.x - 0.55f * 4, 0.02f);
        EXPECT_EQ(near->heard.size(), static_cast<std::size_t>(life + 1));
        Wait(1);
        EXPECT_TRUE(Live("TrailPrefab").empty());
    }
}

TEST_F(AttacksTest, ARollingBurstHumsOnlyAsItsCrestRisesThroughItsMark) {
    MakeHeroIntangible();
    const Ref<GameObject> burst = Spawn("AttackBurstPrefab");
    const Ref<GameObject> crest = burst->FindChild(ObjectName::From("TriggerChildName"));
    Wait(0.1f);
    EXPECT_GT(crest->LocalPosition().y, 20.f);
    EXPECT_FLOAT_EQ(crest->LocalPosition().y, burst->FindChild(ObjectName::From("Model/Crest"))->LocalPosition().y)
        << "the hum follows the crest that is seen";
    // From here the heights are set by hand; a running animation would overwrite them.
    burst->Get<Animation>()->StopAll();
    struct Case {
        float height;
        bool hums;
    };
    // Staying up or sinking is silent; the crest must sink below the mark before it hums again.
    for (const Case c : {Case{50, false}, {83.3f, true}, {95, false}, {83.29f, false}, {90, true}, {90, false}}) {
        SCOPED_TRACE(c.height);
        // Silences the last case and waits at its height, so a hum found after the step is not
        // left over. The mark lies between 83.29 and 83.3: the first lets the crest sink just far
        // enough for 90 to hum again.
        AudioController::Stop(sound::BurstRiseSound);
        Wait(0.15f);
        crest->SetLocalY(c.height);
        Step();
        EXPECT_EQ(AudioController::IsPlaying(sound::BurstRiseSound), c.hums);
    }
}

// The named child sits under `Model` here, not directly under the burst. Lifting it to 90, a
// height that hums in the test above, stays silent and logs an empty reference.
TEST_F(AttacksTest, ABurstsCrestIsOnlyItsOwnChildOfThatName) {
    AddContent("prefabs",
               "DeepCrestBurst: {AttackBurst: {withRiseSound: true}, children: {Model: {children: "
               "{TriggerChildName: {}}}}}");
    const Ref<GameObject> burst = Spawn("DeepCrestBurst");
    burst->FindChild(ObjectName::From("Model/TriggerChildName"))->SetLocalY(90);
    AudioController::Stop(sound::BurstRiseSound);
    Step();
    EXPECT_FALSE(AudioController::IsPlaying(sound::BurstRiseSound));
    EXPECT_GE(TakeErrors("empty reference"), 1);
}

// Two allies stand almost in one place so that the same sweeps catch both. Four blows each, with
// four possible amounts from 5 to 8, make equal lists unlikely: 1 in 256 if the draws are even.
TEST_F(AttacksTest, EachOneTheBoilersBlowsCatchDrawsItsOwnDamage) {
    MakeHeroIntangible();
    const Ref<Witness> first = AddVictim(layer::kAlly), second = AddVictim(layer::kAlly, kBack * 0.01f);
    Pool(pool::UnitPool).Spawn(prefab::EnemyFighterW, spot + kRight * 0.3f);
    const auto blows = [](const Witness& victim) {
        std::vector<int> amounts;
        for (const Witness::Heard& heard : victim.heard)
            if (heard.message == msg::DamageMessage) amounts.push_back(heard.amount);
        return amounts;
    };
    ASSERT_TRUE(WaitUntil([&] { return blows(*first).size() >= 4 && blows(*second).size() >= 4; }, 8));
    const std::vector<int> a = blows(*first), b = blows(*second);
    for (const int amount : a) EXPECT_TRUE(amount >= 5 && amount <= 8) << amount;
    for (const int amount : b) EXPECT_TRUE(amount >= 5 && amount <= 8) << amount;
    // One draw per sweep would strike both alike every time.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace cinder
