#pragma once

#include "game/names/scene_objects.h"
#include "platform/engine/game_object.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

/// The shadow that a missile or pickup borrows from the stage's pool for one life.
class BorrowedShadow {
public:
    void Show(Vector3 position, float scale = 1, PoolName from = pool::StagePool);
    void MoveTo(Vector3 position) const;
    void Hide();
    /// Empty while hidden, or if the pool had none to spare.
    Ref<GameObject> Object() const { return shadow; }

private:
    Ref<GameObject> shadow;
};

}  // namespace cinder
