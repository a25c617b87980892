#pragma once

#include <string>
#include <string_view>

#include "platform/engine/name.h"

namespace cinder {

enum class ScreenShape { Wide, ThreeByTwo, Notched, Tablet };

/// The logical screen, in pixels.
namespace Screen {
ScreenShape Shape();
int Width();
int Height();
/// How many times a second the window is drawn; the steps keep their pace. 0, or a rate of a step or more, draws
/// after every step. A new scene starts with 0.
void SetDrawRate(int framesPerSecond);
int DrawRate();
/// The next frame is drawn after this step, whatever the rate: what the player has just done shows at once.
void DrawSoon();
/// Whether a frame was asked for since the last call.
bool TakeDrawSoon();
}  // namespace Screen

namespace Device {
/// The model number of a handheld with the screen's shape.
int Generation();
}  // namespace Device

namespace Application {
/// The game's own folder for saves.
const std::string& PersistentDataPath();
/// The language asked for at launch: "en" or "es".
const std::string& Language();
void Quit();
}  // namespace Application

namespace Scenes {
bool Exists(SceneName scene);
SceneName Current();
/// Replaces the scene at the end of this step; the last request wins. An unknown name logs an error.
void Load(SceneName scene);
/// The same, after one more whole step, so that a loading screen gets drawn.
void LoadAsync(SceneName scene);
/// Adds a scene's objects to the current one at the end of the next step, as `LoadAsync` replaces it.
void LoadAdditive(SceneName scene);
bool IsLoading();
/// The scene at an index of the sorted list of scenes, or no name.
SceneName ByIndex(int index);
}  // namespace Scenes

/// Small named texts kept between runs. Every change is written through; a failed write throws and changes nothing.
namespace Preferences {
bool Has(std::string_view name);
std::string GetString(std::string_view name, std::string_view fallback = {});
void SetString(std::string_view name, std::string_view value);
int GetInt(std::string_view name, int fallback = 0);
void SetInt(std::string_view name, int value);
void Delete(std::string_view name);
void DeleteAll();
}  // namespace Preferences

}  // namespace cinder
