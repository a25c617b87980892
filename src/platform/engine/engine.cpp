/*
 * Runs one game from construction to quit. The constructor publishes the engine's state through a
 * single pointer, which the free functions, the service look-up and the log read, so a second
 * engine is refused. `Step` drives a fixed order: input, starts, updates, due routines, animation,
 * contacts, late phases, then services, destruction and scene changes. Scenes asked for during a
 * step are built at its end, when no phase is running.
 */
#include "platform/engine/engine.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/content/catalog.h"
#include "platform/content/content_path.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/input.h"

namespace cinder {
namespace {

EngineState* running = nullptr;

// The world goes first, so that what objects do as they are destroyed can still use the services.
// The size is read anew each turn, so a service first used during this loop has its scene ended
// too.
void EndScene(EngineState& state, bool quitting) {
    state.world.DestroyScene(quitting);
    for (std::size_t i = 0; i < state.services.size(); ++i) state.services[i]->EndScene();
}

}  // namespace

EngineState& State() {
    if (!running) throw Error("no engine is running");
    return *running;
}

const ScriptRegistry& Registry() { return State().registry; }
const EngineSettings& Settings() { return State().settings; }

Engine::Engine(const ScriptRegistry& registry, EngineSettings settings)
    : state(std::make_unique<EngineState>(registry, std::move(settings))) {
    if (running) throw Error("an engine is running already");
    if (state->settings.contentPath.empty()) state->settings.contentPath = DefaultContentPath();
    if (state->settings.savePath.empty()) state->settings.savePath = state->temporarySaves.emplace().Path();
    state->delta = kStepSeconds;
    running = state.get();
}

Engine::~Engine() {
    Quit();
    // Services go in reverse order of first use. Each is out of both lists before its destructor
    // runs, so no look-up finds a half-destroyed one, and `running` is cleared last because those
    // destructors may still call `State`.
    while (!state->services.empty()) {
        const std::unique_ptr<Service> service = std::move(state->services.back());
        state->services.pop_back();
        std::ranges::replace(state->serviceByIndex, service.get(), nullptr);
    }
    running = nullptr;
}

void Engine::Quit() {
    state->world.NotifyAll(msg::OnApplicationQuit);
    EndScene(*state, true);
    state->quitRequested = true;
}

bool Engine::QuitRequested() const { return state->quitRequested; }
std::vector<std::string>& Engine::Errors() { return state->errors; }

void Engine::LoadScene(SceneName scene) {
    Catalog::Of("scenes").Get(scene.Text());  // A scene that cannot be read leaves the old one standing.
    EndScene(*state, false);
    state->scene = scene;
    state->nextScene = {};
    // Set before `BuildScene`, whose objects wake at once and may read the time.
    state->sceneStart = state->now;
    state->drawRate = 0;
    BuildScene(scene);
}

void Engine::Step() {
    EngineState& s = *state;
    ++s.step;
    // With `captureRate` 30 and `timeScale` 0.5 a step lasts 0.5 / 30, about 0.0167 seconds. With
    // `timeScale` 0 steps still count, but `now` stands still.
    s.delta = s.timeScale * (s.captureRate > 0 ? 1.f / static_cast<float>(s.captureRate) : kStepSeconds);
    s.now += s.delta;

    Shared<InputFeed>().BeginStep();
    s.world.RunPhase(Phase::ReadInput);
    s.world.RunStarts();
    s.world.RunPhase(Phase::Update);
    s.world.RunPhase(Phase::AfterUpdate);
    s.scheduler.ResumeDue(s.step, s.delta);
    // What this step has made so far starts before it is first drawn.
    s.world.RunStarts();
    s.world.RunPhase(Phase::Animate);
    DetectContacts();
    s.world.RunPhase(Phase::LateUpdate);
    s.world.RunPhase(Phase::OnGUI);
    try {
        for (std::size_t i = 0; i < s.services.size(); ++i) s.services[i]->EndStep();
        s.world.DestroyDue(s.delta);
        std::vector<std::pair<SceneName, std::int64_t>> waiting;
        // Taking the list leaves an empty one, so scripts woken by `BuildScene` can ask for more
        // scenes without disturbing the loop. Those still waiting go back in front of the new
        // ones, which keeps the order of asking.
        for (const auto& [scene, due] : std::exchange(s.additiveScenes, {})) {
            if (s.step >= due)
                BuildScene(scene);
            else
                waiting.emplace_back(scene, due);
        }
        s.additiveScenes.insert(s.additiveScenes.begin(), waiting.begin(), waiting.end());
        // The request is cleared before loading, so a scene that throws is logged once and not
        // tried again each step.
        if (s.nextScene && s.step >= s.nextSceneStep) LoadScene(std::exchange(s.nextScene, {}));
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

std::uint64_t Engine::StateHash() const {
    std::uint64_t hash = state->random.State() ^ state->scene.Hash();
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211u + (hash >> 31); };
    for (const GameObject* object : state->world.Objects()) {
        const Vector3 p = object->LocalPosition(), s = object->LocalScale();
        const Quaternion r = object->LocalRotation();
        // The active flag adds 1 and the layer twice its number, so the two cannot be confused:
        // active on layer 3 adds 7, inactive adds 6.
        mix(object->GetName().Hash() + object->IsActive() + 2u * static_cast<unsigned>(object->Layer()));
        for (float number : {p.x, p.y, p.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w})
            mix(std::bit_cast<std::uint32_t>(number));
    }
    return hash;
}

std::size_t detail::NewServiceIndex() {
    static std::size_t count = 0;
    return count++;
}

Service& detail::FindOrCreateService(std::size_t index, Service* (*create)()) {
    EngineState& state = State();
    if (index >= state.serviceByIndex.size()) state.serviceByIndex.resize(index + 1);
    if (!state.serviceByIndex[index]) {
        // `create` may itself ask for another service and resize `serviceByIndex`, so the slot is
        // indexed afresh afterwards. The inner service is listed first and so outlives the outer
        // one at shutdown.
        Service* service = create();
        state.services.emplace_back(service);
        state.serviceByIndex[index] = service;
    }
    return *state.serviceByIndex[index];
}

std::string NumberText(double number) { return fmt::format("{:.7g}", number); }

void Log::Write(LogLevel level, std::string_view text) {
    constexpr std::size_t kMostKept = 1000;
    constexpr const char* kLabels[] = {"note", "warning", "error"};
    bool print = !running || running->settings.printLog;
    if (running && level == LogLevel::Error) {
        std::vector<std::string>& errors = running->errors;
        // A fault in `Update` comes sixty times a second: print it once.
        print = print && errors.size() < kMostKept && std::ranges::find(errors, text) == errors.end();
        // Repeats are kept though not printed, so the list still shows how often a fault came, up
        // to the limit.
        if (errors.size() < kMostKept) errors.emplace_back(text);
    }
    if (print) fmt::print(stderr, "{}: {}\n", kLabels[static_cast<int>(level)], text);
}

void ReportScriptError(const Script& script, std::string_view during, std::string_view cause) {
    Log::Error(script.ClassName(), " on '", script.Object()->GetName(), "', in ", during, ": ", cause);
}

}  // namespace cinder
