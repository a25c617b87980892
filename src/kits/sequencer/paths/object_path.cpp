#include "kits/sequencer/paths/object_path.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

constexpr int kSamplesPerNode = 5;
constexpr float kEasingTime = 0.2f;

/// Which of so many equal sections holds `t`, and how far into it.
std::pair<std::size_t, float> Section(float t, std::size_t count) {
    const float place = t * static_cast<float>(count);
    const float index = Clamp(std::floor(place), 0.f, static_cast<float>(count - 1));
    return {static_cast<std::size_t>(index), place - index};
}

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
    arcLengths = {0};
    if (nodes.size() < 2) return;
    const auto samples = static_cast<float>(kind == Kind::Linear ? nodes.size() - 1 : kSamplesPerNode * nodes.size());
    for (float i = 0; i < samples; ++i)
        arcLengths.push_back(Length() + Distance(InterpolateRaw(i / samples), InterpolateRaw((i + 1) / samples)));
}

Vector3 ObjectPath::InterpolateRaw(float t) const {
    if (nodes.size() < 2) throw Error("a path needs two nodes");
    const float rest = 1 - t;
    if (kind == Kind::QuadraticBezier) return rest * rest * nodes[0] + 2 * rest * t * nodes[1] + t * t * nodes[2];
    if (kind == Kind::CubicBezier)
        return rest * rest * (rest * nodes[0] + 3 * t * nodes[2]) + t * t * (3 * rest * nodes[3] + t * nodes[1]);
    if (kind == Kind::Linear) {
        const auto [k, u] = Section(t, nodes.size() - 1);
        return Lerp(nodes[k], nodes[k + 1], u);
    }
    const auto [k, u] = Section(t, nodes.size() - 3);
    const Vector3 a = nodes[k], b = nodes[k + 1], c = nodes[k + 2], d = nodes[k + 3];
    return 0.5f * ((((3 * (b - c) + d - a) * u + (2 * a - 5 * b + 4 * c - d)) * u + (c - a)) * u + 2 * b);
}

Vector3 ObjectPath::Evaluate(float fraction) const {
    if (nodes.size() < 2) throw Error("a path needs two nodes");
    if (isClosed && (fraction < 0 || fraction > 1)) fraction -= Sign(fraction);
    const float target = Length() * Clamp01(fraction);
    const auto end = std::lower_bound(arcLengths.begin() + 1, arcLengths.end() - 1, target), start = end - 1;
    const float within = *end > *start ? (target - *start) / (*end - *start) : 0;
    return InterpolateRaw((static_cast<float>(start - arcLengths.begin()) + within) /
                          static_cast<float>(arcLengths.size() - 1));
}

Vector3 ObjectPath::LastNodePosition() const {
    if (nodes.empty()) throw Error("the path has no nodes");
    return nodes.back();
}

void ObjectPath::Close() {
    if (isClosed) throw Error("the path is closed already");
    isClosed = true;
    if (kind == Kind::Linear && nodes.front() != nodes.back()) nodes.push_back(nodes.front());
    if (kind == Kind::CatmullRom && nodes.size() > 4) CloseSpline();
    // Measured again at once: until the nodes were next set, the old lengths would put the object in wrong places.
    Build();
}

// The new guides lie along the loop's first and last stretches, so that it passes its start without a kink.
void ObjectPath::CloseSpline() {
    nodes = {nodes.begin() + 1, nodes.end() - 1};
    // Nodes are positions: a loop back to its start gets no second start, whose guide would divide by 0.
    if (nodes.front() != nodes.back()) nodes.push_back(nodes.front());
    const Vector3 first = nodes[0], out = nodes[1] - first, back = nodes[nodes.size() - 2] - first;
    nodes.insert(nodes.begin(), first + back.Normalized() * out.Length());
    nodes.push_back(first + out.Normalized() * back.Length());
}

void ObjectPath::Reverse() {
    std::ranges::reverse(nodes);
    isReversed = !isReversed;
    Build();  // As after a close: the old lengths would put the object in wrong places.
}

float QuadraticArcLength(Vector3 start, Vector3 control, Vector3 end) {
    const Vector3 lead = control - start, bend = start - 2 * control + end;
    if (bend == Vector3{}) return 2 * lead.Length();
    const double a = 4 * Dot(bend, bend), b = 8 * Dot(bend, lead), c = 4 * Dot(lead, lead);
    const double sum = Max(a + b + c, 0.0), spread = 4 * a * c - b * b;
    double length = ((2 * a + b) * std::sqrt(sum) - b * std::sqrt(c)) / (4 * a);
    // For points in a line this term is 0 times the logarithm of 0, and the length would come out as not a number.
    constexpr double kRounding = 1e-6;
    if (spread > kRounding * a * c)
        length += spread / (8 * std::pow(a, 1.5)) *
                  std::log((2 * a + b + 2 * std::sqrt(a * sum)) / (b + 2 * std::sqrt(a * c)));
    return static_cast<float>(length);
}

Quaternion SmoothedRotation::Value() const {
    return Slerp(start, target, Clamp01((Time::Real() - startTime) / kEasingTime));
}

void SmoothedRotation::SetTarget(Quaternion rotation) {
    start = Value();
    startTime = Time::Real();
    target = rotation;
}

}  // namespace cinder
