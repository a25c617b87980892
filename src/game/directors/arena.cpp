/*
 * Moves a fight's two walls and the camera's x limits, and picks places for units between or at
 * those walls. FindParts has to run first, since it sets the device that the layout tables are
 * searched by and finds the objects the other methods move. Set and Enclose place walls and limits
 * together, while Open and OpenRightBy move walls at once and leave targets that Widen brings the
 * limits to, frame by frame. The spawn helpers read the walls where they stand at the time of the
 * call.
 */
#include "game/directors/arena.h"

#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kWidenSpeed = 0.8f;

struct Enclosure {
    float wallInset;
    Span limitInset;
};
constexpr Span kEvenInset{kHalfScreen, kHalfScreen};
/// A 3:2 screen's walls close in by what it shows less, so its camera keeps as far from them as from the walls of
/// the whole stage: with the full inset the camera would stop short by as much again, and a hero at a wall would
/// stand half off the screen.
constexpr Span kNarrowScreenInset{kHalfScreen - kNarrowInset, kHalfScreen - kNarrowInset};
// The entries follow the device order of WallsAround: 3:2 first, notched third. Enclose replaces
// the notched left inset with its own argument.
constexpr PerDevice<Enclosure> kEnclosures{
    {kNarrowInset, kNarrowScreenInset}, {0, kEvenInset}, {0, {Arena::kNotchLeftInset, 0.655f}}, {0, kEvenInset}};

}  // namespace

void Arena::FindParts(DeviceClass deviceClass, bool required) {
    device = deviceClass;
    const auto part = [required](ObjectName name) { return required ? Require(name) : Find(name); };
    camera = required ? CameraController::Find() : FindWithTag<CameraController>(tag::CameraTag);
    leftWall = part(object::LeftWallMarker);
    rightWall = part(object::RightWallMarker);
    spawnDepthA = part(object::BackLimitMarker);
    spawnDepthB = part(object::FrontLimitMarker);
}

void Arena::PlaceWalls(Span walls) {
    leftWall->SetX(walls.left);
    rightWall->SetX(walls.right);
}

void Arena::SetLimits(Span limits) const {
    camera->leftLimit.x = limits.left;
    camera->rightLimit.x = limits.right;
}

void Arena::Set(const ArenaLayouts& layouts) {
    const ArenaLayout* layout = layouts.Find(device);
    if (!layout) return;
    SetLimits(layout->limits);
    PlaceWalls(layout->walls);
}

void Arena::Enclose(const GameObject& anchor, Span reach, float notchLeftInset, NarrowWalls narrow) {
    const Enclosure* fit = kEnclosures.Find(device);
    if (!fit) return;
    const bool narrowHere = narrow == NarrowWalls::Everywhere ||
                            (narrow == NarrowWalls::On3x2AndNotched && device == DeviceClass::PhoneNotch);
    const float wallInset = narrowHere ? kNarrowInset : fit->wallInset;
    leftWall->SetLocalX(anchor.LocalPosition().x - reach.left + wallInset);
    rightWall->SetLocalX(anchor.LocalPosition().x + reach.right - wallInset);
    Span inset = fit->limitInset;
    if (device == DeviceClass::PhoneNotch) inset.left = notchLeftInset;
    // The limits are read off the walls just moved, so the walls must come first. With an anchor
    // at 10 and a left reach of 0.519717, a 3:2 wall stands at 9.563283 and its limit at 10.008783
    // (+0.4455); a screen with no wall inset gets 9.480283 and the same limit (+0.5285).
    SetLimits({leftWall->Position().x + inset.left, rightWall->Position().x - inset.right});
}

void Arena::Open(const ArenaLayouts& layouts) {
    widenCamera = true;
    const ArenaLayout* layout = layouts.Find(device);
    if (!layout) return;
    cameraLimitTargets = layout->limits;
    PlaceWalls(layout->walls);
    openedRightWall = rightWall->Position().x;
}

void Arena::OpenRightBy(const PerDevice<float>& distances) {
    widenCamera = true;
    const float* distance = distances.Find(device);
    if (!distance) return;
    rightWall->SetX(rightWall->Position().x + *distance);
    openedRightWall = rightWall->Position().x;
    // The left target is the present limit, so only the right side widens. A right wall moved from
    // 10 to 12 gives a right target of 11.4715 with the even inset.
    cameraLimitTargets = {camera->leftLimit.x, openedRightWall - kEnclosures.Find(device)->limitInset.right};
}

void Arena::Widen(bool heroMovesSideways) {
    if (!widenCamera || !heroMovesSideways) return;
    const float step = kWidenSpeed * Time::Delta();
    // Max and Min stop each limit at its target, so the flag may stay on after arrival. A target
    // inside the present limits is taken in one step, not gradually.
    SetLimits({Max(camera->leftLimit.x - step, cameraLimitTargets.left),
               Min(camera->rightLimit.x + step, cameraLimitTargets.right)});
}

float Arena::ReachableLeft(float x) const {
    const float wall = leftWall->Position().x;
    // With an exit at 2, a wall at 1.5 leaves it at 2, while a wall at 2 gives 2.01.
    return wall > x - kLevel ? wall + kExitInset : x;
}

float Arena::MiddleX() const { return Lerp(leftWall->Position().x, rightWall->Position().x, 0.5f); }

float Arena::NearOffWalls(float x, float band, float scatter) const {
    const float left = leftWall->Position().x + band, right = rightWall->Position().x - band;
    // The scatter is added after the clamp, so the result can lie inside the band: walls at 0 and
    // 10, band 1, x 0.5 and scatter -0.2 give 0.8.
    return (x < left ? left : x > right ? right : x) + scatter;
}

bool Arena::FacesLeftAt(float x) const {
    constexpr float kNearWall = 0.2f;
    return x > leftWall->Position().x + kNearWall &&
           (x >= rightWall->Position().x - kNearWall || Random::Value() >= 0.5f);
}

Ref<GameObject> Arena::SpawnAt(PrefabName enemy, const GameObject& wall, float y) const {
    const float z = Random::Range(spawnDepthA->Position().z, spawnDepthB->Position().z);
    return Pool(pool::UnitPool).Spawn(enemy, {wall.Position().x, y, z});
}

Ref<GameObject> Arena::SpawnAtFarWall(PrefabName enemy, float heroX, float middleX, float y) const {
    Ref<GameObject> spawned;
    if (heroX <= middleX) spawned = SpawnAt(enemy, *rightWall, y);
    // Not an else: at equality both tests hold, and the enemy at the left wall is the one
    // returned.
    if (heroX >= middleX) spawned = SpawnAt(enemy, *leftWall, y);
    return spawned;
}

Ref<GameObject> Arena::SpawnAtOneFarWall(PrefabName enemy, float heroX, float middleX, float y) const {
    return SpawnAt(enemy, heroX > middleX ? *leftWall : *rightWall, y);
}

Ref<GameObject> Arena::SpawnAround(PrefabName enemy, float x, float spread) const {
    const float atX = x + Random::Range(-spread, spread);
    const Span depths = SpawnDepths();
    const float z = Random::Range(depths.left, depths.right);
    return Pool(pool::UnitPool).Spawn(enemy, {atX, kGroundY, z});
}

}  // namespace cinder
