#pragma once

#include <cstdint>
#include <string>

#include "platform/sprites/affine.h"

namespace cinder {

enum class Font { Display, Plain };
constexpr const char* EnumNames(Font) { return "Display Plain"; }

/// A line of text is this many pixels high, and its letters' em square this much of it.
inline constexpr float kLineHeight = 100, kEmPerLine = 0.86f;
/// The room around a line for its outline.
inline constexpr float kLineMargin = 12;

/// Something for the host to rasterise, at whatever size it is shown.
struct Picture {
    enum class Kind { Svg, Text, OutlinedText };

    Picture(Kind kind, std::string source, Box box, Font font = Font::Display);

    Kind kind;
    std::string source;  ///< Plain SVG elements, or one line of text.
    Box box;
    Font font;
    std::uint64_t id;  ///< Equal for equal pictures.
};

}  // namespace cinder
