#pragma once

namespace cinder {

/// The `content` folder of the tree that this program was built from.
const char* DefaultContentPath();

}  // namespace cinder
