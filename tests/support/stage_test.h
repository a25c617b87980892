#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "support/game_test.h"

namespace cinder {

/// Whether the saved next scene is one of these, written between bars: "ExtraA|ExtraB".
inline bool LeadsTo(std::string_view scenes) {
    return Concat("|", scenes, "|").find(Concat("|", SaveApi::Load<std::string>(save::nextSceneKey), "|")) !=
           std::string::npos;
}
/// A chapter's end leads to one of the two bonus stages, in turn.
inline bool LeadsToABonusStage() { return LeadsTo("ExtraA|ExtraB"); }

/// A stage played in parts: counts set by hand, a hero who cannot fall, and what a clear and a loss save.
class StageTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static EnemyGroup& Group(EnemyGroupId id) { return StageState::Find()->Group(id); }
    static EnemyGroup& Fighters() { return Group(EnemyGroupId::A); }
    static float WallX(ObjectName wall) { return Require(wall)->Position().x; }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }

    static void Count(EnemyGroupId id, int spawned, int killed, std::optional<int> alive = std::nullopt) {
        Group(id).spawnedCount = spawned;
        Group(id).killedCount = killed;
        if (alive) Group(id).aliveCount = *alive;
    }
    /// Counts every group as beaten, so that the running phase ends in the next step.
    void WinPhase() {
        for (EnemyGroupId id : {EnemyGroupId::A, EnemyGroupId::B, EnemyGroupId::C}) Count(id, 99, 99);
        Step();
    }
    /// Past the opening, with a hero who cannot fall, standing where a fight starts.
    void Enter(const char* scene, float x) {
        Load(scene);
        Wait(2.5f);
        const Ref<PlayerHealth> health = Hero()->Get<PlayerHealth>();
        health->maxHealth = health->health = 1000000;
        Hero()->SetX(x);
        Step();
    }
    bool Reaches(SceneName scene, float seconds) {
        return WaitUntil([scene] { return Scenes::Current() == scene; }, seconds);
    }
    /// A first clear raises the progress and a later one keeps it; both name the next scene (or one of several, as
    /// `LeadsTo` reads them). A loss saves nothing.
    void ExpectClearAndFailSave(const char* stage, const char* next) {
        const int number = std::stoi(stage);
        for (const auto& [before, after] : {std::pair(number, number + 1), std::pair(number + 2, number + 2)}) {
            SaveApi::Save(save::stageProgress, before);
            Load(stage);
            Stage()->Send(msg::StageClear);
            Wait(0.38f);
            EXPECT_EQ(Scenes::Current().Text(), stage) << "the scene changes 0.4 s after the fade";
            ASSERT_TRUE(Reaches(scene::LoadingScene, 0.1f));
            EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
            EXPECT_TRUE(LeadsTo(next)) << SaveApi::Load<std::string>(save::nextSceneKey);
        }
        SaveApi::Save(save::nextSceneKey, std::string("-"));
        Load(stage);
        const Ref<GameObject> fallen = Hero();
        Stage()->Send(msg::StageFail);
        Wait(0.38f);
        EXPECT_TRUE(fallen);
        Wait(0.05f);
        EXPECT_FALSE(fallen) << "the stage starts again";
        EXPECT_EQ(Scenes::Current().Text(), stage);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "-");
    }
};

}  // namespace cinder
