#pragma once

#include "playtest/playthrough.h"

namespace cinder {

/// Runs a scene, or a prefab by itself, and saves how it looks at each of the times, two to a row.
/// "Scene:Prefab" puts the prefab beside the scene's hero, and sends it `sends` after the first picture.
/// With `taps`, it taps those objects in turn after the last time, and adds a picture of what each led to.
/// `wholeMap` shows all of the menu's map at once. `steer` holds the stick sideways from the start, to see a
/// hero who has walked to a wall.
void TakeShot(Playthrough& game, const std::string& subject, std::vector<float> seconds,
              const std::vector<std::string>& taps, const std::vector<std::string>& sends, bool wholeMap, float steer,
              const std::string& path);

/// Saves a numbered picture into the folder every few seconds of play.
void TakeShotsRegularly(Playthrough& game, const std::string& folder);

/// For a figure, its clips as rows of frames: those whose names contain one of `clips`, or else all its own.
/// For any other text, the figures and drawings whose name or file contains it.
void DrawSheet(const std::string& subject, const std::vector<std::string>& clips, const std::string& path);

}  // namespace cinder
