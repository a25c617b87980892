/*
 * Plays the menu's music and ambience and sets their volumes from two saved switches. The setters
 * write the save first, because `ApplySwitches` takes its values from there and not from an
 * argument. `SetUp` must run before the rest, as it finds the controllers that they use.
 */
#include "game/menus/menu_audio.h"

#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kMutedAmbience = 0.05f;

// A switch that has not been saved yet counts as on.
bool IsOn(SaveKey setting) { return SaveApi::LoadOr(setting, 1) == 1; }

}  // namespace

void MenuAudio::SetUp() {
    effectsController = Require<AudioController>(tag::AudioControllerTag);
    musicController = Require<AudioController>(tag::MusicControllerTag);
    ApplySwitches();
}

void MenuAudio::ApplySwitches() const {
    musicController->SetMasterVolume(IsOn(save::musicEnabled) ? 1 : 0);
    // This flag has the opposite sense: true when sound is off.
    effectsController->SetVolumeFlag(!IsOn(save::soundEnabled));
}

void MenuAudio::Play() {
    AudioController::StopMusic(0);
    AudioController::PlayMusic(sound::MenuMusic);
    // Kept so that a later change of the switch can reach this ambience.
    ambienceObject = AudioController::PlayAmbience(sound::MenuAmbience, IsOn(save::soundEnabled) ? 1 : kMutedAmbience);
}

void MenuAudio::SetMusic(bool on) {
    SaveApi::Save(save::musicEnabled, on ? 1 : 0);
    ApplySwitches();
}

void MenuAudio::SetSound(bool on) {
    SaveApi::Save(save::soundEnabled, on ? 1 : 0);
    ApplySwitches();
    ambienceObject.SetVolume(on ? 1 : 0);
}

void MenuAudio::ApplyAudioSettings() {
    ApplySwitches();
    if (!IsOn(save::musicEnabled)) AudioController::StopMusicNow();
    if (IsOn(save::soundEnabled))
        ambienceObject.SetVolume(1);
    else
        AudioController::StopAmbienceNow();
}

}  // namespace cinder
