#pragma once

#include <array>
#include <map>
#include <span>

#include "platform/audio/sound.h"
#include "platform/engine/random.h"
#include "platform/engine/service.h"

namespace cinder {

struct Voice {
    /// Moves the fade towards `level`; `then` says what reaching it means.
    enum class Then { Play, Pause, Stop };
    void FadeTo(float level, float seconds, Then then);
    bool IsStopping() const { return afterFade == Then::Stop; }

    VoiceId id = 0;
    const Sound* sound = nullptr;
    double position = 0;  ///< Seconds into the sound.
    float volume = 1, pitch = 1, delay = 0;
    float fade = 1, fadeTarget = 1, fadeRate = 0;
    Then afterFade = Then::Play;
    bool loop = false, paused = false, over = false;
    bool outlivedScene = false;
    float busGain = 1;
    float lastGain = -1;  ///< Negative until the first step.
};

/// Advances every sound by the step clock, heard or not.
class Mixer final : public Service {
public:
    struct Bus {
        float volume = 1;
        bool muted = false;
    };

    /// Valid until the next sound starts.
    Voice& Start(const Sound& sound);
    /// Null once the sound has ended.
    Voice* Find(VoiceId id);
    std::span<Voice> Voices() { return voices; }
    Bus& BusOf(SoundCategory category) { return buses[static_cast<int>(category)]; }
    std::span<const float> Mix();

    void EndStep() override;
    void EndScene() override;

    VoiceId music = 0, ambience = 0;
    std::map<const Sound*, float> lastPlayed;

private:
    /// What one voice sounded in the last step.
    struct Stretch {
        const Sound* sound;
        double position;
        float speed, startGain, endGain;
        bool loop;
    };

    void Advance(Voice& voice);

    std::vector<Voice> voices;
    std::vector<Stretch> stretches;
    std::array<Bus, 4> buses;
    std::vector<float> output;
    RandomGenerator random;
    VoiceId started = 0;
};

}  // namespace cinder
