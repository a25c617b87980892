#pragma once

#include <algorithm>

#include "game/enemies/pooled_enemy.h"
#include "game/hero/player_health.h"
#include "game/names/enemies.h"
#include "game/stage/battle_test.h"
#include "game/stage/stage_state.h"
#include "platform/engine/engine_state.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {

/// Notes where the game's draws stood as its object went back to the pool.
class LeaveLog final : public Script {
public:
    static void Describe(ScriptType<LeaveLog>& type) {
        type.On(msg::DespawnedMessage, [](LeaveLog& self) { self.drawsAt = State().random.State(); });
    }

    std::uint64_t drawsAt = 0;
};

/// Stands on the allies' layer and writes down each blow that reaches it, with its amount where it has one.
class StruckEar final : public Script {
public:
    static void Describe(ScriptType<StruckEar>& type) {
        for (Message name : {msg::HeroDamageMessageC, msg::HeroDamageMessageD, msg::HitSideAMessage,
                             msg::HitSideBMessage, msg::DamageMessageB, msg::DamageMessageD, msg::HitCountMessage})
            type.On(name, [name](StruckEar& self, const Value& value) {
                self.heard.push_back(name);
                if (!value.IsNone()) self.amounts.push_back(value.As<int>());
            });
    }

    std::vector<Message> heard;
    std::vector<int> amounts;
};

/// The arena, with a hero who stands still and deals no critical hits.
class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        Load("Arena");
        Wait(1);
        stage = StageState::Find();
        stage->critChance = 0;
        hero = Require(tag::PlayerTag);
        health = hero->Get<PlayerHealth>();
    }

    /// Spawns an enemy at that offset from the hero and lets it start.
    Ref<PooledEnemy> Spawn(PrefabName prefab, float x = 0.4f, float z = 0) {
        const Vector3 place = (hero->Position() + Vector3{x, 0, z}).WithY(kGroundY);
        const Ref<PooledEnemy> enemy = Pool(pool::UnitPool).Spawn(prefab, place)->Get<PooledEnemy>();
        Step(2);
        return enemy;
    }

    /// One that no blow of a test fells.
    Ref<PooledEnemy> SpawnSturdy(PrefabName prefab, float x = 0.4f, float z = 0) {
        const Ref<PooledEnemy> enemy = Spawn(prefab, x, z);
        enemy->hp = 9999;
        return enemy;
    }

    bool HeroGetsHurt(float seconds) {
        health->FullHeal();
        return WaitUntil([&] { return health->health < health->maxHealth; }, seconds);
    }

    bool Vanishes(Ref<PooledEnemy> enemy) {
        return WaitUntil([&] { return !enemy->Object()->IsActive(); }, 6);
    }

    static int LiveCount(PrefabName prefab) {
        int count = 0;
        for (const GameObject* each : AllObjects())
            count += each->IsActive() && each->GetName().Text().starts_with(prefab.Text());
        return count;
    }

    /// How many of the errors logged so far came from a `kind`'s own script and mention `where`.
    long OwnErrors(PrefabName kind, std::string_view where) const {
        const std::string own = Concat(kind, " on '");
        return std::ranges::count_if(engine->Errors(), [&](const std::string& error) {
            return error.starts_with(own) && error.find(where) != std::string::npos;
        });
    }

    int TakenSlots() const {
        int taken = 0;
        for (const EnemyGroupId id : {EnemyGroupId::A, EnemyGroupId::B, EnemyGroupId::C})
            for (int i = 0; i < stage->Group(id).slots.Size(); ++i) taken += bool(stage->Group(id).slots[i]);
        return taken;
    }

    Ref<StageState> stage;
    Ref<GameObject> hero;
    Ref<PlayerHealth> health;
};

}  // namespace cinder
