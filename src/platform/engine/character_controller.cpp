#include "platform/engine/character_controller.h"

#include "platform/engine/physics.h"
#include "platform/engine/script_type.h"

namespace cinder {

void CharacterController::Describe(ScriptType<CharacterController>& type) {
    type.Field("radius", &CharacterController::radius);
    type.Field("blockedBy", &CharacterController::blockedBy);
}

// One axis at a time, so that a wall takes away only the part of the move that goes into it.
void CharacterController::Move(Vector3 offset) {
    // A cast that starts in touch with a wall hits it whichever way it goes.
    const float skin = radius / 50;
    for (const Vector3 axis : {kRight, kForward, kUp}) {
        const Vector3 direction = axis * Sign(Dot(offset, axis));
        float distance = Dot(offset, direction);
        if (const auto hit = Physics::SphereCast(Position(), radius, direction, distance + skin, blockedBy))
            distance = Max(0.f, hit->distance - skin);
        Translate(direction * distance, Space::World);
    }
}

}  // namespace cinder
