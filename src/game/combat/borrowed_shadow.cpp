#include "game/combat/borrowed_shadow.h"

#include "game/combat/common.h"
#include "platform/sprites/renderer.h"

namespace cinder {

void BorrowedShadow::Show(Vector3 position, float scale, PoolName from) {
    Hide();
    shadow = Pool(from).Spawn(prefab::ShadowPrefab, position, kLyingFlat);
    if (!shadow) return;
    // Its last borrower may have shrunk or faded it, and it would come back small or unseen (a plainly wrong result).
    shadow->SetLocalScale(kOne * scale);
    shadow->Get<Renderer>()->color.a = 1;
}

void BorrowedShadow::MoveTo(Vector3 position) const {
    if (shadow) shadow->SetPosition(position);
}

void BorrowedShadow::Hide() {
    if (shadow) ReturnToPool(shadow);
    shadow = {};
}

}  // namespace cinder
