#include <utility>

#include "game/directors/scrolling_tiles.h"
#include "support/game_test.h"

// Stage 27, the run over the pass.
namespace cinder {
namespace {

class PassRunTest : public GameTest {};

TEST_F(PassRunTest, TheRoadJumpsAheadOnlyOnceTheAnchorIsTheMarginPastATile) {
    constexpr float kWidth = 3.808f, kMargin = 0.465f;
    const ScrollingTiles road{{Make("{position: [0, 0, 0]}"), Make("{position: [3.808, 0, 0]}")}};
    const auto at = [&] { return std::pair(road.tiles[0]->Position().x, road.tiles[1]->Position().x); };
    road.Leapfrog(kMargin, kWidth, kMargin);
    EXPECT_EQ(at(), std::pair(0.f, kWidth)) << "at the margin itself, nothing moves";
    road.tiles[1]->SetX(9);
    road.Leapfrog(0.5f, kWidth, kMargin);
    EXPECT_EQ(at(), std::pair(0.f, kWidth)) << "past it, the other tile comes back to the first one's side";
    road.Leapfrog(kWidth + 0.5f, kWidth, kMargin);
    EXPECT_EQ(at().first, 2 * kWidth);
}

}  // namespace
}  // namespace cinder
