/*
 * Gates the music behind a flag, and lets callers play a sound by its id. The bank indexes its
 * object's audio sources once, at Start; until then its map is empty and play requests do nothing.
 */
#include "game/presentation/minigame/mini_game_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/prelude.h"
#include "platform/engine/script_type.h"

namespace cinder {

void MiniGameMusic::Describe(ScriptType<MiniGameMusic>& type) {
    type.Field("musicOn", &MiniGameMusic::musicOn);
    type.Field("source", &MiniGameMusic::source);
}

void MiniGameMusic::Play() {
    if (musicOn) source->Play();
}

void MiniGameMusic::Stop() { source->Stop(); }

void SoundBank::Describe(ScriptType<SoundBank>& type) { type.On(msg::Start, &SoundBank::Start); }

void SoundBank::Start() {
    // Sounds are the keys, so a source without one, or a second source with the same one, stops
    // the setup with an error.
    for (const Ref<AudioSource>& source : Object()->GetAll<AudioSource>())
        if (!source->clip || !sources.emplace(source->clip, source).second)
            throw Error(Concat("each source needs a sound of its own, not '", source->clip, "'"));
}

void SoundBank::Play(SoundId id) {
    if (const auto found = sources.find(id); found != sources.end()) found->second->Play();
}

void SoundBank::PlayWithRandomPitch(SoundId id, float min, float max) {
    const auto found = sources.find(id);
    if (found == sources.end()) return;
    // The pitch stays on the source, so a later plain Play of this sound keeps it.
    found->second->pitch = Random::Range(min, max);
    found->second->Play();
}

}  // namespace cinder
