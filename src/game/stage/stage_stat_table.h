#pragma once

#include <array>

namespace cinder {

/// What a fighter is worth at one stage level.
struct StageStats {
    int attackPower;
    int hitPoints;
    float timingA, timingB, timingC;  ///< Seconds: the bases of a fighter's three random timers.
};

namespace StageStatTable {
/// The row of a stage level, 1 to 15; there is none for any other level.
const StageStats* Find(int stageLevel);
}  // namespace StageStatTable

/// The price of each of an upgrade's three levels, and the hero level that it asks for.
struct UpgradeTerms {
    std::array<int, 3> costs, heroLevels;
};

namespace TripleTable {
inline constexpr int kUpgradeCount = 15;
/// By the upgrade's position in the shop's tables, 1 to 15. The shop asks no hero level of the last three.
const UpgradeTerms& Terms(int position);
}  // namespace TripleTable

}  // namespace cinder
