/*
 * Measures a path once, when its nodes are set, and then turns shares of its length into points.
 * Curves are sampled into a table of parameter and length so far, which `PositionAt` searches;
 * lines keep the lengths of their segments instead. `Close` and `Reverse` edit the nodes without
 * measuring again, so the tables still describe the earlier nodes until `SetNodes` runs. Apart
 * from the path, there is an arc length in closed form and a rotation that eases by the real
 * clock.
 */
#include "kits/sequencer/paths/object_path.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

constexpr int kSamplesPerNode = 5;

}  // namespace

void ObjectPath::SetNodes(std::vector<Vector3> value) {
    nodes = std::move(value);
    kind = nodes.size() == 2   ? Kind::Linear
           : nodes.size() == 3 ? Kind::QuadraticBezier
           : nodes.size() == 4 ? Kind::CubicBezier
                               : Kind::CatmullRom;
    Build();
}

void ObjectPath::Build() {
    if (kind == Kind::Linear) return BuildLine();
    // Four nodes give 20 samples. More would even out the pace, at the cost of a longer search in
    // `PositionAt`.
    const int samples = kSamplesPerNode * static_cast<int>(nodes.size());
    length = 0;
    arcLengths.clear();
    Vector3 previous = InterpolateRaw(0);
    for (int i = 1; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const Vector3 next = InterpolateRaw(t);
        length += Distance(next, previous);
        arcLengths.emplace_back(t, length);
        previous = next;
    }
}

void ObjectPath::BuildLine() {
    const std::size_t segments = nodes.size() - 1;
    segmentLengths.assign(segments, 0);
    segmentStarts.assign(segments, 0);
    length = 0;
    for (std::size_t i = 0; i < segments; ++i) length += segmentLengths[i] = Distance(nodes[i], nodes[i + 1]);
    float before = 0;
    // Adds up the lengths so far as shares of the whole: segments of 3 and 1 would start at 0 and
    // 0.75. A single segment skips the loop, and with it the division.
    for (std::size_t j = 0; j + 1 < segments; ++j) segmentStarts[j + 1] = (before += segmentLengths[j]) / length;
}

Vector3 ObjectPath::InterpolateRaw(float t) const {
    if (kind == Kind::Linear) return LinePositionAt(t);
    const float rest = 1 - t;
    if (kind == Kind::QuadraticBezier)
        return rest * rest * nodes.at(0) + 2 * rest * t * nodes.at(1) + t * t * nodes.at(2);
    if (kind == Kind::CubicBezier)
        return rest * rest * (rest * nodes.at(0) + 3 * t * nodes.at(2)) +
               t * t * (3 * rest * nodes.at(3) + t * nodes.at(1));
    const int sections = static_cast<int>(nodes.size()) - 3;
    // At `t` = 1 the floor gives one section too many, so it is held to the last one, with `u` =
    // 1. Six nodes make 3 sections: `t` = 0.5 gives 1.5, so `k` = 1 and `u` = 0.5, halfway between
    // nodes 2 and 3.
    const int k = Min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    // Fewer than four nodes leave no section, so `k` is negative. `Build` asks for the point at 0,
    // which is how `SetNodes` comes to throw.
    if (k < 0) throw Error(Concat("a spline of ", nodes.size(), " nodes has no point at ", t));
    const float u = t * static_cast<float>(sections) - static_cast<float>(k);
    const auto at = [this, k](int offset) { return nodes.at(static_cast<std::size_t>(k + offset)); };
    const Vector3 a = at(0), b = at(1), c = at(2), d = at(3);
    return 0.5f * ((((3 * (b - c) + d - a) * u + (2 * a - 5 * b + 4 * c - d)) * u + (c - a)) * u + 2 * b);
}

Vector3 ObjectPath::Evaluate(float fraction) const {
    // On a closed path 1.25 becomes 0.25 and -0.25 becomes 0.75. One turn is taken off at most, so
    // 2.5 becomes 1.5.
    if (fraction < 0 || fraction > 1) fraction = isClosed ? fraction + (fraction < 0 ? 1.f : -1.f) : Clamp01(fraction);
    return PositionAt(fraction);
}

Vector3 ObjectPath::PositionAt(float fraction) const {
    if (kind == Kind::Linear) return LinePositionAt(fraction);
    const float target = length * fraction;
    float t0 = 0, l0 = 0;
    // Finds the first sample at or beyond the wanted length and goes back into its span in
    // proportion. Between (0.05, 1.0) and (0.1, 1.5), a target of 1.25 lies halfway, at parameter
    // 0.075.
    for (const auto& [t1, l1] : arcLengths) {
        if (l1 >= target) {
            // Coinciding samples would divide 0 by 0: such a span is taken at its start.
            const float within = l1 > l0 ? (target - l0) / (l1 - l0) : 0;
            return InterpolateRaw(t0 + (t1 - t0) * within);
        }
        t0 = t1;
        l0 = l1;
    }
    // Only a share beyond the end, wrapped once and still beyond, gets here.
    return InterpolateRaw(t0);
}

Vector3 ObjectPath::LinePositionAt(float fraction) const {
    if (nodes.size() < 3) return Lerp(nodes.at(0), nodes.at(1), fraction);
    std::size_t segment = 0;
    // Stops at the last segment that starts before the share; a share exactly on a node counts to
    // the segment that ends there.
    for (std::size_t i = 1; i < segmentStarts.size() && segmentStarts[i] < fraction; ++i) segment = i;
    float distance = length * fraction;
    for (std::size_t i = 0; i < segment; ++i) distance -= segmentLengths[i];
    return Lerp(nodes.at(segment), nodes.at(segment + 1), distance / segmentLengths.at(segment));
}

Vector3 ObjectPath::LastNodePosition() const {
    if (nodes.empty()) throw Error("the path has no nodes");
    return nodes.back();
}

void ObjectPath::Close() {
    if (isClosed) throw Error("the path is closed already");
    isClosed = true;
    // A line that already ends where it starts gets no extra node, which would add a segment of no
    // length.
    if (kind == Kind::Linear && nodes.front() != nodes.back()) nodes.push_back(nodes.front());
    if (kind == Kind::CatmullRom) CloseSpline();
}

// The new guides lie along the loop's first and last stretches, so that it passes its start without a kink.
void ObjectPath::CloseSpline() {
    if (nodes.size() < 3) throw Error(Concat("a spline of ", nodes.size(), " nodes cannot be closed"));
    // Drops the old guides, leaving the nodes the curve passes through.
    nodes = {nodes.begin() + 1, nodes.end() - 1};
    // Nodes are positions, so a loop back to its start gets no second start: its guide would divide 0 by 0 and stand
    // at no number, and so would every point of the path near it.
    if (nodes.front() != nodes.back()) nodes.push_back(nodes.front());
    // Copied out before the insertion below, which shifts every index.
    const Vector3 first = nodes[0], second = nodes[1], beforeLast = nodes[nodes.size() - 2];
    const float toSecond = Distance(first, second), toBeforeLast = Distance(first, beforeLast);
    // For a loop A, B, C, A, this guide lies from A towards C at the distance of B, and the last
    // one from A towards B at the distance of C. The tangents at both ends of the loop then point
    // the same way.
    nodes.insert(nodes.begin(), first + (beforeLast - first) * (toSecond / toBeforeLast));
    nodes.push_back(first + (second - first) * (toBeforeLast / toSecond));
}

void ObjectPath::Reverse() {
    std::ranges::reverse(nodes);
    isReversed = !isReversed;
}

float QuadraticArcLength(Vector3 start, Vector3 control, Vector3 end) {
    const Vector3 lead = control - start, bend = start - 2 * control + end;
    // Without a bend the speed along the curve is constant, and the formula below would divide by
    // `a` = 0. Start 0, control 1 and end 2 give a length of 2.
    if (bend == Vector3{}) return 2 * lead.Length();
    // The squared speed at `t` is `a`t² + `b`t + `c`; the length is the integral of its root from
    // 0 to 1.
    const double a = 4 * Dot(bend, bend), b = 8 * Dot(bend, lead), c = 4 * Dot(lead, lead);
    // Rounding can push the sum just below zero, where the root is not a number.
    const double sum = Max(a + b + c, 0.0), spread = 4 * a * c - b * b;
    double length = ((2 * a + b) * std::sqrt(sum) - b * std::sqrt(c)) / (4 * a);
    // For points in a line this term is 0 times the logarithm of 0, and the length would come out as not a number.
    constexpr double kRounding = 1e-6;
    // Compared with `a * c` rather than a fixed number, so the test does not depend on the curve's
    // size.
    if (spread > kRounding * a * c)
        length += spread / (8 * std::pow(a, 1.5)) *
                  std::log((2 * a + b + 2 * std::sqrt(a * sum)) / (b + 2 * std::sqrt(a * c)));
    return static_cast<float>(length);
}

SmoothedRotation::SmoothedRotation(Quaternion rotation)
    : current(rotation), target(rotation), start(rotation), startTime(Time::Real()) {}

Quaternion SmoothedRotation::Value() {
    const float share = (Time::Real() - startTime) / easingTime;
    // Blends from `start`, not from `current`, so how often this is called does not change the
    // pace. With the default easing time, 0.1 seconds give a share of 0.5.
    current = useSphericalInterpolation ? Slerp(start, target, share) : Lerp(start, target, share);
    return current;
}

void SmoothedRotation::SetTarget(Quaternion rotation) {
    // Must come before the next two lines: it still needs the old start time and target to tell
    // how far the turn has got.
    start = Value();
    startTime = Time::Real();
    target = rotation;
}

}  // namespace cinder
