#pragma once

#include "platform/engine/clip_player.h"

// What the HUD's windows share.
namespace cinder {

/// A window hides by moving here, so that its scripts keep running.
inline constexpr float kParkedX = -5000;

/// Plays a clip from its start, in place of all others.
inline void PlayAfresh(ClipPlayer& player, ClipName name) {
    player.StopAll();
    player.Play(name);
}

}  // namespace cinder
