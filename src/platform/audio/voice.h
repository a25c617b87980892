#pragma once

#include <cstdint>

namespace cinder {

/// A sound that the mixer is playing. Never reused; 0 is none.
using VoiceId = std::uint64_t;

enum class SoundCategory { Effect, Interface, Music, Ambience };
constexpr const char* EnumNames(SoundCategory) { return "effect interface music ambience"; }

}  // namespace cinder
