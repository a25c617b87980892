#pragma once

#include "platform/sprites/gui_text.h"

namespace cinder {

/// An on-screen log for trying gestures out. It makes itself when first written to.
class GestureDebugText final : public Script {
public:
    static void Describe(ScriptType<GestureDebugText>& type);

    /// Adds a line in the lower right corner. All lines go a while after the last.
    static void Log(std::string_view message);
    /// Replaces the second text, if the scene gave one.
    static void LogSecond(std::string_view message);

private:
    struct Line {
        Ref<GUIText> text;
        RunHandle clearing;
    };

    void Awake();
    void Show(Line& line, std::string_view text, float seconds);

    Line main, second;
};

}  // namespace cinder
