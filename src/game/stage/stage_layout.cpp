/*
 * Pulls a copy of the object's position into the marker box on each LateUpdate message, then to
 * the allowed side of the border lines and obstacles, and writes it back only if it changed. Start
 * looks the markers up once and keeps them in the shared StageState, which Awake must have found
 * by then. The flags on StageState choose which lines count. A line is a pair of border points,
 * and a correction changes one coordinate that the later checks then see.
 */
#include "game/stage/stage_layout.h"

#include <optional>

#include "game/names/names.h"
#include "game/stage/stage_interfaces.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

// A takes points 9 to 14 and B takes 15 to 20, which fills borderPoints to its last index. Point 9
// also ends the main front line, so the two share one marker.
constexpr int kObstacleA = 9, kObstacleB = 15, kObstaclePoints = 6;

using Axis = float Vector3::*;

/// Where the segment from a to b lies on the axis `across`, level with p; nothing outside its half-open span.
std::optional<float> LineAt(Vector3 p, Vector3 a, Vector3 b, Axis along, Axis across) {
    // Expects a to lie before b on `along`. A pair in the other order, or of no length, matches
    // nothing, so the division below never meets a zero span. With x along and z across, a at (0,
    // 2), b at (4, 4) and p.x = 1, the fraction is 0.25 and the line lies at z 2.5.
    if (p.*along < a.*along || p.*along >= b.*along) return std::nullopt;
    return Lerp(a.*across, b.*across, (p.*along - a.*along) / (b.*along - a.*along));
}

// A depth line starts at its left end, a side line at its front end.
void KeepBehindLine(Vector3& p, Vector3 a, Vector3 b) {
    // Off the segment, value_or hands back p's own coordinate, so the Max changes nothing.
    p.z = Max(p.z, LineAt(p, a, b, &Vector3::x, &Vector3::z).value_or(p.z));
}
void KeepInFrontOfLine(Vector3& p, Vector3 a, Vector3 b) {
    p.z = Min(p.z, LineAt(p, a, b, &Vector3::x, &Vector3::z).value_or(p.z));
}
void KeepLeftOfLine(Vector3& p, Vector3 a, Vector3 b) {
    p.x = Min(p.x, LineAt(p, a, b, &Vector3::z, &Vector3::x).value_or(p.x));
}
void KeepRightOfLine(Vector3& p, Vector3 a, Vector3 b) {
    p.x = Max(p.x, LineAt(p, a, b, &Vector3::z, &Vector3::x).value_or(p.x));
}

}  // namespace

void StageLayout::Describe(ScriptType<StageLayout>& type) {
    type.Field("skipSideLimits", &StageLayout::skipSideLimits);
    type.Field("useObstacles", &StageLayout::useObstacles);
    type.On(msg::Awake, [](StageLayout& self) { self.stageState = StageState::Find(); });
    type.On(msg::Start, &StageLayout::Start);
    type.On(msg::LateUpdate, &StageLayout::Confine);
    type.On(msg::SuspendBorders, &StageLayout::Suspend);
    type.On(msg::ResumeBorders, &StageLayout::Resume);
}

void StageLayout::Start() {
    StageBounds& bounds = stageState->bounds;
    bounds.backLimit = Require(object::BackLimitMarker);
    bounds.frontLimit = Require(object::FrontLimitMarker);
    bounds.leftWall = Require(object::LeftWallMarker);
    bounds.rightWall = Require(object::RightWallMarker);

    const StageState& stage = *stageState;
    // A FullBorder stage gets its points even with bordersMain off, so SetBordersMain can switch
    // the lines on later and Point finds its markers.
    if (stage.layoutName == LayoutName::FullBorder || stage.bordersMain) FindBorderPoints(0, 9);
    if (stage.bordersBack) FindBorderPoints(4, 7);
    if (stage.borderRight) FindBorderPoints(2, 3);
    if (stage.borderLeft) FindBorderPoints(0, 1);
    if (!useObstacles) return;
    if (stage.obstacleA || stage.obstacleB) hero = Get<StageHero>();
    if (stage.obstacleA) FindBorderPoints(kObstacleA, kObstacleA + kObstaclePoints - 1);
    if (stage.obstacleB) FindBorderPoints(kObstacleB, kObstacleB + kObstaclePoints - 1);
}

void StageLayout::FindBorderPoints(int first, int last) {
    for (int i = first; i <= last; ++i)
        stageState->bounds.borderPoints[i] = Require(object::BorderPoint.Numbered(i, 2));
}

Vector3 StageLayout::Point(int index) const { return stageState->bounds.borderPoints[index]->Position(); }

void StageLayout::Confine() {
    Vector3 p = Position();
    ClampToBox(p);
    if (!suspended) ConfineToBorders(p);
    if (p != Position()) SetPosition(p);
}

void StageLayout::ClampToBox(Vector3& p) const {
    const StageBounds& bounds = stageState->bounds;
    // Depth grows towards the back. The front limit is applied last and wins if the two markers
    // ever cross, as the right wall does for x.
    p.z = Max(Min(p.z, bounds.backLimit->Position().z), bounds.frontLimit->Position().z);
    if (!skipSideLimits) p.x = Min(Max(p.x, bounds.leftWall->Position().x), bounds.rightWall->Position().x);
}

void StageLayout::ConfineToBorders(Vector3& p) const {
    const StageState& stage = *stageState;
    const auto follow = [&](auto keep, int first, int last) {
        // `first` and `last` are point indices, both included, so 0 to 4 gives four segments.
        for (int i = first; i < last; ++i) keep(p, Point(i), Point(i + 1));
    };
    if (stage.bordersMain) {
        if (p.z >= Point(0).z) follow(KeepBehindLine, 0, 4);
        if (p.z <= Point(5).z) follow(KeepInFrontOfLine, 5, 9);
    }
    if (stage.bordersBack && p.z <= Point(4).z) follow(KeepInFrontOfLine, 4, 7);
    if (!skipSideLimits) {
        if (stage.borderRight && p.x < Point(2).x) follow(KeepLeftOfLine, 2, 3);
        if (stage.borderLeft && p.x >= Point(0).x) follow(KeepRightOfLine, 0, 1);
    }
    if (!useObstacles) return;
    if (stage.obstacleA) WalkAround(p, kObstacleA);
    if (stage.obstacleB) WalkAround(p, kObstacleB);
}

void StageLayout::WalkAround(Vector3& p, int firstPoint) const {
    // Objects without a StageHero pass this test, fail the next and take the sliding branch at the
    // end.
    if (hero && !hero->CollidesWithObstacles()) return;
    const Vector3 left = Point(firstPoint), frontLeft = Point(firstPoint + 1), frontRight = Point(firstPoint + 2),
                  right = Point(firstPoint + 3), backRight = Point(firstPoint + 4), backLeft = Point(firstPoint + 5);

    if (hero && !hero->IsMidAction()) {
        // Walking into a slanted face stops the hero.
        if (p.x < frontLeft.x) {
            // The side faces move x first; the depth lines below then test the moved x.
            KeepLeftOfLine(p, frontLeft, left);
            KeepLeftOfLine(p, left, backLeft);
        }
        if (p.x >= frontRight.x) {
            KeepRightOfLine(p, frontRight, right);
            KeepRightOfLine(p, right, backRight);
        }
        if (p.z > left.z) KeepBehindLine(p, backLeft, backRight);
        if (p.z < left.z) KeepInFrontOfLine(p, frontLeft, frontRight);
        return;
    }

    // A lunge slides along it instead.
    if (p.z > left.z) {
        // Only depth is corrected here, so x keeps its full movement and the object glides along
        // the slanted faces. At exactly left.z neither half applies.
        KeepBehindLine(p, backLeft, backRight);
        KeepBehindLine(p, left, backLeft);
        KeepBehindLine(p, right, backRight);
    }
    if (p.z < left.z) {
        KeepInFrontOfLine(p, frontLeft, frontRight);
        KeepInFrontOfLine(p, frontRight, right);
        KeepInFrontOfLine(p, left, frontLeft);
    }
}

}  // namespace cinder
