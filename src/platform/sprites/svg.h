#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sprites/svg_geometry.h"

namespace cinder {

/// Colour names to be replaced by other colours.
using Recolors = std::map<std::string, std::string, std::less<>>;

/// A drawing as its author wrote it (docs/art.md).
struct SvgSource {
    std::string shapes;
    float outline = 3;
    Recolors colors;
    std::optional<Box> box;
    float border = 0;
};

/// Where the drawings that a drawing uses are looked up.
class SvgNames {
public:
    virtual ~SvgNames() = default;
    virtual const SvgSource* FindSource(std::string_view name) = 0;
};

/// Plain SVG elements that any rasteriser reads, and the room they take.
struct PlainSvg {
    std::string elements;
    Box bounds;
};

/// Resolves palette names, gradients and `use`. `colors` wins over the drawing's own. Throws SvgError.
PlainSvg CompileSvg(const SvgSource& source, const Recolors& colors, SvgNames& names);

}  // namespace cinder
