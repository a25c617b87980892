#pragma once

#include "platform/bones/figure.h"
#include "platform/engine/clip_player.h"

namespace cinder {

/// Plays the clips of its object's `Figure`.
class BoneAnimation final : public ClipPlayer {
public:
    static void Describe(ScriptType<BoneAnimation>& type);

    /// Unlike a clip's speed, its frame rate changes its length.
    void SetFrameRate(ClipName name, float framesPerSecond) { State(name).frameRate = framesPerSecond; }
    /// The clips' events reach this script too, as messages.
    void AddUserTrigger(Ref<Script> listener) { listeners.push_back(listener); }

    void SetBoneVisible(ObjectName bone, bool visible) { GetFigure()->SetBoneVisible(bone, visible); }
    void SwapArt(ObjectName bone, SpriteName art) { GetFigure()->SwapArt(bone, art); }
    void ResetArt(ObjectName bone) { GetFigure()->ResetArt(bone); }
    void ResetAllArt() { GetFigure()->ResetAllArt(); }
    Ref<Figure> GetFigure() { return figure ? figure : figure = Get<Figure>(); }

private:
    const Clip* FindClip(ClipName name) override;
    void Pose(std::span<const ClipState* const> playing) override;
    void Fire(const ClipEvent& event) override;
    void PoseLayer(std::span<const ClipState* const> layer);

    Ref<Figure> figure;
    std::vector<Ref<Script>> listeners;
};

}  // namespace cinder
