#pragma once

#include "game/names/ground.h"
#include "game/stage/device_class.h"
#include "platform/engine/game_object.h"

namespace cinder {

class CameraController;

/// A stretch of the stage, in x.
struct Span {
    float left, right;
};

/// Where the camera may go and where the walls stand.
struct ArenaLayout {
    Span limits, walls;
};
using ArenaLayouts = PerDevice<ArenaLayout>;

inline constexpr float kHalfScreen = 0.5285f;
inline constexpr float kNarrowInset = 0.083f;  ///< How much less a 3:2 screen shows on each side,
inline constexpr float kNotchOutset = 0.157f;  ///< and how much more a notched one.

/// Camera limits with the walls that far beyond them.
constexpr ArenaLayout Around(Span limits, float margin) {
    return {limits, {limits.left - margin, limits.right + margin}};
}

/// The usual layouts: the walls stand at the edges of what the camera can show.
constexpr ArenaLayouts WallsAround(Span limits, Span notchLimits) {
    return {Around(limits, kHalfScreen - kNarrowInset), Around(limits, kHalfScreen),
            Around(notchLimits, kHalfScreen + kNotchOutset), Around(limits, kHalfScreen)};
}

/// On which screens a fight's walls close as far in as on a 3:2 one.
enum class NarrowWalls { On3x2, On3x2AndNotched, Everywhere };

/// The walls that hold the hero and the limits that hold the camera. On an unknown device nothing moves.
class Arena {
public:
    /// Unless `required`, a part that is missing is left empty, to fail where it is first used.
    void FindParts(DeviceClass deviceClass, bool required = true);

    /// Sets the limits and the walls at once.
    void Set(const ArenaLayouts& layouts);
    void SetLimits(Span limits) const;
    /// Closes the walls that far to either side of an anchor, and the camera's limits inside them. A notched
    /// screen's camera keeps further from the left wall, by `notchLeftInset`.
    void Enclose(const GameObject& anchor, Span reach, float notchLeftInset = kNotchLeftInset,
                 NarrowWalls narrow = NarrowWalls::On3x2);

    static constexpr float kNotchLeftInset = 0.68f;
    /// Moves the walls out now; the limits follow as the hero walks.
    void Open(const ArenaLayouts& layouts);
    /// Moves the right wall out by the screen's distance, and lets the camera widen from where it is to the wall.
    void OpenRightBy(const PerDevice<float>& distances);
    void Widen(bool heroMovesSideways);
    void StopWidening() { widenCamera = false; }
    /// Widens towards the targets set before.
    void ResumeWidening() { widenCamera = true; }

    float MiddleX() const;
    /// The x at which an exit on the right triggers: the exit, unless the opened wall, which the hero cannot pass,
    /// stands short of it or level with it (the stage would never end); then a little inside the wall, so that a hero
    /// held there is surely past.
    float Reachable(float x) const { return openedRightWall < x + kLevel ? openedRightWall - kExitInset : x; }
    /// The same for an exit on the left, with the left wall as it stands.
    float ReachableLeft(float x) const;
    static constexpr float kExitInset = 0.01f;
    static constexpr float kLevel = 0.0001f;  ///< A wall this near an exit stands level with it.
    /// Spawns an enemy at the wall away from the hero; at both if the hero stands exactly on `middleX`. Gives the
    /// one spawned last.
    Ref<GameObject> SpawnAtFarWall(PrefabName enemy, float heroX, float middleX, float y = kGroundY) const;
    /// As `SpawnAtFarWall`, but only ever one: at the right wall when the hero stands exactly on `middleX`.
    Ref<GameObject> SpawnAtOneFarWall(PrefabName enemy, float heroX, float middleX, float y = kGroundY) const;
    /// Spawns an enemy on the ground within `spread` of `x`, walls or no walls, at a depth between the spawn limits.
    Ref<GameObject> SpawnAround(PrefabName enemy, float x, float spread) const;
    /// `x` moved by `scatter`; but where `x` lies within `band` of a wall, the point `band` from that wall moved
    /// by `scatter` instead.
    float NearOffWalls(float x, float band, float scatter) const;
    /// Whether a unit let down at `x` faces left: into the arena near either wall, at random between.
    bool FacesLeftAt(float x) const;
    /// Spawns an enemy at a wall, on the ground unless told otherwise, at a depth between the spawn limits.
    Ref<GameObject> SpawnAt(PrefabName enemy, const GameObject& wall, float y = kGroundY) const;
    /// The z of the back and the front spawn limits.
    Span SpawnDepths() const { return {spawnDepthA->Position().z, spawnDepthB->Position().z}; }
    /// The same, the front limit first.
    Span SpawnDepthsFrontFirst() const { return {spawnDepthB->Position().z, spawnDepthA->Position().z}; }

    Ref<GameObject> leftWall, rightWall;

private:
    void PlaceWalls(Span walls);

    DeviceClass device = DeviceClass::Unknown;
    Ref<CameraController> camera;
    Ref<GameObject> spawnDepthA, spawnDepthB;
    bool widenCamera = false;
    Span cameraLimitTargets{};
    float openedRightWall = 1e9f;
};

}  // namespace cinder
