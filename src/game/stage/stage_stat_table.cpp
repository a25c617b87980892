/*
 * Holds two fixed tables, fighter strength by stage level and upgrade terms by shop position, and
 * hands out pointers or references into them that stay valid for the whole run.
 */
#include "game/stage/stage_stat_table.h"

#include "platform/engine/maths.h"

namespace cinder {
namespace {

// clang-format off
constexpr StageStats kStageStats[] = {
    { 5,  50, 10.5f, 25.5f, 5.5f},
    { 5,  60, 10.5f, 22.5f, 4.5f},
    { 5,  70,  8.5f, 20.5f, 4.3f},
    { 6,  80,  8.5f, 18.5f, 4.0f},
    { 6,  90,  7.5f, 16.5f, 3.7f},
    { 6, 100,  7.5f, 14.5f, 3.4f},
    { 6, 110,  6.5f, 12.5f, 3.1f},
    { 7, 130,  6.5f, 10.5f, 2.7f},
    { 8, 150,  6.5f,  8.5f, 2.4f},
    { 8, 160,  6.5f,  6.5f, 2.1f},
    {10, 170,  6.5f,  5.5f, 1.8f},
    {12, 180,  4.5f,  4.5f, 1.6f},
    {12, 190,  4.5f,  3.5f, 1.4f},
    {12, 200,  4.5f,  2.5f, 1.4f},
    {12, 220,  4.5f,  1.5f, 1.4f},
};

// kUpgradeCount fixes the size: a row too many fails to compile, while a missing one would be
// filled with zeros.
constexpr std::array<UpgradeTerms, TripleTable::kUpgradeCount> kUpgradeTerms = {{
    {{2, 2, 4}, { 1,  1,  1}},
    {{2, 2, 4}, { 1,  1,  1}},
    {{2, 2, 2}, { 3, 10, 20}},
    {{2, 2, 4}, { 1,  1,  1}},
    {{2, 2, 2}, { 1,  8, 15}},
    {{2, 2, 2}, { 1, 10, 15}},
    {{2, 2, 4}, { 1,  1,  1}},
    {{2, 2, 2}, { 1,  8, 18}},
    {{2, 2, 2}, { 8, 14, 20}},
    {{2, 2, 4}, { 7, 14, 22}},
    {{2, 2, 2}, {12, 18, 22}},
    {{2, 2, 2}, { 1, 10, 18}},
    {{2, 4, 4}, { 1,  8, 15}},
    {{2, 4, 4}, { 1,  1, 18}},
    {{2, 4, 4}, { 1,  1, 18}},
}};
// clang-format on

}  // namespace

const StageStats* StageStatTable::Find(int stageLevel) {
    if (stageLevel < 1 || stageLevel > static_cast<int>(std::size(kStageStats))) return nullptr;
    return &kStageStats[stageLevel - 1];
}

// Position 1 reads row 0. Unlike Find, which returns null, this throws std::out_of_range for a
// position outside 1 to 15.
const UpgradeTerms& TripleTable::Terms(int position) { return kUpgradeTerms.at(position - 1); }

}  // namespace cinder
