#pragma once

#include "kits/sequencer/hierarchy.h"

namespace cinder {

class CutsceneSequence;

// Questions that tools which build sequences ask of an object; the game itself asks none of them.
bool IsTimelineContainer(const GameObject& object);
bool IsEventTimeline(const GameObject& object);
bool IsSequenceEvent(const GameObject& object);
bool IsPropertyTimeline(const GameObject& object);
bool IsObjectPathTimeline(const GameObject& object);
bool IsAnimatorTimeline(const GameObject& object);
/// A container, one of whose timelines drives properties.
bool HoldsPropertyTimeline(const GameObject& object);
/// A container with an animator timeline somewhere below it.
bool HoldsAnimatorTimelineBelow(const GameObject& object);
/// A property timeline, or a container with one somewhere below it.
bool IsOrHoldsPropertyTimeline(const GameObject& object);

/// On the object and on its descendants that are switched on.
template <class T>
int CountComponentsInChildren(const GameObject& object) {
    return static_cast<int>(SwitchedOnBelow<T>(object).size());
}

bool HasContainerFor(CutsceneSequence& sequence, Ref<GameObject> affected);

}  // namespace cinder
