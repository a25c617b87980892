#pragma once

#include <array>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

inline constexpr ScreenShape kEveryScreenShape[] = {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched,
                                                    ScreenShape::Tablet};

/// The corners of a text as it is drawn, in the world.
inline std::array<Vector3, 4> WorldCorners(TextMesh& text) {
    const Rect local = text.Bounds();
    std::array<Vector3, 4> corners;
    int i = 0;
    for (const float x : {local.x, local.x + local.width})
        for (const float y : {local.y, local.y + local.height}) corners[i++] = text.Object()->TransformPoint({x, y, 0});
    return corners;
}

}  // namespace cinder
