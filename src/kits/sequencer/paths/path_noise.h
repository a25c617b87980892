#pragma once

#include <array>

#include "platform/engine/maths.h"

namespace cinder {

/// The sway of a hand-held camera: gradient noise, summed as a hybrid multifractal.
class PathNoise {
public:
    explicit PathNoise(int seed);

    Vector3 Sample(float frequency, float time) const;

private:
    static constexpr int kSize = 256;

    double Gradient(double x, double y) const;
    float Fractal(double x, double y) const;

    std::array<int, kSize> permutation;
    std::array<Vector2, kSize> gradients;
};

}  // namespace cinder
