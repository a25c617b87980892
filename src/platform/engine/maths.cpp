/*
 * Holds the maths that needs roots, trigonometry or GLM. Quaternions cross into GLM through
 * `ToGlm`, and products and blends are normalized on the way back, so that rounding does not build
 * up over long chains. Vectors shorter than `kTiny` count as having no direction, and the
 * functions that need one choose a fallback.
 */
#include "platform/engine/maths.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace cinder {
namespace {

constexpr float kTiny = 1e-5f;

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
// GLM's constructor takes w first, while `Quaternion` keeps it last.
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

float WrappedDegrees(double radians) {
    const auto degrees = static_cast<float>(radians * (180 / M_PI));
    // Rounding noise just below zero must not read back as a full turn.
    return degrees < -1e-4f ? degrees + 360 : Max(degrees, 0.f);
}

}  // namespace

float Repeat(float value, float length) {
    const float wrapped = value - std::floor(value / length) * length;
    // A tiny negative value can round up to `length` itself, and a zero length gives NaN; both
    // come out as 0.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

bool Approximately(float a, float b) {
    // The second bound lets zero match itself, as the first is then 0 and the test is strict.
    return Abs(a - b) < Max(1e-6f * Max(Abs(a), Abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

float Vector2::Length() const { return std::sqrt(x * x + y * y); }
Vector2 Vector2::Normalized() const { return Length() > kTiny ? *this / Length() : Vector2{}; }
float Vector3::Length() const { return std::sqrt(Dot(*this, *this)); }
Vector3 Vector3::Normalized() const { return Length() > kTiny ? *this / Length() : Vector3{}; }

float Angle(Vector2 a, Vector2 b) {
    // Rounding can push the product past 1, where `acos` gives NaN. A zero vector yields 90
    // degrees.
    return std::acos(Clamp(Dot(a.Normalized(), b.Normalized()), -1.f, 1.f)) * kDegreesPerRadian;
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float step) {
    const float distance = Distance(from, to);
    return distance <= step || distance == 0 ? to : from + (to - from) * (step / distance);
}

Vector3 Slerp(Vector3 from, Vector3 to, float t) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    Vector3 axis = Cross(a, b);
    if (axis.Length() <= kTiny) {
        if (Dot(a, b) >= 0) return Lerp(from, to, t);
        // Opposite directions have no single axis between them, so one square to `a` is chosen,
        // from whichever reference is not nearly parallel to it.
        axis = Cross(a, Abs(a.y) < 0.9f ? kUp : kRight);
    }
    const float degrees = std::atan2(Cross(a, b).Length(), Dot(a, b)) * kDegreesPerRadian;
    return Quaternion::AngleAxis(degrees * Clamp01(t), axis) * a * Lerp(from.Length(), to.Length(), t);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    return degrees == 0 ? Quaternion{} : FromGlm(glm::angleAxis(degrees * kRadiansPerDegree, ToGlm(axis.Normalized())));
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3{}) return {};
    Vector3 right = Cross(up, forward).Normalized();
    // `up` runs along `forward`, so the right side is `kRight` with its part along `forward`
    // removed: looking straight up, it stays `kRight`.
    if (right == Vector3{}) right = Abs(forward.x) < 0.9f ? Cross(Cross(forward, kRight), forward).Normalized() : kBack;
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Cross(forward, right)), ToGlm(forward))));
}

Vector3 Quaternion::EulerAngles() const {
    const Matrix m = Matrix::Compose({}, *this, kOne);
    const double level = std::hypot(m.forward.x, m.forward.z);
    const float pitch = WrappedDegrees(std::atan2(-m.forward.y, level));
    // Looking straight up or down, yaw and roll turn about the same line, so yaw takes it all:
    // `Euler(90, 30, 10)` reads back as about (90, 20, 0).
    if (level < 1e-4) return {pitch, WrappedDegrees(std::atan2(-m.right.z, m.right.x)), 0};
    return {pitch, WrappedDegrees(std::atan2(m.forward.x, m.forward.z)), WrappedDegrees(std::atan2(m.right.y, m.up.y))};
}

Quaternion operator*(Quaternion a, Quaternion b) { return FromGlm(glm::normalize(ToGlm(a) * ToGlm(b))); }

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    const glm::quat a = ToGlm(from), b = ToGlm(to);
    // A quaternion and its negative are the same rotation; flipping one end takes the shorter way
    // round.
    return FromGlm(glm::normalize(a * (1 - Clamp01(t)) + (glm::dot(a, b) < 0 ? -b : b) * Clamp01(t)));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(from), ToGlm(to), Clamp01(t))));
}

Matrix Matrix::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    return {rotation * kRight * scale.x, rotation * kUp * scale.y, rotation * kForward * scale.z, position};
}

}  // namespace cinder
