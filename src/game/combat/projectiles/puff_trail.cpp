/*
 * Spawns smoke puffs at random offsets from wherever the missile is at that moment.
 */
#include "game/combat/projectiles/puff_trail.h"

#include "game/combat/common.h"

namespace cinder {
namespace {

void Emit(Vector3 position, const PuffTrail& trail) {
    const Vector3 offset{trail.x ? trail.x->Draw() : 0, trail.y.Draw(), Random::Range(0.02f, 0.04f)};
    if (const auto puff = SpawnPuff(position + offset, trail.scale, trail.drift)) puff->Send(trail.tint);
}

}  // namespace

// Both parameters are taken by value because the coroutine goes on after its caller has moved on.
Routine EmitPuffs(Ref<GameObject> missile, PuffTrail trail) {
    Emit(missile->Position(), trail);
    co_yield Seconds{0.05f};
    Emit(missile->Position(), trail);
    Emit(missile->Position(), trail);
}

}  // namespace cinder
