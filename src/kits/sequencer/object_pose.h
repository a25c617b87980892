#pragma once

#include "platform/engine/game_object.h"

namespace cinder {

/// Where an object stands and how it is turned, to be put back later.
struct ObjectPose {
    static ObjectPose Of(const GameObject& object) { return {object.Position(), object.Rotation()}; }
    static ObjectPose LocalOf(const GameObject& object) { return {object.LocalPosition(), object.LocalRotation()}; }

    void ApplyTo(GameObject& object) const {
        object.SetPosition(position);
        object.SetRotation(rotation);
    }
    void ApplyLocallyTo(GameObject& object) const {
        object.SetLocalPosition(position);
        object.SetLocalRotation(rotation);
    }

    Vector3 position;
    Quaternion rotation;
};

}  // namespace cinder
