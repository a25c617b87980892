#pragma once

#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class AudioSource;
class MiniGameController;
class MiniGameEnemy;

/// The limits of a knock-back, and the alert that announces an enemy from above.
class MiniGameArena final : public Script {
public:
    static void Describe(ScriptType<MiniGameArena>& type);

    void Alert();
    void Tick();

    float minX = 0, maxX = 0;

private:
    Ref<GameObject> alertObject;
    Ref<AudioSource> alertSound;
    float alertDuration = 0, alertTimer = 0;
};

/// Owns the mini-game's enemies, drives them and keeps the field filled.
class MiniGameEnemySpawner final : public Script {
public:
    struct SpawnPoint {
        Vector3 position;
        bool dropsIn;
    };

    static void Describe(ScriptType<MiniGameEnemySpawner>& type);

    void Tick();
    void HideAll();
    /// Takes one enemy out of play.
    static void Deactivate(MiniGameEnemy& enemy);
    /// Raises the alert if it picks a drop.
    SpawnPoint PickSpawnPoint();
    /// The reward for one more kill.
    int AddPoints();

    float popupHeight = 0;

private:
    void Start();

    Ref<MiniGameController> game;
    PrefabName enemyPrefab;
    int maxEnemies = 0, pointsStep = 0;
    float areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;  ///< Where drops land, from the upper left.
    std::vector<Vector3> fixedSpawnPoints;

    std::vector<Ref<MiniGameEnemy>> enemies;
    int points = 0;
};

}  // namespace cinder
