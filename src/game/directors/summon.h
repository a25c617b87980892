#pragma once

#include <array>
#include <optional>
#include <span>

#include "game/directors/arena.h"
#include "game/names/stages.h"
#include "platform/engine/script.h"

namespace cinder {

/// How a stage's summons look: a portal in the ground, four bursts of debris from it, then the enemy.
struct SummonLook {
    float portalScale;
    bool scalesXOnly = false;     ///< The portal keeps its prefab's y and z scale.
    bool portalShifts = true;     ///< A portal turned the other way also moves by `shift`, not only its bursts.
    float shift = 0.0225f;        ///< How far left a portal turned the other way throws its bursts.
    float effectY = 0.1944f;      ///< The height of the portal and the bursts,
    float effectDepth = -0.027f;  ///< and their depth in front of the spot.
    /// For an enemy that stands beside its portal: its x offset, by the facing of the newest portal (right, left)
    /// and whether the hero stands right of the spot (then, else).
    std::optional<std::array<float, 4>> besidePortal{};
    Message summonedCue{};         ///< Told to the enemy once it is out.
    bool burstsMustAnswer = true;  ///< A burst that does not answer its two cues is reported.
    /// A portal or a burst that a full pool refuses ends the summon there with an error, as any missing effect ends
    /// a stage's run; else it is left out and the enemy still comes.
    bool refusedEffectEnds = false;
};

/// Where a summon near the hero comes up: a little to either side of him, a little beyond the spawn depths, and
/// never right at a wall.
struct SummonSpot {
    float spread = 0.9f, depthMargin = 0.05f, wallMargin = 0.05f;

    Vector3 Near(const Arena& arena, float heroX) const;
    /// Pulls an x off the walls.
    float Inside(const Arena& arena, float x) const;
};

/// Brings enemies up through portals. Several summons may be in flight at once; all share the newest portal.
class Summoner {
public:
    /// The portal and the bursts at once; the enemy 0.15 s later, kept in `kept`. Of several enemies, one is drawn
    /// as it comes.
    Routine Summon(const SummonLook& look, Vector3 spot, std::span<const PrefabName> enemies, Ref<GameObject> hero,
                   Ref<GameObject>& kept);

    static constexpr float kEnemyDelay = 0.15f;

    PrefabName portalPrefab = prefab::SummonEffectNameA, burstPrefab = prefab::SummonEffectNameB;
    Ref<GameObject> portal, burst;  ///< The newest of each.
};

/// What a stage summons beside the hero: one of three small enemies, or its large one.
struct SummonCast {
    /// The scene's fields `unitPrefabA` to `C` and `summonPrefab`.
    template <class T, SummonCast T::*Member>
    static void Fields(ScriptType<T>& type) {
        type.Field(
            "unitPrefabA", [](T & self) -> auto& { return (self.*Member).small[0]; });
        type.Field(
            "unitPrefabB", [](T & self) -> auto& { return (self.*Member).small[1]; });
        type.Field(
            "unitPrefabC", [](T & self) -> auto& { return (self.*Member).small[2]; });
        type.Field(
            "summonPrefab", [](T & self) -> auto& { return (self.*Member).large; });
    }

    /// At a spot near the hero, chosen a frame before the portal opens.
    Routine SmallNear(const SummonLook& look, const Arena& arena, Ref<GameObject> hero);
    Routine LargeNear(const SummonLook& look, const Arena& arena, Ref<GameObject> hero);
    /// At a given spot, at once.
    Routine SmallAt(const SummonLook& look, Vector3 spot, Ref<GameObject> hero) {
        return summoner.Summon(look, spot, small, hero, lastSmall);
    }

    Summoner summoner;
    std::array<PrefabName, 3> small;
    PrefabName large;
    Ref<GameObject> lastSmall, lastLarge;
};

}  // namespace cinder
