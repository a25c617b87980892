#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/timelines/event_timeline.h"

namespace cinder {

void RegisterSequencerScripts(ScriptRegistry& registry) {
    registry.Add<CutsceneSequence, TimelineContainer, EventTimeline>();
    RegisterSignalEvents(registry);
}

}  // namespace cinder
