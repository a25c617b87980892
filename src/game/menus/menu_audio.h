#pragma once

#include "platform/audio/audio_controller.h"

namespace cinder {

/// The menu's music and ambience, and the two saved switches.
class MenuAudio {
public:
    void SetUp();
    void Play();
    void SetMusic(bool on);
    void SetSound(bool on);
    /// For the way out to a stage: what is switched off now stops for good.
    void ApplyAudioSettings();

private:
    void ApplySwitches() const;

    Ref<AudioController> effectsController, musicController;
    AudioObject ambienceObject;
};

}  // namespace cinder
