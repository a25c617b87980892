/*
 * Builds a figure's list of bones from content and turns a pose into places in figure space. The
 * constructor adds the bones so that a parent, and the bone an angle is measured against, come
 * before the bones that use them. `Place` relies on that to finish in one forward pass, and then
 * lets `Plant` shift planted groups up or down. `FindFollowed` picks the smaller list of bones
 * that is enough to place the followed ones as a full pass would.
 */
#include "platform/bones/skeleton.h"

#include <algorithm>
#include <optional>

#include "platform/engine/reader.h"

namespace cinder {

Skeleton::Skeleton(const Node& boneMap, float size) : size(size) {
    for (const Node& entry : boneMap.Map()) AddBone(entry, boneMap, 0);
    for (std::size_t i = 0; i < bones.size(); ++i) all.push_back(static_cast<int>(i));
    FindFollowed();
}

void Skeleton::FindFollowed() {
    // The bone whose planting moves each bone, as `Place` finds it.
    std::vector<int> ground(bones.size(), -1);
    // Parents have lower indices, so theirs is already known. A planted bone starts a group of its
    // own, even beneath another planted one.
    for (std::size_t i = 0; i < bones.size(); ++i)
        ground[i] = bones[i].planted ? static_cast<int>(i) : bones[i].parent < 0 ? -1 : ground[bones[i].parent];
    std::vector<bool> needed(bones.size(), false);
    std::vector<int> pending;
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].follower) pending.push_back(static_cast<int>(i));
    while (!pending.empty()) {
        const int bone = pending.back();
        pending.pop_back();
        if (bone < 0 || needed[bone]) continue;
        needed[bone] = true;
        pending.push_back(bones[bone].parent);
        pending.push_back(bones[bone].against);
        // The lowest sole of the whole group decides how far it shifts, so one needed bone needs
        // the group.
        if (ground[bone] >= 0)
            for (std::size_t i = 0; i < bones.size(); ++i)
                if (ground[i] == ground[bone]) pending.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (needed[i]) followed.push_back(static_cast<int>(i));
}

int Skeleton::AddBone(const Node& entry, const Node& boneMap, std::size_t depth) {
    Bone bone{ObjectName::From(entry.key)};
    if (const int known = IndexOf(bone.name); known >= 0) return known;
    // Two bones that name each other as parent reach depth 3, above the 2 entries of the map, and
    // fail here instead of recursing without end.
    if (depth > boneMap.items.size()) entry.Fail(Concat("bone '", entry.key, "' is its own ancestor"));

    Reader fields(entry);
    const auto earlierBone = [&](std::string_view key) {
        const Node* name = fields.Take(key);
        const Node* other = name ? boneMap.Find(name->Text()) : nullptr;
        if (name && !other) name->Fail(Concat("no bone is named '", name->text, "'"));
        return other ? AddBone(*other, boneMap, depth + 1) : -1;
    };
    // Adds the named bone first if it is not there yet, which is what keeps parents first; this
    // bone joins the list last.
    bone.parent = earlierBone("parent");
    bone.against = earlierBone("against");
    fields.Field("at", bone.at);
    fields.Field("z", bone.z);
    fields.Field("size", bone.size);
    fields.Field("sole", bone.sole);
    fields.Field("planted", bone.planted);
    fields.Field("hidden", bone.hidden);
    if (fields.Field("sway", bone.sway) && bone.sway.y <= 0) entry.Fail("sway is [degrees, seconds]");
    fields.Field("spin", bone.spin);
    if (std::string child; fields.Field("object", child)) bone.follower = ObjectName::From(child);
    fields.Field("angle", bone.rest.angle);
    fields.Field("alpha", bone.rest.alpha);
    fields.Field("scale", bone.rest.sx);
    bone.rest.sy = bone.rest.sx;
    fields.RefuseUnknownKeys();
    bones.push_back(bone);
    return static_cast<int>(bones.size()) - 1;
}

int Skeleton::IndexOf(ObjectName name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? -1 : static_cast<int>(found - bones.begin());
}

int Skeleton::Require(std::string_view name, const Node& where) const {
    const int index = IndexOf(ObjectName::From(name));
    if (index < 0) where.Fail(Concat("no bone is named '", name, "'"));
    return index;
}

int Skeleton::FirstChild(int bone) const {
    const auto found = std::ranges::find(bones, bone, &Bone::parent);
    return found == bones.end() ? -1 : static_cast<int>(found - bones.begin());
}

std::vector<BonePose> Skeleton::RestPose() const {
    std::vector<BonePose> pose;
    for (const Bone& bone : bones) pose.push_back(bone.rest);
    return pose;
}

void Skeleton::Place(std::span<const BonePose> pose, float clock, std::vector<BonePlace>& places,
                     std::span<const int> which) const {
    const BonePlace figure{Affine::Scale(size, size)};
    float air = 0;
    places.resize(bones.size());
    for (const int i : which) {
        const Bone& bone = bones[i];
        const BonePose& own = pose[i];
        const BonePlace& parent = bone.parent < 0 ? figure : places[bone.parent];
        float angle = own.angle + bone.spin * clock;
        // A sway of [10, 4] is at 10 degrees after 1 second and back at 0 after 2. A bone without
        // sway has a period of 0 and must not reach the division.
        if (bone.sway.x != 0) angle += bone.sway.x * std::sin(2 * kPi * clock / bone.sway.y);
        // Swaps the parent's heading for that of `against`: with headings 30 and 10 and an angle
        // of 5, the turn is -15 and the heading 15.
        if (bone.against >= 0) angle += places[bone.against].heading - parent.heading;
        const Affine local = Affine::Move(bone.at.x + own.x, bone.at.y + own.y) * Affine::Turn(angle) *
                             Affine::Scale(own.sx * bone.size, own.sy * bone.size);
        places[i] = {parent.transform * local, parent.heading + angle, parent.alpha * own.alpha,
                     bone.planted ? i : parent.plantedBy};
    }
    // Any bone in the air lifts every planted one.
    for (const BonePose& own : pose.first(bones.size())) air = Max(air, own.air);
    // In index order, so an outer group has settled before a planted bone beneath it reads its
    // parent's y.
    for (const int i : which)
        if (bones[i].planted && air < 1) Plant(i, air, places, which);
}

void Skeleton::Plant(int planted, float air, std::vector<BonePlace>& places, std::span<const int> which) const {
    std::optional<float> lowest;
    for (const int i : which) {
        if (places[i].plantedBy != planted || bones[i].sole == 0) continue;
        const float bottom = places[i].transform.y + bones[i].sole * places[i].transform.StretchY();
        // y grows downward, so the lowest sole has the greatest y.
        lowest = Max(lowest.value_or(bottom), bottom);
    }
    // With soles at 3 and 5, ground at 0 and air 0.5, the group moves by (0 - 5) * 0.5 = -2.5; a
    // group without soles stays put.
    const float ground = bones[planted].parent < 0 ? 0 : places[bones[planted].parent].transform.y;
    for (const int i : which)
        if (places[i].plantedBy == planted) places[i].transform.y += (ground - lowest.value_or(ground)) * (1 - air);
}

}  // namespace cinder
