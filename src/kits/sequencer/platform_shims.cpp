/*
 * Backs a file check, a call that throws, and a runner that starts out with a callable no-op.
 */
#include "kits/sequencer/platform_shims.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/error.h"

namespace cinder {

bool FileExistsShim(std::string_view path) {
    std::error_code error;
    // With the error code, a failed query yields false instead of an exception.
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), error);
}

void PlatformStub::Unsupported() const { throw Error(std::string(kUnsupportedOperationMessage)); }

ActionRunner::ActionRunner() {
    static const std::function<void()> kNothing = [] {};
    action = kNothing;
}

}  // namespace cinder
