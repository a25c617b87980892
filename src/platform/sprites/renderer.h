#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Painter;

enum class SortingLayer { Backdrop, Floor, Shadows, Default, Effects, Foreground };
constexpr const char* EnumNames(SortingLayer) { return "Backdrop Floor Shadows Default Effects Foreground"; }

/// Anything that is drawn, while it is enabled: by sorting layer, then order, then far to near.
class Renderer : public Script {
public:
    static constexpr float kShadedLight = 0.5f;

    static void Describe(ScriptType<Renderer>& type);
    virtual void Draw(Painter& painter) = 0;

    void SetAlpha(float alpha) { color.a = alpha; }

    Color color = kWhite;  ///< Multiplies the art; channels up to 2 brighten it.
    Color flash = kBlack;  ///< Added over the whole shape.
    bool additive = false;
    float fade = 1;   ///< Multiplies the alpha as drawn, for whoever fades a group whose colours others set.
    float shade = 0;  ///< Puts the drawing in shadow: 0 not at all, 1 at `kShadedLight` of its light.
    SortingLayer sortingLayer = SortingLayer::Default;
    int order = 0;

protected:
    /// For a subclass that binds `OnEnable` or `OnDisable` itself.
    void Show();
    void Hide();
};

}  // namespace cinder
