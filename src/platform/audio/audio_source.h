#pragma once

#include "platform/audio/voice.h"
#include "platform/engine/script.h"

namespace cinder {

/// Plays one sound at a time, with none of the controller's limits. It stops with its object.
class AudioSource final : public Script {
public:
    static void Describe(ScriptType<AudioSource>& type);

    void Play();
    /// Plays beside the main sound.
    void PlayOneShot(SoundId id, float volumeFactor = 1);
    void Stop();
    /// `Play` goes on from there.
    void Pause();
    bool IsPlaying() const;
    float PlaybackTime() const;
    void Seek(float seconds);
    float ClipLength() const;

    SoundId clip;
    float volume = 1, pitch = 1;
    bool loop = false, playOnAwake = false;

private:
    void ApplySettings() const;

    VoiceId voice = 0;
    float startTime = 0;
};

}  // namespace cinder
