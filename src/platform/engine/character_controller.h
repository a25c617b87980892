#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// Moves its object as a ball that slides along the colliders of `blockedBy`.
class CharacterController final : public Script {
public:
    static void Describe(ScriptType<CharacterController>& type);

    void Move(Vector3 offset);

private:
    float radius = 0.5f;
    LayerMask blockedBy;
};

}  // namespace cinder
