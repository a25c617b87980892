/*
 * Shapes a share of time with a family of curves and a form that says at which end the curve
 * eases. All forms are built from the ease-in alone, by mirroring and halving it.
 */
#include "kits/sequencer/paths/path_easing.h"

#include <cmath>

#include "platform/engine/reader.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using Family = PathEasing::Family;

float EaseIn(Family family, float t) {
    // Indexed by the family's number, so the order here must match that of `Family`.
    constexpr Ease kIns[] = {Ease::Linear, Ease::QuadIn, Ease::CubicIn,   Ease::QuartIn, Ease::QuintIn, Ease::SineIn,
                             Ease::ExpoIn, Ease::CircIn, Ease::ElasticIn, Ease::BackIn,  Ease::BounceIn};
    return Eased(kIns[static_cast<int>(family)], t);
}

/// Squeezed into half the time, the two that overshoot swing wider.
float HalfEaseIn(Family family, float t) {
    constexpr float kOvershoot = 2.5949095f, kPeriod = 0.45f;
    if (family == Family::Back) return t * t * ((kOvershoot + 1) * t - kOvershoot);
    // At 0 the formula would leave a small remainder, so that case goes to the plain ease-in.
    if (family == Family::Elastic && t > 0) return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / kPeriod);
    return EaseIn(family, t);
}

}  // namespace

void PathEasing::Read(Reader& reader) {
    const Node& node = reader.Source();
    // A bare family leaves the form as it was.
    if (!node.IsList()) return reader.Into(family);
    if (node.items.size() != 2) node.Fail("an easing is [family, form]");
    Reader(node.items[0]).Into(family);
    Reader(node.items[1]).Into(form);
}

float PathEasing::Apply(float t) const {
    if (form == Form::In) return EaseIn(family, t);
    if (form == Form::Out) return 1 - EaseIn(family, 1 - t);
    if (form == Form::InOut) return t < 0.5f ? HalfEaseIn(family, 2 * t) / 2 : 1 - HalfEaseIn(family, 2 - 2 * t) / 2;
    // Eases out to the middle, then in from it: a quadratic at 0.25 gives (1 - 0.25) / 2 = 0.375.
    return (1 + Sign(t - 0.5f) * EaseIn(family, Abs(2 * t - 1))) / 2;
}

}  // namespace cinder
