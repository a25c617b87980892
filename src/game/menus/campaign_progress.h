#pragma once

#include <array>
#include <span>

#include "platform/engine/name.h"

// How far the player has come. Stages whose scenes do not exist yet count as passed.
namespace cinder::Campaign {

/// The last stage of a chapter, and the map's buttons that it opens, in the order of their showing.
struct ChapterEnd {
    int stage;
    std::array<int, 2> opens;  ///< Chapter numbers; 0 for none.
};
std::span<const ChapterEnd> ChapterEnds();

enum class FirstClear { Never = -1, Celebrated = 0, Pending = 1 };

SceneName SceneOf(int stage);
bool StageExists(int stage);
/// The highest open stage, given the saved progress.
int OpenStage(int savedProgress);
FirstClear FirstClearOf(const ChapterEnd& end, int openStage);

}  // namespace cinder::Campaign
