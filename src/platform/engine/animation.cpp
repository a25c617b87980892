/*
 * Turns written clips into one curve per channel and plays them on an object and its descendants.
 * A clip is parsed once into the shared `ClipCache`, and `Animation` holds pointers into it, under
 * names of its own where content gives them. For each pose, the playing clips pass through
 * `TrackMixer::Add` one by one, which gathers numbers per channel; `Apply` then reads each
 * property, replaces the driven channels and writes it back. Blending depends on the order in
 * which the clips are added.
 */
#include "platform/engine/animation.h"

#include <algorithm>
#include <map>

#include "platform/content/catalog.h"
#include "platform/engine/prelude.h"
#include "platform/engine/service.h"
#include "platform/engine/track_property.h"

namespace cinder {
namespace {

using Track = TrackSet::Track;
using Target = Track::Target;

/// Each written clip is read once, however many objects play it.
class ClipCache final : public Service {
public:
    // The key is the node's address, so that address must go on standing for the same content. The
    // map does not move its clips as it grows, so the pointers returned stay good.
    const ObjectClip* Of(const Node& node) {
        auto found = clips.find(&node);
        if (found == clips.end()) found = clips.emplace(&node, Reader(node).As<ObjectClip>()).first;
        return &found->second;
    }
    // An unknown name gives null, which leaves the error to the caller: `AddClip` throws, while
    // `OwnClips::Read` fails at the entry that named it.
    const ObjectClip* Named(std::string_view name) {
        const Node* node = Catalog::Of("clips").Find(name);
        return node ? Of(*node) : nullptr;
    }

private:
    std::map<const Node*, ObjectClip> clips;
};

/// Parses "Path:Class.field.channel". The channel stays -1 if none is named.
Track ParseTarget(const Node& entry) {
    Track track{.channel = -1};
    std::string_view text = entry.key;
    // "Panel/Icon:scale" splits into the path "Panel/Icon" and the rest "scale". Without a colon
    // the path stays as it was made.
    if (const std::size_t colon = text.rfind(':'); colon != text.npos) {
        track.path = ObjectName::From(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    if (text.size() > 2 && text[text.size() - 2] == '.') {
        // Both spellings share four channels through the remainder: "g" is at 5 and gives 1, like
        // "y"; "a" is at 7 and gives 3, like "w".
        const std::size_t letter = std::string_view("xyzwrgba").find(text.back());
        if (letter == text.npos) entry.Fail(Concat("unknown channel in '", entry.key, "'"));
        track.channel = static_cast<int>(letter % 4);
        text.remove_suffix(2);
    }
    constexpr std::string_view kOwn[] = {"position", "rotation", "scale", "active"};
    // The place in `kOwn` is the enum value, so both must keep the same order. A text not found
    // gives 4, which is `Field`.
    track.target = static_cast<Target>(std::ranges::find(kOwn, text) - kOwn);
    if (track.target != Target::Field) {
        // The object's own properties have no fourth channel, so "position.w" is refused here,
        // whereas "Sprite.color.a" goes on.
        if (track.channel == 3) entry.Fail(Concat("unknown channel in '", entry.key, "'"));
        return track;
    }
    const std::size_t dot = text.find('.');
    if (dot == text.npos) entry.Fail(Concat("unknown track '", entry.key, "'"));
    track.className = text.substr(0, dot);
    track.field = text.substr(dot + 1);
    return track;
}

}  // namespace

// The channel is left out on purpose: `Apply` gathers all channels of a property by this test, and
// `Add` compares the channel separately.
bool SameProperty(const Track& a, const Track& b) {
    return a.path == b.path && a.target == b.target && a.className == b.className && a.field == b.field;
}

// A script that is not there gives an empty value, which `Apply` takes as a target out of reach.
Value ReadProperty(GameObject& object, const Track& track) {
    switch (track.target) {
        case Target::Position: return object.LocalPosition();
        case Target::Rotation: return object.LocalEulerAngles();
        case Target::Scale: return object.LocalScale();
        case Target::Active: return object.IsActiveSelf();
        case Target::Field: break;
    }
    const Ref<Script> script = object.GetByClassName(track.className);
    return script ? script->GetField(track.field) : Value();
}

// The script is not tested for null, so call this only for a property that `ReadProperty` has just
// reached, as `Apply` does.
void WriteProperty(GameObject& object, const Track& track, const Value& value) {
    switch (track.target) {
        case Target::Position: return object.SetLocalPosition(value.As<Vector3>());
        case Target::Rotation: return object.SetLocalEulerAngles(value.As<Vector3>());
        case Target::Scale: return object.SetLocalScale(value.As<Vector3>());
        case Target::Active: return object.SetActive(value.As<bool>());
        case Target::Field: object.GetByClassName(track.className)->SetField(track.field, value);
    }
}

void TrackSet::Read(Reader& reader) {
    for (const Node& entry : reader.Source().Map()) {
        const Track target = ParseTarget(entry);
        std::vector<Value> values;
        // Position, rotation and scale without a named channel get three curves even if every key
        // is a single number; a key with more channels raises the count.
        int count = target.channel < 0 && target.target < Target::Active ? 3 : 1;
        for (const Node& key : entry.List()) {
            if (key.List().size() < 2) key.Fail("a key is [time, value]");
            values.push_back(Reader(key.items[1]).As<Value>());
            if (values.back().ChannelCount() == 0) key.Fail("a key's value is a number, bool, vector or colour");
            count = Max(count, values.back().ChannelCount());
        }
        // One curve per channel, from a copy of the keys that holds only that channel's numbers.
        for (int channel = 0; channel < count; ++channel) {
            Node keys = entry;
            for (std::size_t i = 0; i < values.size(); ++i) {
                Node& number = keys.items[i].items[1];
                number.kind = Node::Kind::Scalar;
                number.isNumber = true;
                // A key with fewer channels repeats its last one. With `scale: [[0, 1], [0.1,
                // [1.2, 1.2, 1]]]` the first key gives 1 to all three curves, so x and y run from
                // 1 to 1.2 and z stays at 1.
                number.number = values[i].Channel(Min(channel, values[i].ChannelCount() - 1));
                // A bool key that names no shape of its own is given "step"; one with a third item
                // keeps it.
                if (values[i].Type() == Value::Kind::Bool && keys.items[i].items.size() == 2)
                    keys.items[i].items.push_back({.kind = Node::Kind::Scalar, .text = "step"});
            }
            Track& track = tracks.emplace_back(target);
            if (track.channel < 0) track.channel = channel;
            Reader(keys).Into(track.curve);
        }
    }
}

float TrackSet::EndTime() const {
    float end = 0;
    for (const Track& track : tracks) end = Max(end, track.curve.EndTime());
    return end;
}

void TrackMixer::Add(const TrackSet& set, float time, float weight, bool additive) {
    for (const Track& track : set.tracks) {
        auto channel = std::ranges::find_if(channels, [&track](const Channel& other) {
            return other.track->channel == track.channel && SameProperty(*other.track, track);
        });
        // The channel points at the set's own track, so the set must live until `Apply`. A channel
        // begun by an additive clip starts from that clip's value at time 0, and `hasValue` stays
        // false so that a later plain clip replaces it outright.
        if (channel == channels.end())
            channel = channels.insert(channel, {&track, additive ? track.curve.Evaluate(0) : 0, 0, false});
        const float value = track.curve.Evaluate(time);
        if (additive) {
            // An additive clip counts by its change since time 0: a curve that went from 2 to 5,
            // at weight 0.5, adds 1.5.
            channel->offset += (value - track.curve.Evaluate(0)) * weight;
        } else {
            // The first plain clip counts in full whatever its weight, as there is nothing beneath
            // it to blend with. After that, 0 held and 10 coming in at weight 0.25 give 2.5.
            channel->value = channel->hasValue && weight < 1 ? Lerp(channel->value, value, weight) : value;
            channel->hasValue = true;
        }
    }
}

void TrackMixer::Apply(GameObject& root) {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (!channels[i].track) continue;
        const Track& track = *channels[i].track;
        const Ref<GameObject> object = root.FindChild(track.path);
        Value value = object ? ReadProperty(*object, track) : Value();
        // All channels of a property are written together: Euler angles do not survive being set one by one.
        for (Channel& channel : channels) {
            if (!channel.track || !SameProperty(*channel.track, track)) continue;
            if (channel.track->channel < value.ChannelCount())
                value.SetChannel(channel.track->channel, channel.value + channel.offset);
            // Marks the channel as written, so the outer loop passes over it. `track` refers to
            // the track itself and outlives this pointer.
            channel.track = nullptr;
        }
        // An empty value means that the object or the script's field was not reached, so `object`
        // is not touched in that case.
        if (value.ChannelCount() > 0)
            WriteProperty(*object, track, value);
        else
            Log::Error("a clip on '", root.GetName(), "' cannot reach '", track.path, "' ", track.className, " ",
                       track.field);
    }
    channels.clear();
}

void ObjectClip::Read(Reader& reader) {
    reader.Field("wrap", wrapMode);
    reader.Field("layer", layer);
    reader.Field("events", events);
    reader.Field("tracks", tracks);
    // Worked out before "length" is read, so that a written length wins. A last key at 0.4 and an
    // event at 0.6 give 0.6.
    length = tracks.EndTime();
    for (const ClipEvent& event : events) length = Max(length, event.time);
    reader.Field("length", length);
}

void Animation::OwnClips::Read(Reader& reader) {
    ClipCache& cache = Shared<ClipCache>();
    for (const Node& entry : reader.Source().Map()) {
        const ObjectClip* clip = entry.IsScalar() ? cache.Named(entry.text) : cache.Of(entry);
        if (!clip) entry.Fail(Concat("unknown clip '", entry.text, "'"));
        entries.push_back({ClipName::From(entry.key), clip});
    }
}

void Animation::Describe(ScriptType<Animation>& type) {
    type.Include<ClipPlayer>();
    type.Field("clips", &Animation::clips);
}

void Animation::AddClip(ClipName source, ClipName as) {
    const ObjectClip* clip = Shared<ClipCache>().Named(source.Text());
    if (!clip) throw Error(Concat("unknown clip '", source, "'"));
    // Put in front because `FindClip` takes the first match: the new clip hides an older one of
    // the same name.
    clips.entries.insert(clips.entries.begin(), {as, clip});
}

const Clip* Animation::FindClip(ClipName name) {
    const auto own = std::ranges::find(clips.entries, name, &OwnClips::Entry::name);
    return own != clips.entries.end() ? own->clip : Shared<ClipCache>().Named(name.Text());
}

void Animation::Pose(std::span<const ClipState* const> playing) {
    // The cast holds because `FindClip` gives out nothing but object clips.
    for (const ClipState* state : playing)
        mixer.Add(static_cast<const ObjectClip*>(state->clip)->tracks, state->ClipTime(), state->weight,
                  state->additive);
    mixer.Apply(*Object());
}

}  // namespace cinder
