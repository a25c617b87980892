#include "kits/sequencer/events/sequence_event.h"

#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/timeline.h"

namespace cinder {

void SequenceEventBase::Describe(ScriptType<SequenceEventBase>& type) {
    type.Field("fireTime", &SequenceEventBase::fireTime);
    type.Field("duration", &SequenceEventBase::duration);
    type.Field("fireOnSkip", &SequenceEventBase::fireOnSkip);
    type.Field("extraObjectPaths", &SequenceEventBase::extraObjectPaths);
    type.On(msg::Start, &SequenceEventBase::SetUp);
}

void SequenceEventBase::SetFireTime(float time) {
    fireTime = Max(time, 0.f);
    fireTime = Min(fireTime, Sequence()->Duration());
}

Ref<SequenceTimeline> SequenceEventBase::Timeline() const {
    const auto timeline = OnParent<SequenceTimeline>(*this);
    if (const auto parent = Object()->Parent(); parent && !timeline)
        Log::Warning(Object()->GetName(), " needs a timeline, but ", Object()->GetName(), " is under ",
                     parent->GetName());
    return timeline;
}

Ref<CutsceneSequence> SequenceEventBase::Sequence() const {
    const auto timeline = Timeline();
    return timeline ? timeline->Sequence() : nullptr;
}

Ref<GameObject> SequenceEventBase::AffectedObject() const { return Timeline()->AffectedObject(); }

void SequenceEventBase::ResolveExtraObjects() {
    Ref<GameObject>* extra = ExtraObject();
    for (const ObjectName path : extraObjectPaths)
        if (extra && !*extra) *extra = Find(path);
}

bool SequenceEventBase::Check(bool condition, std::string_view fault, LogLevel level) const {
    if (!condition) Log::Write(level, Concat(ClassName(), " at ", fireTime, " s: ", fault));
    return condition;
}

}  // namespace cinder
