#pragma once

#include <array>
#include <cmath>

#include "platform/engine/maths.h"

namespace cinder {

/// A transform of the drawing plane, whose y points down. The members are in the order of SVG's `matrix`.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;

    static Affine Move(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    /// Counter-clockwise as seen on screen.
    static Affine Turn(float degrees) {
        const float radians = degrees * kRadiansPerDegree;
        const float sine = std::sin(radians), cosine = std::cos(radians);
        return {cosine, -sine, sine, cosine, 0, 0};
    }

    Vector2 operator()(Vector2 point) const { return {a * point.x + c * point.y + x, b * point.x + d * point.y + y}; }

    /// `inner` is applied first.
    Affine operator*(const Affine& inner) const {
        const Vector2 origin = (*this)({inner.x, inner.y});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }

    Affine Inverse() const {
        const float k = 1 / Determinant();
        return {d * k, -b * k, -c * k, a * k, (c * y - d * x) * k, (b * x - a * y) * k};
    }

    float Determinant() const { return a * d - b * c; }
    /// How much longer a step along x, or along y, becomes.
    float StretchX() const { return std::hypot(a, b); }
    float StretchY() const { return std::hypot(c, d); }
};

/// A rectangle of the drawing plane.
struct Box {
    float left = 0, top = 0, width = 0, height = 0;

    float Right() const { return left + width; }
    float Bottom() const { return top + height; }
    Box Grown(float margin) const { return {left - margin, top - margin, width + 2 * margin, height + 2 * margin}; }
    bool Contains(Vector2 point) const {
        return point.x >= left && point.x < Right() && point.y >= top && point.y < Bottom();
    }
};

/// Clockwise from the top left.
inline std::array<Vector2, 4> Corners(const Box& box) {
    return {{{box.left, box.top}, {box.Right(), box.top}, {box.Right(), box.Bottom()}, {box.left, box.Bottom()}}};
}

}  // namespace cinder
