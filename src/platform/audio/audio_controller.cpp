/*
 * Starts, fades and stops voices in the one shared mixer. A handle holds just a voice id and looks
 * it up on each call, so calls on a voice that is gone do nothing. Music and ambience each have a
 * slot in the mixer, and a new play there fades out the voice the slot holds. Controllers write
 * their volume and mute state to the buses of their categories.
 */
#include "platform/audio/audio_controller.h"

#include <algorithm>

#include "platform/audio/mixer.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

using Then = Voice::Then;

constexpr float kCrossFade = 0.6f, kEvictionFade = 0.2f;

Mixer& TheMixer() { return Shared<Mixer>(); }

// Fades out the first counted voice once the limit is reached; a limit of 0 means none. Voices
// already stopping do not count. With a limit of 3 and three voices sounding, one fades for 0.2 s
// while the new one starts, so four overlap briefly.
void MakeRoomFor(const Sound& sound) {
    const auto counts = [&sound](const Voice& voice) { return voice.sound == &sound && !voice.IsStopping(); };
    const std::span<Voice> voices = TheMixer().Voices();
    if (sound.maxInstances > 0 && std::ranges::count_if(voices, counts) >= sound.maxInstances)
        std::ranges::find_if(voices, counts)->FadeTo(0, kEvictionFade, Then::Stop);
}

Voice* StartVoice(SoundId id, float volume, float delay, float startTime) {
    const Sound* sound = FindSound(id);
    if (!sound) {
        if (id) Log::Warning("there is no sound '", id, "'");
        return nullptr;
    }
    // Must come before the start: otherwise the new voice would count too, and with a limit of 1
    // could be faded out itself.
    MakeRoomFor(*sound);
    Voice& voice = TheMixer().Start(*sound);
    voice.volume = volume;
    voice.delay = delay;
    voice.position = Max(0.f, startTime);
    return &voice;
}

bool Fade(VoiceId id, float level, float seconds, Then then) {
    Voice* voice = TheMixer().Find(id);
    if (voice) voice->FadeTo(level, seconds, then);
    return voice != nullptr;
}

AudioObject Replace(VoiceId& current, SoundId id, float volume, float delay, float startTime) {
    // The old voice must begin to fade before its id is overwritten below. It then counts as
    // stopping, so a sound limited to one instance can follow itself.
    const bool crossFade = Fade(current, 0, kCrossFade, Then::Stop);
    Voice* voice = StartVoice(id, volume, delay, startTime);
    // An unknown id still ends the old voice and leaves the slot empty.
    current = voice ? voice->id : 0;
    // With nothing to fade from, the new voice starts at its full level.
    if (voice && crossFade) {
        voice->fade = 0;
        voice->FadeTo(1, kCrossFade, Then::Play);
    }
    return AudioObject(current);
}

}  // namespace

AudioObject::operator bool() const { return TheMixer().Find(voice) != nullptr; }
bool AudioObject::IsPlaying() const { return *this && !TheMixer().Find(voice)->paused; }
void AudioObject::FadeOut(float seconds) const { Fade(voice, 0, seconds, Then::Stop); }

void AudioObject::Stop() const {
    if (const Voice* playing = TheMixer().Find(voice)) FadeOut(playing->sound->fadeOut);
}

void AudioObject::SetVolume(float volume) const {
    if (Voice* playing = TheMixer().Find(voice)) playing->volume = volume;
}

void AudioObject::SetPitch(float pitch) const {
    if (Voice* playing = TheMixer().Find(voice)) playing->pitch = pitch;
}

void AudioObject::Pause() const {
    // A stopping voice is left running, so that its fade can reach the end.
    if (Voice* playing = TheMixer().Find(voice)) playing->paused = !playing->IsStopping();
}

void AudioObject::PlayDelayed(float delay) const {
    Voice* playing = TheMixer().Find(voice);
    if (!playing) return;
    // Undoes a fade or pause under way before the voice is rewound.
    playing->FadeTo(1, 0, Then::Play);
    playing->position = 0;
    playing->delay = delay;
}

void AudioController::Describe(ScriptType<AudioController>& type) {
    type.Field("categories", &AudioController::categories);
    type.Field("volume", &AudioController::volume);
    type.On(msg::Awake, &AudioController::Apply);
    type.Order(-1000);
}

AudioObject AudioController::PlayWithVolume(SoundId id, float volume, float delay, float startTime) {
    // Tested first, so a silent play does not use up the sound's interval.
    if (volume <= 0) return {};
    if (const Sound* sound = FindSound(id)) {
        const auto [last, isFirst] = TheMixer().lastPlayed.try_emplace(sound);
        // The first play passes. With an interval of 0.1 s, a play 0.05 s after the last is
        // refused and one after 0.1 s passes; the millisecond of slack absorbs rounding. A refused
        // play does not move the recorded time.
        if (!isFirst && Time::Real() - last->second < sound->minInterval - 1e-3f) return {};
        last->second = Time::Real();
    }
    const Voice* voice = StartVoice(id, volume, delay, startTime);
    return AudioObject(voice ? voice->id : 0);
}

// Neither the minimum interval nor the test for volume 0 applies to the slots.
AudioObject AudioController::PlayMusic(SoundId id, float volume, float delay, float startTime) {
    return Replace(TheMixer().music, id, volume, delay, startTime);
}

AudioObject AudioController::PlayAmbience(SoundId id, float volume, float delay, float startTime) {
    return Replace(TheMixer().ambience, id, volume, delay, startTime);
}

// The slot keeps its id, so music started during this fade still cross-fades.
bool AudioController::StopMusic(float fadeOut) { return Fade(TheMixer().music, 0, fadeOut, Then::Stop); }
bool AudioController::StopAmbience(float fadeOut) { return Fade(TheMixer().ambience, 0, fadeOut, Then::Stop); }
void AudioController::PauseAmbience(float fadeOut) { Fade(TheMixer().ambience, 0, fadeOut, Then::Pause); }
void AudioController::UnpauseAmbience(float fadeIn) { Fade(TheMixer().ambience, 1, fadeIn, Then::Play); }

// Also counts voices started by an `AudioSource`, which share the mixer, and those still fading
// out.
bool AudioController::IsPlaying(SoundId id) {
    return std::ranges::any_of(TheMixer().Voices(), [id](const Voice& voice) {
        return voice.sound->id == id && !voice.paused && !voice.over && !voice.outlivedScene;
    });
}

void AudioController::Stop(SoundId id) {
    for (Voice& voice : TheMixer().Voices())
        if (voice.sound->id == id) voice.FadeTo(0, voice.sound->fadeOut, Then::Stop);
}

void AudioController::SetMasterVolume(float value) {
    volume = value;
    Apply();
}

void AudioController::SetVolumeFlag(bool muted) {
    soundMuted = muted;
    Apply();
}

void AudioController::Apply() const {
    // Categories not listed keep what their bus held before.
    for (SoundCategory category : categories) TheMixer().BusOf(category) = {volume, soundMuted};
}

}  // namespace cinder
