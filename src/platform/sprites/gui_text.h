#pragma once

#include "platform/engine/script.h"
#include "platform/sprites/text_layout.h"

namespace cinder {

/// Text over all cameras. Its object's x and y run from 0 to 1 across the screen, from the lower left.
class GUIText final : public Script {
public:
    static void Describe(ScriptType<GUIText>& type);

    const std::string& Text() const { return text; }
    void SetText(std::string_view value) { text = value; }

    TextAnchor anchor = TextAnchor::UpperLeft;

private:
    void OnGUI() const;

    std::string text;
    float size = 24;  ///< The height of a line, in pixels.
};

}  // namespace cinder
