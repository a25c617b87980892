#pragma once

#include "platform/sprites/gui_text.h"

namespace cinder {

/// An on-screen log for trying gestures out. It makes itself when first written to.
class GestureDebugText final : public Script {
public:
    static void Describe(ScriptType<GestureDebugText>& type);

    /// Makes the scene's log, if it has none, and its main line.
    static void EnsureCreated();
    /// Adds a line in the lower right corner. All lines go a while after the last.
    static void Log(std::string_view message);
    /// Replaces the second text, if the scene gave one.
    static void LogSecond(std::string_view message);
    /// The next `Log` makes a log of its own, in place of the one made so far.
    void ClearCreatedFlag() { created = false; }

private:
    struct Line {
        Ref<GUIText> text;
        RunHandle clearing;
    };

    void Awake();
    void Show(Line& line, std::string_view text, float seconds);

    Line main, second;
    static inline bool created = false;  ///< Set as a log wakes.
};

}  // namespace cinder
