#pragma once

#include "platform/engine/name.h"

namespace cinder {

// Receives true when the game goes into the background, false when it comes back.
NAMES(msg, OnApplicationPause);

namespace Application {
/// For the host: tells every active object.
void NotifyPaused(bool paused);
}  // namespace Application

}  // namespace cinder
