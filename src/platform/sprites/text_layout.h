#pragma once

#include <string_view>
#include <vector>

#include "platform/sprites/picture.h"

namespace cinder {

class Painter;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr const char* EnumNames(TextAnchor) {
    return "UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter MiddleRight LowerLeft LowerCenter LowerRight";
}

struct TextStyle {
    Font font = Font::Display;
    float wrap = 0;  ///< In the pixels of `kLineHeight`; 0 for no limit.
    bool outline = true;

    bool operator==(const TextStyle&) const = default;
};

/// Text broken into lines, measured in the pixels of `kLineHeight`.
class TextLayout {
public:
    /// Does nothing if neither has changed.
    void Set(std::string_view newText, const TextStyle& newStyle);
    /// Where the text lies when its anchor is at the origin.
    Box Bounds(TextAnchor anchor) const;
    void Draw(Painter& painter, const Affine& place, TextAnchor anchor, Color color) const;

    const std::vector<Picture>& Lines() const { return lines; }

private:
    void AddParagraph(std::string_view paragraph);

    std::string text;
    TextStyle style;
    std::vector<Picture> lines;
    float width = 0;
};

/// The code point at the front of UTF-8 text, which is taken off. A stray byte counts as one character.
char32_t TakeCharacter(std::string_view& text);

}  // namespace cinder
