#pragma once

#include "platform/bones/skeleton.h"
#include "platform/engine/clip_player.h"

namespace cinder {

/// A timed list of whole poses.
struct BoneClip : Clip {
    enum class Ease { Smooth, In, Out, Linear, Step };

    struct Key {
        float time;
        Ease ease;  ///< Of the way from the key before.
        std::vector<BonePose> pose;
    };

    /// The clip at one moment: the keys on either side of it, and how far it is between them.
    class Frame;
    Frame At(float time) const;
    bool Moves(std::size_t bone) const { return only.empty() || only[bone]; }

    std::vector<Key> keys;
    std::vector<bool> only;  ///< By bone; empty for all.
    float hit = 0;           ///< When the blow lands.
};

/// Reads one entry of a figure's `clips` (docs/art.md). Bad content throws.
BoneClip ReadBoneClip(const Node& entry, const Node& figure, const Skeleton& skeleton);

inline BonePose Lerp(const BonePose& from, const BonePose& to, float t) {
    return {Lerp(from.angle, to.angle, t), Lerp(from.x, to.x, t),
            Lerp(from.y, to.y, t),         Lerp(from.sx, to.sx, t),
            Lerp(from.sy, to.sy, t),       Lerp(from.alpha, to.alpha, t),
            Lerp(from.air, to.air, t),     from.art};
}

class BoneClip::Frame {
public:
    /// Each bone on its own, so that a bone that the clip leaves alone costs nothing.
    BonePose operator[](std::size_t bone) const {
        return next ? Lerp(last->pose[bone], next->pose[bone], t) : last->pose[bone];
    }
    /// Sets each bone that the clip moves to the same pose as `operator[]` gives, in one pass.
    void Into(std::span<BonePose> pose, const std::vector<bool>& only) const;

private:
    friend BoneClip;
    Frame(const Key* last, const Key* next, float t) : last(last), next(next), t(t) {}

    const Key *last, *next;  ///< No `next` past either end.
    float t;
};

}  // namespace cinder
