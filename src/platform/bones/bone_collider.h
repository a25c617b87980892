#pragma once

#include "platform/engine/handlers.h"

namespace cinder {

class Collider;

struct BoneContact {
    Ref<GameObject> other;
    Vector3 point;  ///< The point of the other collider's bounds that is nearest to the bone.
    Tag tag;        ///< Of the bone's object.
};

/// Beside a trigger collider on an object that follows a bone. The collider is on only while a clip holds the bone at
/// full scale, and reports what enters it from the layers of `touches`.
class BoneCollider final : public Script {
public:
    static void Describe(ScriptType<BoneCollider>& type);

    Handlers<BoneContact> entered;

private:
    void FollowScale();
    void OnTriggerEnter(Ref<Collider> other);

    LayerMask touches;
};

}  // namespace cinder
