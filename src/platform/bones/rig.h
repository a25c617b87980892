#pragma once

#include "platform/bones/bone_clip.h"
#include "platform/sprites/art.h"

namespace cinder {

/// One entry of `content/figures`, shared by all who wear it. Clips and parts are compiled when first needed; a bad
/// one is reported once and left out.
class Rig {
public:
    /// Null, and reported once, if the figure is unknown or malformed.
    static Rig* Find(std::string_view name);

    explicit Rig(const Node& figure);

    const Skeleton& GetSkeleton() const { return skeleton; }
    /// Bone indices, back to front.
    std::span<const int> DrawOrder() const { return drawOrder; }
    /// Reports an unknown name once and gives -1.
    int BoneIndex(ObjectName name);
    bool HasFollowers() const { return hasFollowers; }
    /// No follower is named by a path.
    bool FollowersArePlain() const { return followersArePlain; }

    const BoneClip* FindClip(ClipName name);
    std::vector<ClipName> ClipNames() const;
    /// How the figure stands before any clip has played.
    const std::vector<BonePose>& FirstPose() const { return firstPose; }

    const Drawing* Part(ObjectName bone);
    /// Any drawing, in this figure's colours.
    const Drawing* Dyed(SpriteName art);

private:
    using Drawings = std::unordered_map<std::uint64_t, std::unique_ptr<Drawing>>;

    const Node& figure;
    Skeleton skeleton;
    Recolors colors;
    std::vector<int> drawOrder;
    std::vector<BonePose> firstPose;
    bool hasFollowers = false, followersArePlain = true;
    std::unordered_map<std::uint64_t, std::unique_ptr<BoneClip>> clips;
    Drawings parts, dyed;
    std::unordered_set<std::uint64_t> missingBones;
};

}  // namespace cinder
