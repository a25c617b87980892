/*
 * Builds seeded gradient noise and samples it as a three-axis sway. The constructor fills the two
 * tables, Gradient reads them to get one smooth value for a point, Fractal sums nine layers of it,
 * and Sample runs Fractal along three separate rows. After construction nothing changes the
 * tables, so the same seed, frequency and time give the same sway.
 */
#include "kits/sequencer/paths/path_noise.h"

#include <cmath>
#include <numeric>

#include "platform/engine/random.h"

namespace cinder {

PathNoise::PathNoise(int seed) {
    RandomGenerator random(static_cast<std::uint64_t>(seed));
    const auto component = [&random] { return static_cast<float>(random.Range(-kSize, kSize)) / kSize; };
    for (Vector2& gradient : gradients) gradient = Vector2{component(), component()}.Normalized();
    std::iota(permutation.begin(), permutation.end(), 0);
    // Swapping keeps each value from 0 to 255 in the table exactly once, so any looked-up entry is
    // itself a valid index.
    for (int i = kSize - 1; i > 0; --i) std::swap(permutation[i], permutation[random.Range(0, i + 1)]);
}

double PathNoise::Gradient(double x, double y) const {
    // A multiple of kSize, so the shift leaves the choice of gradients unchanged.
    constexpr double kLatticeOffset = 4096;
    const double left = std::floor(x + kLatticeOffset), bottom = std::floor(y + kLatticeOffset);
    const double u = x + kLatticeOffset - left, v = y + kLatticeOffset - bottom;
    const auto corner = [&](int right, int up) {
        const int column = permutation[(static_cast<long>(left) + right) & (kSize - 1)];
        const Vector2 gradient = gradients[permutation[(column + static_cast<long>(bottom) + up) & (kSize - 1)]];
        return gradient.x * (u - right) + gradient.y * (v - up);
    };
    // The weight 3t² - 2t³ has no slope at 0 or 1, so neighbouring cells join without a kink.
    const auto blend = [](double a, double b, double t) { return a + (b - a) * t * t * (3 - 2 * t); };
    return blend(blend(corner(0, 0), corner(1, 0), u), blend(corner(0, 1), corner(1, 1), u), v);
}

float PathNoise::Fractal(double x, double y) const {
    constexpr double kRoughness = 1.27, kLacunarity = 2.04, kLastOctaveShare = 0.36;
    constexpr int kWholeOctaves = 8;
    const double octaveWeight = std::pow(kLacunarity, -kRoughness);
    double sum = 0, weight = 1;
    for (int octave = 0; octave < kWholeOctaves; ++octave, x *= kLacunarity, y *= kLacunarity) {
        // The running weight carries the previous layers' product, so rough spots gain detail and
        // flat ones stay smooth. The cap at 1 stops it from growing layer by layer.
        weight = Min(weight, 1.0) * Gradient(x, y) * octaveWeight;
        sum += weight;
    }
    // The loop has already scaled x and y for this ninth layer.
    return static_cast<float>(sum + kLastOctaveShare * Gradient(x, y) * octaveWeight);
}

Vector3 PathNoise::Sample(float frequency, float time) const {
    // At frequency 1, the first layer crosses one lattice cell in 100 units of time.
    const double x = time * 0.01 * frequency;
    return {Fractal(x, 15.73), Fractal(x, 63.94), Fractal(x, 0.2)};
}

}  // namespace cinder
