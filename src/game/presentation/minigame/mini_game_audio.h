#pragma once

#include <map>

#include "platform/engine/script.h"

namespace cinder {

class AudioSource;

class MiniGameMusic final : public Script {
public:
    static void Describe(ScriptType<MiniGameMusic>& type);

    void Play();
    void Stop();

private:
    bool musicOn = false;
    Ref<AudioSource> source;
};

/// Plays the audio sources of its own object by the names of their sounds.
class SoundBank final : public Script {
public:
    static void Describe(ScriptType<SoundBank>& type);

    /// A sound that the bank lacks is ignored.
    void Play(SoundId id);
    void PlayWithRandomPitch(SoundId id, float min, float max);

private:
    void Start();

    std::map<SoundId, Ref<AudioSource>> sources;
};

}  // namespace cinder
