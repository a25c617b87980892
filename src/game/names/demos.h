#pragma once

#include "platform/engine/name.h"

// What the pool demos make and look up.
namespace cinder {

NAMES(pool, RuntimePoolDefaultName, LookupPoolName, RowPool, SparkPool);
NAMES(prefab, LookupPrefabName);
NAMES(object, SpawnedInstanceName);

}  // namespace cinder
