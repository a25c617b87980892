#include "game/menus/points_display.h"

#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

void PointsDisplay::Read(Reader& reader) {
    reader.Field("text", text);
    reader.Field("badge", badge);
}

void PointsDisplay::Show(int points) const {
    text->SetText(Concat(points));
    if (!badge) return;
    // Only the badge's mark goes at 0; its count stays, showing the 0.
    badge->Get<Renderer>()->SetEnabled(points >= 1);
    badge->GetInChildren<TextMesh>()->SetText(Concat(points));
}

}  // namespace cinder
