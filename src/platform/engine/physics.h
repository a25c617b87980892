#pragma once

#include <optional>

#include "platform/engine/script.h"

namespace cinder {

/// A shape that queries can hit while it is enabled. A trigger also reports overlaps, to its own object and the
/// other's, if either has a script that listens.
class Collider : public Script {
public:
    static void Describe(ScriptType<Collider>& type);

    /// The collider in world space: the points within `radius` of a box, which may be flat, a line or a point.
    struct Shape {
        Vector3 center;
        Quaternion rotation;
        Vector3 halfSize;
        float radius = 0;
    };
    virtual Shape WorldShape() const = 0;

    Vector3 center;
    bool isTrigger = false;

private:
    friend void MoveColliders(GameObject& object);

    // A cast reads only the lists of the layers in its mask: this is the one it is in, while switched on.
    int listedOn = -1;
    std::uint64_t switchedOn = 0;  ///< Orders the colliders of one object when they move to another list.
};

class BoxCollider final : public Collider {
public:
    static void Describe(ScriptType<BoxCollider>& type);
    Shape WorldShape() const override;

    Vector3 size = kOne;
};

class SphereCollider final : public Collider {
public:
    static void Describe(ScriptType<SphereCollider>& type);
    Shape WorldShape() const override;

    float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(ScriptType<CapsuleCollider>& type);
    Shape WorldShape() const override;

    float radius = 0.5f, height = 1;
    int direction = 1;  ///< The long axis: 0 x, 1 y, 2 z.
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    float distance = 0;
};

/// Queries report colliders they start inside, exclude nobody but by mask, and answer nearest first (overlaps:
/// oldest object first).
namespace Physics {
inline constexpr float kFar = 1e4f;

std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask mask = kAllLayers);
std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance, LayerMask mask);
std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float distance, LayerMask mask);
/// The capsule runs from `a` to `b`.
std::vector<RaycastHit> CapsuleCastAll(Vector3 a, Vector3 b, float radius, Vector3 direction, float distance,
                                       LayerMask mask);
std::optional<RaycastHit> CapsuleCast(Vector3 a, Vector3 b, float radius, Vector3 direction, float distance,
                                      LayerMask mask);
std::optional<RaycastHit> Raycast(Ray ray, float distance = kFar, LayerMask mask = kAllLayers);
bool Overlap(const Collider& a, const Collider& b);
}  // namespace Physics

}  // namespace cinder
