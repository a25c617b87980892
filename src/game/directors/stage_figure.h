#pragma once

#include <functional>

#include "platform/engine/script.h"

namespace cinder {

/// An actor of a cut-scene, which looks like an enemy but never fights or counts. Its look is two sets of bones.
class StageFigure final : public Script {
public:
    static void Describe(ScriptType<StageFigure>& type);

    /// Brings a sleeping figure in, out of sight, as if a pool had spawned it.
    void Place();
    /// Puts a drawing on the first `count` bones of a set.
    void SetFirstLook(SpriteName art, int count = 1) const { Dress(firstBones, art, count); }
    void SetSecondLook(SpriteName art) const { Dress(secondBones, art, 1); }
    /// Back to its own look and its resting clip.
    void Reset() const;

private:
    void Dress(const std::vector<ObjectName>& bones, SpriteName art, int count) const;

    std::vector<ObjectName> firstBones, secondBones;
};

class BoneAnimation;

/// One of a stage's six figures that let an enemy out: it stirs, then bursts open and the enemy jumps down from
/// its top. Figures 2, 3, 5 and 6 are the last of their fights, and raise the fight's quota by one once open.
/// `stirred` runs as the figure's wake sound plays. Given `lastSpawned`, the enemy becomes the stage's latest spawn,
/// and the release cues go a frame later to whatever that slot then holds.
Routine FigureReleaseRoutine(int figureIndex, Ref<BoneAnimation> figure, PrefabName enemy, bool& lastReleased,
                             std::function<void()> stirred = {}, Ref<GameObject>* lastSpawned = nullptr);

}  // namespace cinder
