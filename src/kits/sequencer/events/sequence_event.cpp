/*
 * Gives events their script fields, their way to the sequence and their fault reports. The
 * container, the sequence and the affected object are all reached through the timeline above the
 * event, which is looked up at each call, so an event moved to another timeline follows it at
 * once.
 */
#include "kits/sequencer/events/sequence_event.h"

#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/timeline.h"

namespace cinder {

void SequenceEventBase::Describe(ScriptType<SequenceEventBase>& type) {
    type.Field("fireTime", &SequenceEventBase::fireTime);
    type.Field("duration", &SequenceEventBase::duration);
    type.Field("fireOnSkip", &SequenceEventBase::fireOnSkip);
    type.Field("extraObjectPaths", &SequenceEventBase::extraObjectPaths);
    // Ties SetUp to the start message, so a kind only has to override it.
    type.On(msg::Start, &SequenceEventBase::SetUp);
}

// A time of -3 becomes 0, and in a sequence of 10 a time of 12 becomes 10.
void SequenceEventBase::SetFireTime(float time) {
    fireTime = Max(time, 0.f);
    fireTime = Min(fireTime, Sequence()->Duration());
}

Ref<SequenceTimeline> SequenceEventBase::Timeline() const {
    const auto timeline = OnParent<SequenceTimeline>(*this);
    // An event without any parent gets no timeline and no warning.
    if (const auto parent = Object()->Parent(); parent && !timeline)
        Log::Warning(Object()->GetName(), " needs a timeline, but ", Object()->GetName(), " is under ",
                     parent->GetName());
    return timeline;
}

Ref<TimelineContainer> SequenceEventBase::TimelineContainer() const {
    const auto timeline = Timeline();
    return timeline ? timeline->Container() : nullptr;
}

Ref<CutsceneSequence> SequenceEventBase::Sequence() const {
    const auto timeline = Timeline();
    return timeline ? timeline->Sequence() : nullptr;
}

Ref<GameObject> SequenceEventBase::AffectedObject() const { return Timeline()->AffectedObject(); }

void SequenceEventBase::ResolveExtraObjects() {
    if (extraObjectPaths.empty() || ExtraObjectsValid()) return;
    std::vector<Ref<GameObject>> found;
    // Paths that lead to no object are left out, so the first one found comes first in the list.
    for (const ObjectName path : extraObjectPaths)
        if (const Ref<GameObject> object = Find(path)) found.push_back(object);
    SetExtraObjects(found);
}

std::vector<Ref<GameObject>> SequenceEventBase::GetExtraObjects() {
    const Ref<GameObject>* field = ExtraObject();
    return field && *field ? std::vector{*field} : std::vector<Ref<GameObject>>();
}

void SequenceEventBase::SetExtraObjects(const std::vector<Ref<GameObject>>& objects) {
    // An empty list leaves the field as it is instead of clearing it.
    if (Ref<GameObject>* field = ExtraObject(); field && !objects.empty()) *field = objects.front();
}

bool SequenceEventBase::ExtraObjectsValid() {
    const Ref<GameObject>* field = ExtraObject();
    return field && *field;
}

bool SequenceEventBase::Check(bool condition, std::string_view fault, LogLevel level) const {
    if (!condition) Log::Write(level, Concat(ClassName(), " at ", fireTime, " s: ", fault));
    return condition;
}

}  // namespace cinder
