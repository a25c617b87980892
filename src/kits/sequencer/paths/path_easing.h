#pragma once

namespace cinder {

class Reader;

/// One of 41 ways to ease along a path. In content: `Linear`, or a family and a form, as in `[Quad, InOut]`.
struct PathEasing {
    enum class Family { Linear, Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back, Bounce };
    enum class Form { Out, In, InOut, OutIn };

    void Read(Reader& reader);
    float Apply(float progress) const;

    Family family = Family::Linear;
    Form form = Form::Out;
};

constexpr const char* EnumNames(PathEasing::Family) {
    return "Linear Quad Cubic Quart Quint Sine Expo Circ Elastic Back Bounce";
}
constexpr const char* EnumNames(PathEasing::Form) { return "Out In InOut OutIn"; }

}  // namespace cinder
