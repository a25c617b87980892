#pragma once

// The names that every folder shares. Each area keeps its own in a header beside this one.
#include "game/names/ground.h"
#include "game/names/keys.h"
#include "game/names/layers.h"
#include "game/names/messages.h"
#include "game/names/save_keys.h"
#include "game/names/scene_objects.h"
