/*
 * Turns written curves into property tracks and writes their values to the affected object.
 * Reading gathers the channels of one member into one track, and each processing step binds the
 * tracks before it lets them write. Two free functions search the curves of all property timelines
 * in a sequence for the key times around the running time.
 */
#include "kits/sequencer/timelines/property_timeline.h"

#include <algorithm>

#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/script_type.h"
#include "platform/engine/track_property.h"

namespace cinder {
namespace {

// The result refers to the member passed in, so it must not outlive it. It ignores the component:
// tracks on two scripts of one class both match.
auto TrackOf(const PropertyTrack::Member& member) {
    return [&member](const PropertyTrack& track) { return SameProperty(track.GetMember(), member); };
}

/// Replaces a first value of `current` by the next key's, and says whether there was one.
bool TakeCurrentMark(Node& entry) {
    std::vector<Node>& keys = entry.items;
    // The mark needs a second key to take a value from; with a single key the text stays as it is.
    // Values current, 5, 8 become 5, 5, 8.
    if (keys.size() < 2 || keys[0].items.size() < 2 || keys[1].items.size() < 2 || keys[0].items[1].text != "current")
        return false;
    keys[0].items[1] = keys[1].items[1];
    return true;
}

// Timelines of other kinds and channels without a curve are passed over.
template <class Visit>
void ForEachCurve(CutsceneSequence& sequence, Visit visit) {
    for (const auto& timeline : sequence.Timelines())
        if (const auto properties = timeline.As<PropertyTimeline>())
            for (const PropertyTrack& track : properties->Properties())
                for (const auto& curve : track.curves)
                    if (curve) visit(*curve);
}

}  // namespace

void PropertyTimeline::Describe(ScriptType<PropertyTimeline>& type) {
    type.Field("curves", &PropertyTimeline::properties);
}

void PropertyTimeline::Tracks::Read(Reader& reader) {
    // The object may not be known yet. Tracks read without it stay unbound until a later bind.
    const Ref<GameObject> affected = reader.Self()->Get<PropertyTimeline>()->AffectedObject();
    for (const Node& entry : reader.Source().Map()) {
        // Each entry is read as a map of its own, so that the mark found in it applies to its
        // channels and to no others.
        Node single{.kind = Node::Kind::Map, .items = {entry}};
        const bool fromCurrent = TakeCurrentMark(single.items[0]);
        for (const TrackSet::Track& channel : Reader(single).As<TrackSet>().tracks) {
            auto track = std::ranges::find_if(tracks, TrackOf(channel));
            // The insertion can move the whole list, so the iterator is taken anew from its
            // result.
            if (track == tracks.end()) track = tracks.emplace(track, channel);
            // A channel written twice keeps the later curve.
            track->curves.at(channel.channel).emplace(channel.curve).useCurrentValueAtStart = fromCurrent;
            // A member that is not there is not refused here: its track plays and writes nothing.
            if (affected) track->Bind(*affected);
        }
    }
}

void PropertyTimeline::BindAffectedObject() {
    if (const Ref<GameObject> affected = AffectedObject())
        for (PropertyTrack& track : properties.tracks) track.Bind(*affected);
}

void PropertyTimeline::BindMissingComponents() {
    if (const Ref<GameObject> affected = AffectedObject())
        for (PropertyTrack& track : properties.tracks)
            if (!track.IsBound()) track.Bind(*affected);
}

void PropertyTimeline::Process(float time, float /*rate*/) {
    if (!AffectedObject()) return;
    // All tracks are bound again on each step, including those already bound.
    BindAffectedObject();
    for (PropertyTrack& track : properties.tracks) track.Process(time);
}

PropertyTrack* PropertyTimeline::FindProperty(const PropertyTrack::Member& member) {
    const auto found = std::ranges::find_if(properties.tracks, TrackOf(member));
    return found == properties.tracks.end() ? nullptr : &*found;
}

bool PropertyTimeline::ContainsComponent(Ref<Script> component) const {
    return std::ranges::count(properties.tracks, component, &PropertyTrack::Component) > 0;
}

bool PropertyTimeline::ContainsProperty(const PropertyTrack::Member& member, Ref<Script> component) const {
    return std::ranges::any_of(properties.tracks, [&](const PropertyTrack& track) {
        return TrackOf(member)(track) && track.Component() == component;
    });
}

void PropertyTimeline::AddProperty(PropertyTrack track) {
    // Member and component must both match for a refusal, so the same member on a second script of
    // the class gets its own track.
    if (ContainsProperty(track.GetMember(), track.Component()))
        throw Error(
            Concat(track.GetMember().target == PropertyTrack::Member::Target::Field ? "the field " : "the property ",
                   track.Describe(), " has a track already"));
    properties.tracks.push_back(std::move(track));
}

void PropertyTimeline::RemoveProperty(const PropertyTrack& track) {
    // Compares addresses, not contents: the argument must refer into this list, as a copy removes
    // nothing. After the removal the caller's reference no longer stands for that track.
    const auto found =
        std::ranges::find_if(properties.tracks, [&track](const auto& other) { return &other == &track; });
    if (found != properties.tracks.end()) properties.tracks.erase(found);
}

std::string PropertyTimeline::Summary() const {
    std::string list;
    for (const PropertyTrack& track : properties.tracks) list += Concat(list.empty() ? "" : ", ", track.Label());
    return Concat('[', list, ']');
}

float NextKeyTime(CutsceneSequence& sequence) {
    // The duration is the upper limit. With a duration of 10 and curves that answer 4 and 12 the
    // result is 4; without curves it is 10.
    float next = sequence.Duration();
    ForEachCurve(sequence,
                 [&](const TrackCurve& curve) { next = Min(next, curve.NextKeyTime(sequence.RunningTime())); });
    return next;
}

float PreviousKeyTime(CutsceneSequence& sequence) {
    // Zero is the lower limit, and the latest answer wins: 1 and 3 give 3.
    float previous = 0;
    ForEachCurve(sequence, [&](const TrackCurve& curve) {
        previous = Max(previous, curve.PreviousKeyTime(sequence.RunningTime()));
    });
    return previous;
}

}  // namespace cinder
