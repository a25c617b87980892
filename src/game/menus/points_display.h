#pragma once

#include "platform/engine/script.h"

namespace cinder {

class TextMesh;

/// The hero earns this many stat points, and as many shop points, with each level, the first included.
inline constexpr int kPointsPerLevel = 2;

/// Unspent points: the number in their panel, and a count on the map whose badge mark shows while there are any.
class PointsDisplay {
public:
    void Read(Reader& reader);
    void Show(int points) const;

private:
    Ref<TextMesh> text;
    Ref<GameObject> badge;
};

}  // namespace cinder
