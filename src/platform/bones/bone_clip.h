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

    void Sample(float time, std::vector<BonePose>& pose) const;
    bool Moves(std::size_t bone) const { return only.empty() || only[bone]; }

    std::vector<Key> keys;
    std::vector<bool> only;  ///< By bone; empty for all.
    float hit = 0;           ///< When the blow lands.
};

/// Reads one entry of a figure's `clips` (docs/art.md). Bad content throws.
BoneClip ReadBoneClip(const Node& entry, const Node& figure, const Skeleton& skeleton);

BonePose Lerp(const BonePose& from, const BonePose& to, float t);

}  // namespace cinder
