#pragma once

#include <algorithm>
#include <string>

#include "platform/engine/clip_player.h"
#include "platform/engine/curve.h"

namespace cinder {

/// Curves that drive an object and its descendants. In content, a map from target to keys:
///
///     position.y: [[0, 0], [0.2, 1, smooth], [0.4, 0]]
///     Panel/Icon:scale: [[0, 1], [0.1, [1.2, 1.2, 1]]]        # a key may give all channels
///     Glow:Sprite.color.a: [[0, 1], [0.5, 0]]                 # any described field of a script
///
/// The object's own are `position`, `rotation`, `scale` (all local) and `active`.
struct TrackSet {
    struct Track {
        enum class Target { Position, Rotation, Scale, Active, Field };

        ObjectName path;
        Target target = Target::Position;
        std::string className, field;
        int channel = 0;
        Curve curve;
    };

    void Read(Reader& reader);
    float EndTime() const;

    std::vector<Track> tracks;
};

/// Blends track sets and writes the result. `Add` the lowest layer first, then `Apply`.
class TrackMixer {
public:
    void Add(const TrackSet& set, float time, float weight, bool additive = false);
    void Apply(GameObject& root);

private:
    struct Channel {
        const TrackSet::Track* track;
        float value, offset;
        bool hasValue;
    };
    std::vector<Channel> channels;
};

/// In content: `{length, wrap, layer, events, tracks}`; the length defaults to the last key or event.
struct ObjectClip : Clip {
    void Read(Reader& reader);

    TrackSet tracks;
};

/// Plays object clips: its own (`clips:`, a map from name to clip), or else any from `content/clips`.
/// An own clip may also be just the name of one there.
class Animation final : public ClipPlayer {
public:
    static void Describe(ScriptType<Animation>& type);

    /// Makes a clip of `content/clips` playable under another name.
    void AddClip(ClipName source, ClipName as);
    /// Among its own clips, not merely found in `content/clips`.
    bool HoldsClip(ClipName name) const {
        return std::ranges::find(clips.entries, name, &OwnClips::Entry::name) != clips.entries.end();
    }

private:
    struct OwnClips {
        void Read(Reader& reader);

        struct Entry {
            ClipName name;
            const ObjectClip* clip;
        };
        std::vector<Entry> entries;
    };

    const Clip* FindClip(ClipName name) override;
    void Pose(std::span<const ClipState* const> playing) override;

    OwnClips clips;
    TrackMixer mixer;
};

}  // namespace cinder
