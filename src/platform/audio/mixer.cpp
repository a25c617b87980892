/*
 * Advances the playing voices step by step and renders what they sounded as samples. EndStep
 * rebuilds the list of stretches from the voices, then drops the voices that are over. Mix reads
 * those stretches alone, so a voice's last step is still heard after its removal. A timed FadeTo
 * only sets a target, which Advance then moves towards.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.h"
#include "platform/engine/clock.h"

namespace cinder {

void Voice::FadeTo(float level, float seconds, Then then) {
    // A voice that is stopping ignores further timed fades; only an immediate one still gets
    // through.
    if (IsStopping() && seconds > 0) return;
    fadeTarget = level;
    afterFade = then;
    // The rate is for a whole unit of fade, so going from 1 to 0.5 over 2 seconds takes just 1
    // second.
    fadeRate = seconds > 0 ? 1 / seconds : 0;
    if (seconds <= 0) fade = level;
    // Advance skips a paused voice, so its fade would never finish; a stop therefore ends it at
    // once.
    if (then == Then::Stop && (seconds <= 0 || paused)) over = true;
    paused = then == Then::Pause && seconds <= 0;
}

Voice& Mixer::Start(const Sound& sound) {
    const float jitter = 1 + random.Range(-sound.pitchJitter, sound.pitchJitter);
    return voices.emplace_back(Voice{.id = ++started, .sound = &sound, .pitch = jitter, .loop = sound.loop});
}

Voice* Mixer::Find(VoiceId id) {
    const auto found = std::ranges::find(voices, id, &Voice::id);
    return found == voices.end() || found->over ? nullptr : &*found;
}

void Mixer::Advance(Voice& voice) {
    if (voice.paused || voice.over) return;
    if (voice.delay > 0) {
        voice.delay -= kStepSeconds;
        return;
    }
    const Sound& sound = *voice.sound;
    const Bus& bus = BusOf(sound.category);
    const bool spared = sound.category == SoundCategory::Music || sound.category == SoundCategory::Ambience;
    // A voice from an ended scene keeps its last bus gain: EndScene resets the buses, and a muted
    // voice would otherwise become audible.
    if (!voice.outlivedScene) voice.busGain = bus.muted && !spared ? 0 : bus.volume;
    voice.fade = MoveTowards(voice.fade, voice.fadeTarget, voice.fadeRate * kStepSeconds);

    const float gain = sound.volume * voice.volume * voice.fade * voice.busGain;
    const float speed = Max(0.f, sound.pitch * voice.pitch);
    // The gain runs from the last step's value to this one, so a change ramps instead of jumping;
    // a voice's first step has no ramp.
    stretches.push_back({&sound, voice.position, speed, voice.lastGain < 0 ? gain : voice.lastGain, gain, voice.loop});
    voice.lastGain = gain;
    voice.position += static_cast<double>(speed) / kStepsPerSecond;
    if (voice.loop) voice.position = std::fmod(voice.position, sound.duration);

    const bool faded = voice.fade == voice.fadeTarget;
    voice.paused = faded && voice.afterFade == Voice::Then::Pause;
    voice.over = voice.position >= sound.duration || (faded && voice.IsStopping());
}

void Mixer::EndStep() {
    stretches.clear();
    for (Voice& voice : voices) Advance(voice);
    std::erase_if(voices, [](const Voice& voice) { return voice.over; });
}

void Mixer::EndScene() {
    constexpr float kSceneFade = 0.25f;
    for (Voice& voice : voices) {
        voice.FadeTo(0, voice.lastGain < 0 ? 0 : kSceneFade, Voice::Then::Stop);
        voice.outlivedScene = true;
    }
    buses = {};
    music = ambience = 0;
}

std::span<const float> Mixer::Mix() {
    constexpr int kSamples = kSampleRate / kStepsPerSecond;
    // A lone sample of 1 comes out as 0.95 * tanh(0.55), about 0.48; a sum of 4 gives about 0.93.
    constexpr float kHeadroom = 0.55f, kCeiling = 0.95f;
    output.assign(kSamples, 0);
    for (const Stretch& stretch : stretches) {
        // Skipping a silent stretch also puts off the synthesis that Samples does on first use.
        if (stretch.startGain == 0 && stretch.endGain == 0) continue;
        const std::vector<float>& samples = stretch.sound->Samples();
        const std::size_t last = Max<std::size_t>(samples.size() - 1, 1);
        for (int i = 0; i < kSamples; ++i) {
            const double place = Max(0.0, stretch.position * kSampleRate + static_cast<double>(i) * stretch.speed);
            auto index = static_cast<std::size_t>(place);
            const auto between = static_cast<float>(place - static_cast<double>(index));
            if (stretch.loop) index %= last;
            if (index + 1 >= samples.size()) break;
            output[i] += Lerp(samples[index], samples[index + 1], between) *
                         Lerp(stretch.startGain, stretch.endGain, static_cast<float>(i) / kSamples);
        }
    }
    // A crowd of sounds bends towards the ceiling instead of clipping.
    for (float& sample : output) sample = kCeiling * std::tanh(sample * kHeadroom);
    return output;
}

std::span<const float> MixStep() { return Shared<Mixer>().Mix(); }

}  // namespace cinder
