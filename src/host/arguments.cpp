#include "host/arguments.h"

#include <filesystem>

namespace cinder {

CLI::Validator InAnExistingFolder() {
    return CLI::Validator(
        [](const std::string& path) -> std::string {
            namespace fs = std::filesystem;
            // Else it would read as the option left out, and the default would take its place unasked.
            if (path.empty()) return "an empty path names no file or folder";
            fs::path target(path);
            if (!target.has_filename()) target = target.parent_path();
            const fs::path parent = target.parent_path();
            std::error_code error;
            const fs::file_status status = fs::status(parent.empty() ? "." : parent, error);
            if (status.type() == fs::file_type::not_found || (!error && status.type() != fs::file_type::directory))
                return "there is no folder '" + parent.string() + "' to put it in";
            return "";
        },
        "");
}

}  // namespace cinder
