#include "game/menus/campaign_progress.h"

#include <algorithm>

#include "game/names/save_keys.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"

namespace cinder::Campaign {
namespace {

constexpr int kLastStage = 42;
// Clearing 14 also shows chapter 8, whose first stage is open early; the side pages come after 9, 20, 28 and 36.
constexpr ChapterEnd kChapterEnds[] = {{6, {2}},  {9, {3, 1001}}, {14, {4, 8}}, {17, {5}},        {20, {1002, 6}},
                                       {24, {7}}, {28, {1003}},   {32, {9}},    {36, {1004, 10}}, {40, {11}}};

}  // namespace

std::span<const ChapterEnd> ChapterEnds() { return kChapterEnds; }

SceneName SceneOf(int stage) { return SceneName::From(Concat(stage)); }

bool StageExists(int stage) { return Scenes::Exists(SceneOf(stage)); }

int OpenStage(int savedProgress) {
    for (int stage = Max(savedProgress, 1); stage <= kLastStage; ++stage)
        if (StageExists(stage)) return stage;
    return savedProgress;
}

FirstClear FirstClearOf(const ChapterEnd& end, int openStage) {
    const SaveKey flag = save::FirstClearFlag(end.stage);
    if (SaveApi::Exists(flag)) return static_cast<FirstClear>(SaveApi::Load<int>(flag));
    if (end.stage >= openStage) return FirstClear::Never;
    // Fault mended: a save from before the flags has none for the chapter ends it passed; read as never cleared, they
    // would hide chapters it had already opened (lost progress). So a passed end with no flag counts as cleared.
    // Only one chapter is celebrated per visit, and it must be the one that the player can go on with.
    const bool latest = std::ranges::none_of(
        kChapterEnds, [&](const ChapterEnd& other) { return other.stage > end.stage && other.stage < openStage; });
    return latest ? FirstClear::Pending : FirstClear::Celebrated;
}

}  // namespace cinder::Campaign
