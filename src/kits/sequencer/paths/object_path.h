#pragma once

#include <utility>
#include <vector>

#include "platform/engine/maths.h"

namespace cinder {

/// A path that is walked at an even pace. The number of nodes gives its kind: two, a line; three, a quadratic Bezier
/// curve; four, a cubic one (start, end, then the two controls); any other number, a Catmull-Rom spline whose first and
/// last nodes only guide it.
///
/// The path is measured when its nodes are set. Closing or reversing it changes only the nodes: positions follow once
/// the nodes are set again.
class ObjectPath {
public:
    /// Throws for a spline of fewer than four nodes.
    void SetNodes(std::vector<Vector3> value);
    const std::vector<Vector3>& Nodes() const { return nodes; }

    /// The point at that share of the length. Beyond the ends, a closed path wraps by one and an open one stays.
    Vector3 Evaluate(float fraction) const;
    /// The point at the curve's own parameter; on a line, at that share of its length.
    Vector3 InterpolateRaw(float t) const;
    Vector3 LastNodePosition() const;
    float Length() const { return length; }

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
    void BuildLine();
    Vector3 PositionAt(float fraction) const;
    Vector3 LinePositionAt(float fraction) const;
    void CloseSpline();

    Kind kind = Kind::CatmullRom;
    std::vector<Vector3> nodes;
    /// Each sampled parameter, with the length of the curve up to it.
    std::vector<std::pair<float, float>> arcLengths;
    float length = 0;
    /// A line's: where each segment starts, as a share of the length (the first's is not used), and its length.
    std::vector<float> segmentStarts, segmentLengths;
    bool isClosed = false, isReversed = false;
};

/// The exact length of a quadratic Bezier curve.
float QuadraticArcLength(Vector3 start, Vector3 control, Vector3 end);

/// Eases towards its latest target over a moment of real time.
class SmoothedRotation {
public:
    SmoothedRotation() = default;
    explicit SmoothedRotation(Quaternion rotation);

    /// Also kept as the current rotation.
    Quaternion Value();
    /// Starts from wherever it has got to.
    void SetTarget(Quaternion rotation);
    /// The target's parts; setting one sets a new target.
    float X() const { return target.x; }
    float Y() const { return target.y; }
    float Z() const { return target.z; }
    float W() const { return target.w; }
    void SetX(float value) { SetTarget({value, target.y, target.z, target.w}); }
    void SetY(float value) { SetTarget({target.x, value, target.z, target.w}); }
    void SetZ(float value) { SetTarget({target.x, target.y, value, target.w}); }
    void SetW(float value) { SetTarget({target.x, target.y, target.z, value}); }

    bool useSphericalInterpolation = true;
    float easingTime = 0.2f;  ///< Real seconds.

private:
    Quaternion current, target, start;
    float startTime = 0;
};

}  // namespace cinder
