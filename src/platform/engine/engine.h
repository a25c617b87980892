#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"

namespace cinder {

class ScriptRegistry;
struct EngineState;

struct EngineSettings {
    /// Empty: the project's own `content` folder.
    std::string contentPath;
    /// Empty: a temporary folder.
    std::string savePath;
    std::string language = "en";
    ScreenShape screen = ScreenShape::Wide;
    int deviceGeneration = 0;  ///< 0: one that fits `screen`.
    std::uint64_t seed = 1;
    bool printLog = true;
};

/// Owns a running game. One exists at a time, and the engine's free functions all refer to it.
class Engine {
public:
    Engine(const ScriptRegistry& registry, EngineSettings settings);
    /// Quits: `OnApplicationQuit`, then `OnDestroy`.
    ~Engine();

    /// Replaces the scene now. Not for scripts, which call `Scenes::Load`. Bad content throws.
    void LoadScene(SceneName scene);
    void Step();
    /// Ends the scene as the destructor would, while the log can still be read.
    void Quit();
    bool QuitRequested() const;

    /// The errors logged so far; the caller may clear them.
    std::vector<std::string>& Errors();
    /// A digest of every object's pose and the random generator: equal games give equal hashes.
    std::uint64_t StateHash() const;

private:
    std::unique_ptr<EngineState> state;
};

/// The registry and settings of the running engine.
const ScriptRegistry& Registry();
const EngineSettings& Settings();

}  // namespace cinder
