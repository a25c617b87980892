#pragma once

// The engine's insides: for its own sources only.

#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/service.h"
#include "platform/engine/world.h"

namespace cinder {

struct EngineState {
    EngineState(const ScriptRegistry& registry, EngineSettings settings)
        : registry(registry), settings(std::move(settings)), random(this->settings.seed), looks(~this->settings.seed) {}

    const ScriptRegistry& registry;
    EngineSettings settings;
    std::optional<TemporaryFolder> temporarySaves;
    RandomGenerator random, looks;
    std::vector<std::string> errors;

    std::int64_t step = 0;
    double now = 0, sceneStart = 0;
    float delta = 0, timeScale = 1;
    int captureRate = 0;
    int drawRate = 0;  ///< Frames a second, or 0 for every step.
    bool drawSoon = false;

    SceneName scene, nextScene;
    std::int64_t nextSceneStep = 0;
    std::vector<std::pair<SceneName, std::int64_t>> additiveScenes;  ///< Each with the step that builds it.
    bool quitRequested = false;

    std::vector<Service*> serviceByIndex;
    std::vector<std::unique_ptr<Service>> services;  ///< In order of first use, which a seed repeats.
    Scheduler scheduler;
    World world;
};

EngineState& State();
void ReportScriptError(const Script& script, std::string_view during, std::string_view cause);

/// Builds the children of a scene's entry as roots, and wakes them.
void BuildScene(SceneName scene);
/// Puts the object's colliders in the list of its new layer.
void MoveColliders(GameObject& object);
/// Sends the trigger and collision callbacks of this step.
void DetectContacts();

}  // namespace cinder
