#pragma once

#include "platform/engine/name.h"

namespace cinder {

NAMES(key, HorizontalAxis, VerticalAxis, UpAttackKey, DownAttackKey, AttackKey, TapKey, DashButtonKey, SkillKey,
      ActionKeyC, SpecialKey, SwitchKey, ItemKey, SelectKey, PauseKey);
// The left and the right key, each on its own, beside the axis they make together.
NAMES(key, DirectionKeyA, DirectionKeyB);
// Cheats: the host passes these on only with --debug-keys.
NAMES(key, FillGaugeKey, ExperienceKey, EffectKey, ReplayKey, Digit0Key, Digit1Key, Digit2Key, Digit3Key, Digit4Key,
      Digit5Key, Digit6Key, Digit7Key, Digit8Key, Digit9Key);

}  // namespace cinder
