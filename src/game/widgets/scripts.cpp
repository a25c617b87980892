/*
 * Fills the registry with the widget scripts: a few classes directly, the rest through one
 * function for each group.
 */
#include "game/widgets/counter_pulse_text.h"
#include "game/widgets/localized_text.h"
#include "game/widgets/sprite_fader.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These functions are declared here by hand, so each must keep the signature of its definition; a
// mismatch shows only when the program is linked. The script classes themselves can then stay
// private to their own sources.
void RegisterClipSwitches(ScriptRegistry& registry);
void RegisterFloatingText(ScriptRegistry& registry);
void RegisterLoadingScreen(ScriptRegistry& registry);
void RegisterMessageButtons(ScriptRegistry& registry);
void RegisterRelays(ScriptRegistry& registry);
void RegisterSavedWidgets(ScriptRegistry& registry);
void RegisterScaleDriven(ScriptRegistry& registry);
void RegisterSceneryLights(ScriptRegistry& registry);
void RegisterSmallEffects(ScriptRegistry& registry);
void RegisterSpeechBubble(ScriptRegistry& registry);

void RegisterWidgetScripts(ScriptRegistry& registry) {
    registry.Add<SpriteFader, CounterPulseText, TitleTextIntro>();
    // The same class under a second name, so that data using either name gets the same behaviour.
    registry.AddAs<CounterPulseText>("CounterPulseTextB");
    RegisterClipSwitches(registry);
    RegisterFloatingText(registry);
    RegisterLoadingScreen(registry);
    RegisterLocalizedTexts(registry);
    RegisterMessageButtons(registry);
    RegisterRelays(registry);
    RegisterSavedWidgets(registry);
    RegisterScaleDriven(registry);
    RegisterSceneryLights(registry);
    RegisterSmallEffects(registry);
    RegisterSpeechBubble(registry);
}

}  // namespace cinder
