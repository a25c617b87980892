#pragma once

#include "platform/engine/name.h"

// What the demos make and look up.
namespace cinder {

NAMES(pool, RuntimePoolDefaultName, LookupPoolName, RowPool, SparkPool);
NAMES(prefab, LookupPrefabName);
NAMES(object, SpawnedInstanceName);
// The gesture log's carrier and its main line.
NAMES(object, DebugObjectName, DebugTextObjectName);

}  // namespace cinder
