/*
 * Shows laid-out text in an object's local units. The layout works in the pixels of `kLineHeight`,
 * so the wrap is converted on the way in and the result is scaled on the way out. `Bounds` and
 * `Draw` both lay the text out first, since the public fields can change at any time.
 */
#include "platform/sprites/text_mesh.h"

#include "platform/engine/script_type.h"

namespace cinder {

void TextMesh::Describe(ScriptType<TextMesh>& type) {
    type.Include<Renderer>();
    type.Field("text", &TextMesh::text);
    type.Field("font", &TextMesh::font);
    type.Field("anchor", &TextMesh::anchor);
    type.Field("size", &TextMesh::size);
    type.Field("wrap", &TextMesh::wrap);
    type.Field("fit", &TextMesh::fit);
    type.Field("outline", &TextMesh::outline);
}

// With a size of 32, a wrap of 64 becomes two line heights. A size of 0 would divide by zero, so
// it sets no limit.
TextStyle TextMesh::Style() const { return {font, size > 0 ? wrap / size * kLineHeight : 0, outline}; }

float TextMesh::UnitsPerPixel(const TextLayout& laidOut) const {
    const float full = size / kLineHeight, width = laidOut.Bounds(anchor).width;
    // Text 200 units wide with a fit of 100 gets half the full scale.
    return fit > 0 && width * full > fit ? fit / width : full;
}

Vector2 TextMesh::MeasureString(std::string_view sample) const {
    TextLayout trial;
    trial.Set(sample, Style());
    const Box box = trial.Bounds(anchor);
    return Vector2{box.width, box.height} * UnitsPerPixel(trial);
}

Rect TextMesh::Bounds() {
    layout.Set(text, Style());
    const Box box = layout.Bounds(anchor);
    const float k = UnitsPerPixel(layout);
    return {box.left * k, -box.Bottom() * k, box.width * k, box.height * k};
}

void TextMesh::Draw(Painter& painter) {
    layout.Set(text, Style());
    const float k = UnitsPerPixel(layout);
    layout.Draw(painter, Affine::Scale(k, k), anchor, color);
}

}  // namespace cinder
