#include "enemy_test.h"
#include "game/names/names.h"

namespace cinder {
namespace {

using HeroDrops = EnemyTest;

// Hero 7 knocks coins out of these fighters and hero 1 food, each at most twice a life and the food once; nobody
// else does.
TEST_F(HeroDrops, TwoHeroesKnockLootOutOfTheFightersThatCarryIt) {
    for (const PrefabName kind :
         {prefab::EnemyFighterI, prefab::EnemyFighterJ, prefab::EnemyFighterK, prefab::EnemyFighterM,
          prefab::EnemyFighterN, prefab::EnemyFighterQ, prefab::EnemyFighterR, prefab::EnemyFighterT}) {
        for (const int heroIndex : {0, 1, 7}) {
            SCOPED_TRACE(Concat(kind.Text(), " hero ", heroIndex));
            stage->heroIndex = heroIndex;
            const Ref<PooledEnemy> enemy = Spawn(kind, 0.6f);
            enemy->hp = enemy->maxHp = 99999;
            if (kind == prefab::EnemyFighterI) enemy->SetField("guarding", false);  // lit: the blade hurts it
            for (int i = 0; i < 150; ++i) {
                enemy->Send(msg::DamageMessageB, 1);
                Step(2);
            }
            const int coins = LiveCount(prefab::PickupPrefabA), food = LiveCount(prefab::PickupPrefabC);
            EXPECT_EQ(coins > 0, heroIndex == 7);
            EXPECT_LE(coins, 4);
            EXPECT_EQ(food, heroIndex == 1 ? 1 : 0);
            Pool(pool::UnitPool).DespawnAll();
            Pool(pool::StagePool).DespawnAll();
            Step(2);
        }
    }
}

// The coin upgrade knocks one coin loose per hit for as many hits of a life as the stage allows.
TEST_F(HeroDrops, TheCoinUpgradeDropsAsOftenAsTheStageAllowsEachLife) {
    stage->upgradeLevelB = 1;
    stage->upgradeBonusB = 1;
    for (const int limit : {2, 1, 4}) {
        SCOPED_TRACE(limit);
        stage->upgradeProcLimit = limit;
        const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterK, 0.6f);
        enemy->hp = enemy->maxHp = 99999;
        for (int i = 0; i < 8; ++i) {
            enemy->Send(msg::DamageMessageB, 1);
            Step(2);
        }
        EXPECT_EQ(LiveCount(prefab::PickupPrefabA), limit);
        Pool(pool::UnitPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
        Step(2);
    }
}

/// Counts the selected hero's word, as a heal knocked loose is told it.
class HeroWordEar final : public Script {
public:
    static void Describe(ScriptType<HeroWordEar>& type) {
        type.On(Message(save::selectedHero), [](HeroWordEar& self) { ++self.heard; });
    }

    int heard = 0;
};

TEST_F(HeroDrops, TheHealThatHero1KnocksLooseIsToldTheSelectedHerosWord) {
    UseScripts<HeroWordEar>();
    std::vector<Ref<GameObject>> heals;
    for (int i = 0; i < 8; ++i) heals.push_back(Pool(pool::StagePool).Spawn(prefab::PickupPrefabC, {}));
    for (const Ref<GameObject>& heal : heals) {
        heal->Add<HeroWordEar>();
        Pool(pool::StagePool).Despawn(heal);
    }
    stage->heroIndex = 1;
    const Ref<PooledEnemy> enemy = Spawn(prefab::EnemyFighterJ, 0.6f);
    enemy->hp = enemy->maxHp = 99999;
    for (int i = 0; i < 150 && LiveCount(prefab::PickupPrefabC) == 0; ++i) {
        enemy->Send(msg::DamageMessageB, 1);
        Step(2);
    }
    int told = 0;
    for (const Ref<GameObject>& heal : heals)
        if (heal->IsActive()) told += heal->Get<HeroWordEar>()->heard;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace cinder
