#include "game/enemies/enemy_test.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

using LightFighters = EnemyTest;

TEST_F(LightFighters, TheDrummerHurtsAStandingHeroAndFallsInThreeLives) {
    Ref<PooledEnemy> first;
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
        if (!first) first = drummer;
        EXPECT_EQ(drummer, first);
        EXPECT_EQ(drummer->hp, 70);
        EXPECT_EQ(stage->groupB.aliveCount, 1);
        EXPECT_EQ(TakenSlots(), 1);
        EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::FighterOSoundStep); }, 2));
        EXPECT_TRUE(HeroGetsHurt(20));
        EXPECT_GE(drummer->attackPower, 8);
        EXPECT_LE(drummer->attackPower, 9);
        while (drummer->alive) {
            drummer->Send(msg::DamageMessage, 15);
            Wait(0.2f);
        }
        ASSERT_TRUE(Vanishes(drummer));
        EXPECT_EQ(drummer->Layer(), layer::kDead);
        EXPECT_EQ(stage->groupB.aliveCount, 0);
        EXPECT_EQ(stage->groupB.killedCount, life);
        EXPECT_EQ(TakenSlots(), 0);
        EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    }
}

TEST_F(LightFighters, TheDrummerTakesEveryBlowAsItComesAndIsNeverThrown) {
    stage->critChance = 2;
    for (const Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageE}) {
        SCOPED_TRACE(blow.Text());
        const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO);
        const int combo = stage->combo.comboCount;
        drummer->Send(blow, 7);
        Wait(0.3f);
        EXPECT_EQ(drummer->maxHp - drummer->hp, 7);
        EXPECT_EQ(stage->combo.comboCount - combo, 1);
        EXPECT_EQ(drummer->Layer(), layer::kTarget);
        EXPECT_EQ(drummer->Position().y, kGroundY);
        Pool(pool::UnitPool).Despawn(*drummer);
    }
}

TEST_F(LightFighters, ADrummerStruckDownMidSwingFinishesItAndFallsOnce) {
    const Ref<PooledEnemy> drummer = Spawn(prefab::EnemyFighterO, 0.2f);
    const Ref<BoneAnimation> bones = drummer->Model()->Get<BoneAnimation>();
    drummer->Send(msg::PickedMessage);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::FighterOClipAttack); }, 10));
    drummer->Send(msg::DamageMessage, 999);
    drummer->Send(msg::DamageMessageB, 999);
    Step();
    EXPECT_TRUE(drummer->Object()->IsActive());
    ASSERT_TRUE(Vanishes(drummer));
    EXPECT_FALSE(bones->IsPlaying(clip::FighterOClipAttack));
    EXPECT_EQ(stage->groupB.killedCount, 1);
    EXPECT_EQ(stage->groupB.aliveCount, 0);
}

}  // namespace
}  // namespace cinder
