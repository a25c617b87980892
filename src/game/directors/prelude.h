#pragma once

// What every stage's source file needs.
#include "game/hero/hero_controller.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/hints.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
