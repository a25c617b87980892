/*
 * Plays a sound for one scene object through a voice in the shared mixer, held by id. Enabling the
 * object can start it and disabling it stops it. Each late update copies the volume, pitch and
 * loop fields to the voice, so changes are heard during play.
 */
#include "platform/audio/audio_source.h"

#include <utility>

#include "platform/audio/mixer.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

Voice* VoiceOf(VoiceId id) { return Shared<Mixer>().Find(id); }

}  // namespace

void AudioSource::Describe(ScriptType<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.On(msg::OnEnable, [](AudioSource& self) {
        if (self.playOnAwake) self.Play();
    });
    type.On(msg::OnDisable, &AudioSource::Stop);
    type.On(msg::LateUpdate, &AudioSource::ApplySettings);
}

void AudioSource::Play() {
    // Resumes only if the clip is still the same; otherwise the new clip starts afresh.
    if (Voice* playing = VoiceOf(voice); playing && playing->paused && playing->sound->id == clip) {
        playing->paused = false;
        return;
    }
    // A position set while nothing played serves one start only.
    const float from = std::exchange(startTime, 0);
    Stop();
    const Sound* sound = FindSound(clip);
    if (!sound || !IsActiveAndEnabled()) return;
    voice = Shared<Mixer>().Start(*sound).id;
    // Needs the new voice id: without a voice, seeking would only store the time for the next
    // start.
    Seek(from);
    ApplySettings();
}

void AudioSource::PlayOneShot(SoundId id, float volumeFactor) {
    const Sound* sound = FindSound(id);
    if (!sound) return;
    // The id is not kept, so stopping, pausing or changing the source does not reach this voice.
    Voice& shot = Shared<Mixer>().Start(*sound);
    shot.volume = volume * volumeFactor;
    shot.pitch = pitch;
    shot.loop = false;
}

void AudioSource::Stop() {
    // Clearing the id makes the source silent to queries at once, while the voice fades over one
    // step.
    if (Voice* playing = VoiceOf(std::exchange(voice, 0))) playing->FadeTo(0, kStepSeconds, Voice::Then::Stop);
}

void AudioSource::Pause() {
    if (Voice* playing = VoiceOf(voice)) playing->paused = true;
}

bool AudioSource::IsPlaying() const { return VoiceOf(voice) && !VoiceOf(voice)->paused; }

float AudioSource::PlaybackTime() const {
    const Voice* playing = VoiceOf(voice);
    // Positions are scaled by the sound's own pitch: at pitch 2, seeking to 3 s stores 6, which
    // reads back as 3.
    return playing ? static_cast<float>(playing->position) / playing->sound->pitch : startTime;
}

void AudioSource::Seek(float seconds) {
    if (Voice* playing = VoiceOf(voice))
        playing->position = Max(0.f, seconds) * playing->sound->pitch;
    else
        startTime = seconds;
}

float AudioSource::ClipLength() const {
    const Sound* sound = FindSound(clip);
    // The source's own pitch is left out: 4 s at a sound pitch of 2 gives 2, whatever the field
    // says.
    return sound ? sound->duration / sound->pitch : 0;
}

void AudioSource::ApplySettings() const {
    Voice* playing = VoiceOf(voice);
    if (!playing) return;
    playing->volume = volume;
    playing->pitch = pitch;
    playing->loop = loop;
}

}  // namespace cinder
