/*
 * Turns content entries into bone clips and samples them at a given time. ReadBoneClip runs a
 * ClipReader, which follows references to other clips and named poses within the figure and gives
 * every key a full pose that starts from rest. A clip borrowed through 'like' is read first, then
 * altered or retimed. For playback, At picks the keys around a time, and the Frame it returns
 * writes their blend through Into.
 */
#include "platform/bones/bone_clip.h"

#include <algorithm>
#include <optional>

#include "platform/content/catalog.h"
#include "platform/engine/reader.h"
#include "platform/sprites/svg_geometry.h"
#include "platform/sprites/words.h"

namespace cinder {
namespace {

using Ease = BoneClip::Ease;

// Clips and poses can refer to others by name; this bound turns a circle of references into an
// error instead of endless recursion.
constexpr int kMaxNesting = 16;
constexpr std::pair<std::string_view, Ease> kEases[] = {
    {"smooth", Ease::Smooth}, {"in", Ease::In}, {"out", Ease::Out}, {"linear", Ease::Linear}, {"step", Ease::Step}};
// "scale" has two rows, so one word sets both sx and sy. SetChannel therefore goes through the
// whole table instead of stopping at the first match.
constexpr std::pair<std::string_view, float BonePose::*> kChannels[] = {
    {"x", &BonePose::x},      {"y", &BonePose::y},      {"sx", &BonePose::sx},       {"sy", &BonePose::sy},
    {"scale", &BonePose::sx}, {"scale", &BonePose::sy}, {"alpha", &BonePose::alpha}, {"air", &BonePose::air}};

std::optional<Ease> EaseNamed(std::string_view word) {
    for (const auto& [name, ease] : kEases)
        if (name == word) return ease;
    return std::nullopt;
}

// At t = 0.25, smooth gives about 0.16, in gives 0.06 and out gives 0.44. Step stays at 0, holding
// the earlier pose until the next key's time comes.
float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Smooth: return t * t * (3 - 2 * t);
        case Ease::In: return t * t;
        case Ease::Out: return t * (2 - t);
        case Ease::Linear: return t;
        case Ease::Step: break;
    }
    return 0;
}

float Number(std::string_view word, const Node& where) {
    try {
        // A word with no number or with several falls through to the same failure as one that
        // doesn't parse.
        if (const std::vector<float> numbers = ParseSvgNumbers(word); numbers.size() == 1) return numbers[0];
    } catch (const SvgError&) {
        // Reported below, with its place.
    }
    where.Fail(Concat("'", word, "' is not a number"));
}

class ClipReader {
public:
    ClipReader(const Node& figure, const Skeleton& skeleton) : figure(figure), skeleton(skeleton) {}

    // An entry may be the name of another clip, a bare list of keys, or a set of fields. Each
    // reference followed adds one to the depth.
    BoneClip Read(const Node& entry, int depth = 0) const {
        if (entry.IsScalar()) return Read(Named("clips", entry.text, entry, depth), depth + 1);
        BoneClip clip;
        if (entry.IsList()) {
            ReadKeys(entry, Ease::Smooth, clip);
            return clip;
        }

        Reader fields(entry);
        // Read before the other fields, so that whatever this entry states itself replaces the
        // borrowed value.
        if (const Node* like = fields.Take("like")) clip = Read(*like, depth + 1);
        std::string easeName = "smooth";
        fields.Field("ease", easeName);
        if (!EaseNamed(easeName)) entry.Fail(Concat("no ease is named '", easeName, "'"));
        if (const Node* keys = fields.Take("keys")) {
            ReadKeys(*keys, *EaseNamed(easeName), clip);
            fields.Field("hit", clip.hit);
            fields.Field("length", clip.length);
        } else if (clip.keys.empty()) {
            entry.Fail("a clip needs 'keys' or 'like'");
        } else {
            Retime(fields, clip);
        }
        fields.Field("wrap", clip.wrapMode);
        fields.Field("layer", clip.layer);
        if (fields.Field("fps", clip.frameRate) && clip.frameRate <= 0) entry.Fail("fps must be above 0");
        // Added after any retiming, so new events give their times on the final length, while
        // borrowed ones have already been stretched. They join the borrowed events rather than
        // replacing them.
        if (const Node* events = fields.Take("events"))
            for (const Node& event : events->List()) clip.events.push_back(ReadEvent(event));
        if (const Node* only = fields.Take("only")) {
            // One flag per bone, in the skeleton's order. A clip without this field keeps whatever
            // it borrowed; an empty list of flags means that all bones take part.
            clip.only.assign(skeleton.Bones().size(), false);
            for (const Node& name : only->List()) clip.only[skeleton.Require(name.Text(), name)] = true;
        }
        fields.RefuseUnknownKeys();
        return clip;
    }

private:
    const Node& Named(std::string_view section, std::string_view name, const Node& where, int depth) const {
        const Node* entries = figure.Find(section);
        const Node* entry = entries ? entries->Find(name) : nullptr;
        if (!entry) where.Fail(Concat("'", name, "' is not among the ", section, " of ", figure.key));
        if (depth > kMaxNesting) where.Fail(Concat("'", name, "' is defined by itself"));
        return *entry;
    }

    void ReadKeys(const Node& list, Ease usual, BoneClip& clip) const {
        clip.keys.clear();
        for (const Node& item : list.List()) {
            std::vector<std::string_view> words = Split(item.Text(), kSpaces);
            if (words.empty()) item.Fail("a key is 'time pose...'");
            // Each key starts again from the rest pose, so a bone that it doesn't mention goes
            // back to rest rather than staying as the key before left it.
            BoneClip::Key key{Number(words[0], item), usual, skeleton.RestPose()};
            // Equal times are allowed and make the pose jump at that moment.
            if (!clip.keys.empty() && key.time < clip.keys.back().time) item.Fail("keys must be in order of time");
            for (const std::string_view word : std::span(words).subspan(1)) {
                // Ease names are tried first, so a pose that shares one can't be used in a key.
                if (const std::optional<Ease> ease = EaseNamed(word))
                    key.ease = *ease;
                else
                    Apply(word, item, key.pose, 0);
            }
            clip.keys.push_back(std::move(key));
        }
        if (clip.keys.empty()) list.Fail("a clip needs a key");
        // A clip with a single key at 0 still lasts one frame: 0.1 seconds at 10 frames per
        // second.
        clip.length = Max(clip.keys.back().time, 1 / clip.frameRate);
    }

    /// A word is a pose's name, or "bone=angle/angle...", or "bone.channel=value".
    void Apply(std::string_view word, const Node& where, std::vector<BonePose>& pose, int depth) const {
        const std::size_t equals = word.find('=');
        if (equals == word.npos) {
            const Node& named = Named("poses", word, where, depth);
            // The parts are applied in order onto the same pose, so a later word overrides what an
            // earlier one set for the same bone.
            for (const std::string_view part : Split(named.Text(), kSpaces)) Apply(part, named, pose, depth + 1);
            return;
        }
        const std::string_view target = word.substr(0, equals), value = word.substr(equals + 1);
        const std::size_t dot = target.find('.');
        int bone = skeleton.Require(target.substr(0, dot), where);
        if (dot != target.npos) return SetChannel(pose[bone], target.substr(dot + 1), value, where);
        // The angles run down the limb through first children: "arm=30/45" sets arm to 30 and its
        // first child to 45. Running out of children before angles is an error.
        for (const std::string_view angle : Split(value, "/")) {
            if (bone < 0) where.Fail(Concat("'", word, "' has more angles than the limb has bones"));
            pose[bone].angle = Number(angle, where);
            bone = skeleton.FirstChild(bone);
        }
    }

    static void SetChannel(BonePose& pose, std::string_view channel, std::string_view value, const Node& where) {
        if (channel == "art") {
            pose.art = BoneArt(SpriteName::From(value));
            if (!Catalog::Of("art").Has(value)) where.Fail(Concat("no drawing is named '", value, "'"));
            return;
        }
        // Checked apart from the loop below, which would pass over an unknown channel in silence.
        if (std::ranges::none_of(kChannels, [&](const auto& row) { return row.first == channel; }))
            where.Fail(Concat("a bone has no '", channel, "'"));
        for (const auto& [name, member] : kChannels)
            if (name == channel) pose.*member = Number(value, where);
    }

    /// Stretches a borrowed clip: the part before the blow and the part after it each by their own factor.
    static void Retime(Reader& fields, BoneClip& clip) {
        float length = clip.length;
        fields.Field("length", length);
        // With no new hit given, the blow keeps its proportion: a hit at 0.4 of 1 second moves to
        // 0.8 when the length becomes 2.
        float hit = clip.hit * length / clip.length;
        if (fields.Field("hit", hit) && clip.hit == 0) fields.Fail("the clip that this one is like has no 'hit'");
        if (length <= 0 || hit < 0 || hit > length) fields.Fail("length must be above 0, and hit within it");
        // Going from length 1 and hit 0.4 to length 2 and hit 0.8, a time of 0.2 becomes 0.4, and
        // 0.7 becomes 1.4, halfway from 0.8 to 2. If the old hit was at the very end, times from
        // there on become the new length, which avoids dividing by zero.
        const auto retime = [&](float& time) {
            if (time < clip.hit)
                time *= hit / clip.hit;
            else
                time =
                    clip.length > clip.hit ? Lerp(hit, length, (time - clip.hit) / (clip.length - clip.hit)) : length;
        };
        for (BoneClip::Key& key : clip.keys) retime(key.time);
        for (ClipEvent& event : clip.events) retime(event.time);
        // Set only after all times are converted, because retime still reads the old length and
        // hit from the clip.
        clip.length = length;
        clip.hit = hit;
    }

    static ClipEvent ReadEvent(const Node& item) {
        if (item.IsList()) return Reader(item).As<ClipEvent>();
        const std::vector<std::string_view> words = Split(item.Text(), kSpaces);
        if (words.size() != 2) item.Fail("an event is 'time message'");
        // A copy of the node with only its text changed lets Message be read from the second word
        // alone.
        Node name = item;
        name.text = words[1];
        return {Number(words[0], item), Reader(name).As<Message>(), {}};
    }

    const Node& figure;
    const Skeleton& skeleton;
};

}  // namespace

BoneClip::Frame BoneClip::At(float time) const {
    // Finds the first key later than the time, so among keys of equal time the last one counts and
    // the span divided by below is never zero. The clip needs at least one key, which ReadKeys
    // ensures.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    // Before the first key or from the last one on, that key's pose is held, and the null next
    // tells Into not to blend.
    if (next == keys.begin() || next == keys.end())
        return {next == keys.end() ? &keys.back() : &keys.front(), nullptr, 0};
    const Key& last = next[-1];
    // The ease belongs to the key being approached, not the one being left. The frame points into
    // the clip's keys, so it must not outlive them.
    return {&last, &*next, Eased(next->ease, (time - last.time) / (next->time - last.time))};
}

void BoneClip::Frame::Into(std::span<BonePose> pose, const std::vector<bool>& only) const {
    const auto each = [&](auto&& place) {
        for (std::size_t i = 0; i < pose.size(); ++i)
            if (only.empty() || only[i]) pose[i] = place(i);
    };
    if (!next) return each([this](std::size_t i) { return last->pose[i]; });
    // Clamped once instead of once a channel: a clamped number clamps to itself.
    const float k = Clamp01(t);
    const auto lerp = [k](float from, float to) { return from + (to - from) * k; };
    each([&](std::size_t i) {
        // Art can't be blended, so it stays the earlier key's until the next is reached. Angles
        // are blended as written: from 0 to 350 the bone passes 175 instead of taking the short
        // way.
        const BonePose &from = last->pose[i], &to = next->pose[i];
        return BonePose{
            lerp(from.angle, to.angle), lerp(from.x, to.x),         lerp(from.y, to.y),     lerp(from.sx, to.sx),
            lerp(from.sy, to.sy),       lerp(from.alpha, to.alpha), lerp(from.air, to.air), from.art};
    });
}

BoneClip ReadBoneClip(const Node& entry, const Node& figure, const Skeleton& skeleton) {
    return ClipReader(figure, skeleton).Read(entry);
}

}  // namespace cinder
