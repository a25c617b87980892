/*
 * Answers yes-or-no questions about a scene object from the scripts it carries. The simple tests
 * look at the object alone. The wider ones start from a container and apply those same tests to
 * the objects of its timelines, found either in the container's own list or by searching the
 * hierarchy below it.
 */
#include "kits/sequencer/sequence_lookup.h"

#include <algorithm>
#include <utility>

#include "kits/sequencer/cutscene_sequence.h"
#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/timelines/animator_timeline.h"
#include "kits/sequencer/timelines/event_timeline.h"
#include "kits/sequencer/timelines/object_path_timeline.h"
#include "kits/sequencer/timelines/property_timeline.h"

namespace cinder {
namespace {

template <class T>
bool Carries(const GameObject& object) {
    return static_cast<bool>(object.Get<T>());
}

/// A container with a timeline below it that passes the test.
bool HoldsBelow(const GameObject& object, bool (*test)(const GameObject&)) {
    // An object that is no container fails at once, even if timelines lie below it.
    if (!IsTimelineContainer(object)) return false;
    // Searches only what is switched on, so a timeline on a switched-off object isn't found.
    return std::ranges::any_of(SwitchedOnBelow<SequenceTimeline>(object),
                               [test](const Ref<SequenceTimeline>& timeline) { return test(*timeline->Object()); });
}

}  // namespace

bool IsTimelineContainer(const GameObject& object) { return Carries<TimelineContainer>(object); }
bool IsEventTimeline(const GameObject& object) { return Carries<EventTimeline>(object); }
bool IsSequenceEvent(const GameObject& object) { return Carries<SequenceEventBase>(object); }
bool IsPropertyTimeline(const GameObject& object) { return Carries<PropertyTimeline>(object); }
bool IsObjectPathTimeline(const GameObject& object) { return Carries<ObjectPathTimeline>(object); }
bool IsAnimatorTimeline(const GameObject& object) { return Carries<AnimatorTimeline>(object); }

bool HoldsPropertyTimeline(const GameObject& object) {
    const auto container = object.Get<TimelineContainer>();
    // Asks the container's own list instead of searching the hierarchy, so the answer can differ
    // from that of HoldsBelow.
    return container && std::ranges::any_of(container->Timelines(), [](const Ref<SequenceTimeline>& timeline) {
               return IsPropertyTimeline(*timeline->Object());
           });
}

bool HoldsAnimatorTimelineBelow(const GameObject& object) { return HoldsBelow(object, IsAnimatorTimeline); }

bool IsOrHoldsPropertyTimeline(const GameObject& object) {
    // The object's own test comes first, because HoldsBelow rejects a property timeline that isn't
    // also a container.
    return IsPropertyTimeline(object) || HoldsBelow(object, IsPropertyTimeline);
}

bool HasContainerFor(CutsceneSequence& sequence, Ref<GameObject> affected) {
    return sequence.HasContainerFor(std::move(affected));
}

}  // namespace cinder
