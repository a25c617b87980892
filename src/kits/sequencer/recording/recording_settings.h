#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace cinder {

enum class CaptureFrameRate { Fps24, Fps25, Fps30, Fps50, Fps60 };
enum class CaptureUpscale { X1, X2, X4, X8 };

struct RecordingPreset {
    std::string name, folder;
    CaptureUpscale upscaleChoice = CaptureUpscale::X2;
    CaptureFrameRate frameRateChoice = CaptureFrameRate::Fps60;

    bool operator==(const RecordingPreset&) const = default;
};

/// How cut-scenes are recorded. Everything is kept in the preferences.
namespace RecordingSettings {

/// Reading one that was never set stores its default.
template <class T, class Default = T>
struct Setting {
    T Get() const;
    void Set(const T& value) const;
    /// A default that depends on where the game runs is a function.
    T Fallback() const {
        if constexpr (std::is_invocable_v<Default>)
            return fallback();
        else
            return fallback;
    }

    const char* key;
    Default fallback;
};
using TextSetting = Setting<std::string, const char*>;

inline constexpr Setting<int> kResolutionIndex{"Recording.Resolution", 2}, kFrameRateIndex{"Recording.FrameRate", 4},
    kUpscaleIndex{"Recording.Upscale", 1}, kSelectedPresetIndex{"Recording.SelectedPreset", 0};
/// `Recordings` beside the game's content folder. A relative folder lies in the save folder.
std::string DefaultOutputFolder();
inline constexpr Setting<std::string, std::string (*)()> kOutputFolder{"Recording.OutputFolder", DefaultOutputFolder};
inline constexpr TextSetting kPresetName{"Recording.PresetName", "Default"},
    kPresetList{"Recording.Presets", "|(Default;Recordings;X2;Fps60)"};

int CaptureWidth();
int CaptureHeight();
int CaptureFrameRateValue();
int UpscaleFactor();
/// Reports an empty folder, and replaces it with the default.
void ValidateOutputFolder();

// Each of these throws, and changes nothing, on a bad index, a damaged list, or one of `|(;)` in a name or folder.
// Checked before anything is saved, against corrupt settings: one of those marks would break the stored list, and a
// saved bad index would make every later apply fail.
std::vector<RecordingPreset> Presets();
void SetPresets(std::vector<RecordingPreset> presets);
/// Renames it if its name is taken.
void AddPreset(RecordingPreset preset);
std::string UniquePresetName(std::string name);
void SelectPreset(int index);
void ApplySelectedPreset();
/// The last one stays.
void RemoveSelectedPreset();

}  // namespace RecordingSettings
}  // namespace cinder
