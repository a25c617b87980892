#include "platform/engine/rigidbody.h"

#include "platform/engine/prelude.h"

namespace cinder {

void Rigidbody::Describe(ScriptType<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("radius", &Rigidbody::radius);
    type.Field("gravity", &Rigidbody::gravity);
    type.Field("sleeping", &Rigidbody::sleeping);
    type.On(msg::Animate, &Rigidbody::Move);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    constexpr float kBallInertia = 0.4f;
    Vector3 change = force;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) change *= kStepSeconds;
    if (mode == ForceMode::Force || mode == ForceMode::Impulse) change *= 1 / mass;
    velocity += change;
    angularVelocity += Cross(position - Position(), change) / (kBallInertia * radius * radius);
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping = true;
    velocity = angularVelocity = {};
}

void Rigidbody::Move() {
    if (sleeping) return;
    const float seconds = Time::Delta();
    velocity.y -= gravity * seconds;
    Translate(velocity * seconds, Space::World);
    SetRotation(Quaternion::AngleAxis(angularVelocity.Length() * kDegreesPerRadian * seconds, angularVelocity) *
                Rotation());
}

}  // namespace cinder
