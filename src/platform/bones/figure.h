#pragma once

#include <optional>

#include "platform/bones/skeleton.h"
#include "platform/sprites/renderer.h"

namespace cinder {

class Rig;

/// Draws a puppet of `content/figures` as twice its colour: grey is neutral.
class Figure final : public Renderer {
public:
    static void Describe(ScriptType<Figure>& type);
    Figure() { color = kGrey; }
    void Draw(Painter& painter) override;

    /// Wears another figure with the same bones: its parts and colours. An empty name brings back the own.
    void SetSkin(std::string_view figureName);
    /// The rig whose parts and colours are drawn: the own one unless another skin is worn.
    Rig* GetSkin() const { return skin; }

    // A bone that the figure lacks is reported once.
    void SetBoneVisible(ObjectName bone, bool visible);
    bool IsBoneVisible(ObjectName bone);
    void SwapArt(ObjectName bone, SpriteName art);
    SpriteName SwappedArt(ObjectName bone);
    void ResetArt(ObjectName bone) { SwapArt(bone, {}); }
    void ResetAllArt();

    /// Null if the figure is unknown or malformed.
    Rig* GetRig() const { return rig; }
    std::span<BonePose> Pose() { return pose; }
    /// Moves the child objects that follow bones.
    void MoveFollowers();

private:
    struct Look {
        bool visible = true;
        SpriteName art;
    };

    void SetFigure(const std::string& figureName);
    Look* LookOf(ObjectName bone);

    std::string name;
    Rig* rig = nullptr;
    Rig* skin = nullptr;
    bool mirror = false;
    std::vector<BonePose> pose;
    std::vector<Look> looks;
    struct Follower {
        int bone;
        Ref<GameObject> object;
        EulerTurn turn;
    };
    /// By bone, in bone order, as found when the object's children last changed.
    std::vector<Follower> followers;
    std::optional<std::uint32_t> followersFoundAt;
};

}  // namespace cinder
