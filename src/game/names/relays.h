#pragma once

#include "platform/engine/name.h"

// The bone-drawn figures that a stage drives by name, clip by numbered clip.
namespace cinder {

NAMES(msg, EmitOn, EmitOff, PlayDefault);
NAMES(msg, PlayClip0, PlayClip1, PlayClip2, PlayClip3, PlayClip4, PlayClip5, PlayClip6, PlayClip7, PlayClip8, PlayClip9,
      PlayClip10);
NAMES(msg, StopClip0, StopClip1, StopClip2, StopClip3, StopClip4, StopClip5, StopClip6, StopClip7, StopClip8, StopClip9,
      StopClip10);
// A relay on an object of this name stands still until it is told to play.
NAMES(object, StillFigure);
// The figures that only flip, cross and act when told.
NAMES(msg, SetFastClipSpeed, PlayFastClip, StartTimedClip);
NAMES(clip, CrosserClipA, FigureActionClip);
NAMES(sound, RelayFastSound);
NAMES(sound, RelaySound1, RelaySound2, RelaySound3, RelaySound4, RelaySound5, RelaySound6, RelaySound7, RelaySound8);

}  // namespace cinder
