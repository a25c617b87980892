#pragma once

#include "game/input/key_focus.h"
#include "game/menus/screen_flow_controller.h"

namespace cinder {

/// What the menu's buttons share: while the flow is in their state they darken as they are pressed, lighten as they
/// are let go, and act on a click.
/// A subclass gives the gate and the action, and calls `type.Include<MenuControl>()`. Its object needs a `UiItem`.
///
/// Content names what darkens: `tint`, a list of renderers (default: the object's own).
class MenuControl : public Script, public Focusable {
public:
    /// Binds `Awake`, `Start`, `OnEnable` and `OnDisable`; a subclass with its own `Awake` or `Start` calls this one's
    /// first.
    static void Describe(ScriptType<MenuControl>& type);
    bool TakesFocus() const override { return IsLive(); }

protected:
    /// When the control looks for the flow.
    enum class FlowLookUp { AsItWakes, AsItStarts };
    explicit MenuControl(FlowLookUp flowLookUp = FlowLookUp::AsItWakes) : flowLookUp(flowLookUp) {}

    void Awake();
    /// A subclass that binds `Start` calls this first.
    void Start();
    virtual bool IsLive() const = 0;
    virtual void Act() = 0;
    virtual void OnPress();
    virtual void OnClick();
    virtual void OnRelease();
    virtual void ShowPressed(bool down);
    /// For a control that goes back: Esc runs `StepBack`, while the player sees the control. Bind it to `Update`.
    void PollEscape();
    /// What Esc does: by default what a click does.
    virtual void StepBack() { Act(); }

    Ref<ScreenFlowController> controller;
    std::vector<Ref<Renderer>> tint;

private:
    void FindFlow();
    void Subscribe();

    FlowLookUp flowLookUp;
    bool escapeTaken = false;
};

}  // namespace cinder
