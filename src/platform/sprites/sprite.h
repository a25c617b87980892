#pragma once

#include "platform/sprites/renderer.h"

namespace cinder {

struct Drawing;
class SpriteAnimator;

NAMES(sprite, Solid, Glow);

enum class FillFrom { Left, Right, Bottom, Top };
constexpr const char* EnumNames(FillFrom) { return "Left Right Bottom Top"; }

/// Shows one drawing of `content/art`.
class Sprite : public Renderer {
public:
    static void Describe(ScriptType<Sprite>& type);
    void Draw(Painter& painter) override;

    SpriteName GetSprite() const;
    /// An unknown name is reported once and shows nothing.
    void SetSprite(SpriteName value);
    /// The drawing's extent in the object's own space.
    virtual Rect Bounds();

    float pixel = 0.001f;         ///< Local units per pixel of the drawing,
    float width = 0, height = 0;  ///< unless one of these is set.
    float fill = 1;               ///< How much of the drawing shows: for bars and cool-downs.
    FillFrom fillFrom = FillFrom::Left;
    bool flipX = false, repeat = false;
    float parallax = 0;

    /// What a `SpriteAnimator` does to the drawing, leaving the object and its colour to scripts.
    struct Motion {
        Vector2 scale{1, 1};
        float spin = 0, alpha = 1;
    } motion;

protected:
    const Drawing* GetDrawing();

private:
    friend SpriteAnimator;

    Vector2 PixelSize(const Drawing& art) const;
    void SetDrawn(bool value);
    /// What an animator left undone while the sprite was hidden is done before anyone sees it.
    void CatchUp() const;

    SpriteName name;
    const Drawing* drawing = nullptr;
    /// The animator told whether the sprite is drawn, so that it may leave it alone while it is not.
    Ref<SpriteAnimator> animator;
    bool drawn = false;
};

/// A frame that stretches to `width` by `height` but keeps its corners.
class SlicedSprite final : public Sprite {
public:
    static void Describe(ScriptType<SlicedSprite>& type);
    void Draw(Painter& painter) override;
    Rect Bounds() override { return {-width * pivot.x, -height * pivot.y, width, height}; }

    Vector2 GetDimensions() const { return {width, height}; }
    void SetDimensions(Vector2 size) { width = size.x, height = size.y; }

    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace cinder
