/*
 * Adds the concrete sprite and interface scripts to a registry. Renderer is not among them: it is
 * abstract, and Sprite and ParticleSystem include its description in their own.
 */
#include "platform/engine/script_type.h"
#include "platform/sprites/gui_text.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_controls.h"
#include "platform/sprites/ui_item.h"

namespace cinder {

void RegisterSpriteScripts(ScriptRegistry& registry) {
    registry.Add<Sprite, SlicedSprite, SpriteAnimator, TextMesh, GUIText, UiItem, UiButton, UiSlider, UiProgressBar,
                 ParticleSystem>();
}

}  // namespace cinder
