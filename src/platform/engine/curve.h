#pragma once

#include <vector>

namespace cinder {

class Reader;

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;  ///< Slopes; an infinite one holds the value until the next key.
};

/// A Hermite curve that holds its end values.
/// In content, a list of keys: [time, value] runs straight to the next key, [time, value, smooth] eases there,
/// [time, value, step] holds, and [time, value, in, out] gives the slopes.
struct Curve {
    void Read(Reader& reader);
    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    std::vector<Keyframe> keys;
};

}  // namespace cinder
