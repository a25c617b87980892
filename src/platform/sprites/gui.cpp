/*
 * Gathers labels, text and textures into one shared list during a step, and hands them to the
 * painter from back to front. The list is emptied on the first access in a new step, so a caller
 * has to ask again in each step for its item to stay on the screen.
 */
#include "platform/sprites/gui.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/sprites/art.h"
#include "platform/sprites/draw_list.h"

namespace cinder {
namespace {

struct GuiItem {
    int depth;
    Affine place;
    Color color;
    const Drawing* drawing;
    TextLayout text;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

/// What was asked for in the latest step.
struct GuiItems final : Service {
    std::vector<GuiItem>& Current() {
        if (step != Time::StepCount()) items.clear();
        step = Time::StepCount();
        return items;
    }

    std::vector<GuiItem> items;
    std::int64_t step = 0;
};

}  // namespace

void Gui::Label(Rect area, std::string_view text, Color color, int depth, float lineHeight) {
    // Text is laid out at kLineHeight, 100 to a line, and then scaled. A lineHeight of 24 gives k
    // = 0.24, so an area 240 wide wraps at 1000.
    const float k = lineHeight / kLineHeight;
    GuiItem item{depth, Affine::Move(area.x, area.y) * Affine::Scale(k, k), color, nullptr, {}};
    item.text.Set(text, {.wrap = area.width / k});
    Shared<GuiItems>().Current().push_back(std::move(item));
}

void Gui::Text(Vector2 point, TextAnchor anchor, std::string_view text, Color color, float lineHeight) {
    const float k = lineHeight / kLineHeight;
    GuiItem item{0, Affine::Move(point.x, point.y) * Affine::Scale(k, k), color, nullptr, {}, anchor};
    item.text.Set(text, {});
    Shared<GuiItems>().Current().push_back(std::move(item));
}

void Gui::DrawTexture(Rect area, SpriteName sprite, Color color, int depth) {
    const Drawing* drawing = Shared<Art>().Find(sprite);
    if (!drawing) return;
    const Box& box = drawing->bounds;
    // Applied from right to left: the top left of the drawing's bounds goes to the origin, the
    // bounds are stretched to the area, and the result is moved into place.
    const Affine place = Affine::Move(area.x, area.y) *
                         Affine::Scale(area.width / box.width, area.height / box.height) *
                         Affine::Move(-box.left, -box.top);
    Shared<GuiItems>().Current().push_back({depth, place, color, drawing, {}});
}

void Gui::Paint(Painter& painter) {
    std::vector<GuiItem>& items = Shared<GuiItems>().Current();
    // Greater depths are painted first and so lie behind. The sort must be stable, so that among
    // equal depths the later request stays on top.
    std::ranges::stable_sort(items, std::greater(), &GuiItem::depth);
    for (const GuiItem& item : items) {
        if (item.drawing) painter.Add(item.drawing->picture, item.place, item.color);
        item.text.Draw(painter, item.place, item.anchor, item.color);
    }
}

}  // namespace cinder
