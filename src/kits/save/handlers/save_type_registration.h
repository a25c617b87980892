#pragma once

#include "kits/save/save_type.h"

namespace cinder {

/// A handler for every type that the store can save.
SaveTypeManager BuiltInSaveTypes();

}  // namespace cinder
