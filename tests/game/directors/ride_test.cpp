/*
 * Rides through stage 15, which the fixture loads before each test; tests that need other settings
 * or content load it again. Objects are found by tag or by the start of their prefab's name, and
 * long stretches are played inside wait conditions that also steer and heal the cart at every
 * check. On these helpers the tests follow the runners in their lanes, the warnings and shots down
 * the rows, the hints, and what a clear or a wreck saves.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/partner.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

// Stage 15, the ride along the shore on the gun cart.
namespace cinder {
namespace {

class RideTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Load("15");
    }

    // Looked up at each call, since a reload or a restart puts another cart in the scene.
    static Ref<GameObject> Cart() { return Require(tag::PartnerGTag); }
    // Matches the start of the name, so an instance whose name runs on after the prefab's is found
    // too. The pointers own nothing and may dangle after later steps, so take a fresh list before
    // using one.
    static std::vector<GameObject*> Active(PrefabName prefab) {
        std::vector<GameObject*> found;
        for (GameObject* object : AllObjects())
            if (object->IsActive() && object->GetName().Text().starts_with(prefab.Text())) found.push_back(object);
        return found;
    }
    static int Runners() { return static_cast<int>(Active(prefab::LaneUnitPrefab).size()); }
    /// Shoots every runner on the road, as a sure shot would.
    static void ShootAll() {
        for (GameObject* runner : Active(prefab::LaneUnitPrefab)) runner->Send(msg::StruckMessage);
    }
    /// Plays the ride through as a driver who is never worn down; says whether it ended cleared. `said` gets the texts
    /// of the bubbles in the order they came up.
    bool RideThrough(bool untouched, int& hazards, int& bubbles, std::vector<std::string>* said = nullptr) {
        const Ref<GameObject> cart = Cart();
        // Kept to compare addresses and never followed, as a bubble from the last check may be
        // gone by now.
        std::vector<GameObject*> shown;
        return WaitUntil(
            [&] {
                // Comes first because leaving the stage destroys the cart, which the lines below
                // use.
                if (Scenes::Current() == scene::LoadingScene) return true;
                const std::vector<GameObject*> now = Active(prefab::HintPrefab);
                for (GameObject* bubble : now)
                    if (said && std::ranges::find(shown, bubble) == shown.end())
                        said->push_back(bubble->FindChild(ObjectName{"Body/Words"})->Get<TextMesh>()->Text());
                // Replaced, not added to, so a bubble that goes away and comes back is noted as a
                // new one.
                shown = now;
                cart->Get<PlayerHealth>()->FullHeal();
                // Set again at every check because a hit on the way would spoil it; a ride without
                // this line ends with no award.
                if (untouched) cart->Get<Partner>()->untouched = true;
                // Keeps the most seen at once, not a total. The caller has to start both counts at
                // 0, as the maximum includes what they held before.
                hazards = std::max(hazards, static_cast<int>(Active(prefab::RowHazardPrefab).size()));
                bubbles = std::max(bubbles, static_cast<int>(Active(prefab::HintPrefab).size()));
                return false;
            },
            400);
    }
    /// Rides out the first round of runners, to the first warning of the guns.
    void ReachTheGuns(float z) {
        // A failed ASSERT leaves this helper but not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE. The health is refilled throughout, as runners may strike before
        // the guns begin.
        ASSERT_TRUE(WaitUntil(
            [&] {
                HoldCartAt(z);
                Cart()->Get<PlayerHealth>()->FullHeal();
                return !Active(prefab::RowWarningPrefab).empty();
            },
            120));
    }
    // Moves the lead point together with the cart so the two agree in depth. It sets them once, so
    // a wait has to call it at every check to hold them there.
    void HoldCartAt(float z) {
        for (const Ref<GameObject>& mover : {Require(object::RunnerLeadPoint), Cart()}) mover->SetZ(z);
    }
};

TEST_F(RideTest, RunnersLeaveTheirLanesOnlyWhenTheStageCommandsThemToStrike) {
    // The stage commands them: runners strike and leave, and new ones take the lanes they free.
    std::vector<GameObject*> seen;
    int left = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<GameObject*> now = Active(prefab::LaneUnitPrefab);
            // Counts runners that were on the road at the last check and are not now. Since a full
            // road holds three, reaching four means a freed lane was taken again.
            for (GameObject* runner : seen)
                if (std::ranges::find(now, runner) == now.end()) ++left;
            seen = now;
            return left >= 4;
        },
        30));

    // With its commands off, a full road keeps its runners and brings no more, whatever the cart shoots.
    Load("15");
    Wait(5);
    Require(tag::StageStateTag)->Send(msg::DisableCommands);
    Wait(15);
    EXPECT_EQ(Runners(), 3);
    ShootAll();
    Wait(2.5f);
    EXPECT_EQ(Runners(), 3);
}

TEST_F(RideTest, AShotGoesDownTheRowTheCartIsIn) {
    const struct {
        // The first two depths lie near the ends of RowB's stretch: -0.2242429 is still RowB but
        // -0.2 is RowA, and -0.3628643 is still RowB but -0.39 is RowC.
        float z;
        ObjectName row;
        float warningZ;  // over the row's marker
    } cases[] = {
        {-0.2242429f, ObjectName{"RowB"}, 0.06f},
        {-0.3628643f, ObjectName{"RowB"}, 0.06f},
        {-0.2f, ObjectName{"RowA"}, 0.03f},
        {-0.39f, ObjectName{"RowC"}, 0.03f},
    };
    for (const auto& [z, row, warningZ] : cases) {
        SCOPED_TRACE(z);
        Load("15");
        // The first attack finds every row free, so it goes down the cart's own.
        ASSERT_NO_FATAL_FAILURE(ReachTheGuns(z));
        const Vector3 warning = Active(prefab::RowWarningPrefab)[0]->Position();
        const Vector3 marker = Require(row)->Position();
        EXPECT_NEAR(warning.x, marker.x, 1e-4f);
        EXPECT_NEAR(warning.z, marker.z + warningZ, 1e-4f);
    }
}

TEST_F(RideTest, TheShotLeavesFromWhereItsRowsMarkerStandsAsItFires) {
    ASSERT_NO_FATAL_FAILURE(ReachTheGuns(-0.29f));
    const Ref<GameObject> marker = Require(ObjectName{"RowB"});
    // Moved after the warning and before the shot. A shot whose place was fixed at the warning
    // would come out 0.2 away from where it is expected.
    marker->SetX(marker->Position().x - 0.2f);
    ASSERT_TRUE(WaitUntil([] { return !Active(prefab::RowHazardPrefab).empty(); }, 2.2f));
    const Vector3 shot = Active(prefab::RowHazardPrefab)[0]->Position();
    EXPECT_NEAR(shot.x, marker->Position().x + 0.3f, 1e-4f);
    EXPECT_NEAR(shot.z, marker->Position().z, 1e-4f);
}

TEST_F(RideTest, TheShotDownItsRowHurtsTheCartItPasses) {
    ASSERT_NO_FATAL_FAILURE(ReachTheGuns(-0.29f));
    const Ref<PlayerHealth> health = Cart()->Get<PlayerHealth>();
    // ReachTheGuns has just healed the cart and nothing heals it from here on, so any drop below
    // this figure is a hit.
    const int full = health->health;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HoldCartAt(-0.29f);
            return health->health < full;
        },
        5));
    // Runners could lower the health too, so the shot has to be within 0.3 of the cart on the very
    // step the health fell.
    const std::vector<GameObject*> shots = Active(prefab::RowHazardPrefab);
    ASSERT_FALSE(shots.empty()) << "what hurt it was the shot";
    EXPECT_LE(Abs(shots[0]->Position().x - Cart()->Position().x), 0.3f);
}

TEST_F(RideTest, BothRoundsPlayOutAndTheCartLeavesTheStageCleared) {
    const struct {
        bool untouched, hintsOn;
        // A clear raises the progress from 15 to 16 but never lowers it, so a player already at 20
        // stays at 20.
        int progressBefore, progressAfter;
    } cases[] = {{true, true, 15, 16}, {false, true, 15, 16}, {true, false, 20, 20}};
    for (const auto& [untouched, hintsOn, before, after] : cases) {
        SCOPED_TRACE(testing::Message() << untouched << hintsOn << before);
        // The first row earns this award, and without the deletion the second row would find it
        // still saved.
        SaveApi::Delete(save::AwardOnceKey(4));
        SaveApi::Save(save::stageProgress, before);
        Load("15");
        // Set after the load, because the state object belongs to the scene just loaded.
        StageState::Find()->hintsOn = hintsOn;
        int hazards = 0, bubbles = 0;
        std::vector<std::string> said;
        ASSERT_TRUE(RideThrough(untouched, hazards, bubbles, &said));
        EXPECT_GT(hazards, 0);
        EXPECT_EQ(bubbles > 0, hintsOn);
        if (hintsOn) {
            std::vector<std::string> expected;
            // The order of play, not of number: 102 and 103 come between 59 and 61, and 60 follows
            // 104.
            for (int hint : {55, 56, 57, 58, 59, 102, 103, 61, 104, 60, 105, 106, 62})
                expected.push_back(GlobalSettings::Text("hints", hint));
            EXPECT_EQ(said, expected);
        }
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), after);
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), "16");
        EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(4), 0), untouched ? 1 : 0);
    }
}

TEST_F(RideTest, AWreckedCartRestartsTheRideAndSavesNothing) {
    SaveApi::Save(save::stageProgress, 15);
    Wait(5);
    const Ref<GameObject> cart = Cart();
    cart->Send(msg::DamageMessage, 99999);
    // The reference empties when the restart destroys the old cart.
    ASSERT_TRUE(WaitUntil([&] { return !cart; }, 3));
    Step();
    EXPECT_EQ(Scenes::Current().Text(), "15");
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 15);
    EXPECT_FALSE(SaveApi::Exists(save::nextSceneKey));

    int hazards = 0, bubbles = 0;
    // The restarted stage has to be playable to its end; RideThrough looks up the new cart for
    // itself.
    ASSERT_TRUE(RideThrough(false, hazards, bubbles));
    EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 16);
}

TEST_F(RideTest, AFireButtonWithoutItsScriptStopsTheRideAsTheCameraTurnsToTheRoad) {
    AddContent("scenes",
               "Short: {extends: '15', children: {HudCamera/BattleHud/Controls/Actions/Pad/Attack: "
               "{ColorFeedbackButtonA: remove}}}");
    Load("Short");
    EXPECT_NE(FindWithTag(tag::PlayerTag), nullptr) << "the wake does not look for the button";
    EXPECT_TRUE(AudioController::IsPlaying(sound::ConvoyClipC));
    // Start goes on over time: nothing is missed in the first 0.1 seconds, and the error has come
    // by 0.3, so the button is looked for in between.
    Wait(0.1f);
    EXPECT_EQ(TakeErrors("StageDirector15"), 0);
    Wait(0.2f);
    EXPECT_EQ(TakeErrors("StageDirector15 on 'Stage', in Start: used an empty reference to a AttackButton"), 1);
    Wait(4);
    EXPECT_TRUE(Active(prefab::HintPrefab).empty()) << "no first bubble";
    EXPECT_EQ(Runners(), 0) << "no wave";
    engine->Errors().clear();
}

}  // namespace
}  // namespace cinder
