#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/service.h"

namespace cinder {

/// Saves pictures of the game as PNG files, through the host.
class Screenshots final : public Service {
public:
    /// Taken at the end of this step, at `scale` times the screen's size. A relative path starts in the save folder.
    void Capture(std::string path, int scale) { requests.push_back({std::move(path), scale}); }
    void EndStep() override;

    /// Set by the host. It throws if the file cannot be written.
    std::function<void(const std::string& path, int scale)> write;

private:
    struct Request {
        std::string path;
        int scale;
    };
    std::vector<Request> requests;
};

}  // namespace cinder
