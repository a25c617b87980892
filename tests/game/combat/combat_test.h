#pragma once

#include <algorithm>

#include "../stage/battle_test.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "platform/engine/physics.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

/// Writes down the blows and notices that reach its object.
class Witness final : public Script {
public:
    struct Heard {
        Message message;
        int amount;
    };

    static void Describe(ScriptType<Witness>& type) {
        for (Message name : {msg::DamageMessage,          msg::DamageMessageB,      msg::DamageMessageC,
                             msg::DamageMessageD,         msg::BurstDamageMessage,  msg::AreaDamageMessage,
                             msg::HeroDamageMessageA,     msg::HeroDamageMessageB,  msg::HeroDamageMessageC,
                             msg::HeroDamageMessageD,     msg::HeroDamageMessageE,  msg::HeroDamageMessageF,
                             msg::HeroDamageMessageH,     msg::HeroDamageMessageI,  msg::HazardDamageMessage,
                             msg::HazardDamageMessageB,   msg::ZoneDamageMessage,   msg::HitReactionMessage,
                             msg::DespawnedMessage,       msg::PropBrokenMessage,   msg::SpawnerNotifyMessage,
                             msg::CollectionPopupRoutine, msg::HintMessage,         msg::RelayTriggeredMessage,
                             msg::UnitReleasedMessage,    msg::HeroDamageMessageG,  msg::StructureCollapseMessage,
                             msg::StructureDownMessage,   msg::ObjectBrokenMessage, msg::NextSceneKeyMessage})
            type.On(name, [name](Witness& self, Value value) {
                self.heard.push_back({name, value.IsNone() ? 0 : value.As<int>()});
            });
        type.On(msg::FirstHitMessage, [](Witness& self) { ++self.firstHits; });
    }

    int Count(Message message) const { return static_cast<int>(std::ranges::count(heard, message, &Heard::message)); }

    std::vector<Heard> heard;
    int firstHits = 0;  ///< Kept apart: they come with a blow.
};

/// The arena and its hero, with ways to put things near it.
class CombatTest : public BattleTest {
protected:
    CombatTest() {
        UseScripts<Witness>();
        Enter();
        Wait(1);
        controller = hero->Get<HeroController>();
        spot = hero->Position().WithY(kGroundY);
    }

    static PrefabName Prefab(std::string_view name) { return PrefabName::From(name); }

    /// Takes a pool out of the scene, and the complaints of whatever used it in that step.
    void LosePool(PoolName pool) {
        FindPool(pool)->Object()->Destroy();
        Step();
        TakeErrors("no pool");
    }

    Ref<GameObject> Spawn(std::string_view prefab, Vector3 offset = {}, Quaternion rotation = {}) const {
        return Pool(pool::EffectPool).Spawn(Prefab(prefab), spot + offset, rotation);
    }

    /// Puts a prefab, or the body of one, in the scene.
    Ref<GameObject> Place(const std::string& prefab, Vector3 offset = {}) {
        const Ref<GameObject> placed = Make(prefab.front() == '{' ? prefab : "{extends: " + prefab + "}");
        placed->SetPosition(spot + offset);
        Step();
        return placed;
    }

    /// A body of the hero's size.
    Ref<Witness> AddVictim(int onLayer, Vector3 offset = {}) {
        const Ref<GameObject> victim =
            Make("{Witness: {}, BoxCollider: {center: [0, 0.09, 0], size: [0.07, 0.22, 0.04]}}");
        victim->SetLayer(onLayer);
        victim->SetPosition(spot + offset);
        return victim->Get<Witness>();
    }

    /// Rolling bombs leave past it, far to the left.
    void PlaceExitMarker() {
        const Ref<GameObject> exit = Make("{}");
        exit->SetName(object::ExitMarker);
        exit->SetPosition(spot + kLeft * 2);
    }

    /// Missiles still aim at the hero, but pass through.
    void MakeHeroIntangible() const { hero->Get<Collider>()->SetEnabled(false); }

    /// The active objects whose name starts that way.
    static std::vector<Ref<GameObject>> Live(std::string_view name) {
        std::vector<Ref<GameObject>> found;
        for (GameObject* candidate : AllObjects())
            if (candidate->IsActive() && candidate->GetName().Text().starts_with(name)) found.push_back(candidate);
        return found;
    }

    int& Money() const { return controller->heroRecordValue; }
    int& Health() const { return hero->Get<PlayerHealth>()->health; }

    Ref<HeroController> controller;
    Vector3 spot;  ///< Where the hero stands at first.
};

}  // namespace cinder
