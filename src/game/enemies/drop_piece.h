#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Sprite;

/// The head of a broken fighter: it flies off backwards, bounces, and blinks out.
class DropPiece final : public Script {
public:
    static void Describe(ScriptType<DropPiece>& type);
    /// `facing` is 1 or -1. A metal head rings as it bounces.
    static void Spawn(Vector3 feet, float facing, SpriteName look, bool metal);

private:
    Routine TumbleRoutine(float direction, bool metal);

    Ref<Sprite> sprite;
};

}  // namespace cinder
