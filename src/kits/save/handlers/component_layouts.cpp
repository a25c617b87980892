/*
 * Stores a scene object's local transform and tag, and its colliders, as short property lists. All
 * but the polygon collider begin with a count, and Decode fills that many properties from the
 * front, so a shorter list leaves the rest of the component untouched. Values land in an object
 * that already exists; creating one is left to the caller.
 */
#include "kits/save/handlers/object_layouts.h"
#include "kits/save/handlers/value_layouts.h"
#include "kits/save/scene/saved_components.h"

namespace cinder::save_layout {

void Encode(SaveWriter& out, const GameObject& transform) {
    PutCounted(out, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(),
               std::string(transform.GetTag().Text()));
}

void Decode(SaveReader& in, GameObject& transform) {
    // TakeCounted needs variables to fill, but these values go through setters, so the count is
    // checked by hand: 2 restores position and rotation and leaves scale and tag.
    const int count = in.ReadByte();
    if (count > 0) transform.SetLocalPosition(in.Read<Vector3>());
    if (count > 1) transform.SetLocalRotation(in.Read<Quaternion>());
    if (count > 2) transform.SetLocalScale(in.Read<Vector3>());
    if (count > 3) transform.SetTag(Tag::From(in.ReadString()));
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
    TakeCounted(in, capsule.center, capsule.radius, capsule.height, capsule.direction, capsule.isTrigger);
}

void Encode(SaveWriter& out, const MeshCollider& collider) {
    // Must come before the mesh is written, because the mesh's Encode picks its channels by these
    // settings.
    out.settings.saveTangents = false;  // Stays off for the rest of this writer's meshes.
    // Holds the third place in the list, so that isTrigger stays fourth.
    constexpr bool kUnused = false;
    PutCounted(out, collider.sharedMesh, collider.convex, kUnused, collider.isTrigger);
}

void Decode(SaveReader& in, MeshCollider& collider) {
    const int count = in.ReadByte();
    if (count == 0) return;
    collider.sharedMesh = nullptr;  // A mesh that cannot be read leaves none, not the old one.
    Take(in, collider.sharedMesh);
    bool unused = false;
    // The mesh used up one of the count, so a stored 2 fills convex alone.
    TakeFirst(in, count - 1, collider.convex, unused, collider.isTrigger);
}

void Encode(SaveWriter& out, const PolygonCollider2D& polygon) {
    constexpr bool kPresent = true;
    PutAll(out, kPresent, polygon.isTrigger, polygon.offset, polygon.usedByEffector);
    out.WriteCount(polygon.paths.size());
    for (const std::vector<Vector2>& path : polygon.paths) Put(out, path);
}

void Decode(SaveReader& in, PolygonCollider2D& polygon) {
    // A flag takes the place of a count here: false ends the read and leaves the collider
    // unchanged.
    if (!in.ReadBool()) return;
    TakeAll(in, polygon.isTrigger, polygon.offset, polygon.usedByEffector);
    for (size_t i = 0, count = in.ReadCount(); i < count; ++i) Take(in, polygon.Path(i));
}

}  // namespace cinder::save_layout
