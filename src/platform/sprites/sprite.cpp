/*
 * Draws a named piece of art whole, partly filled, repeated across the screen, or sliced so that
 * its corners keep their size. The drawing is looked up when first needed and kept until SetSprite
 * changes the name. An attached animator is told when the sprite is shown or hidden, and GetSprite
 * and Sprite::Bounds let it catch up before they answer, since its changes may have been held
 * back.
 */
#include "platform/sprites/sprite.h"

#include <array>

#include "platform/engine/script_type.h"
#include "platform/sprites/art.h"
#include "platform/sprites/draw_list.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

constexpr float kNarrowestTile = 2;  // screen pixels

// Filling from the right or bottom moves the start, which needs the full length and so comes
// before the shrinking. A box from 0 to 100 with a fill of 0.25 from the right becomes 75 to 100.
Box Filled(Box box, float fill, FillFrom from) {
    const bool across = from == FillFrom::Left || from == FillFrom::Right;
    float& start = across ? box.left : box.top;
    float& length = across ? box.width : box.height;
    if (from == FillFrom::Right || from == FillFrom::Bottom) start += length * (1 - fill);
    length *= fill;
    return box;
}

/// One of the three bands of a sliced frame along one axis.
struct Band {
    float from, length;  ///< In the drawing,
    float to, scale;     ///< and where and how large it is shown.
};

// The border is held below half the length, so that the middle stays at least 1 long and can be
// divided by. Corners shrink once they would meet. A length of 100 with border 20 and pixel 0.01,
// shown at size 3, gets corners of 0.2 and a middle of 60 stretched over 2.6.
std::array<Band, 3> Bands(float from, float length, float border, float to, float size, float pixel) {
    border = Min(border, (length - 1) / 2);
    const float corner = Min(border * pixel, size / 2), middle = length - 2 * border;
    const float cornerScale = border > 0 ? corner / border : 0;
    return {{{from, border, to, cornerScale},
             {from + border, middle, to + corner, (size - 2 * corner) / middle},
             {from + length - border, border, to + size - corner, cornerScale}}};
}

}  // namespace

void Sprite::Describe(ScriptType<Sprite>& type) {
    type.Include<Renderer>();
    // Read as a name, so that content naming no drawing is told where.
    type.Property(
        "sprite", [](Sprite& self) { return self.name; }, &Sprite::SetSprite);
    type.Field("pixel", &Sprite::pixel);
    type.Field("width", &Sprite::width);
    type.Field("height", &Sprite::height);
    type.Field("fill", &Sprite::fill);
    type.Field("fillFrom", &Sprite::fillFrom);
    type.Field("flipX", &Sprite::flipX);
    type.Field("repeat", &Sprite::repeat);
    type.Field("parallax", &Sprite::parallax);
    type.On(msg::OnEnable, [](Sprite& self) { self.SetDrawn(true); });
    type.On(msg::OnDisable, [](Sprite& self) { self.SetDrawn(false); });
}

// The flag is kept for an animator that attaches later; one already attached is told directly.
void Sprite::SetDrawn(bool value) {
    value ? Show() : Hide();
    drawn = value;
    if (const Ref<SpriteAnimator> watcher = animator) watcher->SetHidden(!value);
}

void Sprite::CatchUp() const {
    if (const Ref<SpriteAnimator> watcher = animator) watcher->CatchUp();
}

SpriteName Sprite::GetSprite() const {
    CatchUp();
    return name;
}

void Sprite::SetSprite(SpriteName value) {
    if (value == name) return;
    name = value;
    // Forgets the old drawing, so that GetDrawing looks up the new name.
    drawing = nullptr;
    Shared<Art>().Check(name);
}

// Only a found drawing is kept; while the name finds nothing, each call searches again.
const Drawing* Sprite::GetDrawing() { return drawing ? drawing : drawing = Shared<Art>().Find(name); }

// With one of width and height set, the other follows in proportion: a drawing 200 by 100 with
// width 2 and height 0 gets 0.01 on both axes. With both set, it is stretched. A flip shows as a
// negative x.
Vector2 Sprite::PixelSize(const Drawing& art) const {
    const float x = width / art.bounds.width, y = height / art.bounds.height;
    const Vector2 size = x == 0 && y == 0 ? Vector2{pixel, pixel} : Vector2{x != 0 ? x : y, y != 0 ? y : x};
    return {flipX ? -size.x : size.x, size.y};
}

Rect Sprite::Bounds() {
    CatchUp();
    const Drawing* art = GetDrawing();
    if (!art) return {};
    const Vector2 size = PixelSize(*art);
    const Box& box = art->bounds;
    // Drawings have y down and this rectangle has y up, so its lower edge is the negated bottom.
    // Min finds the left edge even when a flip has swapped the two sides.
    return {Min(box.left * size.x, box.Right() * size.x), -box.Bottom() * size.y, box.width * Abs(size.x),
            box.height * size.y};
}

void Sprite::Draw(Painter& painter) {
    const Drawing* art = GetDrawing();
    if (!art) return;
    const Vector2 size = PixelSize(*art);
    const Affine place = Affine::Turn(motion.spin) * Affine::Scale(size.x * motion.scale.x, size.y * motion.scale.y);
    const Box part = Filled(art->picture.box, Clamp01(fill), fillFrom);
    const Color shown = color.WithAlpha(color.a * motion.alpha);
    // For an unturned camera, a parallax of 1 cancels its sideways movement, so the sprite stays
    // put on the screen, and 0 leaves it fixed in the world.
    painter.toScreen.x += painter.view.origin.x * parallax * painter.pixelsPerUnit;

    const Affine whole = painter.toScreen * place;
    // The step from one copy to the next in screen pixels, negative when flipped. Very narrow
    // copies would be needed in huge numbers, and a step of 0 cannot be divided by, so then just
    // one is drawn.
    const float tile = whole.a * art->bounds.width;
    if (!repeat || Abs(tile) < kNarrowestTile) return painter.Add(art->picture, part, place, shown);
    // The number of the copy whose left edge lies closest to the middle of the screen.
    const float nearest = std::round((painter.ScreenSize().x / 2 - whole({art->bounds.left, 0}).x) / tile);
    // The extra copy makes up for that rounding. A screen 1000 wide with copies of 300 gives 3 on
    // each side, 7 in all.
    const float eachSide = std::ceil(painter.ScreenSize().x / Abs(tile) / 2) + 1;
    for (float i = -eachSide; i <= eachSide; ++i)
        painter.Add(art->picture, part, place * Affine::Move((nearest + i) * art->bounds.width, 0), shown);
}

void SlicedSprite::Describe(ScriptType<SlicedSprite>& type) {
    type.Include<Sprite>();
    type.Field("pivot", &SlicedSprite::pivot);
}

void SlicedSprite::Draw(Painter& painter) {
    const Drawing* art = GetDrawing();
    if (!art) return;
    const Box& box = art->picture.box;
    const Rect area = Bounds();
    // Turns the y-up rectangle into a y-down box whose top is the negated upper edge. The fill
    // shortens the box before the bands are laid out, so the frame is squeezed with its corners
    // kept, where a plain sprite is cut off.
    const Box shown = Filled({area.x, -area.y - height, width, height}, Clamp01(fill), fillFrom);
    // Three rows by three columns make nine quads, each moved to the origin, scaled there and
    // moved to its place.
    for (const Band& row : Bands(box.top, box.height, art->border, shown.top, shown.height, pixel))
        for (const Band& column : Bands(box.left, box.width, art->border, shown.left, shown.width, pixel))
            painter.Add(art->picture, {column.from, row.from, column.length, row.length},
                        Affine::Move(column.to, row.to) * Affine::Scale(column.scale, row.scale) *
                            Affine::Move(-column.from, -row.from),
                        color);
}

}  // namespace cinder
