/*
 * Writes the queued captures at the end of a step, logging a failed one and going on with the
 * next.
 */
#include "platform/services/screenshots.h"

#include <filesystem>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/error.h"

namespace cinder {

void Screenshots::EndStep() {
    // The queue is emptied first, so a capture requested during the writing waits for the next
    // step.
    for (const Request& request : std::exchange(requests, {})) {
        try {
            if (!write) throw Error("nothing can draw it");
            const auto path = std::filesystem::path(Application::PersistentDataPath()) / request.path;
            std::filesystem::create_directories(path.parent_path());
            write(path.string(), request.scale);
        } catch (const std::exception& error) {
            Log::Error("no screenshot ", request.path, ": ", error.what());
        }
    }
}

}  // namespace cinder
