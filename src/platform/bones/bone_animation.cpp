#include "platform/bones/bone_animation.h"

#include <algorithm>

#include "platform/bones/rig.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// Between clips a bone takes the short way round, whatever turns either has made.
BonePose Mix(BonePose from, const BonePose& to, float t) {
    if (t >= 1) return to;
    from.angle = to.angle - DeltaAngle(from.angle, to.angle);
    if (t > 0.5f) from.art = to.art;
    return Lerp(from, to, t);
}

}  // namespace

void BoneAnimation::Describe(ScriptType<BoneAnimation>& type) { type.Include<ClipPlayer>(); }

const Clip* BoneAnimation::FindClip(ClipName name) {
    Rig* rig = GetFigure()->GetRig();
    return rig ? rig->FindClip(name) : nullptr;
}

void BoneAnimation::Pose(std::span<const ClipState* const> playing) {
    for (auto first = playing.begin(); first != playing.end();) {
        const auto end =
            std::find_if(first, playing.end(), [&](const ClipState* state) { return state->layer != (*first)->layer; });
        PoseLayer({first, end});
        first = end;
    }
    GetFigure()->MoveFollowers();
}

// The clips of a layer are averaged by weight. What is left of a whole weight lets the pose beneath show through.
void BoneAnimation::PoseLayer(std::span<const ClipState* const> layer) {
    const std::span<BonePose> pose = GetFigure()->Pose();
    if (layer.size() == 1) {
        // The average of one clip is that clip, so it goes straight onto the pose.
        const ClipState& state = *layer[0];
        const auto& clip = static_cast<const BoneClip&>(*state.clip);
        const BoneClip::Frame frame = clip.At(state.ClipTime());
        // At a whole weight the mix is the clip's own pose.
        if (state.weight >= 1) return frame.Into(pose, clip.only);
        for (std::size_t i = 0; i < pose.size(); ++i)
            if (clip.Moves(i)) pose[i] = Mix(pose[i], frame[i], state.weight);
        return;
    }
    // Scratch that every figure shares, so that a cross-fade writes nothing of its own but the pose.
    static thread_local std::vector<BonePose> mixed;
    static thread_local std::vector<float> weights;
    mixed.resize(pose.size());
    weights.assign(pose.size(), 0);
    for (const ClipState* state : layer) {
        const auto& clip = static_cast<const BoneClip&>(*state->clip);
        const BoneClip::Frame frame = clip.At(state->ClipTime());
        for (std::size_t i = 0; i < pose.size() && state->weight > 0; ++i) {
            if (!clip.Moves(i)) continue;
            weights[i] += state->weight;
            mixed[i] = Mix(mixed[i], frame[i], state->weight / weights[i]);
        }
    }
    for (std::size_t i = 0; i < pose.size(); ++i)
        if (weights[i] > 0) pose[i] = Mix(pose[i], mixed[i], weights[i]);
}

void BoneAnimation::Fire(const ClipEvent& event) {
    Send(event.message, event.value);
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (const Ref<Script> listener = listeners[i]; listener && listener->Object() != Object())
            listener->Receive(event.message, event.value);
}

}  // namespace cinder
