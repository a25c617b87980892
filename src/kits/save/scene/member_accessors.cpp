/*
 * Builds the table through which scene data reaches a member by the owner's type and the member's
 * name. The constructor registers vector axes, transforms, colliders and meshes; Find then only
 * looks up. Each accessor works on a boxed owner, so one name can lead to a value whose own type
 * is the owner in the next lookup, as with "position" and then "x".
 */
#include "kits/save/scene/member_accessors.h"

#include "kits/save/scene/saved_components.h"

namespace cinder {
namespace {

template <class V>
void AddAxes(MemberAccessors& members) {
    members.Field<V>("x", &V::x);
    members.Field<V>("y", &V::y);
    // The checks drop an axis that the type lacks, where naming it directly would not compile.
    if constexpr (requires { &V::z; }) members.Field<V>("z", &V::z);
    if constexpr (requires { &V::w; }) members.Field<V>("w", &V::w);
}

template <class C>
void AddCollider(MemberAccessors& members) {
    members.Property<Ref<C>>("enabled", &C::IsEnabled, &C::SetEnabled);
    // std::invoke looks through the Ref, so the box holds a handle and a set changes the component
    // itself.
    members.Field<Ref<C>>("isTrigger", &C::isTrigger);
    if constexpr (requires { &C::center; }) members.Field<Ref<C>>("center", &C::center);
    if constexpr (requires { &C::radius; }) members.Field<Ref<C>>("radius", &C::radius);
}

}  // namespace

MemberAccessors::MemberAccessors() {
    // These owners are boxed by value: setting "x" changes only the vector in the box, which must
    // then be set on its own owner to take effect.
    AddAxes<Vector2>(*this);
    AddAxes<Vector3>(*this);
    AddAxes<Quaternion>(*this);

    using Transform = Ref<GameObject>;
    Property<Transform>("position", &GameObject::Position, &GameObject::SetPosition);
    Property<Transform>("rotation", &GameObject::Rotation, &GameObject::SetRotation);
    Property<Transform>("eulerAngles", &GameObject::EulerAngles, &GameObject::SetEulerAngles);
    Property<Transform>("localPosition", &GameObject::LocalPosition, &GameObject::SetLocalPosition);
    Property<Transform>("localRotation", &GameObject::LocalRotation, &GameObject::SetLocalRotation);
    Property<Transform>("localEulerAngles", &GameObject::LocalEulerAngles, &GameObject::SetLocalEulerAngles);
    Property<Transform>("localScale", &GameObject::LocalScale, &GameObject::SetLocalScale);

    AddCollider<SphereCollider>(*this);
    AddCollider<BoxCollider>(*this);
    Field<Ref<BoxCollider>>("size", &BoxCollider::size);
    AddCollider<CapsuleCollider>(*this);
    Field<Ref<CapsuleCollider>>("height", &CapsuleCollider::height);
    Field<Ref<CapsuleCollider>>("direction", &CapsuleCollider::direction);
    AddCollider<MeshCollider>(*this);
    Field<Ref<MeshCollider>>("sharedMesh", &MeshCollider::sharedMesh);
    Field<Ref<MeshCollider>>("convex", &MeshCollider::convex);

    using Polygon = Ref<PolygonCollider2D>;
    AddCollider<PolygonCollider2D>(*this);
    Field<Polygon>("offset", &PolygonCollider2D::offset);
    Field<Polygon>("usedByEffector", &PolygonCollider2D::usedByEffector);
    // Stands for the first path only. The lambda must return a reference, or a set would assign to
    // a copy.
    Field<Polygon>(
        "points", [](Polygon polygon) -> auto& { return polygon->Path(0); });

    using Mesh = std::shared_ptr<saved::Mesh>;
    // The box holds a shared pointer, so a set is seen by every holder of the mesh. The triangle
    // lists are not registered and cannot be named.
    Field<Mesh>("vertices", &saved::Mesh::vertices);
    Field<Mesh>("normals", &saved::Mesh::normals);
    Field<Mesh>("uv", &saved::Mesh::uv);
    Field<Mesh>("uv2", &saved::Mesh::uv2);
    Field<Mesh>("tangents", &saved::Mesh::tangents);
    Field<Mesh>("colors32", &saved::Mesh::colors32);
    Field<Mesh>("bindposes", &saved::Mesh::bindposes);
    Field<Mesh>("boneWeights", &saved::Mesh::boneWeights);
}

const MemberAccessor* MemberAccessors::Find(std::type_index owner, const std::string& name) const {
    // The type must match exactly as boxed: a key for Ref<BoxCollider> does not serve BoxCollider.
    // An unknown pair yields null.
    const auto found = table.find({owner, name});
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace cinder
