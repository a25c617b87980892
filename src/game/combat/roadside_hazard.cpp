/*
 * Returns a hazard to its pool by a signed x test against a cached anchor, and deals blows to the
 * colliders in a sphere.
 */
#include "game/combat/roadside_hazard.h"

#include "game/combat/common.h"

namespace cinder {

void RoadsideHazard::FindViewAnchor() { viewAnchor = Require(tag::AltTargetTag); }

void RoadsideHazard::LeaveIfBehind(Vector3 position, float distance) {
    if (!viewAnchor) FindViewAnchor();
    // With `distance` 2 and the anchor at x 5, a hazard at x 3 leaves and one at x 4 stays.
    if (viewAnchor->Position().x - position.x >= distance) ReturnToPool(Object());
}

void RoadsideHazard::StrikeContacts(Vector3 centre, float radius, LayerMask mask, int damage) const {
    for (const Ref<Collider>& hit : Physics::OverlapSphere(centre, radius, mask)) {
        hit->Send(msg::DamageMessage, damage);
        // The point sent is the hazard's own position, not `centre`.
        hit->Send(msg::HitPointMessage, Position());
    }
}

}  // namespace cinder
