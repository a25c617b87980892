#include "game/combat/projectiles/puff_trail.h"

#include "game/combat/common.h"

namespace cinder {
namespace {

void SpawnPuff(Vector3 position, const PuffTrail& trail) {
    const Vector3 offset{trail.x.Draw(), trail.y.Draw(), Random::Range(0.02f, 0.04f)};
    const Ref<GameObject> puff = Pool(pool::StagePool).Spawn(prefab::RunDustPrefab, position + offset, kTilt);
    if (!puff) return;
    puff->SetLocalScale(trail.scale);
    puff->Send(trail.drift);
    puff->Send(trail.tint);
}

}  // namespace

Routine EmitPuffs(Ref<GameObject> missile, PuffTrail trail) {
    SpawnPuff(missile->Position(), trail);
    co_yield Seconds{0.05f};
    SpawnPuff(missile->Position(), trail);
    SpawnPuff(missile->Position(), trail);
}

}  // namespace cinder
