#include "game/combat/effects.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// An effect of an enemy's that ends by itself: after `life` seconds, or without one when its holder lets go.
class EnemyEffect final : public Script {
public:
    static void Describe(ScriptType<EnemyEffect>& type) {
        type.Field("life", &EnemyEffect::life);
        type.On(msg::Awake, [](EnemyEffect& self) { self.scale = self.LocalScale(); });
        type.On(msg::SpawnedMessage, &EnemyEffect::LifeRoutine);
        type.On(msg::ReleaseHoldEffectMessage, [](EnemyEffect& self) { ReturnToPool(self.Object()); });
    }

private:
    Routine LifeRoutine() {
        // Spawners multiply the scale that they find.
        SetLocalScale(scale);
        if (life <= 0) co_return;
        co_yield Seconds{life};
        ReturnToPool(Object());
    }

    float life = 0;
    Vector3 scale;
};

}  // namespace

void RegisterEnemyEffect(ScriptRegistry& registry) { registry.Add<EnemyEffect>(); }

}  // namespace cinder
