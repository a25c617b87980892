#include "game/combat/effects.h"
#include "game/names/skills.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

/// Hands an effect back to its pool, for spawners that do not.
class EffectLifetime final : public Script {
public:
    static void Describe(ScriptType<EffectLifetime>& type) {
        type.Field("seconds", &EffectLifetime::seconds);
        type.On(msg::SpawnedMessage, [](EffectLifetime& self) { return ReturnAfter(self.seconds, self.Object()); });
    }

private:
    float seconds = 1;
};

/// The halo of the Storm power-up: stays with the hero until told to end.
class PowerAura final : public Script {
public:
    static void Describe(ScriptType<PowerAura>& type) {
        type.On(msg::Awake, [](PowerAura& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::LateUpdate, [](PowerAura& self) {
            if (self.hero) self.SetPosition(self.hero->Position());
        });
        type.On(msg::SpecialEffectEndMessage, [](PowerAura& self) { self.Object()->Destroy(); });
    }

private:
    Ref<GameObject> hero;
};

}  // namespace

void RegisterHeroEffects(ScriptRegistry& registry) { registry.Add<EffectLifetime, PowerAura>(); }

}  // namespace cinder
