/*
 * Adds the audio controller and audio source scripts to the given registry.
 */
#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterAudioScripts(ScriptRegistry& registry) { registry.Add<AudioController, AudioSource>(); }

}  // namespace cinder
