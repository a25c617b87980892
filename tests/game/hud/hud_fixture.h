#pragma once

#include "game/hero/hero_controller.h"
#include "game/hud/options_panel.h"
#include "game/input/directional_joystick.h"
#include "game/names/battle.h"
#include "game/names/hud.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {

/// The battle rig with a hero, no director and the controls shown.
class HudFixture : public GameTest {
protected:
    void Enter() {
        Load("Arena");
        hero = FindWithTag<HeroController>(tag::PlayerTag);
        stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
        Wait(0.5f);
    }

    /// The HUD object at the end of that path, active or not.
    Ref<GameObject> Part(std::string_view parent, std::string_view path) {
        return Require(ObjectName::From(parent))->FindDescendant(ObjectName::From(path));
    }
    std::string TextOf(Ref<GameObject> object) { return object->Get<TextMesh>()->Text(); }

    Ref<HeroController> hero;
    Ref<DirectionalJoystick> stick;
};

}  // namespace cinder
