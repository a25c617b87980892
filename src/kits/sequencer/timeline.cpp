/*
 * Builds the timelines for one affected object from a written entry, and passes the sequence's
 * time on to them. Steps, skips and scrubs run down from the container to its listed timelines,
 * while a timeline looks upward through its container for the sequence and the affected object.
 * Parents and the timeline list are cached on first use, so objects moved or added elsewhere are
 * noticed only after ClearCache.
 */
#include "kits/sequencer/timeline.h"

#include <algorithm>

#include "kits/sequencer/cutscene_sequence.h"
#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/timelines/property_timeline.h"
#include "platform/engine/error.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// The keys under an object in `timelines`. Each is the one field of its class, or else a map of its fields.
struct TimelineKind {
    std::string_view key, className;
};
// Build finds a row by key and creates the class by its name, so a new kind needs a row here and a
// mention in Build's error text.
constexpr TimelineKind kTimelineKinds[] = {{"events", "EventTimeline"},
                                           {"curves", "PropertyTimeline"},
                                           {"path", "ObjectPathTimeline"},
                                           {"cuts", "CameraCutTimeline"},
                                           {"states", "AnimatorTimeline"}};

}  // namespace

Ref<TimelineContainer> SequenceTimeline::Container() const {
    if (!containerCache) containerCache = OnParent<TimelineContainer>(*this);
    return containerCache;
}

void SequenceTimeline::Reserved() { throw Error(Concat(ClassName(), " has no use for this yet")); }

Ref<CutsceneSequence> SequenceTimeline::Sequence() const {
    const auto container = Container();
    return container ? container->Sequence() : nullptr;
}

// Not a plain getter: while the container has only a path, each call searches for the object, and
// the call that finds it binds the container's timelines.
Ref<GameObject> SequenceTimeline::AffectedObject() const {
    const auto container = Container();
    return container ? container->AffectedObject() : nullptr;
}

void TimelineContainer::Describe(ScriptType<TimelineContainer>& type) {
    type.Field("affectedObject", &TimelineContainer::affectedObject);
    type.Field("affectedObjectPath", &TimelineContainer::affectedObjectPath);
    type.Field("index", &TimelineContainer::index);
}

void TimelineContainer::Build(const Node& entry) {
    // A key with a leading slash is only stored, and AffectedObject searches for it later. Any
    // other key is resolved now, and the object found gives the container its path and name.
    if (entry.key.starts_with('/')) {
        affectedObjectPath = ObjectName::From(entry.key);
    } else {
        const Node name{.kind = Node::Kind::Scalar, .text = entry.key, .file = entry.file, .line = entry.line};
        SetAffectedObject(Reader(name, Object()->Parent().Pointer()).As<Ref<GameObject>>());
    }
    for (const Node& written : entry.Map()) {
        const auto kind = std::ranges::find(kTimelineKinds, written.key, &TimelineKind::key);
        if (kind == std::end(kTimelineKinds)) written.Fail("a timeline is events, curves, path, cuts or states");
        const Ref<Script> timeline = GameObject::Create(kind->className, Object())->AddByClassName(kind->className);
        // Tells the short form from the long one. `cuts: [...]` is no map holding `cuts`, so the
        // whole node is read into that field; `cuts: {cuts: [...], excludedLayers: ...}` is read
        // field by field.
        if (timeline->Class().FindField(kind->key) && !(written.IsMap() && written.Find(kind->key)))
            ReadField(*timeline, kind->key, written);
        else
            for (const Node& field : written.Map()) ReadField(*timeline, field.key, field);
    }
    timelineCache.reset();
}

Ref<GameObject> TimelineContainer::AffectedObject() {
    if (affectedObject || !affectedObjectPath) return affectedObject;
    // Stored before the timelines are bound, so one that asks for its object while binding gets it
    // without a second search.
    affectedObject = Find(affectedObjectPath);
    if (affectedObject)
        for (const auto& timeline : Timelines()) timeline->BindAffectedObject();
    return affectedObject;
}

// Null clears the object but keeps the path, so the next AffectedObject call searches for it
// again.
void TimelineContainer::SetAffectedObject(Ref<GameObject> object) {
    affectedObject = object;
    if (!object) return;
    affectedObjectPath = ObjectName::From(TransformPath(*object));
    RenameToAffectedObject();
}

void TimelineContainer::RenameToAffectedObject() {
    if (affectedObject) Object()->SetName(ObjectName::From(Concat("Timelines for ", affectedObject->GetName())));
}

void TimelineContainer::RebindByPath() {
    AffectedObject();
    for (const auto& timeline : Timelines())
        if (timeline.As<PropertyTimeline>()) timeline->BindAffectedObject();
}

Ref<CutsceneSequence> TimelineContainer::Sequence() const {
    if (!sequenceCache) sequenceCache = OnParent<CutsceneSequence>(*this);
    return sequenceCache;
}

const std::vector<Ref<SequenceTimeline>>& TimelineContainer::Timelines() {
    if (!timelineCache) timelineCache = SwitchedOnBelow<SequenceTimeline>(*Object());
    return *timelineCache;
}

// The list is dropped before Timelines() is called, so timelines added since are found and cleared
// too. On return the list is filled again.
void TimelineContainer::ClearCache() {
    sequenceCache = {};
    timelineCache.reset();
    for (const auto& timeline : Timelines()) timeline->ClearCache();
}

// By index, reading the list afresh: an event may clear the caches. A step goes on to every timeline even after one
// of its events has stopped or scrubbed the sequence.
template <class Action>
void TimelineContainer::ForEachTimeline(Action action) {
    for (std::size_t i = 0; i < Timelines().size(); ++i) action(*Timelines()[i]);
}

void TimelineContainer::Process(float time, float rate) {
    if (Object()->IsActive()) ForEachTimeline([=](SequenceTimeline& timeline) { timeline.Process(time, rate); });
}

void TimelineContainer::SkipTo(float time) {
    ForEachTimeline([=](SequenceTimeline& timeline) { timeline.SkipTo(time); });
}

void TimelineContainer::SetTime(float time) {
    ForEachTimeline([=](SequenceTimeline& timeline) { timeline.SetTime(time); });
}

}  // namespace cinder
