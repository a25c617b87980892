#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

class PooledEnemy;

/// Keeps enemies spread around the hero. It tags its enemy by the side it stands on, which the stage state counts,
/// and walks it round to the other side when the stage state finds this one crowded.
class AttackSlotManager final : public Script {
public:
    static void Describe(ScriptType<AttackSlotManager>& type);

    enum Mark { kLeftFar, kLeftNear, kRightFar, kRightNear, kMarkCount };

    /// Points around the enemy's target; they jitter from step to step.
    std::array<Vector3, kMarkCount> marks;

private:
    void Awake();
    void Update();
    void Cross(Tag from, Mark far, Mark near);

    Ref<PooledEnemy> enemy;  ///< Empty for a kind that never changes sides.
    Ref<GameObject> hero;
    Tag sideTag;  ///< The one it set last.
    bool sideTagging = true;
};

}  // namespace cinder
