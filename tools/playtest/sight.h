#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/game_object.h"

namespace cinder {

class Animation;

/// The kinds of object the bot looks for, by a script's class or the object's name; an object may be of several.
using Kinds = std::uint64_t;
namespace kind {
// By a script of that class or a class derived from it.
constexpr Kinds Enemy = 1ull << 0, Boss = 1ull << 1, Character = 1ull << 2, HealthOwner = 1ull << 3,
                HitRelay = 1ull << 4, Animation = 1ull << 5, TapHandler = 1ull << 6, EnemyUnit08 = 1ull << 7,
                GreatUnit = 1ull << 8;
// By a script of exactly that class.
constexpr Kinds BreakablePropD = 1ull << 9, GroundStrike = 1ull << 10, ProximityTrigger = 1ull << 11,
                SpriteBoss = 1ull << 12, SpriteBossB = 1ull << 13, CrackingProp = 1ull << 14,
                CrackableProp = 1ull << 15, HitCountProp = 1ull << 16, CollapsingStructure = 1ull << 17,
                TreasureChest = 1ull << 18, FairPrize = 1ull << 19, PulseButton = 1ull << 20,
                SpritePartAttacker = 1ull << 21, EnemyUnit07 = 1ull << 22, HazardTrapB = 1ull << 23,
                PooledBoneActor = 1ull << 24, TintButtonC = 1ull << 39;
// By the prefab the object was made from.
constexpr Kinds Shell = 1ull << 25, ShellMarker = 1ull << 26, BeaconWarning = 1ull << 27, Heal = 1ull << 28,
                Item = 1ull << 29, RowHazard = 1ull << 30, RowWarning = 1ull << 31, LaneObstacleA = 1ull << 32,
                LaneObstacleB = 1ull << 33, RideLaneUnit = 1ull << 34, GroundHazard = 1ull << 35, Volley = 1ull << 36,
                Thrown = 1ull << 37, RideUnit = 1ull << 38;
}  // namespace kind

/// What the bot sees of the world: every object of a kind it looks for, sorted out of all objects once, and again
/// only for an object that is new, renamed, or has gained or lost a script. A walk over a kind meets its objects
/// oldest first, as a walk over every object would, so a look-up picks what it always picked; it just skips the
/// rest unread.
class Sight {
public:
    /// Brings it up to date with the world; the bot calls it at the start of its step, before it looks.
    void Refresh();
    /// Calls `visit` with every object of any of these kinds, active or not, oldest first.
    template <class Visit>
    void Each(Kinds kinds, Visit visit) const {
        for (const Seen& entry : seen)
            if (entry.kinds & kinds) visit(*entry.object);
    }
    /// Calls `visit` with every active object that has an `Animation`, and its first.
    template <class Visit>
    void EachAnimated(Visit visit) const {
        for (const Seen& entry : seen)
            if (entry.animation && entry.object->IsActive()) visit(*entry.object, *entry.animation);
    }
    bool Any(Kinds kinds) const;
    /// As `Require`, but found once a step.
    const GameObject& Marker(ObjectName name) const;

private:
    /// What the kinds of an object were worked out from: its name and its scripts.
    struct Known {
        GameObject* object;
        std::uint64_t id, lastScript;
        std::size_t scripts;
        ObjectName name;
        Kinds kinds;
        const Animation* animation;
    };
    struct Seen {
        GameObject* object;
        Kinds kinds;
        const Animation* animation;
    };
    struct Found {
        ObjectName name;
        const GameObject* object;
    };

    std::optional<std::uint64_t> version;
    std::vector<Known> known;  ///< Every object, as `AllObjects` lists them: by id.
    std::vector<Seen> seen;
    mutable std::vector<Found> markers;
};

}  // namespace cinder
