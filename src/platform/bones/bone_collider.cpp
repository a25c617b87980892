/*
 * Keeps a trigger collider switched on or off by the scale its bone is posed at, and turns what
 * enters it into contacts for the listeners of `entered`.
 */
#include "platform/bones/bone_collider.h"

#include "platform/engine/physics.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

// The box is aligned to the world's axes: half sizes (2, 1, 0) turned 90 degrees about z with
// radius 0.5 reach (1.5, 2.5, 0.5) from the centre. A point inside the box comes back unchanged.
Vector3 NearestInBounds(const Collider::Shape& shape, Vector3 point) {
    Vector3 reach = kOne * shape.radius;
    for (const Vector3 axis : {kRight, kUp, kForward}) {
        const Vector3 edge = shape.rotation * Scale(axis, shape.halfSize);
        reach += {Abs(edge.x), Abs(edge.y), Abs(edge.z)};
    }
    const Vector3 low = shape.center - reach, high = shape.center + reach;
    return {Clamp(point.x, low.x, high.x), Clamp(point.y, low.y, high.y), Clamp(point.z, low.z, high.z)};
}

}  // namespace

void BoneCollider::Describe(ScriptType<BoneCollider>& type) {
    type.Field("touches", &BoneCollider::touches);
    type.On(msg::Animate, &BoneCollider::FollowScale);
    type.On(msg::OnTriggerEnter, &BoneCollider::OnTriggerEnter);
    type.Order(1);  // After the clips have posed the bone.
}

void BoneCollider::FollowScale() { Get<Collider>()->SetEnabled(LocalScale().x >= 1); }

void BoneCollider::OnTriggerEnter(Ref<Collider> other) {
    if (touches.Has(other->Layer()))
        entered.Raise({other->Object(), NearestInBounds(other->WorldShape(), Position()), Object()->GetTag()});
}

}  // namespace cinder
