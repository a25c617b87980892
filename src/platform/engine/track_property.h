#pragma once

#include "platform/engine/animation.h"

namespace cinder {

// The property that a track drives, with all its channels. The object is the one at the track's path.

bool SameProperty(const TrackSet::Track& a, const TrackSet::Track& b);
/// None if the object lacks the script, or the script the field.
Value ReadProperty(GameObject& object, const TrackSet::Track& track);
void WriteProperty(GameObject& object, const TrackSet::Track& track, const Value& value);

}  // namespace cinder
