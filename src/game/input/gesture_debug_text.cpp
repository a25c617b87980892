/*
 * Keeps a short text log on screen, reached through static calls and one instance held in a shared
 * service. A waking log registers itself there and makes its main text if it has none, so a caller
 * can write to it straight after creating it. Both texts are written through `Show`, which also
 * starts the run that blanks them.
 */
#include "game/input/gesture_debug_text.h"

#include "game/names/demos.h"
#include "platform/engine/prelude.h"
#include "platform/engine/service.h"

namespace cinder {
namespace {

constexpr float kMainSeconds = 3, kSecondSeconds = 2;
constexpr float kMarginPixels = 10;

struct SceneDebugText final : Service {
    Ref<GestureDebugText> instance;
};

Routine ClearLater(Ref<GUIText> text, float seconds) {
    co_yield Seconds{seconds};
    text->SetText("");
}

}  // namespace

void GestureDebugText::Describe(ScriptType<GestureDebugText>& type) {
    type.Field(
        "mainText", [](GestureDebugText & self) -> auto& { return self.main.text; });
    type.Field(
        "secondText", [](GestureDebugText & self) -> auto& { return self.second.text; });
    type.On(msg::Awake, &GestureDebugText::Awake);
}

void GestureDebugText::Awake() {
    Shared<SceneDebugText>().instance = this;
    EnsureCreated();
}

void GestureDebugText::EnsureCreated() {
    // A reference, so that the lines below see the new log once its `Awake` has filled the slot.
    // That `Awake` runs this function too, so the outer call then finds `main.text` already made.
    Ref<GestureDebugText>& log = Shared<SceneDebugText>().instance;
    // Made, the log wakes and takes the scene's place at once.
    if (!log) GameObject::Create(object::DebugObjectName.Text())->Add<GestureDebugText>();
    created = true;
    if (log->main.text) return;
    log->main.text = GameObject::Create(object::DebugTextObjectName.Text(), log->Object())->Add<GUIText>();
    log->main.text->SetPosition({1 - kMarginPixels / static_cast<float>(Screen::Width()), 0, 1});
    log->main.text->anchor = TextAnchor::LowerRight;
}

void GestureDebugText::Log(std::string_view message) {
    // A live log, not a flag set once: the log that set it may have gone with its scene, and writing through it
    // would crash.
    Ref<GestureDebugText> log = Shared<SceneDebugText>().instance;
    if (!created || !log) log = GameObject::Create(object::DebugObjectName.Text())->Add<GestureDebugText>();
    log->Show(log->main, Concat(log->main.text->Text(), message, '\n'), kMainSeconds);
}

void GestureDebugText::LogSecond(std::string_view message) {
    const Ref<GestureDebugText> log = Shared<SceneDebugText>().instance;
    if (log && log->second.text) log->Show(log->second, message, kSecondSeconds);
}

void GestureDebugText::Show(Line& line, std::string_view text, float seconds) {
    line.text->SetText(text);
    // Without the stop, an older run would blank newer text early: main lines written at 0 and 2
    // seconds both go at 5, not at 3.
    line.clearing.Stop();
    line.clearing = StartRoutine(ClearLater(line.text, seconds));
}

}  // namespace cinder
