#pragma once

// What nearly every script's source file needs. Headers include only "script.h".
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/random.h"
#include "platform/engine/script_type.h"
