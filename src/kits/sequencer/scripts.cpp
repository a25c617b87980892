#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/timelines/event_timeline.h"
#include "kits/sequencer/timelines/property_timeline.h"

namespace cinder {

void RegisterSequencerScripts(ScriptRegistry& registry) {
    registry.Add<CutsceneSequence, TimelineContainer, EventTimeline, PropertyTimeline>();
    RegisterSignalEvents(registry);
    RegisterControlEvents(registry);
}

}  // namespace cinder
