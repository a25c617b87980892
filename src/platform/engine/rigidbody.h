#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// A force or an acceleration lasts one step; a force or an impulse is divided by the mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
constexpr const char* EnumNames(ForceMode) { return "Force Impulse VelocityChange Acceleration"; }

/// Flies and tumbles freely, like a ball of `radius`. Nothing stops it but `Sleep`.
class Rigidbody final : public Script {
public:
    static void Describe(ScriptType<Rigidbody>& type);

    /// Wakes the body. A push off its centre also spins it.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode);
    void Sleep();
    void WakeUp() { sleeping = false; }

    Vector3 velocity, angularVelocity;  ///< The second in radians per second, about its own direction.

private:
    void Move();

    float mass = 1, radius = 0.5f, gravity = 9.81f;
    bool sleeping = false;
};

}  // namespace cinder
