#pragma once

#include "game/names/messages.h"
#include "platform/engine/game_object.h"

namespace cinder {

/// A speech bubble: a line of `content/texts/hints.yaml` at a place.
struct Hint {
    int number;
    Vector3 position;
    Message style;       ///< `SpawnParamMessageB`, `C` or `D`: where its tail points; none keeps the bubble's own.
    float lifetime = 0;  ///< 0: until someone despawns it.

    constexpr Hint From(Vector3 origin) const { return {number, origin + position, style, lifetime}; }
};

/// Shows the bubble, moving with `parent` if there is one. Does nothing in a stage whose hints are off.
Ref<GameObject> ShowHint(const Hint& hint, Ref<GameObject> parent = {});
/// Shows it whether hints are on or not, for a bubble whose stage asked before they went off.
Ref<GameObject> PlaceHint(const Hint& hint, Ref<GameObject> parent = {});

}  // namespace cinder
