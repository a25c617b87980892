/*
 * Holds the pose of one puppet and turns it into pictures and into the placing of child objects.
 * `SetFigure` binds the rig first, and `pose` and `looks` are then indexed by that rig's bone
 * numbers. Callers can write the pose through the span from `Pose`; `Draw` and `MoveFollowers`
 * both read it and work out the bone places anew, the one for the painter and the other for the
 * children that follow bones.
 */
#include "platform/bones/figure.h"

#include "platform/bones/rig.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/draw_list.h"

namespace cinder {
namespace {

/// Where the bones lie is worked out afresh each time it is wanted, so every figure shares one list.
std::vector<BonePlace>& Places() {
    // One list per thread, so the contents last until the next figure places its bones; use them
    // before that.
    static thread_local std::vector<BonePlace> places;
    return places;
}

}  // namespace

void Figure::Describe(ScriptType<Figure>& type) {
    type.Include<Renderer>();
    type.Property(
        "figure", [](Figure& self) { return self.name; }, &Figure::SetFigure);
    type.Field("mirror", &Figure::mirror);
    type.On(msg::Awake, &Figure::MoveFollowers);
}

void Figure::SetFigure(const std::string& figureName) {
    // The pose, the looks and the keys of clips are laid out by bone index, so a second rig is
    // refused. After a failed lookup `rig` is still null and another name may be tried.
    if (rig) throw Error(Concat(name, " cannot become ", figureName, ": its clips are in use"));
    name = figureName;
    skin = rig = Rig::Find(name);
    if (!rig) return;
    pose = rig->FirstPose();
    for (const Bone& bone : rig->GetSkeleton().Bones()) looks.push_back({!bone.hidden, {}});
}

void Figure::SetSkin(std::string_view figureName) {
    Rig* other = figureName.empty() ? nullptr : Rig::Find(figureName);
    skin = other ? other : rig;
}

Figure::Look* Figure::LookOf(ObjectName bone) {
    const int index = rig ? rig->BoneIndex(bone) : -1;
    return index < 0 ? nullptr : &looks[index];
}

void Figure::SetBoneVisible(ObjectName bone, bool visible) {
    if (Look* look = LookOf(bone)) look->visible = visible;
}

bool Figure::IsBoneVisible(ObjectName bone) {
    const Look* look = LookOf(bone);
    return look && look->visible;
}

void Figure::SwapArt(ObjectName bone, SpriteName art) {
    Shared<Art>().Check(art);
    if (Look* look = LookOf(bone)) look->art = art;
}

SpriteName Figure::SwappedArt(ObjectName bone) {
    const Look* look = LookOf(bone);
    return look ? look->art : SpriteName();
}

void Figure::ResetAllArt() {
    for (Look& look : looks) look.art = {};
}

void Figure::MoveFollowers() {
    if (!rig || !rig->HasFollowers()) return;
    const Skeleton& skeleton = rig->GetSkeleton();
    std::vector<BonePlace>& places = Places();
    // A clock of 0 leaves out sway and spin, so followers keep to the posed bone.
    skeleton.PlaceFollowed(pose, 0, places);
    // A path reaches past the children, so only plain names are kept from step to step.
    const std::uint32_t version = Object()->ChildrenVersion();
    if (followersFoundAt != version || !rig->FollowersArePlain()) {
        followers.clear();
        for (std::size_t i = 0; const Bone& bone : skeleton.Bones()) {
            if (bone.follower) followers.push_back({static_cast<int>(i), FindChild(bone.follower), {}});
            ++i;
        }
        followersFoundAt = version;
    }
    const float side = mirror ? -1 : 1;
    for (auto& [i, follower, turn] : followers) {
        if (const Ref<GameObject> child = follower) {
            // Figure space has y pointing down, hence the minus; mirroring negates x and the
            // heading, and z stays as the child had it.
            child->SetLocalPosition({places[i].transform.x * side, -places[i].transform.y, child->LocalPosition().z});
            child->SetLocalRotation(turn({0, 0, places[i].heading * side}));
            child->SetLocalScale({pose[i].sx, pose[i].sy, 1});
        }
    }
}

void Figure::Draw(Painter& painter) {
    if (!rig) return;
    // Figures of one kind must not sway in step.
    constexpr float kPhaseGap = 0.37f;
    const Skeleton& skeleton = rig->GetSkeleton();
    std::vector<BonePlace>& places = Places();
    // Object 18 runs 2 * 0.37 = 0.74 seconds ahead on the sway clock.
    skeleton.Place(pose, Time::Now() + kPhaseGap * static_cast<float>(Object()->Id() % 16), places);
    if (mirror) painter.toScreen = painter.toScreen * Affine::Scale(-1, 1);
    for (const int i : rig->DrawOrder()) {
        if (!looks[i].visible || places[i].alpha <= 0) continue;
        // Art set by `SwapArt` wins over the pose's art, and with neither the skin's own part is
        // drawn.
        const SpriteName art = looks[i].art ? looks[i].art : pose[i].art.Name();
        if (const Drawing* drawing = art ? skin->Dyed(art) : skin->Part(skeleton.Bones()[i].name))
            painter.Add(drawing->picture, places[i].transform, color * Color{2, 2, 2, places[i].alpha});
    }
}

}  // namespace cinder
