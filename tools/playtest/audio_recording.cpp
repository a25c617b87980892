/*
 * Collects the mixed sound of a run in memory and writes it as one WAV file at the end. The
 * observer and the closer share ownership of the recording, which therefore outlives RecordAudio.
 */
#include <memory>

#include "platform/audio/audio_output.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "playtest/commands.h"

namespace cinder {
namespace {

void Append(std::string& bytes, std::size_t number, int size) {
    // Lowest byte first, as WAV requires: 258 in two bytes becomes 2, 1.
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(number >> 8 * i);
}

/// Mono, 16 bits. Written when the run is over.
struct Recording {
    void Write() const {
        std::string file = "RIFF";
        // The 44-byte header less its first 8 bytes leaves 36, plus the sample bytes.
        Append(file, 36 + samples.size(), 4);
        file += "WAVEfmt ";
        constexpr std::pair<int, int> kFormat[] = {{16, 4}, {1, 2}, {1, 2}, {kSampleRate, 4}, {2 * kSampleRate, 4},
                                                   {2, 2},  {16, 2}};
        for (const auto& [number, size] : kFormat) Append(file, number, size);
        file += "data";
        Append(file, samples.size(), 4);
        try {
            WriteFileAtomically(path, file + samples);
        } catch (const Error& error) {
            Log::Error(error.what());
        }
    }

    std::string path, samples;
};

}  // namespace

void RecordAudio(Playthrough& game, const std::string& path) {
    const auto recording = std::make_shared<Recording>();
    recording->path = path;
    game.observers.emplace_back([recording] {
        for (float sample : MixStep())
            Append(recording->samples, static_cast<std::size_t>(static_cast<long>(sample * 32767)), 2);
    });
    game.closers.emplace_back([recording] { recording->Write(); });
}

}  // namespace cinder
