#pragma once

#include "game/names/names.h"

// The battle HUD's buttons and windows.
namespace cinder {

NAMES(tag, JumpButtonTag, PauseMenuTag, PartnerCharacterTag);

NAMES(msg, ControlsOffMessage, SwipeAction);
// Sent to the attack and jump buttons, to hand them to a partner that stands in for the hero.
NAMES(msg, FindPartnerE, FindPartnerF, FindPartnerG, FindReceiverA, FindReceiverB);

}  // namespace cinder
