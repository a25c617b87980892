/*
 * Moves two backdrop tiles by comparing and setting their x alone.
 */
#include "game/directors/scrolling_tiles.h"

#include "platform/engine/prelude.h"

namespace cinder {

void ScrollingTiles::Leapfrog(float anchorX, float width, float margin) const {
    GameObject &a = *tiles[0], &b = *tiles[1];
    if (anchorX > a.Position().x + margin) b.SetX(a.Position().x + width);
    // Reads b where the line above left it, so the order of the two tests matters.
    if (anchorX > b.Position().x + margin) a.SetX(b.Position().x + width);
}

void ScrollingTiles::Scroll(float speed) const {
    for (const Ref<GameObject>& tile : tiles) tile->Translate(kLeft * Time::Delta() * speed);
}

}  // namespace cinder
