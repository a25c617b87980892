#pragma once

#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "support/game_test.h"

namespace cinder {

/// The arena, with the whole rig and the real hero.
class BattleTest : public GameTest {
protected:
    void Enter(std::string_view scene = "Arena") {
        Load(scene);
        Step(2);
        stage = StageState::Find();
        hero = Require(tag::PlayerTag);
    }

    /// The arena with some of its children overridden.
    void EnterWith(const std::string& children) {
        AddContent("scenes", "Variant: {extends: Arena, children: {" + children + "}}");
        Enter("Variant");
    }

    static Ref<GameObject> Named(std::string_view path) { return Require(ObjectName::From(path)); }

    Ref<StageState> stage;
    Ref<GameObject> hero;
};

}  // namespace cinder
