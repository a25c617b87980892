#pragma once

#include <CLI/CLI.hpp>

namespace cinder {

/// For a file or folder that the program may make: the folder it goes in must be there already, so that a mistyped
/// path is told instead of made, folders and all. A folder that cannot be looked up is left to whoever opens it.
CLI::Validator InAnExistingFolder();

}  // namespace cinder
