/*
 * Presents the hero to whatever works through `CombatHero`, reading its answers live from the
 * hero's own scripts and keeping no state but two references. Awake fetches the controller and the
 * costume script, while the energy and skill effect scripts are looked up at each call. Queries
 * read public fields of those scripts and commands are passed straight on, so no copy here can
 * fall behind the hero.
 */
#include "game/combat/combat_hero.h"
#include "game/hero/hero_controller.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/hero_skin_switcher.h"
#include "game/hero/player_energy.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// Answers traps, pickups and stands for the several scripts that make up the hero.
class HeroCombatLink final : public Script, public CombatHero {
public:
    static void Describe(ScriptType<HeroCombatLink>& type) {
        // Both references are empty until this has run, and the methods below use them unchecked,
        // so no query may come earlier.
        type.On(msg::Awake, [](HeroCombatLink& self) {
            self.hero = self.Get<HeroController>();
            self.costumes = self.Get<HeroSkinSwitcher>();
        });
    }

    Ref<GameObject> Model() const override { return hero->modelTransform; }
    bool IsGrounded() const override { return hero->grounded; }
    bool IsIdle() const override { return hero->idleClipPlaying; }
    // The same test as `HeroController::IsMidAction`: true while the timer is below the guard
    // time, false once the two are equal.
    bool IsDodging() const override { return hero->skillTimer < hero->hitGuardTime; }
    bool IsBurning() const override { return hero->damageTickOn || hero->specialTickOn; }
    int SpecialDamage() const override { return hero->specialStrikeDamage; }
    int ProjectileDamage() const override { return hero->projectileDamage; }

    void TryFlash() override { hero->TryFlash(); }
    void SpendSkill() override { Get<PlayerEnergy>()->SpendSkill(); }
    void ClearObjectRain() override { Get<HeroSkillEffects>()->ClearObjectRain(); }

    bool IsOfferClaimed() const override { return costumes->offerClaimed; }
    void SetOfferClaimed(bool claimed) override { costumes->offerClaimed = claimed; }
    int PendingCostume() const override { return costumes->pendingCostume; }
    void SetPendingCostume(int costume) override { costumes->SetPendingCostume(costume); }
    void SetOfferSource(Ref<GameObject> source) override { costumes->SetOfferSource(source); }

private:
    Ref<HeroController> hero;
    Ref<HeroSkinSwitcher> costumes;
};

}  // namespace

void RegisterHeroCombatLink(ScriptRegistry& registry) { registry.Add<HeroCombatLink>(); }

}  // namespace cinder
