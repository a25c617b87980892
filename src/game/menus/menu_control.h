#pragma once

#include "game/input/key_focus.h"
#include "game/menus/screen_flow_controller.h"

namespace cinder {

/// What the menu's buttons share: they darken while held and act on a click, whenever the flow is in their state.
/// A subclass gives the gate and the action, and calls `type.Include<MenuControl>()`. Its object needs a `UiItem`.
///
/// Content names what darkens: `tint`, a list of renderers (default: the object's own).
class MenuControl : public Script, public Focusable {
public:
    /// Binds `Awake`, `OnEnable` and `OnDisable`; a subclass with its own `Awake` calls this one's first.
    static void Describe(ScriptType<MenuControl>& type);
    bool TakesFocus() const override { return IsLive(); }

protected:
    void Awake();
    virtual bool IsLive() const = 0;
    virtual void Act() = 0;
    virtual void OnPress();
    virtual void OnClick();
    virtual void ShowPressed(bool down);
    /// For a control that goes back: Esc acts as a click would, while the player sees the control. Bind it to
    /// `Update`.
    void PollEscape();

    Ref<ScreenFlowController> controller;
    std::vector<Ref<Renderer>> tint;

private:
    void Subscribe();

    bool shaded = false, escapeTaken = false;
};

}  // namespace cinder
