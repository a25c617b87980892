#include "kits/save/handlers/object_layouts.h"
#include "kits/save/handlers/value_layouts.h"
#include "kits/save/scene/saved_components.h"

namespace cinder::save_layout {

void Encode(SaveWriter& out, const GameObject& transform) {
    PutCounted(out, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(),
               std::string(transform.GetTag().Text()));
}

void Decode(SaveReader& in, GameObject& transform) {
    Vector3 position = transform.LocalPosition();
    Quaternion rotation = transform.LocalRotation();
    Vector3 scale = transform.LocalScale();
    std::string tag(transform.GetTag().Text());
    TakeCounted(in, position, rotation, scale, tag);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
    transform.SetTag(Tag::From(tag));
}

void Encode(SaveWriter& out, const BoxCollider& box) { PutCounted(out, box.center, box.size, box.isTrigger); }
void Decode(SaveReader& in, BoxCollider& box) { TakeCounted(in, box.center, box.size, box.isTrigger); }

void Encode(SaveWriter& out, const SphereCollider& sphere) {
    PutCounted(out, sphere.center, sphere.radius, sphere.isTrigger);
}
void Decode(SaveReader& in, SphereCollider& sphere) { TakeCounted(in, sphere.center, sphere.radius, sphere.isTrigger); }

void Encode(SaveWriter& out, const CapsuleCollider& capsule) {
    PutCounted(out, capsule.center, capsule.radius, capsule.height, capsule.direction, capsule.isTrigger);
}

void Decode(SaveReader& in, CapsuleCollider& capsule) {
    int axis = capsule.direction;
    TakeCounted(in, capsule.center, capsule.radius, capsule.height, axis, capsule.isTrigger);
    if (axis < 0 || axis > 2) throw SaveInvalidDataException("A saved capsule lies along no axis");
    capsule.direction = axis;
}

void Encode(SaveWriter& out, const MeshCollider& collider) {
    out.settings.saveTangents = false;  // Stays off for the rest of this writer's meshes.
    constexpr bool kUnused = false;
    PutCounted(out, collider.sharedMesh, collider.convex, kUnused, collider.isTrigger);
}

void Decode(SaveReader& in, MeshCollider& collider) {
    bool unused = false;
    TakeCounted(in, collider.sharedMesh, collider.convex, unused, collider.isTrigger);
}

void Encode(SaveWriter& out, const PolygonCollider2D& polygon) {
    constexpr bool kPresent = true;
    PutAll(out, kPresent, polygon.isTrigger, polygon.offset, polygon.usedByEffector);
    out.WriteCount(polygon.paths.size());
    for (const std::vector<Vector2>& path : polygon.paths) Put(out, path);
}

void Decode(SaveReader& in, PolygonCollider2D& polygon) {
    if (!in.ReadBool()) return;
    TakeAll(in, polygon.isTrigger, polygon.offset, polygon.usedByEffector);
    for (size_t i = 0, count = in.ReadCount(); i < count; ++i) Take(in, polygon.Path(i));
}

}  // namespace cinder::save_layout
