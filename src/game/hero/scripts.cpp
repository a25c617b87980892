/*
 * Enters the hero's scripts in the engine's script registry. One Add call takes a list of script
 * types, and the rest come in through Register functions that are declared here and defined
 * elsewhere, so a single call to RegisterHeroScripts covers them all.
 */
#include "game/hero/experience_counter.h"
#include "game/hero/hero_controller.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/hero_skin_switcher.h"
#include "game/hero/player_energy.h"
#include "game/hero/player_health.h"
#include "game/hero/sequences/cues.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterBoneCostume(ScriptRegistry& registry);
void RegisterHeroCombatLink(ScriptRegistry& registry);
void RegisterHeroEffects(ScriptRegistry& registry);
void RegisterHeroHitRelays(ScriptRegistry& registry);
void RegisterHeroModelLoader(ScriptRegistry& registry);
void RegisterPartnerB(ScriptRegistry& registry);
void RegisterPartnerD(ScriptRegistry& registry);
void RegisterPartnerE(ScriptRegistry& registry);
void RegisterPartnerF(ScriptRegistry& registry);
void RegisterPartnerG(ScriptRegistry& registry);
void RegisterPartnerC(ScriptRegistry& registry);
void RegisterPartnerCueRelay(ScriptRegistry& registry);

void RegisterHeroScripts(ScriptRegistry& registry) {
    // A new script needs either a place in this list or a Register function of its own. Such a
    // function must be both declared above and called below; the declaration alone registers
    // nothing.
    registry.Add<HeroController, PlayerHealth, PlayerEnergy, ExperienceCounter, HeroSkillEffects, HeroSkinSwitcher,
                 AuxDisplay>();
    RegisterHeroCombatLink(registry);
    RegisterHeroEffects(registry);
    RegisterHeroHitRelays(registry);
    RegisterBoneCostume(registry);
    RegisterHeroModelLoader(registry);
    RegisterPartnerB(registry);
    RegisterPartnerD(registry);
    RegisterPartnerE(registry);
    RegisterPartnerF(registry);
    RegisterPartnerG(registry);
    RegisterPartnerC(registry);
    RegisterPartnerCueRelay(registry);
}

}  // namespace cinder
