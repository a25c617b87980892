#pragma once

#include <span>

#include "platform/engine/curve.h"

namespace cinder {

enum class KeyTangentMode { Flat, Smooth, LinearOut, LinearIn, Linear, ConstantOut, ConstantIn, Constant };

/// A curve whose keys can be edited. They are known by index, and stay in order of time.
class TrackCurve {
public:
    TrackCurve() = default;
    explicit TrackCurve(Curve source);

    float Evaluate(float time) const { return curve.Evaluate(time); }
    std::span<const Keyframe> Keys() const { return curve.keys; }
    float FirstKeyTime() const { return curve.keys.empty() ? 0 : curve.keys.front().time; }
    float LastKeyTime() const { return curve.keys.empty() ? duration : curve.keys.back().time; }
    /// The duration if no key comes sooner.
    float NextKeyTime(float time) const;
    /// 0 if no key comes later.
    float PreviousKeyTime(float time) const;
    bool HasKeyAt(float time) const;

    /// A key with flat tangents, which replaces one at about that time.
    std::size_t AddKey(float time, float value);
    void RemoveKey(std::size_t index);
    /// Of keys at about one time, the last stays.
    void RemoveDuplicateKeys();
    /// Gives the key's new index.
    std::size_t SetKeyTime(std::size_t index, float time);
    void SetKeyValue(std::size_t index, float value) { curve.keys.at(index).value = value; }
    void SetTangents(std::size_t index, float in, float out);
    /// A side without a neighbour is not made linear.
    void SetTangents(std::size_t index, KeyTangentMode mode);
    /// Whether the key's two slopes were set apart, as making one side linear does.
    bool IsBroken(std::size_t index) const { return broken.at(index); }
    void SetBroken(std::size_t index, bool value) { broken.at(index) = value; }

    float duration = 10;
    bool useCurrentValueAtStart = false;  ///< The first key takes the member's value when playback reaches it.

private:
    std::size_t Insert(Keyframe key, bool isBroken = false);
    void Erase(std::size_t index);

    Curve curve;
    std::vector<bool> broken;  ///< One for each key, in the same order.
};

}  // namespace cinder
