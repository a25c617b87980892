#include "game/directors/stage_figure.h"

#include "game/directors/prelude.h"

namespace cinder {

void StageFigure::Describe(ScriptType<StageFigure>& type) {
    type.Field("firstBones", &StageFigure::firstBones);
    type.Field("secondBones", &StageFigure::secondBones);
}

void StageFigure::Place() {
    SetPosition({-10, 10, 10});
    Object()->SetActiveRecursively(true);
    Send(msg::SpawnedMessage);
}

void StageFigure::Dress(const std::vector<ObjectName>& bones, SpriteName art, int count) const {
    for (int i = 0; i < count; ++i) Object()->GetInChildren<BoneAnimation>()->SwapArt(bones.at(i), art);
}

void StageFigure::Reset() const {
    const Ref<BoneAnimation> bones = Object()->GetInChildren<BoneAnimation>();
    bones->ResetAllArt();
    bones->Play(clip::IdleClip, PlayMode::StopAll);
}

}  // namespace cinder
