/*
 * Computes the easing curves from one table of "in" forms, from which the "out" and "in-out" forms
 * are mirrored. `Eased` deals with the ends, `Linear` and `Spring` first, then splits the enum's
 * number into a family and a form.
 */
#include <cmath>

#include "platform/tween/tween.h"

namespace cinder {
namespace {

// The stiffness is the span squared, so the first arc reaches 1 at t = 1 / 2.75 and each later one
// starts from 1 without a jump.
float BounceOut(float t) {
    constexpr float kStiffness = 7.5625f, kSpan = 2.75f;
    const auto arc = [t](float middle, float floor) { return kStiffness * (t - middle) * (t - middle) + floor; };
    if (t < 1 / kSpan) return arc(0, 0);
    if (t < 2 / kSpan) return arc(1.5f / kSpan, 0.75f);
    if (t < 2.5f / kSpan) return arc(2.25f / kSpan, 0.9375f);
    return arc(2.625f / kSpan, 0.984375f);
}

/// The "in" form of each family of three, in the order of `Ease`.
constexpr float (*kEaseIns[])(float) = {
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return 1 - BounceOut(1 - t); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f); },
};

}  // namespace

float Eased(Ease ease, float t) {
    // The ends are returned exactly, since a curve such as the exponential one does not start at
    // 0.
    if (t <= 0 || t >= 1 || ease == Ease::Linear) return Clamp01(t);
    if (ease == Ease::Spring) return 1 - (1 - t) * (1 - t) * std::cos(t * t * 3.5f * kPi);
    // `Linear` and `Spring` sit between the families, so numbers past them shift by two:
    // `BounceIn`, 23, becomes 21, which is family 7, form 0.
    const int index = static_cast<int>(ease) - (ease > Ease::Spring ? 2 : 0);
    if (index < 0 || index / 3 >= std::ssize(kEaseIns)) return t;
    const auto in = kEaseIns[index / 3];
    if (index % 3 == 0) return in(t);
    if (index % 3 == 1) return 1 - in(1 - t);
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace cinder
