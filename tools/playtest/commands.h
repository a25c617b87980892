#pragma once

#include "playtest/playthrough.h"

namespace cinder {

/// Builds every scene and prefab and checks that every declared name stands for something.
void CheckContent(Playthrough& game);

/// Touches and presses at random, about once a step.
void PlayLikeAMonkey(Playthrough& game, SceneName scene, int steps);

}  // namespace cinder
