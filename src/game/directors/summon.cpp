/*
 * Chooses a spot near the hero and brings an enemy up there through a portal. SummonCast picks the
 * spot, waits a frame and hands it to Summoner, which spawns the portal and the bursts together,
 * waits, and then spawns the enemy into the caller's slot. The SummonLook decides placement,
 * scale, cues and what a refused effect does.
 */
#include "game/directors/summon.h"

#include "game/names/combat.h"
#include "game/names/names.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr Vector3 kPortalTilt{35, 0, 0};

/// What each burst is told: which piece it throws, then how heavy it is.
struct BurstCue {
    int frame;
    Message weight;
};

}  // namespace

Vector3 SummonSpot::Near(const Arena& arena, float heroX) const {
    // With walls at -1 and 1 and the hero at 0.8, the draw covers -0.1 to 1.7 and Inside cuts it
    // to 0.95 at most.
    const float x = heroX + Random::Range(-spread, spread);
    const Span depths = arena.SpawnDepthsFrontFirst();
    const float z = Random::Range(depths.left - depthMargin, depths.right + depthMargin);
    return {Inside(arena, x), kGroundY, z};
}

float SummonSpot::Inside(const Arena& arena, float x) const {
    const float left = arena.leftWall->Position().x + wallMargin;
    if (x < left) x = left;
    const float right = arena.rightWall->Position().x - wallMargin;
    if (x > right) x = right;
    return x;
}

Routine Summoner::Summon(const SummonLook& look, Vector3 spot, std::span<const PrefabName> enemies,
                         Ref<GameObject> hero, Ref<GameObject>& kept) {
    static constexpr BurstCue kBursts[] = {{4, msg::PickGravityLight},
                                           {7, msg::PickGravityMedium},
                                           {7, msg::PickGravityMedium},
                                           {7, msg::PickGravityHeavy}};
    // The integer draw leaves out its upper bound, as the index draw for the enemies below needs,
    // so this is 1 or 2 with even odds.
    const bool turned = Random::Range(1, 3) == 2;
    const Vector3 effects{spot.x, look.effectY, spot.z + look.effectDepth};
    const Vector3 shifted = turned ? effects + kLeft * look.shift : effects;

    SpawnPool& pool = Pool(pool::EffectPool);
    portal = pool.Spawn(portalPrefab, look.portalShifts ? shifted : effects, Quaternion::Euler(kPortalTilt));
    // With refusedEffectEnds set, an empty portal is let through: using it raises the error that
    // ends the summon.
    if (portal || look.refusedEffectEnds) {
        const float scaleX = turned ? -look.portalScale : look.portalScale;
        if (look.scalesXOnly) {
            Vector3 scale = portal->LocalScale();
            scale.x = scaleX;
            portal->SetLocalScale(scale);
        } else {
            portal->SetLocalScale({scaleX, look.portalScale, look.portalScale});
        }
    }
    for (const BurstCue& cue : kBursts) {
        burst = pool.Spawn(burstPrefab, shifted);
        if (!burst && !look.refusedEffectEnds) continue;
        if (look.burstsMustAnswer) {
            burst->SendRequired(msg::ShowFrame.Numbered(cue.frame));
            burst->SendRequired(cue.weight);
        } else {
            burst->Send(msg::ShowFrame.Numbered(cue.frame));
            burst->Send(cue.weight);
        }
    }
    co_yield Seconds{kEnemyDelay};

    Vector3 at = spot;
    if (look.besidePortal) {
        // Another summon may have replaced portal during the wait, so the facing is that of the
        // newest one. The index runs from 0 to 3: a portal facing left with the hero to the right
        // gives 2 + 0, the third offset.
        const bool facesRight = portal && portal->LocalScale().x > 0;
        const bool heroRight = hero->Position().x > spot.x;
        at.x += (*look.besidePortal)[(facesRight ? 0 : 2) + (heroRight ? 0 : 1)];
    }
    const int pick = enemies.size() > 1 ? Random::Range(0, static_cast<int>(enemies.size())) : 0;
    kept = Pool(pool::UnitPool).Spawn(enemies[pick], at);
    if (kept && look.summonedCue) kept->Send(look.summonedCue);
}

}  // namespace cinder

namespace cinder {

Routine SummonCast::SmallNear(const SummonLook& look, const Arena& arena, Ref<GameObject> hero) {
    const Vector3 spot = SummonSpot{}.Near(arena, hero->Position().x);
    co_yield kNextFrame;
    co_yield summoner.Summon(look, spot, small, hero, lastSmall);
}

Routine SummonCast::LargeNear(const SummonLook& look, const Arena& arena, Ref<GameObject> hero) {
    const Vector3 spot = SummonSpot{}.Near(arena, hero->Position().x);
    co_yield kNextFrame;
    // The span points at the member large itself, which is read after the delay, so this cast must
    // outlive the routine.
    co_yield summoner.Summon(look, spot, {&large, 1}, hero, lastLarge);
}

}  // namespace cinder
