#pragma once

#include "game/hero/hero_controller.h"
#include "game/input/directional_joystick.h"
#include "game/names/names.h"
#include "game/widgets/button.h"
#include "platform/engine/script_type.h"

namespace cinder {

/// A button that works only while the controls are shown. `Base` is `Button` or one derived from it.
template <class Base>
class HudButton : public Base {
public:
    static void Describe(ScriptType<HudButton>& type) {
        type.template Include<Button>();
        type.On(msg::Start, &HudButton::FindHero);
    }

protected:
    explicit HudButton(const Button::Style& style) : Base(style) {}

    // The ending and stage 29 show some of these buttons with no stick at all: to them it is a stick never shown,
    // so a press there does nothing, with no error.
    bool IsLive() const override { return joystick && joystick->stickEnabled; }
    void FindHero() {
        joystick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
        hero = FindWithTag<HeroController>(tag::PlayerTag);
    }

    Ref<HeroController> hero;

private:
    Ref<DirectionalJoystick> joystick;
};

}  // namespace cinder
