/*
 * Builds events from written lines as child objects, and fires, steps, ends or undoes them as the
 * sequence's time crosses their spans. Each step compares the time before it with the time after
 * it, so `previousTime` decides what counts as crossed, and Process, SkipTo and Stop all move it.
 * Steps, pauses and stops use a cached list in order of fire time, while skips and scrubs read the
 * direct children afresh.
 */
#include "kits/sequencer/timelines/event_timeline.h"

#include <algorithm>
#include <utility>

#include "kits/sequencer/events/event_catalog.h"
#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/hierarchy.h"
#include "platform/engine/engine.h"

namespace cinder {
namespace {

/// The short words of a written event, and the fields they stand for.
constexpr std::pair<std::string_view, std::string_view> kShortKeys[] = {
    {"at", "fireTime"}, {"for", "duration"}, {"send", "message"}, {"to", "receiver"}};

// 'do' wins over 'send' and names the class without its ending: `do: Fade` would give FadeEvent.
// Otherwise the type of 'value' picks the message class, and a type with no case of its own falls
// to the string one.
std::string EventClassOf(const Node& line) {
    if (const Node* kind = line.Find("do")) return kind->Text() + "Event";
    if (!line.Find("send")) line.Fail("an event needs 'do' or 'send'");
    const Node* value = line.Find("value");
    switch (value ? Reader(*value).As<Value>().Type() : Value::Kind::None) {
        case Value::Kind::None: return "SendMessageEvent";
        case Value::Kind::Bool: return "SendMessageBoolEvent";
        case Value::Kind::Int: return "SendMessageIntEvent";
        case Value::Kind::Float: return "SendMessageFloatEvent";
        default: return "SendMessageStringEvent";
    }
}

void BuildEvent(const Node& line, GameObject& timeline) {
    const std::string className = EventClassOf(line);
    if (!Registry().Find(className)) line.Fail(Concat("there is no ", className, "; the events are:", EventMenu()));
    if (!line.Find("at")) line.Fail("an event needs its time, 'at'");
    const Ref<GameObject> object = GameObject::Create(className, &timeline);
    const Ref<Script> event = object->AddByClassName(className);
    // Set before the entries are read, so a line that writes `toAffectedObject` itself still has
    // its way. `{at: 2, send: Open}` becomes a SendMessageEvent with fireTime 2 and message Open,
    // sent to the affected object.
    if (line.Find("send") && !line.Find("to")) event->SetField("toAffectedObject", true);
    for (const Node& entry : line.Map()) {
        const auto known = std::ranges::find(kShortKeys, entry.key, [](const auto& key) { return key.first; });
        // A position belongs to the event's object, not to the event. 'do' has already chosen the
        // class, and other words that are not short ones are taken as field names.
        if (entry.key == "position")
            object->SetPosition(Reader(entry).As<Vector3>());
        else if (entry.key != "do")
            ReadField(*event, known == std::end(kShortKeys) ? entry.key : known->second, entry);
    }
}

}  // namespace

void EventTimeline::Describe(ScriptType<EventTimeline>& type) { type.Field("events", &EventTimeline::written); }

void EventTimeline::WrittenEvents::Read(Reader& reader) {
    // The field keeps no list of its own here: the lines become children of the object being read,
    // where Events() and ChildEvents() find them.
    for (const Node& line : reader.Source().List()) BuildEvent(line, *reader.Self());
}

const std::vector<Ref<SequenceEventBase>>& EventTimeline::Events() {
    if (!eventCache) eventCache = SwitchedOnBelow<SequenceEventBase>(*Object());
    const auto fireTime = [](const Ref<SequenceEventBase>& event) { return event->FireTime(); };
    // Checked on every call, as a fire time may change while the list is cached. Events with equal
    // times keep their order.
    if (!std::ranges::is_sorted(*eventCache, {}, fireTime)) std::ranges::stable_sort(*eventCache, {}, fireTime);
    return *eventCache;
}

std::vector<Ref<SequenceEventBase>> EventTimeline::ChildEvents() const {
    std::vector<Ref<SequenceEventBase>> events;
    for (const GameObject* child : Object()->Children())
        if (const auto event = child->Get<SequenceEventBase>()) events.push_back(event);
    return events;
}

void EventTimeline::ResolveObjects() {
    for (const auto& event : Events()) event->ResolveExtraObjects();
}

void EventTimeline::Process(float time, float rate) {
    // Moved on even when there is no affected object, so an event passed without one is not made
    // up for once the object turns up.
    const float previous = std::exchange(previousTime, time);
    const std::size_t count = Events().size();
    // An event that clears the caches frees the list this pass walks: ending the pass there prevents a crash.
    for (std::size_t i = 0; i < count && eventCache && eventCache->size() == count; ++i) {
        // A forward step goes earliest first, a backward or standing one latest first, so that
        // undoing unwinds the firing order.
        SequenceEventBase& event = *(*eventCache)[previous < time ? i : count - 1 - i];
        const float from = event.FireTime();
        // An event at 2 fires on a step from 1.5 to 2.5. The `previous <= 0` lets an event at 0
        // fire on the first step, when nothing lies before it. The object is asked for last, so a
        // search by path runs only for an event that is due.
        if (rate >= 0 && (previous < from || previous <= 0) && from <= time && AffectedObject()) event.Fire();
        const float to = from + event.duration;
        if (from < time && time <= to && AffectedObject()) event.Process(time - from);
        // An instant event ends too, as the time passes its fire time less a second: before it fires.
        if (previous < to && to <= time && AffectedObject()) {
            event.Process(time - from);
            event.End();
        }
        // A step back from 3 to 1 undoes an event at 2; one from 3 to 2 does not.
        if (time < from && from <= previous && AffectedObject()) event.Undo();
    }
}

void EventTimeline::SkipTo(float time) {
    const float previous = std::exchange(previousTime, time);
    for (const auto& event : ChildEvents()) {
        // On a skip from 1 to 6, an instant event at 4 with `fireOnSkip` fires if the sequence is
        // playing; one that lasts is passed over without firing.
        const bool passed = (previous <= 0 || previous < event->FireTime()) && event->FireTime() < time;
        if (passed && event->IsInstant() && event->fireOnSkip && Sequence()->IsPlaying() && AffectedObject())
            event->Fire();
    }
}

void EventTimeline::SetTime(float time) {
    // Each event gets its own local time, negative before it is due: a scrub to 3 gives an event
    // at 5 the time -2. `previousTime` is left for the next step to compare with.
    for (const auto& event : ChildEvents())
        if (AffectedObject()) event->SetTime(time - event->FireTime());
}

void EventTimeline::Pause() {
    for (const auto& event : Events()) event->Pause();
}

void EventTimeline::Resume() {
    const float now = Sequence()->RunningTime();
    // Both ends are excluded: an event at 2 lasting 3 is resumed at 4, but not at 2 or 5.
    for (const auto& event : Events())
        if (event->FireTime() < now && now < event->FireTime() + event->duration) event->Resume();
}

// Latest first, so that of two events that changed one thing, the earlier has the last word. Going by the order of
// the last step instead would, after a backward or standing step, leave the thing with the later event's saved value
// rather than its own (a plainly wrong result): the latest goes first after every step.
void EventTimeline::Stop() {
    const float reached = std::exchange(previousTime, 0.f);
    // A copy, so an event that clears the caches while stopping does not free the list being
    // walked.
    const auto events = Events();
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        if ((*event)->FireTime() <= reached) (*event)->Stop();
}

Ref<SequenceEventBase> EventTimeline::EventAt(int index) const {
    if (index < 0 || index >= EventCount()) {
        Log::Error(Object()->GetName(), " has no event ", index);
        return {};
    }
    // Counts in child order, which need not be the order of fire times.
    const GameObject& child = *Object()->Children()[index];
    const auto event = child.Get<SequenceEventBase>();
    if (!event) Log::Warning("there is no event on ", child.GetName(), " under ", Object()->GetName());
    return event;
}

void EventTimeline::AddEvent(SequenceEventBase& event) const {
    // The cached list is not touched, though SkipTo and SetTime reach the new child at once.
    event.Object()->SetParent(Object());
    Log::Warning("an added event plays only once the sequence's cache has been cleared");
}

void EventTimeline::RemoveEvent(GameObject& eventObject) const {
    // Accepts an event at any depth below the timeline. The walk starts at the parent, so the
    // timeline's own object is refused.
    for (auto ancestor = eventObject.Parent(); ancestor; ancestor = ancestor->Parent())
        if (ancestor == Object()) return Discard(eventObject);
    Log::Error(eventObject.GetName(), " is not an event of this timeline");
}

}  // namespace cinder
