/*
 * Reads sounds from content, checks them and keeps them for the mixer. FindSound looks in the
 * library first and reads the catalog entry only on a miss; Sound::Read then reads its layers, and
 * each layer its sweeps and note pattern. The total duration is worked out last, because it
 * depends on the tempo, the longest pattern and the echo.
 */
#include "platform/audio/sound.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/content/catalog.h"
#include "platform/engine/reader.h"
#include "platform/engine/service.h"

namespace cinder {
namespace {

constexpr float kLongestSound = 180, kDefaultTime = 0.2f;

/// "C4", "F#3" or "Bb5".
float NoteHertz(std::string_view note, const Node& where) {
    // Octaves begin at C, so C to G lie below the A of the same octave, while B lies above it.
    constexpr int kSemitonesFromA[] = {0, 2, -9, -7, -5, -4, -2};
    const bool altered = note.size() == 3 && (note[1] == '#' || note[1] == 'b');
    if (note.size() != 2u + altered || note[0] < 'A' || note[0] > 'G' || note.back() < '0' || note.back() > '9')
        where.Fail(Concat("'", note, "' is not a note"));
    // Semitones from A4: "C4" gives -9 and about 261.6 Hz; "Bb5" gives 2 - 1 + 12 = 13 and about
    // 932 Hz.
    const int semitones =
        kSemitonesFromA[note[0] - 'A'] + (altered ? note[1] == '#' ? 1 : -1 : 0) + 12 * (note.back() - '4');
    return 440 * std::exp2(static_cast<float>(semitones) / 12);
}

float Hertz(const Node& node) {
    const float hertz = node.isNumber ? node.Float() : NoteHertz(node.Text(), node);
    // Written as a negation so that a NaN fails too.
    if (!(hertz > 0 && hertz <= 22000)) node.Fail("a frequency lies between 0 and 22000");
    return hertz;
}

// The range is checked only for a field that was read, so a default may lie outside it, as a
// layer's time of 0 does.
void ReadBounded(Reader& reader, std::string_view name, float& target, float least, float most) {
    if (reader.Field(name, target) && !(target >= least && target <= most))
        reader.Source().At(name).Fail(Concat("'", name, "' lies between ", least, " and ", most));
}

void ReadPair(Reader& reader, std::string_view name, float& first, float& second) {
    Vector2 pair{first, second};
    reader.Field(name, pair);
    first = pair.x;
    second = pair.y;
}

// A map never moves its entries, so the pointers that FindSound hands out, and voices keep,
// survive later insertions.
struct SoundLibrary final : Service {
    std::map<std::uint64_t, Sound> sounds;
};

}  // namespace

void Sweep::Read(Reader& reader) {
    const Node& node = reader.Source();
    if (node.IsList() && node.items.size() != 2) node.Fail("a sweep is [from, to]");
    from = Hertz(node.IsList() ? node.items[0] : node);
    to = Hertz(node.IsList() ? node.items[1] : node);
}

void SoundLayer::Read(Reader& reader) {
    reader.Field("wave", wave);
    reader.Field("pitch", pitch);
    reader.Field("lowpass", lowpass);
    reader.Field("highpass", highpass);
    ReadBounded(reader, "at", at, 0, kLongestSound);
    ReadBounded(reader, "time", time, 0.001f, kLongestSound);
    ReadBounded(reader, "attack", attack, 0, kLongestSound);
    ReadBounded(reader, "decay", decay, 0, 100);
    ReadBounded(reader, "gain", gain, 0, 100);
    ReadPair(reader, "vibrato", vibratoRate, vibratoDepth);
    const Node* pattern = reader.Take("notes");
    // A time of 0 is kept when there is a pattern: each note then lasts for its written length.
    if (!pattern) {
        if (time == 0) time = kDefaultTime;
        return;
    }
    std::istringstream tokens(pattern->Text());
    for (std::string token; tokens >> token;) {
        if (token == "|") continue;
        // "C4 - . x" gives C4 a length of 1 + 1 - 0 = 2, a rest, and a drum at eighth 3. A leading
        // "-" has no note to hold and fails as a bad note.
        if (token == "-" && !notes.empty())
            notes.back().length = patternLength + 1 - notes.back().start;
        else if (token != ".")
            notes.push_back({patternLength, 1, token == "x" ? 0 : NoteHertz(token, *pattern)});
        ++patternLength;
    }
    if (notes.empty()) pattern->Fail("a pattern needs a note");
}

void Sound::Read(Reader& reader) {
    reader.Field("category", category);
    // Set before the "loop" field is read, so that content can override what the category implies.
    loop = category == SoundCategory::Music || category == SoundCategory::Ambience;
    reader.Field("loop", loop);
    ReadBounded(reader, "volume", volume, 0, 4);
    ReadBounded(reader, "pitch", pitch, 0.05f, 20);
    ReadBounded(reader, "pitchJitter", pitchJitter, 0, 0.9f);
    ReadBounded(reader, "tempo", tempo, 10, 2000);
    reader.Field("minInterval", minInterval);
    reader.Field("maxInstances", maxInstances);
    reader.Field("fadeOut", fadeOut);
    ReadPair(reader, "echo", echoDelay, echoFeedback);
    if (!(echoDelay >= 0 && echoDelay <= 2 && echoFeedback >= 0 && echoFeedback < 1))
        reader.Fail("an echo is [delay up to 2 s, feedback below 1]");
    reader.Field("layers", layers);
    if (layers.empty()) reader.Fail("a sound needs layers");

    for (const SoundLayer& layer : layers) eighths = Max(eighths, layer.patternLength);
    // An eighth is half a beat, or 30 / tempo seconds: 8 eighths at tempo 120 last 2 seconds.
    const float patternSeconds = static_cast<float>(eighths) * 30 / tempo;
    for (const SoundLayer& layer : layers)
        duration = Max(duration, layer.at + layer.time + (layer.notes.empty() ? 0 : patternSeconds));
    // A loop's tails wrap round to its start.
    if (loop && eighths > 0) duration = patternSeconds;
    // Leaves room for four echoes; with a feedback of 0.5 the fourth is down to about 0.06.
    if (!loop && echoFeedback > 0) duration += 4 * echoDelay;
    if (duration > kLongestSound) reader.Fail("the sound is too long");
}

const Sound* FindSound(SoundId id) {
    auto& sounds = Shared<SoundLibrary>().sounds;
    auto found = sounds.find(id.Hash());
    if (found == sounds.end()) {
        const Node* node = Catalog::Of("sounds").Find(id.Text());
        if (!node) return nullptr;
        // An entry that fails to read throws before the insertion, so no half-read sound is kept.
        found = sounds.emplace(id.Hash(), Reader(*node).As<Sound>()).first;
        found->second.id = id;
    }
    return &found->second;
}

}  // namespace cinder
