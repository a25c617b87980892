#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// What a riding partner passes. It leaves once the view has moved far enough beyond it.
class RoadsideHazard : public Script {
protected:
    /// For a hazard that needs the view's anchor from the start; the others find it at their first test.
    void FindViewAnchor();
    void LeaveIfBehind(Vector3 position, float distance);
    /// Strikes whatever is within `radius` of `centre` as a contact would: a blow, then the point it came from.
    void StrikeContacts(Vector3 centre, float radius, LayerMask mask, int damage) const;

private:
    Ref<GameObject> viewAnchor;
};

}  // namespace cinder
