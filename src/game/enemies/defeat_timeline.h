#pragma once

#include <functional>

#include "platform/engine/script.h"

// The fall of a big enemy: bosses and the stationary units share it.
namespace cinder {

class CameraController;
class StageState;

/// Seventeen beats in 3.7 seconds, three slow and fourteen quick; the HUD figure glints before beats 4, 7, 11 and
/// 14. `beat` runs once a beat, with its number from 1.
Routine ConvulseRoutine(Ref<StageState> stage, std::function<void(int beat)> beat);

/// 1.5 s on, a boss's first-defeat award, unless the hero used an item in this stage.
Routine FirstDefeatAward(Ref<StageState> stage, int bossNumber);

/// One blast somewhere on the body around `centre`, up to `spread` to either side, and a shake of the camera. A
/// `level` blast is as deep as the body; a `silent` one makes no sound.
void DefeatBlast(Vector3 centre, CameraController& camera, float spread = 0.2f, bool level = false,
                 bool silent = false);

}  // namespace cinder
