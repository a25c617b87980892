/*
 * Answers overlap and cast queries against the enabled colliders and sends contact messages to
 * scripts. Each collider is reduced to a box core rounded by a radius; Between measures the gap of
 * two such shapes, Sweep uses it to advance one along a path, and CastAll gathers and sorts the
 * hits. Enabling and disabling keep up the shared lists that casts read, and MoveColliders refiles
 * an object's colliders when its layer differs. DetectContacts compares the overlaps of this run
 * with those of the run before.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "platform/engine/active_list.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/short_list.h"

namespace cinder {
namespace {

using Shape = Collider::Shape;

// The widest gap that still counts as contact. Sweep lets it grow with the distance travelled, as
// float positions get coarser: after 99 units it is 1e-3.
constexpr float kTouching = 1e-5f;

/// Every collider switched on, in the order they came; and the same split by layer, so that a cast over a crowd
/// reads only the lists its mask takes in.
struct Colliders final : Service {
    ActiveList<Collider> all;
    std::array<ActiveList<Collider>, kLayerCount> byLayer;
    // Counts up with each enabling and never goes back, so a later collider has the higher number.
    std::uint64_t switchedOn = 0;
};

// A mirrored object has a negative scale; without Abs a half size could turn negative and swap the
// limits of the clamps in ClosestInCore.
Vector3 AbsScale(const Script& script) {
    const Vector3 scale = script.Object()->WorldScale();
    return {Abs(scale.x), Abs(scale.y), Abs(scale.z)};
}

// Turns the point into the box's own frame, clamps it per axis and turns it back. With half size
// (1, 0, 0), a local point (3, 2, 0) becomes (1, 0, 0); with half size zero the answer is the
// centre.
Vector3 ClosestInCore(const Shape& shape, Vector3 point) {
    const Vector3 local = shape.rotation.Inverse() * (point - shape.center), half = shape.halfSize;
    return shape.center + shape.rotation * Vector3{Clamp(local.x, -half.x, half.x), Clamp(local.y, -half.y, half.y),
                                                   Clamp(local.z, -half.z, half.z)};
}

struct Gap {
    float width;      ///< Negative when the shapes overlap.
    Vector3 towards;  ///< From the first shape to the second.
    Vector3 point;    ///< On the second.
};

/// Projects back and forth between the two convex cores, which is exact at once when either is a point.
Gap Between(const Shape& a, const Shape& b) {
    // Bounds the work for cores on which the projections settle slowly; the last pair of points is
    // then used as it is.
    constexpr int kMostRounds = 32;
    Vector3 onB = ClosestInCore(b, a.center), onA = ClosestInCore(a, onB);
    for (int round = 0; round < kMostRounds; ++round) {
        const Vector3 next = ClosestInCore(b, onA);
        if (Distance(next, onB) < kTouching / 10) break;
        onB = next;
        onA = ClosestInCore(a, onB);
    }
    const Vector3 towards = (onB - onA).Normalized();
    // Cores 3 apart with radii 1 and 0.5 leave a gap of 1.5. The contact point lies one radius out
    // from the second core, back towards the first.
    return {Distance(onA, onB) - a.radius - b.radius, towards, onB - towards * b.radius};
}

/// The gap is convex along the path, so stepping by gap over closing speed never passes the first contact.
std::optional<RaycastHit> Sweep(Shape moving, Vector3 direction, float distance, Collider& collider) {
    constexpr int kMostSteps = 32;
    const Shape target = collider.WorldShape();
    const Vector3 start = moving.center;
    float travelled = 0;
    for (int step = 0; step < kMostSteps; ++step) {
        const Gap gap = Between(moving, target);
        // Tested before the direction, so a shape that already touches is hit at distance 0
        // wherever it is heading.
        if (gap.width <= kTouching * (1 + travelled)) return RaycastHit{&collider, gap.point, travelled};
        // The share of each unit travelled that closes the gap: with a gap of 2 and a share of
        // 0.5, the next step is 4 long.
        const float closing = Dot(direction, gap.towards);
        // Moving away or sideways ends the search: a convex gap that is not shrinking here will
        // not shrink further on.
        if (closing <= 0) break;
        travelled += gap.width / closing;
        if (travelled > distance) break;
        // Worked out from the start each time, so that rounding errors do not add up over the
        // steps.
        moving.center = start + direction * travelled;
    }
    return {};
}

std::vector<RaycastHit> CastAll(const Shape& moving, Vector3 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    // Sweep adds up plain lengths, so the direction must have length 1 for `distance` to mean
    // world units.
    direction = direction.Normalized();
    Colliders& colliders = Shared<Colliders>();
    // Each turn takes the lowest set bit as the layer and then clears it: a mask of binary 1010
    // visits layers 1 and 3, and an empty mask visits none.
    for (unsigned layers = mask.bits; layers != 0; layers &= layers - 1)
        for (Collider* collider : colliders.byLayer[std::countr_zero(layers)].All())
            if (const auto hit = Sweep(moving, direction, distance, *collider)) hits.push_back(*hit);
    // Hits of different objects differ in the key, and one object's colliders share a list and keep their order in
    // it: so the hits come out as they would from the list of all.
    std::ranges::stable_sort(
        hits, {}, [](const RaycastHit& hit) { return std::pair(hit.distance, hit.collider->Object()->Id()); });
    return hits;
}

std::optional<RaycastHit> First(const std::vector<RaycastHit>& hits) {
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

// Asked only when a collider is switched on; the answer stands until it is switched on again.
bool ListensForContacts(const Collider& collider) {
    for (const Script* script : collider.Object()->Scripts())
        for (Message message : {msg::OnTriggerEnter, msg::OnTriggerStay, msg::OnTriggerExit, msg::OnCollisionEnter})
            if (script->Class().FindReceiver(message)) return true;
    return false;
}

// One overlap from the listener's side; two colliders that both listen give two of these with the
// roles swapped. The trigger flag takes part in the comparison, so a pair whose flag changes
// counts as a new contact.
struct Contact {
    Ref<Collider> listener, other;
    bool trigger;
    bool operator==(const Contact&) const = default;
};

struct Contacts final : Service {
    ActiveList<Collider> listeners;
    std::vector<Contact> before, now;
};

}  // namespace

void Collider::Describe(ScriptType<Collider>& type) {
    type.Field("center", &Collider::center);
    type.Field("isTrigger", &Collider::isTrigger);
    type.On(msg::OnEnable, [](Collider& self) {
        Colliders& colliders = Shared<Colliders>();
        colliders.all.Add(&self);
        // Remembers the layer it was filed under, so that it can be taken out of the same list
        // even if the object's layer has changed since.
        self.listedOn = self.Layer();
        self.switchedOn = ++colliders.switchedOn;
        colliders.byLayer[self.listedOn].Add(&self);
        if (ListensForContacts(self)) Shared<Contacts>().listeners.Add(&self);
    });
    type.On(msg::OnDisable, [](Collider& self) {
        Colliders& colliders = Shared<Colliders>();
        colliders.all.Remove(&self);
        // Resetting to -1 marks it as unlisted, which also makes MoveColliders pass over it.
        if (self.listedOn >= 0) colliders.byLayer[std::exchange(self.listedOn, -1)].Remove(&self);
        Shared<Contacts>().listeners.Remove(&self);
    });
    type.Order(-1000);  // In place before any script casts.
}

void BoxCollider::Describe(ScriptType<BoxCollider>& type) {
    type.Include<Collider>();
    type.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(ScriptType<SphereCollider>& type) {
    type.Include<Collider>();
    type.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(ScriptType<CapsuleCollider>& type) {
    type.Include<Collider>();
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

Shape BoxCollider::WorldShape() const {
    // Size (2, 1, 1) under scale (-3, 1, 1) gives half size (3, 0.5, 0.5). The radius stays 0, so
    // the corners are sharp.
    return {Object()->TransformPoint(center), Rotation(),
            Scale({Abs(size.x), Abs(size.y), Abs(size.z)}, AbsScale(*this)) / 2};
}

Shape SphereCollider::WorldShape() const {
    const Vector3 scale = AbsScale(*this);
    // A sphere stays round under uneven scale by taking the largest: radius 0.5 under (1, 2, 1)
    // becomes 1. Its core is a single point.
    return {Object()->TransformPoint(center), {}, {}, radius * Max(scale.x, Max(scale.y, scale.z))};
}

Shape CapsuleCollider::WorldShape() const {
    const Vector3 axis = direction == 0 ? kRight : direction == 1 ? kUp : kForward;
    // `kOne - axis` blanks out the long axis, so only the scale across it widens the radius.
    const Vector3 scale = AbsScale(*this), across = Scale(scale, kOne - axis);
    const float worldRadius = radius * Max(across.x, Max(across.y, across.z));
    // The height includes both round ends: height 2 and radius 0.5 leave a core reaching 0.5 each
    // way. A height below twice the radius gives a plain sphere instead of a negative core.
    return {Object()->TransformPoint(center), Rotation(), axis * Max(0.f, height * Dot(scale, axis) / 2 - worldRadius),
            worldRadius};
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    // Two boxes have no radius to subtract, so their gap stops at 0 however deep they overlap; the
    // tolerance takes that in.
    return Between(a.WorldShape(), b.WorldShape()).width <= kTouching;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
    std::vector<Ref<Collider>> found;
    // A cast of length 0 keeps just what the sphere already touches. All distances are then 0, so
    // the sort falls back on object ids.
    for (const RaycastHit& hit : SphereCastAll(center, radius, {}, 0, mask)) found.push_back(hit.collider);
    return found;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float distance,
                                               LayerMask mask) {
    return CastAll({origin, {}, {}, radius}, direction, distance, mask);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float distance,
                                              LayerMask mask) {
    return First(SphereCastAll(origin, radius, direction, distance, mask));
}

std::vector<RaycastHit> Physics::CapsuleCastAll(Vector3 a, Vector3 b, float radius, Vector3 direction, float distance,
                                                LayerMask mask) {
    // The core lies along the local forward axis, which is turned onto b - a: from (0, 0, 0) to
    // (0, 4, 0) the centre is (0, 2, 0) and the core reaches 2 each way.
    const Shape capsule{(a + b) / 2, Quaternion::LookRotation(b - a), kForward * (Distance(a, b) / 2), radius};
    return CastAll(capsule, direction, distance, mask);
}

std::optional<RaycastHit> Physics::CapsuleCast(Vector3 a, Vector3 b, float radius, Vector3 direction, float distance,
                                               LayerMask mask) {
    return First(CapsuleCastAll(a, b, radius, direction, distance, mask));
}

std::optional<RaycastHit> Physics::Raycast(Ray ray, float distance, LayerMask mask) {
    return SphereCast(ray.origin, 0, ray.direction, distance, mask);
}

// The object must already report its new layer, as that is where the colliders are filed. Disabled
// ones are skipped, since OnEnable files them by the layer of that moment.
void MoveColliders(GameObject& object) {
    ShortList<Collider*, 4> moving;
    for (Script* script : object.Scripts())
        if (auto* collider = dynamic_cast<Collider*>(script); collider && collider->listedOn >= 0)
            moving.push_back(collider);
    if (moving.empty()) return;
    // In the order they were switched on, which is theirs in the list of all.
    std::ranges::sort(moving, {}, &Collider::switchedOn);
    Colliders& colliders = Shared<Colliders>();
    for (Collider* collider : moving) {
        colliders.byLayer[collider->listedOn].Remove(collider);
        collider->listedOn = object.Layer();
        colliders.byLayer[collider->listedOn].Add(collider);
    }
}

void DetectContacts() {
    Contacts& contacts = Shared<Contacts>();
    contacts.before.swap(contacts.now);
    contacts.now.clear();
    // All overlaps are collected before any message goes out, so a receiver that switches
    // colliders on or off does not disturb the lists being walked.
    for (Collider* listener : contacts.listeners.All())
        for (Collider* other : Shared<Colliders>().all.All())
            if (other->Object() != listener->Object() && Physics::Overlap(*listener, *other))
                contacts.now.push_back({listener, other, listener->isTrigger || other->isTrigger});

    // An earlier message may have done away with either collider, so both are checked before each
    // send.
    const auto tell = [](const Contact& contact, Message message) {
        if (contact.listener && contact.other) contact.listener->Send(message, contact.other);
    };
    // A trigger pair gets Enter on its first run and Stay on later ones; a solid pair is told only
    // once, on its first.
    for (const Contact& contact : contacts.now) {
        const bool isNew = std::ranges::find(contacts.before, contact) == contacts.before.end();
        if (contact.trigger)
            tell(contact, isNew ? msg::OnTriggerEnter : msg::OnTriggerStay);
        else if (isNew)
            tell(contact, msg::OnCollisionEnter);
    }
    // A collider disabled during an overlap is missing from the new list, so its trigger pair gets
    // Exit here, provided both still exist.
    for (const Contact& contact : contacts.before)
        if (contact.trigger && std::ranges::find(contacts.now, contact) == contacts.now.end())
            tell(contact, msg::OnTriggerExit);
}

}  // namespace cinder
