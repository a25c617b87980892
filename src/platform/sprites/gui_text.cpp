/*
 * Turns a script's text into a fresh Gui request at each OnGUI message.
 */
#include "platform/sprites/gui_text.h"

#include "platform/engine/prelude.h"
#include "platform/sprites/gui.h"

namespace cinder {

void GUIText::Describe(ScriptType<GUIText>& type) {
    type.Field("text", &GUIText::text);
    type.Field("anchor", &GUIText::anchor);
    type.Field("size", &GUIText::size);
    type.On(msg::OnGUI, &GUIText::OnGUI);
}

void GUIText::OnGUI() const {
    // The y axis is turned over: on a screen 1000 high, a y of 0.25 becomes 750 from the top.
    const Vector2 point{Position().x * static_cast<float>(Screen::Width()),
                        (1 - Position().y) * static_cast<float>(Screen::Height())};
    Gui::Text(point, anchor, text, kWhite, size);
}

}  // namespace cinder
