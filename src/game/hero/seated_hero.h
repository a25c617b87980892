#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// The chosen hero's figure, seated on `seat` as the vehicles that carry the hero hold it.
Ref<GameObject> SeatHeroFigure(Ref<GameObject> seat);

}  // namespace cinder
