/*
 * Reads a list of keyframes and evaluates the cubic curve through them. Read makes two passes,
 * because a key's default slopes depend on its neighbours: the first stores and checks times and
 * values, the second sets tangents. An infinite tangent marks a step, where Evaluate holds the
 * earlier key's value.
 */
#include "platform/engine/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reader.h"

namespace cinder {

void Curve::Read(Reader& reader) {
    const std::vector<Node>& written = reader.Source().List();
    keys.clear();
    for (const Node& key : written) {
        if (key.List().size() < 2 || key.items.size() > 4)
            key.Fail("a key is [time, value], with a style or two slopes");
        keys.push_back({key.items[0].Float(), key.items[1].Float()});
        if (keys.size() > 1 && keys.back().time < keys[keys.size() - 2].time) key.Fail("keys must be in order of time");
    }
    const auto slope = [this](std::size_t from) {
        const float span = keys[from + 1].time - keys[from].time;
        // Two keys may share a time to make a jump, which gets a slope of 0 instead of a division
        // by zero.
        return span > 0 ? (keys[from + 1].value - keys[from].value) / span : 0;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::vector<Node>& parts = written[i].items;
        const std::string_view style = parts.size() == 3 ? std::string_view(parts[2].Text()) : "";
        if (parts.size() == 4) {
            keys[i].inTangent = parts[2].Float();
            keys[i].outTangent = parts[3].Float();
        } else if (style.empty() || style == "step") {
            if (i > 0) keys[i].inTangent = slope(i - 1);
            if (i + 1 < keys.size()) keys[i].outTangent = style.empty() ? slope(i) : INFINITY;
        } else if (style != "smooth") {
            parts[2].Fail("a key's style is smooth or step");
        }
    }
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Finds the first key later than `time`, so of two keys at the same time the second wins, and
    // span below is above 0.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) return next->value;
    const Keyframe& from = *(next - 1);
    if (next == keys.end() || std::isinf(from.outTangent) || std::isinf(next->inTangent)) return from.value;
    // From (0, 0) to (2, 4) with both slopes 2, time 1 gives t = 0.5: the first term is 4 * 0.25 *
    // 2 = 2 and the slope terms cancel, so the result is 2.
    const float span = next->time - from.time, t = (time - from.time) / span, rest = 1 - t;
    // Written as an offset, so that a flat stretch gives its value exactly.
    return from.value + (next->value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outTangent * rest - next->inTangent * t);
}

}  // namespace cinder
