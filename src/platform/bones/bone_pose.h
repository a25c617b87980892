#pragma once

#include <cstdint>

#include "platform/engine/name.h"

namespace cinder {

/// A drawing shown in place of a bone's part, in four bytes: a pose is written whole every step, so it is kept small.
class BoneArt {
public:
    BoneArt() = default;
    explicit BoneArt(SpriteName name);

    SpriteName Name() const;
    explicit operator bool() const { return index != 0; }
    bool operator==(const BoneArt&) const = default;

private:
    std::uint32_t index = 0;  ///< Into the drawings ever named by a pose; 0 for none.
};

/// What a pose says of one bone.
struct BonePose {
    float angle = 0, x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
    float air = 0;  ///< 1 frees the figure from the ground.
    BoneArt art;    ///< Shown in place of the bone's part.
};
static_assert(sizeof(BonePose) <= 32, "a pose is written whole every step");

}  // namespace cinder
