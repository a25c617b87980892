/*
 * Edits the keys of one animated number. The keys stay sorted by time, and broken holds one flag
 * per key at the same index; Insert and Erase change both lists together, and the other edits go
 * through them. Adding or moving a key can change its index, so callers go on with the index
 * returned. Slopes are worked out from the neighbours as they are at that moment and do not follow
 * later edits.
 */
#include "kits/sequencer/curves/track_curve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/maths.h"

namespace cinder {
namespace {

// Times are compared approximately, so that rounding does not make two keys of one moment.
auto At(float time) {
    return [time](const Keyframe& key) { return Approximately(key.time, time); };
}

// From value 2 at time 1 to value 6 at time 3 the slope is 2. The two times must differ.
float Slope(const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); }

}  // namespace

// The flags are sized from the member because the argument has been moved from. Every key starts
// unbroken.
TrackCurve::TrackCurve(Curve source) : curve(std::move(source)), broken(curve.keys.size()) { duration = LastKeyTime(); }

// Strictly later: with keys at 1 and 2, time 1 gives 2. After the last key it gives the duration.
float TrackCurve::NextKeyTime(float time) const {
    const auto next = std::ranges::upper_bound(curve.keys, time, {}, &Keyframe::time);
    return next == curve.keys.end() ? duration : Min(next->time, duration);
}

// Strictly earlier: with keys at 1 and 2, time 2 gives 1. Before the first key it gives 0.
float TrackCurve::PreviousKeyTime(float time) const {
    const auto next = std::ranges::lower_bound(curve.keys, time, {}, &Keyframe::time);
    return next == curve.keys.begin() ? 0 : Max((next - 1)->time, 0.f);
}

bool TrackCurve::HasKeyAt(float time) const { return std::ranges::any_of(curve.keys, At(time)); }

std::size_t TrackCurve::Insert(Keyframe key, bool isBroken) {
    // Raised to 0 before the search, since doing so after it could break the order. A key at the
    // same time as others goes behind them.
    key.time = Max(key.time, 0.f);
    const auto place = curve.keys.insert(std::ranges::upper_bound(curve.keys, key.time, {}, &Keyframe::time), key);
    const auto index = place - curve.keys.begin();
    broken.insert(broken.begin() + index, isBroken);
    return static_cast<std::size_t>(index);
}

void TrackCurve::Erase(std::size_t index) {
    curve.keys.erase(curve.keys.begin() + static_cast<long>(index));
    broken.erase(broken.begin() + static_cast<long>(index));
}

// The duration is taken before the key is placed: a replaced key still counts at its old time, a new one at 0.
// A replaced key keeps whether its slopes were set apart.
std::size_t TrackCurve::AddKey(float time, float value) {
    const auto old = std::ranges::find_if(curve.keys, At(time));
    const bool replaced = old != curve.keys.end();
    float latest = replaced ? curve.keys.back().time : 0;
    if (!replaced && !curve.keys.empty()) latest = Max(latest, curve.keys.back().time);
    duration = Max(latest, time);
    bool wasBroken = false;
    if (replaced) {
        const auto oldIndex = static_cast<std::size_t>(old - curve.keys.begin());
        // Read before Erase, which shifts the flags.
        wasBroken = broken[oldIndex];
        Erase(oldIndex);
    }
    // The key starts with fresh slopes; of the old one only the flag is kept.
    const std::size_t index = Insert({time, value}, wasBroken);
    duration = Max(duration, curve.keys[index].time);
    return index;
}

// Even when there is no such key, the duration comes back to the latest key.
void TrackCurve::RemoveKey(std::size_t index) {
    if (index < curve.keys.size()) Erase(index);
    duration = LastKeyTime();
}

void TrackCurve::RemoveDuplicateKeys() {
    // Going backwards leaves the indices still to be visited intact. The later of two keys
    // survives and is then compared with the one before it, so a run of three shrinks to its last.
    for (std::size_t i = curve.keys.size(); i-- > 1;)
        if (At(curve.keys[i].time)(curve.keys[i - 1])) Erase(i - 1);
}

// The key keeps its value, slopes and flag. Moving the first of keys at 1, 2 and 3 to 2.5 returns
// index 1. The duration can only grow here. A bad index throws before anything changes.
std::size_t TrackCurve::SetKeyTime(std::size_t index, float time) {
    Keyframe key = curve.keys.at(index);
    const bool wasBroken = broken[index];
    key.time = time;
    Erase(index);
    duration = Max(duration, time);
    return Insert(key, wasBroken);
}

void TrackCurve::SetTangents(std::size_t index, float in, float out) {
    curve.keys.at(index).inTangent = in;
    curve.keys.at(index).outTangent = out;
}

void TrackCurve::SetTangents(std::size_t index, KeyTangentMode mode) {
    using enum KeyTangentMode;
    Keyframe& key = curve.keys.at(index);
    // Left empty at the ends of the curve, where there is no neighbour to measure to.
    std::optional<float> before, after;
    if (index > 0) before = Slope(curve.keys[index - 1], key);
    if (index + 1 < curve.keys.size()) after = Slope(key, curve.keys[index + 1]);

    if (mode == Flat) key.inTangent = key.outTangent = 0;
    // Slopes of 2 and 4 give 3 on both sides. An end key takes its one slope, and a lone key gets
    // 0.
    if (mode == Smooth)
        key.inTangent = key.outTangent = before && after ? (*before + *after) / 2 : before.value_or(after.value_or(0));
    // A side without a neighbour keeps its slope. The flag records that the two sides were set
    // apart.
    if ((mode == LinearIn || mode == Linear) && before) {
        key.inTangent = *before;
        broken[index] = true;
    }
    if ((mode == LinearOut || mode == Linear) && after) {
        key.outTangent = *after;
        broken[index] = true;
    }
    // An infinite slope marks a step: the value holds instead of blending.
    if (mode == ConstantIn || mode == Constant) key.inTangent = INFINITY;
    if (mode == ConstantOut || mode == Constant) key.outTangent = INFINITY;
}

}  // namespace cinder
