/*
 * Builds the game's single script registry and tells the save system which type each key has.
 * GameRegistry constructs the whole registry on its first call and returns the same one from then
 * on. CheckGameSaves hands GameSavedType to the folder check as its rule for types, and mends the
 * saved level afterwards.
 */
#include "game/game.h"

#include "game/hero/experience_counter.h"
#include "game/names/hero.h"
#include "game/names/save_keys.h"
#include "platform/engine/script_type.h"

namespace cinder {

// Each folder lists its own classes.
void RegisterEngineScripts(ScriptRegistry& registry);
void RegisterSpriteScripts(ScriptRegistry& registry);
void RegisterBoneScripts(ScriptRegistry& registry);
void RegisterPoolScripts(ScriptRegistry& registry);
void RegisterAudioScripts(ScriptRegistry& registry);
void RegisterTweenScripts(ScriptRegistry& registry);
void RegisterSaveScripts(ScriptRegistry& registry);
void RegisterSequencerScripts(ScriptRegistry& registry);
void RegisterInputScripts(ScriptRegistry& registry);
void RegisterWidgetScripts(ScriptRegistry& registry);
void RegisterStageScripts(ScriptRegistry& registry);
void RegisterCombatScripts(ScriptRegistry& registry);
void RegisterHeroScripts(ScriptRegistry& registry);
void RegisterEnemyScripts(ScriptRegistry& registry);
void RegisterHudScripts(ScriptRegistry& registry);
void RegisterMenuScripts(ScriptRegistry& registry);
void RegisterDirectorScripts(ScriptRegistry& registry);
void RegisterPresentationScripts(ScriptRegistry& registry);

namespace {

// The included file is pasted in as the array's initializers, so it may hold nothing but entries
// that fit between these braces.
constexpr ScriptRegistry::DeclaredName kDeclaredNames[] = {
#include "declared_names.inc"
};

struct WholeGame : ScriptRegistry {
    // A folder's classes get in only through its call here; a new folder needs both a declaration
    // above and a call in this list.
    WholeGame() {
        Declare(kDeclaredNames);
        RegisterEngineScripts(*this);
        RegisterSpriteScripts(*this);
        RegisterBoneScripts(*this);
        RegisterPoolScripts(*this);
        RegisterAudioScripts(*this);
        RegisterTweenScripts(*this);
        RegisterSaveScripts(*this);
        RegisterSequencerScripts(*this);
        RegisterInputScripts(*this);
        RegisterWidgetScripts(*this);
        RegisterStageScripts(*this);
        RegisterCombatScripts(*this);
        RegisterHeroScripts(*this);
        RegisterEnemyScripts(*this);
        RegisterHudScripts(*this);
        RegisterMenuScripts(*this);
        RegisterDirectorScripts(*this);
        RegisterPresentationScripts(*this);
    }
};

}  // namespace

const ScriptRegistry& GameRegistry() {
    // A local static is built once, even if two threads call at the same moment, and the reference
    // stays good until the program shuts down.
    static const WholeGame registry;
    return registry;
}

SaveApi::SavedType GameSavedType(std::string_view key) {
    if (key == save::nextSceneKey.Text()) return SaveApi::SavedType::Text;
    if (key == save::heroGauge.Text()) return SaveApi::SavedType::Float;
    // Any other key counts as a whole number, so a new text or float key needs its own line above.
    return SaveApi::SavedType::Int;
}

const SaveApi::SaveFolderReport& CheckGameSaves() {
    const SaveApi::SaveFolderReport& report = SaveApi::CheckSaveFolder(GameSavedType);
    // Has to follow the folder check: run before it, the mending could not make good what the
    // check sets aside.
    ExperienceCounter::MendSavedLevel();
    return report;
}

}  // namespace cinder
