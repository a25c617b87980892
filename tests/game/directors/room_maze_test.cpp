#include "game/directors/room_maze.h"

#include "support/game_test.h"

namespace cinder {
namespace {

using RoomMazeTest = GameTest;

TEST_F(RoomMazeTest, EachDoorLeadsWhereTheDrawSaysAndRoomOneOnlyLeadsOn) {
    // Right door, left door: when the right one leads on, then when the left one does.
    constexpr int kRooms[4][2][2] = {{{3, 2}, {2, 3}}, {{3, 1}, {1, 3}}, {{4, 2}, {2, 4}}, {{5, 3}, {3, 5}}};
    bool seen[2] = {};
    for (int draw = 0; draw < 40; ++draw) {
        RoomMaze maze;
        maze.DrawDoors();
        for (int from = 1; from <= 4; ++from) {
            const int drawn = maze.RightDoorLeadsOn(from) ? 0 : 1;
            seen[drawn] = true;
            EXPECT_EQ(maze.Destination(from, RoomMaze::kDoorSplitX), kRooms[from - 1][drawn][0]) << from;
            EXPECT_EQ(maze.Destination(from, 0.5399f), kRooms[from - 1][drawn][1]) << from;
        }
        EXPECT_EQ(maze.Destination(5, 0.9f), 5);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(RoomMazeTest, LeavingARoomFlipsItsLookAndMarksTheLookLeft) {
    RoomMaze maze;
    maze.Leave(1);
    EXPECT_EQ(maze.Variant(1), 2);
    EXPECT_TRUE(maze.Played(1, 1) && !maze.Played(1, 2));
    // Back in room 1, now in its other look, the fight is a first one.
    EXPECT_FALSE(maze.Returning(1));
    maze.Leave(1);
    EXPECT_EQ(maze.Variant(1), 1);
    EXPECT_TRUE(maze.Played(1, 2));
    EXPECT_TRUE(maze.Returning(1));
    maze.Leave(4);
    EXPECT_TRUE(maze.PlayedEither(4) && !maze.PlayedEither(2));
    EXPECT_TRUE(maze.Returning(4) && !maze.Returning(2) && !maze.Returning(5));
    maze.Leave(5);
    EXPECT_EQ(maze.Variant(5), 1);
}

TEST_F(RoomMazeTest, TheFourthReturnEarnsTheAwardAndTheLastRoomNeverCounts) {
    RoomMaze maze;
    // The stage opens in room 1 without counting it, so the first return there is a first visit.
    EXPECT_FALSE(maze.CountVisit(2));
    EXPECT_FALSE(maze.CountVisit(1));
    EXPECT_FALSE(maze.CountVisit(5));
    EXPECT_FALSE(maze.CountVisit(5));
    EXPECT_EQ(maze.Revisits(), 0);
    EXPECT_FALSE(maze.CountVisit(1));
    EXPECT_FALSE(maze.CountVisit(2));
    EXPECT_FALSE(maze.CountVisit(1));
    EXPECT_TRUE(maze.CountVisit(2));
    EXPECT_EQ(maze.Revisits(), 4);
}

}  // namespace
}  // namespace cinder
