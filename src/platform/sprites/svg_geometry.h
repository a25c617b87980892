#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sprites/affine.h"

namespace cinder {

/// What is wrong with a drawing's text.
class SvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The numbers of a list such as "1,2 -3.5.5".
std::vector<float> ParseSvgNumbers(std::string_view text);

Affine ParseSvgTransform(std::string_view text);

/// Adds points along an ellipse to `outline`.
void TraceEllipse(Vector2 centre, Vector2 radii, std::vector<Vector2>& outline);

/// Adds points along a path to `outline`. Returns the path with every number set apart, because the rasteriser
/// misreads packed arc flags.
std::string TracePath(std::string_view path, std::vector<Vector2>& outline);

}  // namespace cinder
