#pragma once

#include <array>

#include "platform/engine/random.h"

namespace cinder {

/// The clockwork maze of stage 31: five rooms, two doors out of each of the first four, two looks for rooms 1 and 3,
/// and the returns into rooms already seen that earn the award.
class RoomMaze {
public:
    static constexpr int kRooms = 5, kLastRoom = 5;
    static constexpr float kDoorSplitX = 0.54f;  ///< At or past it the hero took the right door.
    static constexpr float kLeftDoorX = 0.229f, kRightDoorX = 0.868f;
    static constexpr float kLeftDoorParkedX = -1, kRightDoorParkedX = 2;
    static constexpr int kRevisitLimit = 4;

    /// Which door leads on is drawn once a stage.
    void DrawDoors() {
        for (int& door : forwardDoor) door = Random::Range(1, 3);
    }

    /// The room behind the door the hero took from `from`, told by his x. Room 5 has no doors.
    int Destination(int from, float heroX) const {
        if (from == kLastRoom) return from;
        // Room 1 has no way back: both its doors lead on, to rooms 2 and 3.
        const int higher = from == 1 ? 3 : from + 1, lower = from == 1 ? 2 : from - 1;
        return (heroX >= kDoorSplitX) == RightDoorLeadsOn(from) ? higher : lower;
    }

    /// Leaving a room flips its look and marks the look just left as played.
    void Leave(int from) {
        if (from == kLastRoom) return;
        int& look = variant[from - 1];
        played[(from - 1) * 2 + (look - 1)] = true;
        look = look == 1 ? 2 : 1;
    }

    /// Counts a room's loading; true once the returns reach the limit (the caller saves the award once).
    bool CountVisit(int room) {
        if (room == kLastRoom) return false;
        bool& seen = visited[room - 1];
        if (!seen)
            seen = true;
        else
            ++revisitCount;
        return revisitCount >= kRevisitLimit;
    }

    int Variant(int room) const { return room == kLastRoom ? 1 : variant[room - 1]; }
    bool Played(int room, int look) const { return played[(room - 1) * 2 + (look - 1)]; }
    /// Rooms 2 and 4 look alike either way, so a return into either look counts.
    bool PlayedEither(int room) const { return Played(room, 1) || Played(room, 2); }
    /// Else the left door leads to the higher room.
    bool RightDoorLeadsOn(int room) const { return forwardDoor[room - 1] == 1; }
    /// A room fought in its current look before asks for a smaller quota; rooms 2 and 4 have one look in effect.
    bool Returning(int room) const {
        if (room == kLastRoom) return false;
        return room == 2 || room == 4 ? PlayedEither(room) : Played(room, Variant(room));
    }
    int Revisits() const { return revisitCount; }

private:
    std::array<int, 4> variant{1, 1, 1, 1}, forwardDoor{1, 1, 1, 1};
    std::array<bool, 8> played{};
    std::array<bool, 4> visited{};
    int revisitCount = 0;
};

}  // namespace cinder
