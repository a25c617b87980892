/*
 * Breaks text into lines of known width, then places and draws them around an anchor. Set does the
 * measuring and wrapping once and keeps a Picture for each line; Bounds and Draw only read that
 * result, so they can be called with a different anchor without a new layout.
 */
#include "platform/sprites/text_layout.h"

#include <bit>

#include "platform/sprites/draw_list.h"

namespace cinder {
namespace {

// The advance of each printable ASCII character, in hundredths of an em, by font. Measuring from a table gives the
// same game on every machine; the host stretches each line the last percent or two.
constexpr unsigned char kAdvances[][95] = {
    {36, 26, 33, 71, 60, 68, 63, 21, 36, 36, 38, 44, 19, 41, 18, 44, 57, 39, 50, 49, 47, 53, 52, 45,
     51, 52, 21, 22, 54, 47, 54, 50, 85, 55, 61, 60, 62, 59, 58, 71, 71, 41, 47, 56, 51, 81, 65, 64,
     55, 70, 58, 55, 52, 67, 54, 85, 71, 58, 58, 34, 57, 34, 53, 52, 21, 51, 53, 47, 52, 49, 32, 55,
     53, 24, 26, 49, 24, 80, 54, 52, 52, 51, 40, 43, 33, 52, 43, 62, 49, 46, 43, 38, 22, 38, 61},
    {32, 40, 46, 84, 64, 95, 78, 28, 39,  39, 50, 84, 32, 36, 32, 34, 64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 34, 34, 84, 84, 84, 53, 100, 68, 69, 70, 77, 63, 58, 78, 75, 30, 30, 66, 56, 86, 75, 79,
     60, 79, 70, 64, 61, 73, 68, 99, 69,  61, 69, 39, 34, 39, 84, 50, 50, 61, 64, 55, 64, 62, 35, 64,
     63, 28, 28, 58, 28, 97, 63, 61, 64,  64, 41, 52, 39, 63, 59, 82, 59, 59, 53, 64, 34, 64, 84}};

/// An ASCII character about as wide.
char32_t StandIn(char32_t c) {
    if (c < ' ') return ' ';
    if (c <= '~') return c;
    // Has to come before the ranges below, since 'Í' lies between 'À' and 'Ý' and would count as a
    // wide 'U'.
    if (c == U'í' || c == U'Í' || c == U'¡' || c == U'·' || c == U'’') return 'i';
    if (c >= U'À' && c <= U'Ý') return 'U';
    return c <= U'ÿ' ? 'n' : 'M';
}

// `font` picks the row of the table, so the rows must follow the order of Font. StandIn returns
// only ' ' to '~', which keeps the column within 0 to 94.
float Width(std::string_view line, Font font) {
    int hundredths = 0;
    while (!line.empty()) hundredths += kAdvances[static_cast<int>(font)][StandIn(TakeCharacter(line)) - ' '];
    return static_cast<float>(hundredths) / 100 * kEmPerLine * kLineHeight;
}

/// 0 for left, 0.5 for centred, 1 for right; and the same from the top.
Vector2 Alignment(TextAnchor anchor) {
    // Counts on the anchors being listed row by row from the top left: 5 gives (2, 1) / 2, the
    // middle of the right edge.
    const int index = static_cast<int>(anchor);
    return Vector2{static_cast<float>(index % 3), static_cast<float>(index / 3)} / 2;
}

}  // namespace

// Needs at least one byte. The leading ones of the first byte give the length: C3 A9 has two, so 3
// << 6 | 0x29 makes E9, 'é'. A byte that cannot start a character, or one whose character is cut
// short, is returned as it is, so each call moves on.
char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    const bool several = length >= 2 && length <= 4 && length <= text.size();
    char32_t c = several ? lead & (0x7Fu >> length) : lead;
    for (std::size_t i = 1; several && i < length; ++i) c = c << 6 | (text[i] & 0x3F);
    text.remove_prefix(several ? length : 1);
    return c;
}

void TextLayout::Set(std::string_view newText, const TextStyle& newStyle) {
    if (newText == text && newStyle == style) return;
    text = newText;
    style = newStyle;
    lines.clear();
    width = 0;
    // A newline at the very end adds no line, and empty text has none.
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = Min(text.find('\n', start), text.size());
        AddParagraph(std::string_view(text).substr(start, end - start));
    }
}

// Runs at least once, so an empty paragraph still takes up a line. Words are dropped from the end
// until the line fits; a single word wider than `wrap` is left whole and sticks out.
void TextLayout::AddParagraph(std::string_view paragraph) {
    do {
        std::string_view line = paragraph;
        while (style.wrap > 0 && Width(line, style.font) > style.wrap && line.rfind(' ') != line.npos)
            line = line.substr(0, line.rfind(' '));
        const float lineWidth = Width(line, style.font);
        width = Max(width, lineWidth);
        lines.emplace_back(style.outline ? Picture::Kind::OutlinedText : Picture::Kind::Text, std::string(line),
                           Box{0, 0, lineWidth, kLineHeight}.Grown(kLineMargin), style.font);
        paragraph.remove_prefix(Min(line.size() + 1, paragraph.size()));
    } while (!paragraph.empty());
}

Box TextLayout::Bounds(TextAnchor anchor) const {
    const float height = kLineHeight * static_cast<float>(lines.size());
    return {-width * Alignment(anchor).x, -height * Alignment(anchor).y, width, height};
}

void TextLayout::Draw(Painter& painter, const Affine& place, TextAnchor anchor, Color color) const {
    float top = Bounds(anchor).top;
    for (const Picture& line : lines) {
        // Takes the margin off again to get the measured width, so this must match the Grown call
        // in AddParagraph. Each line is aligned by its own width, and a blank one is not drawn but
        // still moves `top` down.
        const float left = -(line.box.width - 2 * kLineMargin) * Alignment(anchor).x;
        if (!line.source.empty()) painter.Add(line, place * Affine::Move(left, top), color);
        top += kLineHeight;
    }
}

}  // namespace cinder
