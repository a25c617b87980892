#pragma once

#include <span>
#include <vector>

#include "platform/bones/bone_pose.h"
#include "platform/sprites/affine.h"

namespace cinder {

struct Node;

struct Bone {
    ObjectName name;
    int parent = -1;
    int against = -1;  ///< The ancestor that its angle is measured from, if that is not the parent.
    Vector2 at;
    float z = 0, size = 1;
    float sole = 0;        ///< How far below the joint it touches the ground; 0 if it never does.
    bool planted = false;  ///< Moves up or down until the lowest sole beneath it is on the ground.
    bool hidden = false;
    Vector2 sway;    ///< Degrees and seconds of an endless swing.
    float spin = 0;  ///< Degrees per second.
    ObjectName follower;
    BonePose rest;
};

/// Where a posed bone lies in its figure.
struct BonePlace {
    Affine transform;
    float heading = 0, alpha = 1;
    int plantedBy = -1;
};

/// A figure's bones, parents first.
class Skeleton {
public:
    Skeleton(const Node& boneMap, float size);

    std::span<const Bone> Bones() const { return bones; }
    /// -1 if there is none.
    int IndexOf(ObjectName name) const;
    /// Throws, blaming the node.
    int Require(std::string_view name, const Node& where) const;
    int FirstChild(int bone) const;
    std::vector<BonePose> RestPose() const;

    /// `clock` drives sway and spin.
    void Place(std::span<const BonePose> pose, float clock, std::vector<BonePlace>& places) const {
        Place(pose, clock, places, all);
    }
    /// Places just the bones that objects follow, and what they hang from; the others keep what they had.
    void PlaceFollowed(std::span<const BonePose> pose, float clock, std::vector<BonePlace>& places) const {
        Place(pose, clock, places, followed);
    }

private:
    int AddBone(const Node& entry, const Node& boneMap, std::size_t depth);
    void FindFollowed();
    /// `which` lists, in order, the bones to place: each comes with its parent, its `against` and, if planted
    /// ground holds it, everything that ground holds.
    void Place(std::span<const BonePose> pose, float clock, std::vector<BonePlace>& places,
               std::span<const int> which) const;
    void Plant(int planted, float air, std::vector<BonePlace>& places, std::span<const int> which) const;

    std::vector<Bone> bones;
    std::vector<int> all, followed;
    float size;
};

}  // namespace cinder
