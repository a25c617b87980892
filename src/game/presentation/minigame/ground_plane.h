#pragma once

#include "platform/engine/game_object.h"

namespace cinder {

/// On the mini-game's ground height equals depth, so that what is lower on the screen is drawn in front.
constexpr Vector3 OnGround(float x, float depth) { return {x, depth, depth}; }

/// The mini-game's figures face left until they are mirrored.
inline void FaceAlong(GameObject& figure, float dx) { figure.SetScaleX(dx > 0 ? -1.f : 1.f); }

}  // namespace cinder
