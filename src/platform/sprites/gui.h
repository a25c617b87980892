#pragma once

#include <string_view>

#include "platform/engine/maths.h"
#include "platform/engine/name.h"
#include "platform/sprites/text_layout.h"

namespace cinder {

class Painter;

/// Draws over all cameras, for one step: call these from `OnGUI`. Rectangles are screen pixels from the top left, and
/// a lower depth is in front.
namespace Gui {
void Label(Rect area, std::string_view text, Color color = kWhite, int depth = 0, float lineHeight = 24);
/// Unwrapped text with its anchor at the point.
void Text(Vector2 point, TextAnchor anchor, std::string_view text, Color color, float lineHeight);
/// `sprite::Solid` gives a plain fill.
void DrawTexture(Rect area, SpriteName sprite, Color color = kWhite, int depth = 0);

void Paint(Painter& painter);
}  // namespace Gui

}  // namespace cinder
