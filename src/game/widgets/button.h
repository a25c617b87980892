#pragma once

#include <array>

#include "game/input/key_focus.h"
#include "platform/engine/script.h"

namespace cinder {

class Renderer;

/// What every on-screen button shares: it listens to the `UiItem` on its object, and to a key, shows the press and
/// acts. A subclass gives a `Style`, a gate and the action, and calls `type.Include<Button>()` in its `Describe`.
///
/// Content names what shows the press: `tint`, a list of renderers (default: the object's own), and `visual`, the
/// object that shrinks (default: its own).
class Button : public Script, public Focusable {
public:
    enum class Trigger { Press, Release };
    struct Style {
        Trigger trigger = Trigger::Release;
        float shade = 1;         ///< The grey of `tint` while held; 1 leaves the colours alone.
        float pressedScale = 1;  ///< Of `visual`; equal scales leave it alone.
        float restScale = 1;
        bool alwaysRestores = false;  ///< A release undoes the pressed look even when the gate has closed.
        bool plainKeys = false;       ///< Each key-down presses and each key-up releases, whatever came before.
        std::array<Key, 3> keys{};    ///< Any of them presses it.
    };
    static constexpr float kDeepShade = 0.5f, kLightShade = 0.7f, kShrunk = 0.9f;

    /// Binds `Awake`, `OnEnable`, `OnDisable` and `Update`; a subclass with its own `Update` calls `PollKey` there.
    static void Describe(ScriptType<Button>& type);

    void Press();
    virtual void Release();
    /// A button that answers Enter itself takes no focus, so that one press does not act twice.
    bool TakesFocus() const override;

protected:
    explicit Button(const Style& style) : style(style) {}

    /// The gate, tested at the press and again at the release.
    virtual bool IsLive() const { return true; }
    virtual void Act() = 0;
    void ShowPressed(bool pressed);
    void PollKey();
    void TakeOwnLook();

    std::vector<Ref<Renderer>> tint;
    Ref<GameObject> visual;

private:
    void Subscribe();
    void Unsubscribe();

    Style style;
    bool keyTaken = false, liveBefore = false;
};

}  // namespace cinder
