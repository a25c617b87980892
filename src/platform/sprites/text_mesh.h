#pragma once

#include "platform/sprites/renderer.h"
#include "platform/sprites/text_layout.h"

namespace cinder {

/// Shows UTF-8 text. Every change shows at once.
class TextMesh final : public Renderer {
public:
    static void Describe(ScriptType<TextMesh>& type);
    void Draw(Painter& painter) override;

    const std::string& Text() const { return text; }
    void SetText(std::string_view value) { text = value; }
    /// The size that a text would have, in local units.
    Vector2 MeasureString(std::string_view sample) const;
    /// The text's extent in the object's own space.
    Rect Bounds();

    Font font = Font::Display;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float size = 32;  ///< The height of a line, in local units like the next two.
    float wrap = 0;   ///< Longer lines break between words.
    float fit = 0;    ///< Wider text shrinks.
    bool outline = true;

private:
    TextStyle Style() const;
    float UnitsPerPixel(const TextLayout& laidOut) const;

    std::string text;
    TextLayout layout;
};

}  // namespace cinder
