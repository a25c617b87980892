/*
 * Builds a sound's samples from its layers. Samples does the work once and keeps the result; it
 * has Strike render a layer, directly or through AddPattern for each different note, and AddAt
 * adds the part into the whole. The echo comes after all layers are in, and the levelling last,
 * since the echo can raise the peak.
 */
#include <cmath>
#include <map>

#include "platform/audio/audio_output.h"
#include "platform/audio/sound.h"
#include "platform/engine/random.h"

namespace cinder {
namespace {

constexpr float kRate = kSampleRate;

std::size_t SampleCount(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Glides by equal ratios rather than equal differences: halfway from 200 to 800 Hz is 400, not
// 500.
float Glide(Sweep sweep, float progress) {
    return sweep.from == sweep.to ? sweep.from : sweep.from * std::pow(sweep.to / sweep.from, progress);
}

// The whole turns are removed while still in double, so that a long sound doesn't lose phase
// precision in the float.
float Sine(double turns) { return std::sin(2 * kPi * static_cast<float>(turns - std::floor(turns))); }

/// Rounds the jump of a saw or square, which would otherwise whistle at high pitches.
float EdgeCorrection(float phase, float step) {
    // Phase and step are both in turns, step being one sample's advance. At the jump, Saw goes to
    // 1 - 1 = 0 from below and -1 + 1 = 0 from above, so both sides meet.
    if (phase < step) return -(1 - phase / step) * (1 - phase / step);
    if (phase > 1 - step) return (1 + (phase - 1) / step) * (1 + (phase - 1) / step);
    return 0;
}

float Saw(double turns, float step) {
    const auto phase = static_cast<float>(turns - std::floor(turns));
    return 2 * phase - 1 - EdgeCorrection(phase, step);
}

/// `brightness` falls from 1 as a struck sound loses its overtones.
float Oscillate(Wave wave, double turns, float step, float brightness, RandomGenerator& noise) {
    switch (wave) {
        case Wave::Sine: return Sine(turns);
        case Wave::Triangle: return 4 * Abs(static_cast<float>(turns + 0.75 - std::floor(turns + 0.75)) - 0.5f) - 1;
        // Two saws half a turn apart differ by a constant 1 or -1 between jumps, which makes the
        // square.
        case Wave::Square: return 0.6f * (Saw(turns, step) - Saw(turns + 0.5, step));
        case Wave::Saw: return 0.7f * Saw(turns, step);
        case Wave::Noise: return noise.Range(-1.f, 1.f);
        case Wave::Bell:
            return 0.7f * Sine(turns) + brightness * (0.4f * Sine(turns * 2.76) + 0.2f * Sine(turns * 5.4));
        case Wave::Pluck: return Sine(turns + 0.3f * brightness * Sine(turns));
    }
    return 0;
}

// The share of the remaining gap that a one-pole filter closes in each sample: near 0 for low
// cutoffs, nearing 1 for high ones.
float FilterShare(float hertz) { return 1 - std::exp(-2 * kPi * hertz / kRate); }

std::vector<float> Strike(const SoundLayer& layer, Sweep pitch, float seconds, std::uint64_t seed) {
    // What changes slowly is worked out once per block.
    constexpr std::size_t kBlock = 16;
    constexpr float kRelease = 0.008f;
    std::vector<float> samples(SampleCount(seconds));
    RandomGenerator noise(seed);
    double turns = 0;
    float low1 = 0, low2 = 0, rumble = 0;
    for (std::size_t block = 0; block < samples.size(); block += kBlock) {
        const float time = static_cast<float>(block) / kRate, progress = time / seconds;
        // A vibrato depth above 1 can make the step negative, which is why the oscillator gets its
        // absolute value.
        const float step = Glide(pitch, progress) * (1 + layer.vibratoDepth * Sine(time * layer.vibratoRate)) / kRate;
        // Stays 0 through the attack, then climbs to 1 at the end. The lower bound avoids dividing
        // by zero when the attack fills the whole strike.
        const float fall = Max(0.f, time - layer.attack) / Max(seconds - layer.attack, 1e-3f);
        const float level = layer.gain * std::pow(1 - Min(fall, 1.f), layer.decay / 2),
                    brightness = std::exp(-7 * time);
        // An unset lowpass has a share of 1 and passes everything; an unset highpass has 0, so the
        // rumble stays at 0 and nothing is subtracted.
        const float lowShare = layer.lowpass.from > 0 ? FilterShare(Glide(layer.lowpass, progress)) : 1;
        const float highShare = layer.highpass.from > 0 ? FilterShare(Glide(layer.highpass, progress)) : 0;
        // Filtering takes most of a noise's energy away.
        const float makeUp = layer.wave == Wave::Noise ? Min(4.f, 1 / std::sqrt(lowShare)) : 1;
        for (std::size_t i = block; i < Min(block + kBlock, samples.size()); ++i, turns += step) {
            // Two lowpass stages in a row, then a highpass made by subtracting a slow-moving
            // average of their result.
            low1 += lowShare * (Oscillate(layer.wave, turns, Abs(step), brightness, noise) - low1);
            low2 += lowShare * (low1 - low2);
            rumble += highShare * (low2 - rumble);
            const float t = static_cast<float>(i) / kRate;
            // Ramps up over the attack and down over the last 8 ms, so that a strike neither
            // starts nor ends with a click. Even an attack of 0 gets a 1 ms ramp.
            const float edges = Min(Min(t / Max(layer.attack, 1e-3f), (seconds - t) / kRelease), 1.f);
            samples[i] = (low2 - rumble) * level * makeUp * edges;
        }
    }
    return samples;
}

void AddAt(std::vector<float>& whole, const std::vector<float>& part, float seconds) {
    // What runs past the end wraps to the start. The buffer must not be empty, which the extra
    // sample in Samples ensures.
    std::size_t place = SampleCount(seconds) % whole.size();
    for (float sample : part) {
        whole[place] += sample;
        if (++place == whole.size()) place = 0;
    }
}

void AddPattern(std::vector<float>& whole, const Sound& sound, const SoundLayer& layer, std::uint64_t seed) {
    const float eighth = 30 / sound.tempo;
    // Each pitch and length is struck once and reused, so its repeats are identical, noise
    // included.
    std::map<std::pair<float, int>, std::vector<float>> struck;
    for (int bar = 0; bar < sound.eighths; bar += layer.patternLength) {
        for (const SoundLayer::Note& note : layer.notes) {
            // Shorter patterns repeat to fill the longest: 3 eighths against 8 begin at 0, 3 and
            // 6, and the last is cut off at 8. Stopping here relies on the notes being in order of
            // start.
            if (bar + note.start >= sound.eighths) break;
            std::vector<float>& samples = struck[{note.hertz, note.length}];
            const float seconds = layer.time > 0 ? layer.time : static_cast<float>(note.length) * eighth;
            if (samples.empty())
                samples = Strike(layer, note.hertz > 0 ? Sweep{note.hertz, note.hertz} : layer.pitch, seconds, seed);
            AddAt(whole, samples, layer.at + static_cast<float>(bar + note.start) * eighth);
        }
    }
}

}  // namespace

const std::vector<float>& Sound::Samples() const {
    if (!samples.empty()) return samples;
    // The extra sample gives the mixer a right-hand neighbour when it interpolates at the end.
    samples.resize(SampleCount(duration) + 1);
    std::uint64_t seed = id.Hash();
    for (const SoundLayer& layer : layers) {
        if (layer.notes.empty())
            AddAt(samples, Strike(layer, layer.pitch, layer.time, ++seed), layer.at);
        else
            AddPattern(samples, *this, layer, ++seed);
    }
    const std::size_t delay = SampleCount(echoDelay);
    // Working forwards in place, each echo feeds the next: a feedback of 0.5 yields 0.5, 0.25,
    // 0.125.
    for (std::size_t i = delay; delay > 0 && i < samples.size(); ++i) samples[i] += echoFeedback * samples[i - delay];

    // Starting from 1 means that loud sounds are scaled down but quiet ones are never raised.
    float peak = 1;
    for (float sample : samples) peak = Max(peak, Abs(sample));
    for (float& sample : samples) sample /= peak;
    return samples;
}

}  // namespace cinder
