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
    /// After the sections: the exit, the tiles, and the gust's call while it is on.
    void UpdateScene();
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
    void AmbientSound();

    bool clearsGroupC;
    float ambientTimer = 0, ambientInterval = 0;
};

}  // namespace cinder
