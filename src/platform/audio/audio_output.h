#pragma once

#include <span>

namespace cinder {

inline constexpr int kSampleRate = 44100;

/// Mixes the sound of the step just run: mono, in [-1, 1], `kSampleRate / 60` samples. Sounds advance by the step
/// clock whether or not anyone calls this. The result is valid until the next call.
std::span<const float> MixStep();

}  // namespace cinder
