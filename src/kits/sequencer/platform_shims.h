#pragma once

#include <functional>
#include <string_view>

// Small stand-ins for platform services that tools working on sequences may ask for; the game calls none of them.

namespace cinder {

/// Whether a file, not a folder, stands at the path. A blank or malformed path has none.
bool FileExistsShim(std::string_view path);

class PlatformStub {
public:
    static constexpr std::string_view kUnsupportedOperationMessage = "this platform does not offer that";

    void DoNothing() const {}
    bool IsAvailable() const { return false; }
    /// Throws an `Error` with `kUnsupportedOperationMessage`.
    [[noreturn]] void Unsupported() const;
};

/// Runs one action; a new runner holds a no-op shared by all of them.
class ActionRunner {
public:
    ActionRunner();

    void Run() const { action(); }
    void Begin() const {}
    void Cancel() const {}
    bool IsRunning() const { return false; }

    std::function<void()> action;
};

struct EmptyShimA {
    void Run() const {}
};
struct EmptyShimB {
    void Run() const {}
};

}  // namespace cinder
