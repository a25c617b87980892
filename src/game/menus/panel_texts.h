/*
 * Turns a named page into its number, counted from 1, and fetches that text from "panels".
 */
#pragma once

#include "game/widgets/global_settings.h"

namespace cinder {

/// The pages of `content/texts/panels.yaml`.
enum class PanelText {
    LevelNeeded = 1,
    TierLocked,
    MaxedCost,
    LockedCostume,
};

inline std::string TextOf(PanelText page) { return GlobalSettings::Text("panels", static_cast<int>(page)); }

}  // namespace cinder
