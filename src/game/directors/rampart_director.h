#pragma once

#include "game/directors/arena_director.h"

namespace cinder {

/// Stages 38 and 39, four fights along the ramparts of the observatory. The whole way stands open between the
/// fights, the flagstones leapfrog under the hero, a gust calls through the storm every few seconds, and the hero
/// walks off past the last anchor.
class RampartDirector : public ArenaDirector {
public:
    /// The tiles, the camera's targets and release, and the walk-off.
    static void Describe(ScriptType<RampartDirector>& type);

protected:
    /// `clearsGroupC`: a section's clear starts group C's counts again too, not only those of A and B.
    RampartDirector(const ArenaStage& stage, bool clearsGroupC) : ArenaDirector(stage), clearsGroupC(clearsGroupC) {}

    /// Sets the opening limits and walls, and moves a notched screen's camera in to match.
    void OpenRamparts();
    /// From the left limit to `pastLast` beyond the last anchor.
    ArenaLayouts OpenTo(float pastLast) const;
    /// Every end opens the way to a little past the last anchor.
    void SectionCleared(const ArenaLayouts&) override;
    /// After the sections: once the last is won, the walk-off past the last anchor.
    void WatchWalkOff();
    /// The scene's own step, after every `Update`, so that a fault in the fights stops none of it: the tiles, then
    /// the gust's call while it is on.
    void UpdateScene();
    /// The tiles leapfrog to stay under the hero, while on.
    void FollowTiles();
    /// A gust calls through the storm every few seconds.
    void AmbientSound();
    /// A spawn clock whose every turn draws the next interval; `spawnInterval` is the running one.
    bool SpawnTurnDue() { return SpawnTick(spawnInterval); }
    void DrawSpawnInterval();
    /// At the wall away from the hero; at the right one on a tie.
    Ref<GameObject> SpawnSide(PrefabName enemy);
    /// Within `spread` of the hero, walls or no walls.
    Ref<GameObject> SpawnNear(PrefabName enemy, float spread);
    void FollowSlowly(Ref<GameObject> target) const;
    /// Hands the camera back to the hero, a little slower at first.
    void ReleaseCamera();

    Ref<GameObject> tileA, tileB, lastSpawned;
    float spawnInterval = 0;
    bool tilesOn = true, ambientOn = true;

private:
    Routine WalkOffRoutine();

    bool clearsGroupC;
    float ambientTimer = 0, ambientInterval = 0;
};

}  // namespace cinder
