/*
 * Turns choices kept in the preferences into capture values, and keeps all presets in one string
 * of entries such as "|(Default;Recordings;X2;Fps60)". Presets parses that string and AddPreset
 * appends to it, so the two must agree on the format. SelectPreset copies one preset into the
 * single settings, and the capture functions read those rather than the preset list.
 */
#include "kits/sequencer/recording/recording_settings.h"

#include <algorithm>
#include <span>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"

namespace cinder::RecordingSettings {
namespace {

struct Resolution {
    int width, height;
};
// Preferences store a position in this table, so reordering it changes what saved choices mean.
// The default index 2 gives 960 by 540.
constexpr Resolution kResolutions[] = {{1920, 1080}, {1280, 720}, {960, 540}, {854, 480},
                                       {720, 576},   {640, 480},  {60, 60}};
constexpr Resolution kOtherResolution{960, 420};
constexpr int kFrameRates[] = {24, 25, 30, 50, 60}, kUpscales[] = {1, 2, 4, 8};
// Must keep the order of CaptureFrameRate and of kFrameRates: presets are saved by name, while the
// single setting is saved by position.
constexpr std::string_view kFrameRateNames[] = {"Fps24", "Fps25", "Fps30", "Fps50", "Fps60"};
constexpr std::string_view kUpscaleNames[] = {"X1", "X2", "X4", "X8"};

template <class T, std::size_t N>
T Choice(const T (&table)[N], const Setting<int>& setting, T other) {
    // A negative index becomes a huge unsigned number, so the one comparison below catches both
    // ends: -1 and 7 both give the other resolution.
    const auto index = static_cast<std::size_t>(setting.Get());
    return index < N ? table[index] : other;
}

template <class Enum>
Enum ChoiceNamed(std::span<const std::string_view> names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) throw Error(Concat("a recording preset has the unknown choice '", name, "'"));
    // The position in the name table is the enum's value: "X4" is found at 2, which is
    // CaptureUpscale::X4.
    return static_cast<Enum>(found - names.begin());
}

// Keeps empty pieces, so n separators give n + 1 pieces: "a;;b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

void CheckIndex(const std::vector<RecordingPreset>& presets, int index) {
    if (index < 0 || index >= std::ssize(presets)) throw Error(Concat("there is no recording preset ", index));
}

void CheckText(const RecordingPreset& preset) {
    if ((preset.name + preset.folder).find_first_of("|(;)") != std::string::npos)
        throw Error("a recording preset's name and folder may hold none of |(;)");
}

}  // namespace

template <class T, class Default>
T Setting<T, Default>::Get() const {
    if (!Preferences::Has(key)) Set(Fallback());
    if constexpr (std::is_same_v<T, int>)
        return Preferences::GetInt(key);
    else
        return Preferences::GetString(key);
}

template <class T, class Default>
void Setting<T, Default>::Set(const T& value) const {
    if constexpr (std::is_same_v<T, int>)
        Preferences::SetInt(key, value);
    else
        Preferences::SetString(key, value);
}

// The bodies of Get and Set are in this file only, so each kind of setting that the header
// declares needs its instantiation here to link elsewhere.
template struct Setting<int>;
template struct Setting<std::string, const char*>;
template struct Setting<std::string, std::string (*)()>;

std::string DefaultOutputFolder() {
    const std::string& content = Settings().contentPath;
    // Cuts the last path segment: "game/Content" gives "game/Recordings".
    return Concat(content.substr(0, std::min(content.rfind('/'), content.size())), "/Recordings");
}

int CaptureWidth() { return Choice(kResolutions, kResolutionIndex, kOtherResolution).width; }
int CaptureHeight() { return Choice(kResolutions, kResolutionIndex, kOtherResolution).height; }
// The fallback is itself an index: 4 stands for 60 frames a second.
int CaptureFrameRateValue() { return Choice(kFrameRates, kFrameRateIndex, kFrameRates[kFrameRateIndex.fallback]); }
int UpscaleFactor() { return Choice(kUpscales, kUpscaleIndex, kUpscales[kUpscaleIndex.fallback]); }

void ValidateOutputFolder() {
    // Get has already stored the default for a setting never saved, so only a folder saved as
    // empty goes further.
    if (!kOutputFolder.Get().empty()) return;
    Log::Error("recordings need a folder; using ", kOutputFolder.Fallback());
    kOutputFolder.Set(kOutputFolder.Fallback());
}

std::vector<RecordingPreset> Presets() {
    std::vector<RecordingPreset> presets;
    for (std::string entry : Split(kPresetList.Get(), ')')) {
        // Each entry ends in ')', so the split leaves an empty piece after the last one.
        if (entry.empty()) continue;
        // Turns "|(Default;Recordings;X2;Fps60" into four plain fields; the closing mark went with
        // the split.
        std::erase_if(entry, [](char c) { return c == '(' || c == '|'; });
        const std::vector<std::string> parts = Split(entry, ';');
        if (parts.size() < 4) throw Error(Concat("the recording preset '", entry, "' is incomplete"));
        presets.push_back({parts[0], parts[1], ChoiceNamed<CaptureUpscale>(kUpscaleNames, parts[2]),
                           ChoiceNamed<CaptureFrameRate>(kFrameRateNames, parts[3])});
    }
    return presets;
}

void SetPresets(std::vector<RecordingPreset> presets) {
    // All texts are checked before the first write, so a bad one leaves the stored list as it was.
    std::ranges::for_each(presets, CheckText);
    kPresetList.Set("");
    for (RecordingPreset& preset : presets) AddPreset(std::move(preset));
}

// The stored list is added to as it stands.
void AddPreset(RecordingPreset preset) {
    CheckText(preset);
    // This parses the whole stored list, so a damaged one throws here, before anything is written.
    preset.name = UniquePresetName(std::move(preset.name));
    kPresetList.Set(Concat(kPresetList.Get(), "|(", preset.name, ';', preset.folder, ';',
                           kUpscaleNames[static_cast<int>(preset.upscaleChoice)], ';',
                           kFrameRateNames[static_cast<int>(preset.frameRateChoice)], ')'));
}

// Adds the suffix until the name is free: with "A" and "A copy" taken, "A" becomes "A copy copy".
std::string UniquePresetName(std::string name) {
    const std::vector<RecordingPreset> presets = Presets();
    while (std::ranges::count(presets, name, &RecordingPreset::name) > 0) name += " copy";
    return name;
}

void SelectPreset(int index) {
    const std::vector<RecordingPreset> presets = Presets();
    // Parsing and this check come before the first Set, so a failure can't leave the settings half
    // switched. The resolution isn't part of a preset and stays as it is.
    CheckIndex(presets, index);
    kSelectedPresetIndex.Set(index);
    kPresetName.Set(presets[index].name);
    kOutputFolder.Set(presets[index].folder);
    kUpscaleIndex.Set(static_cast<int>(presets[index].upscaleChoice));
    kFrameRateIndex.Set(static_cast<int>(presets[index].frameRateChoice));
}

void ApplySelectedPreset() { SelectPreset(kSelectedPresetIndex.Get()); }

void RemoveSelectedPreset() {
    std::vector<RecordingPreset> presets = Presets();
    if (presets.size() < 2) return;
    const int index = kSelectedPresetIndex.Get();
    // The index comes from the preferences and may not fit the list, so it is checked before the
    // erase uses it.
    CheckIndex(presets, index);
    presets.erase(presets.begin() + index);
    SetPresets(presets);
    // The next preset moves into the freed place and is selected. With three presets, removing
    // index 0 selects the new 0; removing index 2 leaves two, so 1 is selected.
    SelectPreset(index < std::ssize(presets) ? index : index - 1);
}

}  // namespace cinder::RecordingSettings
