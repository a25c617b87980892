/*
 * Spawns hint bubbles from the stage pool and sets each one up by message, its number before any
 * style.
 */
#include "game/stage/hints.h"

#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

Ref<GameObject> ShowHint(const Hint& hint, Ref<GameObject> parent) {
    // With hints off the caller gets an empty reference, so the result needs a check before use.
    if (!StageState::Find()->hintsOn) return {};
    return PlaceHint(hint, parent);
}

Ref<GameObject> PlaceHint(const Hint& hint, Ref<GameObject> parent) {
    SpawnPool& bubbles = Pool(pool::StagePool);
    const Ref<GameObject> bubble = bubbles.Spawn(prefab::HintPrefab, hint.position, kTilt);
    if (parent) bubble->SetParent(parent);
    bubble->Send(msg::SpawnParamMessage, hint.number);
    if (hint.style) bubble->Send(hint.style);
    if (hint.lifetime > 0) bubbles.DespawnAfter(bubble, hint.lifetime);
    return bubble;
}

}  // namespace cinder
