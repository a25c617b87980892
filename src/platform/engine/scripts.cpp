/*
 * Lists the engine's built-in script classes in a registry, under their own names, so that content
 * can name them as it does any other script.
 */
#include "platform/engine/animation.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/rigidbody.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterEngineScripts(ScriptRegistry& registry) {
    registry.Add<Animation, Animator, Rigidbody, Camera, BoxCollider, SphereCollider, CapsuleCollider,
                 CharacterController>();
}

}  // namespace cinder
