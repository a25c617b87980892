/*
 * Supplies the value types for positions, rotations, transforms, colours and layers, with small
 * operations defined in place and heavier ones only declared. Public angles are in degrees, and
 * the axes are x right, y up and z forward. The `Lerp` and `Slerp` functions hold t to [0, 1], so
 * they do not run past either end. A `Quaternion` turns a `Vector3` through `operator*`, and
 * `Matrix::Compose` joins such a turn with scale and position.
 */
#pragma once

#include <bit>

namespace cinder {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRadiansPerDegree = kPi / 180;
inline constexpr float kDegreesPerRadian = 180 / kPi;

constexpr float Abs(float value) { return value < 0 ? -value : value; }
/// Zero counts as positive.
constexpr float Sign(float value) { return value < 0 ? -1.f : 1.f; }
// On a tie, or if either value is NaN, this gives `a`; `Max` does the same.
template <class T>
constexpr T Min(T a, T b) {
    return b < a ? b : a;
}
template <class T>
constexpr T Max(T a, T b) {
    return a < b ? b : a;
}
// Needs `low` no greater than `high`. NaN passes through unchanged.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : high < value ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
// At t = 1 rounding can leave the result a hair off `to`, whereas `MoveTowards` lands on it
// exactly.
constexpr float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
// From 0 to 10 in steps of 3 this gives 3, 6, 9 and then 10. A negative step moves away from the
// target.
constexpr float MoveTowards(float from, float to, float step) {
    return Abs(to - from) <= step ? to : from + Sign(to - from) * step;
}
/// Wraps into [0, length).
float Repeat(float value, float length);
/// The shortest turn between two angles, in (-180, 180].
float DeltaAngle(float from, float to);
/// Nearer than a millionth of the larger, or than a few of the smallest floats.
bool Approximately(float a, float b);

struct Vector2 {
    float x = 0, y = 0;

    float Length() const;
    Vector2 Normalized() const;
    // Exact, component by component; for computed positions, comparing `Distance` with a tolerance
    // is steadier.
    bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * Clamp01(t); }
inline float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
/// The unsigned angle between two directions, in degrees.
float Angle(Vector2 a, Vector2 b);

struct Vector3 {
    float x = 0, y = 0, z = 0;

    float Length() const;
    /// Zero for a vector too short to have a direction.
    Vector3 Normalized() const;
    constexpr Vector2 XY() const { return {x, y}; }
    // The `With` methods return a changed copy and leave this vector alone.
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }
    bool operator==(const Vector3&) const = default;
};
inline constexpr Vector3 kOne{1, 1, 1}, kRight{1, 0, 0}, kLeft{-1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0},
    kForward{0, 0, 1}, kBack{0, 0, -1};
constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
constexpr Vector3 operator*(float k, Vector3 a) { return a * k; }
constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, float k) { return a = a * k; }
// Multiplies component by component, unlike `Dot`, which sums the products.
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Square to both inputs: `kRight` with `kUp` gives `kForward`, and swapping them flips the sign.
// Parallel vectors give zero, which `Slerp` and `LookRotation` use to spot that case.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) { return from + (to - from) * Clamp01(t); }
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
Vector3 MoveTowards(Vector3 from, Vector3 to, float step);
/// Turns the direction and blends the length.
Vector3 Slerp(Vector3 from, Vector3 to, float t);

/// A rotation; the default is none. Angles are degrees, applied z, x, y.
struct Quaternion {
    // Must be of unit length to be a rotation, which the default w of 1 ensures; all zeros would
    // not be one.
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // `up` is only a hint and need not be square to `forward`. A zero `forward` gives no rotation.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
    /// Each in [0, 360).
    Vector3 EulerAngles() const;
    // Flipping the signs inverts only a quaternion of unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q differ although they turn alike.
    bool operator==(const Quaternion&) const = default;
};
// Applies `b` first, then `a`.
Quaternion operator*(Quaternion a, Quaternion b);

/// `Quaternion::Euler`, worked out again only when the angles change to the bit: for a turn asked for every step.
class EulerTurn {
public:
    Quaternion operator()(Vector3 angles) {
        // `known` makes the first call compute, whatever the angles.
        if (!known || !SameBits(angles, last)) {
            turn = Quaternion::Euler(angles);
            last = angles;
            known = true;
        }
        return turn;
    }

private:
    // Unlike `==`, this tells 0 from -0, which costs one more computation, and lets a NaN match
    // the same NaN, which saves one.
    static constexpr bool SameBits(Vector3 a, Vector3 b) {
        return std::bit_cast<unsigned>(a.x) == std::bit_cast<unsigned>(b.x) &&
               std::bit_cast<unsigned>(a.y) == std::bit_cast<unsigned>(b.y) &&
               std::bit_cast<unsigned>(a.z) == std::bit_cast<unsigned>(b.z);
    }

    Vector3 last;
    Quaternion turn;
    bool known = false;
};
// In the header, as every transform of every object goes through it.
constexpr Vector3 operator*(Quaternion rotation, Vector3 vector) {
    const Vector3 axis{rotation.x, rotation.y, rotation.z};
    // Rotates without building a matrix, for unit quaternions only. For 90 degrees about `kUp`,
    // axis y and w are both about 0.707; `kForward` gives a twist of (1.414, 0, 0), and the sum
    // (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is `kRight`.
    const Vector3 twist = Cross(axis, vector) * 2;
    return vector + twist * rotation.w + Cross(axis, twist);
}
// Blends the components and normalizes, so the turn does not run at an even speed; `Slerp` does,
// at a higher cost.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);

/// An affine map: where the three axes and the origin of a local space lie.
struct Matrix {
    Vector3 right = kRight, up = kUp, forward = kForward, origin;

    static Matrix Compose(Vector3 position, Quaternion rotation, Vector3 scale);
    // For directions and offsets, which the origin must not shift; `Point` is for positions.
    constexpr Vector3 Vector(Vector3 v) const { return right * v.x + up * v.y + forward * v.z; }
    constexpr Vector3 Point(Vector3 p) const { return origin + Vector(p); }
};
// Applies `inner` first, as for a child inside its parent. If `outer` doubles sizes and sits at
// (5, 0, 0), an inner origin of (1, 0, 0) lands at (7, 0, 0).
constexpr Matrix operator*(const Matrix& outer, const Matrix& inner) {
    return {outer.Vector(inner.right), outer.Vector(inner.up), outer.Vector(inner.forward), outer.Point(inner.origin)};
}

/// Channels are not clamped.
struct Color {
    // The default is opaque black, not clear.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};
inline constexpr Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kClear{0, 0, 0, 0};
// Tints channel by channel, alpha included; `kWhite` changes nothing.
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

// `x` and `y` are the lowest corner. Of two rectangles that meet at x = 10, only the right one
// contains a point on that edge, and one without width or height contains nothing.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    /// Half-open: the far edges lie outside.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin, direction;
};

inline constexpr int kLayerCount = 32;

/// A set of object layers. In content: a list of layer numbers, or `all`.
struct LayerMask {
    unsigned bits = 0;

    template <class... Layers>
    static constexpr LayerMask Of(Layers... layers) {
        // Layers 0 and 3 give 1 | 8 = 9, and no layers give an empty mask. Each must lie in 0 to
        // 31, as a wider shift is undefined; the same holds for `Has`.
        return {(0u | ... | (1u << layers))};
    }
    constexpr bool Has(int layer) const { return (bits >> layer) & 1; }
};
inline constexpr LayerMask kAllLayers{~0u};

}  // namespace cinder
