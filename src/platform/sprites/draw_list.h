#pragma once

#include <vector>

#include "platform/sprites/picture.h"

namespace cinder {

enum class Blend { Normal, Add, AddSilhouette };

/// A part of a picture, placed on the screen.
struct Quad {
    const Picture* picture;
    Box part;
    Affine toScreen;  ///< From the picture's pixels to the screen's, whose origin is top left.
    Color color;      ///< Each channel in [0, 1].
    Blend blend;
};

/// A frame, back to front. Its pictures are valid until the next step.
struct DrawList {
    Vector2 size;
    Color background = kBlack;
    std::vector<Quad> quads;
    std::vector<Quad> faint;              ///< Left out as clear, though on the screen: perhaps about to fade in.
    std::vector<DrawList> overlays;       ///< Whole frames laid over this one, during a dissolve,
    float opacity = 1;                    ///< each as opaque as it says here.
    std::vector<std::uint64_t> unloaded;  ///< Pictures whose textures are to be freed.
};

/// Replaces the list with what the running engine's cameras see.
void BuildDrawList(DrawList& list);

/// Adds quads to a list. Renderers draw in their object's xy plane, with y down as in a drawing.
class Painter {
public:
    explicit Painter(DrawList& list) : list(list) {}

    /// Skips what is off screen, and sets aside what is clear.
    void Add(const Picture& picture, const Box& part, const Affine& place, Color color);
    void Add(const Picture& picture, const Affine& place, Color color) { Add(picture, picture.box, place, color); }

    /// Where a world point lies on the screen.
    Vector2 Project(Vector3 world) const { return origin + Offset(world - anchor); }
    /// How far a world vector reaches on the screen, at the distance of the object being drawn.
    Vector2 Offset(Vector3 world) const {
        return Vector2{Dot(world, view.right), -Dot(world, view.up)} * pixelsPerUnit;
    }
    Vector2 ScreenSize() const { return list.size; }

    Affine toScreen;  ///< Applied after each quad's own place.
    Color light = kWhite, flash = kBlack;
    bool additive = false;

    Matrix view;     ///< The camera's axes and position.
    Vector3 anchor;  ///< The object's position,
    Vector2 origin;  ///< and where that is on the screen.
    float pixelsPerUnit = 1;

private:
    DrawList& list;
};

}  // namespace cinder
