/*
 * Registers the sequence, its container, the timelines and the relay directly, then passes the
 * same registry to one function for each group of events, for recording and for the controls. A
 * new timeline type belongs in the list here; a new event or control belongs in its own group's
 * function.
 */
#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/recording/sequence_recorder.h"
#include "kits/sequencer/sequence_controls.h"
#include "kits/sequencer/timelines/animator_timeline.h"
#include "kits/sequencer/timelines/camera_cut_timeline.h"
#include "kits/sequencer/timelines/event_timeline.h"
#include "kits/sequencer/timelines/object_path_timeline.h"
#include "kits/sequencer/timelines/property_timeline.h"

namespace cinder {

void RegisterSequencerScripts(ScriptRegistry& registry) {
    registry.Add<CutsceneSequence, TimelineContainer, EventTimeline, PropertyTimeline, ObjectPathTimeline,
                 CameraCutTimeline, AnimatorTimeline, RootMotionRelay>();
    RegisterSignalEvents(registry);
    RegisterControlEvents(registry);
    RegisterAnimationEvents(registry);
    RegisterAudioEvents(registry);
    RegisterScreenEvents(registry);
    RegisterObjectEvents(registry);
    RegisterTransformEvents(registry);
    RegisterRecordingScripts(registry);
    RegisterSequenceControls(registry);
}

}  // namespace cinder
