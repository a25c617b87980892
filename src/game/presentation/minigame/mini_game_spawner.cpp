/*
 * Keeps a fixed set of enemies and reuses them, and also runs the arena's timed alert. Start makes
 * them all; each Tick first updates and counts those in play, then wakes idle ones up to the
 * number the controller allows. PickSpawnPoint chooses between a fixed point and a drop, for which
 * it raises the arena's alert.
 */
#include "game/presentation/minigame/mini_game_spawner.h"

#include "game/presentation/minigame/ground_plane.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_enemy.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr int kBasePoints = 2, kMostPoints = 9'999'999;
constexpr int kDropOdds = 3;  ///< One entry in so many is a drop.

}  // namespace

void MiniGameArena::Describe(ScriptType<MiniGameArena>& type) {
    type.Field("alertObject", &MiniGameArena::alertObject);
    type.Field("alertDuration", &MiniGameArena::alertDuration);
    type.Field("alertSound", &MiniGameArena::alertSound);
    type.Field("minX", &MiniGameArena::minX);
    type.Field("maxX", &MiniGameArena::maxX);
}

void MiniGameArena::Alert() {
    alertObject->SetActive(true);
    alertSound->Play();
    // A second alert during the first starts the full time again.
    alertTimer = alertDuration;
}

void MiniGameArena::Tick() {
    if (alertTimer <= 0) return;
    alertTimer -= Time::Delta();
    if (alertTimer <= 0) alertObject->SetActive(false);
}

void MiniGameEnemySpawner::Describe(ScriptType<MiniGameEnemySpawner>& type) {
    using Self = MiniGameEnemySpawner;
    type.Field("game", &Self::game);
    type.Field("maxEnemies", &Self::maxEnemies);
    type.Field("enemyPrefab", &Self::enemyPrefab);
    type.Field("areaX", &Self::areaX);
    type.Field("areaY", &Self::areaY);
    type.Field("areaWidth", &Self::areaWidth);
    type.Field("areaHeight", &Self::areaHeight);
    type.Field("fixedSpawnPoints", &Self::fixedSpawnPoints);
    type.Field("popupHeight", &Self::popupHeight);
    type.Field("pointsStep", &Self::pointsStep);
    type.On(msg::Start, &Self::Start);
}

void MiniGameEnemySpawner::Start() {
    for (int i = 0; i < maxEnemies; ++i) {
        const Ref<MiniGameEnemy> enemy = Instantiate(enemyPrefab, Object())->Get<MiniGameEnemy>();
        enemy->Init(game);
        enemies.push_back(enemy);
    }
}

void MiniGameEnemySpawner::Tick() {
    int activeCount = 0;
    for (const Ref<MiniGameEnemy>& enemy : enemies) {
        if (enemy->Is(MiniGameEnemy::State::Inactive)) continue;
        enemy->Tick();
        // Reserved enemies are updated but take up no place in the count.
        if (!enemy->reserved) ++activeCount;
    }
    for (const Ref<MiniGameEnemy>& enemy : enemies) {
        // With three allowed and one active, two are woken in this same tick, if that many are
        // free.
        if (activeCount >= game->MaxEnemiesFor()) break;
        if (!enemy->Is(MiniGameEnemy::State::Inactive) || enemy->reserved) continue;
        enemy->Activate();
        ++activeCount;
    }
}

void MiniGameEnemySpawner::Deactivate(MiniGameEnemy& enemy) { enemy.SetState(MiniGameEnemy::State::Inactive); }

void MiniGameEnemySpawner::HideAll() {
    for (const Ref<MiniGameEnemy>& enemy : enemies) enemy->SetState(MiniGameEnemy::State::Inactive);
    // The first reward is this plus one step: a step of 3 gives 5, then 8. Without this call the
    // rewards would count up from 0.
    points = kBasePoints;
}

MiniGameEnemySpawner::SpawnPoint MiniGameEnemySpawner::PickSpawnPoint() {
    // A draw of 0 out of 0 to 2 gives a drop; so does every pick before the first kill, whatever
    // the draw.
    if (Random::Range(0, kDropOdds) != 0 && game->Kills() != 0) {
        // An empty list would be read past its end (a crash).
        if (fixedSpawnPoints.empty()) throw Error("fixedSpawnPoints needs at least one point");
        return {fixedSpawnPoints[Random::Range(0, static_cast<int>(fixedSpawnPoints.size()))], false};
    }
    game->arena->Alert();
    const float x = areaX + Random::Range(0.f, areaWidth);
    // The area hangs down from areaY: with 10 and a height of 4, drops land between 6 and 10.
    return {OnGround(x, areaY - Random::Range(0.f, areaHeight)), true};
}

int MiniGameEnemySpawner::AddPoints() { return points = Clamp(points + pointsStep, 0, kMostPoints); }

}  // namespace cinder
