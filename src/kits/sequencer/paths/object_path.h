#pragma once

#include <vector>

#include "platform/engine/maths.h"

namespace cinder {

/// A path that is walked at an even pace. The number of nodes gives its kind: two, a line; three, a quadratic Bezier
/// curve; four, a cubic one (start, end, then the two controls); more, a Catmull-Rom spline whose first and last
/// nodes only guide it.
class ObjectPath {
public:
    void SetNodes(std::vector<Vector3> value);
    const std::vector<Vector3>& Nodes() const { return nodes; }

    /// The point at that share of the length. Beyond the ends, a closed path wraps and an open one stays.
    Vector3 Evaluate(float fraction) const;
    /// The point at the curve's own parameter. On a line, one segment or, closed, two of one length, that is also the
    /// share of its length.
    Vector3 InterpolateRaw(float t) const;
    Vector3 LastNodePosition() const;
    float Length() const { return arcLengths.back(); }

    /// Makes a line or a spline a loop. Throws if the path is closed already.
    void Close();
    void Reverse();
    bool IsClosed() const { return isClosed; }
    bool IsReversed() const { return isReversed; }

    /// The colour, and the segments per node, of the path as an editor would draw it. The game draws no path.
    Color displayColor = kWhite;
    float displayResolution = 20;
    int auxiliarySetting = 0;  ///< Kept for whoever sets it; nothing reads it.

private:
    enum class Kind { Linear, QuadraticBezier, CubicBezier, CatmullRom };

    void Build();
    void CloseSpline();

    Kind kind = Kind::CatmullRom;
    std::vector<Vector3> nodes;
    std::vector<float> arcLengths{0};  ///< From the start, at even steps of the parameter.
    bool isClosed = false, isReversed = false;
};

/// The exact length of a quadratic Bezier curve.
float QuadraticArcLength(Vector3 start, Vector3 control, Vector3 end);

/// Eases towards its latest target over a moment of real time.
class SmoothedRotation {
public:
    SmoothedRotation() = default;
    explicit SmoothedRotation(Quaternion rotation) : start(rotation), target(rotation) {}

    Quaternion Value() const;
    /// Starts from wherever it has got to.
    void SetTarget(Quaternion rotation);

private:
    Quaternion start, target;
    float startTime = 0;
};

}  // namespace cinder
