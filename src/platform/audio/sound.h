#pragma once

#include <vector>

#include "platform/audio/voice.h"
#include "platform/engine/name.h"

namespace cinder {

class Reader;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Bell, Pluck };
constexpr const char* EnumNames(Wave) { return "sine triangle square saw noise bell pluck"; }

/// A frequency that may glide. In content: hertz, a note, or a pair of them.
struct Sweep {
    void Read(Reader& reader);

    float from = 0, to = 0;
};

/// One oscillator with its envelope, struck once or along a pattern of notes.
struct SoundLayer {
    struct Note {
        int start, length;  ///< In eighths.
        float hertz;        ///< 0 for a drum, which keeps the layer's own pitch.
    };

    void Read(Reader& reader);

    Wave wave = Wave::Sine;
    Sweep pitch{440, 440}, lowpass, highpass;
    float at = 0, time = 0, attack = 0.004f, decay = 3, gain = 1;
    float vibratoRate = 0, vibratoDepth = 0;
    std::vector<Note> notes;
    int patternLength = 0;
};

/// An entry of `content/sounds`.
struct Sound {
    void Read(Reader& reader);
    /// Synthesised on first use.
    const std::vector<float>& Samples() const;

    SoundId id;
    SoundCategory category = SoundCategory::Effect;
    float volume = 1, pitch = 1, pitchJitter = 0;
    float minInterval = 0.1f, fadeOut = 0.05f;
    int maxInstances = 4;
    bool loop = false;
    float tempo = 120, echoDelay = 0, echoFeedback = 0;
    std::vector<SoundLayer> layers;
    int eighths = 0;     ///< The longest pattern.
    float duration = 0;  ///< Seconds, before `pitch`.

private:
    mutable std::vector<float> samples;
};

/// Null if there is no such entry; a malformed one throws.
const Sound* FindSound(SoundId id);

}  // namespace cinder
