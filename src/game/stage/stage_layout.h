#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

class StageHero;
class StageState;

/// The markers of a scene's walkable area. Each `StageLayout` finds them as it starts and keeps them on the stage
/// state, so that a step reads them from one place rather than from every walker.
struct StageBounds {
    Ref<GameObject> backLimit, frontLimit, leftWall, rightWall;
    std::array<Ref<GameObject>, 21> borderPoints;
};

/// Keeps its object inside the walkable area: a box of four markers, border lines and two obstacles.
/// One whose scene sets `skipSideLimits` goes through the walls and the side lines.
class StageLayout final : public Script {
public:
    static void Describe(ScriptType<StageLayout>& type);

    /// Switches the border lines off and on; the box always holds.
    void Suspend() { suspended = true; }
    void Resume() { suspended = false; }

    bool skipSideLimits = false;
    bool useObstacles = false;

private:
    void Start();
    void FindBorderPoints(int first, int last);
    void Confine();
    void ClampToBox(Vector3& p) const;
    void ConfineToBorders(Vector3& p) const;
    void WalkAround(Vector3& p, int firstPoint) const;
    Vector3 Point(int index) const;

    bool suspended = false;
    Ref<StageState> stageState;
    Ref<StageHero> hero;  ///< Taken as it starts; none walks round the obstacles in full.
};

}  // namespace cinder
