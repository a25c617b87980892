/*
 * Supplies what the rampart stages share around their fights: limits measured from the last
 * section's anchor, spawn helpers, scenery stepped after each update, and the way out. A cleared
 * section widens the arena again; once the exit is armed and the hero is far enough along, a
 * message starts the walk-off, which ends by starting the stage's clear. `tilesOn`, `ambientOn`
 * and `exitArmed` switch the per-frame parts.
 */
#include "game/directors/rampart_director.h"

#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"

namespace cinder {
namespace {

// The range is too wide to matter, and with no margin a tile leaps as soon as the hero passes the
// other's x. With tiles at 0 and 3.013, a hero at 3.1 moves them to 3.013 and 6.026; stepping back
// below 3.013 undoes it.
constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 3.0130737f, 0};
// The opening shows further past the last anchor than a cleared section does; the exit lies beyond both.
constexpr float kOpenPastLast = 1.31f, kClearedPastLast = 1.06f, kExitPastLast = 1.56f;
constexpr float kLeftLimit = 0.19f, kNotchLeftLimit = 0.347f;
constexpr Span kSpawnInterval{0.5f, 2.0f}, kAmbientInterval{3.5f, 5.0f};
constexpr float kFollowSpeed = 3, kReleaseSpeed = 4;
constexpr Vector3 kWalkOffTo{99, kGroundY, -0.2666858f};

}  // namespace

void RampartDirector::Describe(ScriptType<RampartDirector>& type) {
    using Self = RampartDirector;
    type.Include<ArenaDirector>();
    type.Field("tileA", &Self::tileA);
    type.Field("tileB", &Self::tileB);
    type.On(msg::AfterUpdate, &Self::UpdateScene);
    type.On(msg::StartOutro, &Self::WalkOffRoutine);
    type.On(msg::FollowTargetA, [](Self& self) { self.FollowSlowly(self.cameraTargetA); });
    type.On(msg::StartCameraRelease, &Self::ReleaseCamera);
}

void RampartDirector::OpenRamparts() {
    arena.Set(OpenTo(kOpenPastLast));
    if (stageState->deviceClass == DeviceClass::PhoneNotch)
        cameraController->Translate(kRight * kNotchOutset, Space::World);
}

ArenaLayouts RampartDirector::OpenTo(float pastLast) const {
    // With the last anchor at 10, the right limit is 11.31 at the opening and 11.06 after a clear;
    // a notched screen has it `kNotchOutset` further in.
    const float right = Anchor(kSectionD).Position().x + pastLast;
    return WallsAround({kLeftLimit, right}, {kNotchLeftLimit, right - kNotchOutset});
}

void RampartDirector::SectionCleared(const ArenaLayouts&) {
    // The layouts passed in are ignored, and the open way goes to the base in their place.
    ArenaDirector::SectionCleared(OpenTo(kClearedPastLast));
    if (clearsGroupC) stageState->groupC.spawnedCount = stageState->groupC.killedCount = 0;
}

void RampartDirector::WatchWalkOff() {
    if (!exitArmed || HeroX() < arena.Reachable(Anchor(kSectionD).Position().x + kExitPastLast)) return;
    StartRoutine(msg::StartOutro);
    // Disarming makes the outro start once, and the tiles stay put while the hero walks off.
    tilesOn = exitArmed = false;
}

void RampartDirector::UpdateScene() {
    FollowTiles();
    if (ambientOn) AmbientSound();
}

void RampartDirector::FollowTiles() {
    if (tilesOn) kTiles.Follow(HeroX(), *tileA, *tileB);
}

void RampartDirector::AmbientSound() {
    ambientTimer += Time::Delta();
    // The interval starts at 0, so the first call sounds on the first frame with the ambience on;
    // later ones follow after 3.5 to 5 s.
    if (ambientTimer < ambientInterval) return;
    ambientTimer = 0;
    AudioController::Play(sound::AmbientCallSound);
    ambientInterval = Random::Range(kAmbientInterval.left, kAmbientInterval.right);
}

// `SpawnTurnDue` only tests the running interval. Whoever acts on a turn must call this, or the
// same interval repeats.
void RampartDirector::DrawSpawnInterval() { spawnInterval = Random::Range(kSpawnInterval.left, kSpawnInterval.right); }

Ref<GameObject> RampartDirector::SpawnSide(PrefabName enemy) {
    // `lastSpawned` is shared with `SpawnNear`, so it holds the newest spawn of either.
    return lastSpawned = arena.SpawnAtOneFarWall(enemy, HeroX(), middleX);
}

Ref<GameObject> RampartDirector::SpawnNear(PrefabName enemy, float spread) {
    return lastSpawned = arena.SpawnAround(enemy, HeroX(), spread);
}

void RampartDirector::FollowSlowly(Ref<GameObject> target) const { FollowTarget(target, kFollowSpeed); }

void RampartDirector::ReleaseCamera() {
    cameraController->followSpeed = kReleaseSpeed;
    StartRoutine(CameraReleaseRoutine());
}

Routine RampartDirector::WalkOffRoutine() {
    HideControlsRequired();
    // Input is locked before the walk is ordered, so the player cannot steer against it. The clear
    // follows after 1.2 s without waiting for arrival at the distant target.
    hero->Send(msg::LockInputMessage);
    hero->Send(msg::WalkToMessage, kWalkOffTo);
    hero->Send(msg::FaceOnArrivalMessage, false);
    hero->Send(msg::ExitWalkMessage);
    co_yield Seconds{1.2f};
    StartRoutine(msg::StageClear);
}

}  // namespace cinder
