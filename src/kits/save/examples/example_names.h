/*
 * Lists the prefab names Buoy and Sextant through the `NAMES` macro.
 */
#pragma once

#include "platform/engine/name.h"

namespace cinder {

NAMES(prefab, Buoy, Sextant);

}  // namespace cinder
