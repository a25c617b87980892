#pragma once

#include "platform/audio/voice.h"
#include "platform/engine/script.h"

namespace cinder {

/// One play of a sound. Once the sound has ended the handle tests false and does nothing.
class AudioObject {
public:
    AudioObject() = default;
    explicit AudioObject(VoiceId voice) : voice(voice) {}

    explicit operator bool() const;
    bool IsPlaying() const;
    /// With the sound's own fade-out, 0.05 s unless it sets one: a sound cut dead clicks.
    void Stop() const;
    /// Fades and stops. A second call does not restart the fade.
    void FadeOut(float seconds) const;
    void SetVolume(float volume) const;
    void SetPitch(float pitch) const;
    void Pause() const;
    /// Plays again from the start, after the delay.
    void PlayDelayed(float delay) const;

private:
    VoiceId voice = 0;
};

/// Plays the entries of `content/sounds`. A scene's controller sets the volume of the categories it lists.
class AudioController final : public Script {
public:
    static void Describe(ScriptType<AudioController>& type);

    /// Gives an empty handle within the sound's minimum interval, or at volume 0. An unknown id logs a warning,
    /// and fails `playtest content`.
    static AudioObject Play(SoundId id) { return PlayWithVolume(id, 1); }
    static AudioObject PlayWithVolume(SoundId id, float volume, float delay = 0, float startTime = 0);
    /// Each cross-fades from the current one.
    static AudioObject PlayMusic(SoundId id, float volume = 1, float delay = 0, float startTime = 0);
    static AudioObject PlayAmbience(SoundId id, float volume = 1, float delay = 0, float startTime = 0);
    /// These say whether there was one.
    static bool StopMusic(float fadeOut);
    static bool StopAmbience(float fadeOut);
    static bool StopMusicNow() { return StopMusic(0); }
    static bool StopAmbienceNow() { return StopAmbience(0); }
    static void PauseAmbience(float fadeOut);
    static void UnpauseAmbience(float fadeIn);
    static bool IsPlaying(SoundId id);
    /// Stops every play of the sound.
    static void Stop(SoundId id);

    void SetMasterVolume(float value);
    float MasterVolume() const { return volume; }
    /// Muting spares music and ambience.
    void SetVolumeFlag(bool muted);
    bool IsMuted() const { return soundMuted; }

private:
    void Apply() const;

    std::vector<SoundCategory> categories;
    float volume = 1;
    bool soundMuted = false;
};

}  // namespace cinder
