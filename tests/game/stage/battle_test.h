#pragma once

#include <limits>

#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/engine/engine_state.h"
#include "support/game_test.h"

namespace cinder {

/// How many draws the game's generator has made since its state was `from`: each draw moves it on by one odd constant.
inline int DrawsSince(std::uint64_t from) {
    constexpr std::uint64_t kStep = 0x9e3779b97f4a7c15u;
    std::uint64_t inverse = kStep;
    for (int i = 0; i < 5; ++i) inverse *= 2 - kStep * inverse;
    return static_cast<int>((State().random.State() - from) * inverse);
}

/// Keeps the stage's side check off, so that a test's count of the generator's draws, or a stream it was tuned on, is
/// its own.
inline void HoldSideChecks() {
    StageState::Find()->sideBalance.sideCheckPeriod = std::numeric_limits<float>::infinity();
}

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
