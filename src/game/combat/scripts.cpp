#include "game/combat/character_shadow.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterCombatScripts(ScriptRegistry& registry) { registry.Add<CharacterShadowA, CharacterShadowB>(); }

}  // namespace cinder
