/*
 * Checks stages 41 and 42 and the Ending scene, mostly by loading a variant that extends the real
 * scene with one object, component or pool taken away. The errors raised, and whether the hero and
 * F exist afterwards, show at which point of Awake or Start the director stopped. TakeErrors
 * removes the errors it counts, so the order of those calls matters: the narrower texts are taken
 * first and what remains is counted last. The final test plays stage 41 through a defeat and a
 * second try.
 */
#include <utility>

#include "game/hero/player_health.h"
#include "game/names/partners.h"
#include "game/names/save_keys.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

// What stage 41 and the closing stage share, and where they differ from the other stages.
namespace cinder {
namespace {

class RideStageTest : public StageTest {};

TEST_F(RideStageTest, TheClosingStageNotesItHasEndedAsItsClearBegins) {
    Load("42");
    const Ref<Script> director = Stage()->GetByClassName("FinalStageDirector");
    EXPECT_FALSE(director->GetField("ended").As<bool>());
    Stage()->Send(msg::StageClear);
    // No step runs between the message and this check, so the flag has to be set while the message
    // is handled, not on a later frame.
    EXPECT_TRUE(director->GetField("ended").As<bool>());
}

TEST_F(RideStageTest, AStageShortOfAPoolItsScheduleSpawnsFromStopsBeforeTheHeroIsHidden) {
    for (const char* stage : {"41", "42"}) {
        AddContent("scenes",
                   Concat("Short", stage, ": {extends: '", stage, "', children: {Pools/EffectPool: remove}}"));
        Load(Concat("Short", stage));
        EXPECT_EQ(TakeErrors("HeroController"), 0) << stage << ": the hero looks for it only at his first grab";
        EXPECT_EQ(TakeErrors("on 'Boss', in Start: there is no pool 'EffectPool'"), 1) << stage << ": the boss too";
        EXPECT_EQ(TakeErrors("PartnerControllerF on 'SkiffCastPrefab0', in Start: there is no pool 'EffectPool'"), 1)
            << stage << ": F too";
        // The boss's and F's errors also name the pool and are already taken out, so the one left
        // over is counted as the stage's own.
        EXPECT_EQ(TakeErrors("EffectPool"), 1) << stage;
        Wait(0.3f);
        EXPECT_TRUE(Hero()->IsActive()) << stage << ": the intro stops before F takes his place";
    }
}

TEST_F(RideStageTest, ARideShortOfWhatItsWakeLooksForStopsThereWithOrWithoutTheHero) {
    const struct {
        const char *stage, *missing, *error;
        // Tells on which side of the hero's making the missing thing is looked for. Here the audio
        // controller alone comes before it; the markers, the camera and the HUD parts come after.
        bool heroMade;
    } shortOf[] = {
        {"41", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag", false},
        {"42", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag", false},
        {"41", "CameraAnchor/AuxMarkerNameA: {active: false}", "AuxMarkerNameA", true},
        {"42", "Ride/CameraAnchor/SectionAnchorNameD: {active: false}", "SectionAnchorNameD", true},
        {"41", "CameraAnchor/FlashB: {Sprite: remove}", "'FlashB' has no renderer", true},
        // The camera, the controls and the walls too are looked for only once F is seated.
        {"41", "CameraRig: {active: false}", "CameraTag", true},
        {"42", "HudCamera/BattleHud/Controls: {active: false}", "HudControlsTag", true},
        {"41", "CameraAnchor/LeftWallMarker: {active: false}", "LeftWallMarker", true},
        {"Ending", "Audio: {children: {Interface: {active: false}}}", "AudioControllerTag", false},
        {"Ending", "HudCamera/BattleHud/OptionsPanel: {active: false}", "OptionsPanelTag", true},
    };
    for (const auto& row : shortOf) {
        SCOPED_TRACE(Concat(row.stage, " ", row.error));
        AddContent("scenes", Concat("Short: {extends: '", row.stage, "', children: {", row.missing, "}}"));
        Load("Short");
        TakeErrors("StageState on 'Stage'");  // it misses the same HUD
        // Exactly one, because the wake stops at the first thing it misses. StageState's error has
        // to be taken first, as it is raised on the same 'Stage' object.
        EXPECT_EQ(TakeErrors("on 'Stage', in Awake: "), 1);
        EXPECT_EQ(FindWithTag(tag::PlayerTag) != nullptr, row.heroMade);
        EXPECT_EQ(FindWithTag(tag::PartnerFTag) != nullptr, row.heroMade) << "F is seated as he is made";
        // Other scripts of the scene may have failed too, and their errors would otherwise be
        // counted in the next row.
        engine->Errors().clear();
    }
}

TEST_F(RideStageTest, TheSkyRoadShortOfItsStagePoolStopsBeforeItsMusic) {
    for (const auto& [stage, director] : {std::pair("41", "StageDirector41"), std::pair("42", "FinalStageDirector")}) {
        AddContent("scenes", Concat("Short: {extends: '", stage, "', children: {Pools/StagePool: remove}}"));
        Load("Short");
        Step();
        EXPECT_GE(TakeErrors(Concat(director, " on 'Stage', in Start: there is no pool 'StagePool'")), 1) << stage;
        EXPECT_FALSE(AudioController::IsPlaying(sound::RideStageMusic)) << stage;
        engine->Errors().clear();
    }
}

TEST_F(RideStageTest, AHeroWithNoCastForTheRideIsNotEvenMade) {
    // Gives hero 13 a prefab of his own, so that the cast is the one thing he lacks.
    AddContent("prefabs", "HeroPrefab13: {extends: HeroPrefab0}");
    SaveApi::Save(save::selectedHero, 13);
    Load("41");
    EXPECT_EQ(TakeErrors("no cast"), 1);
    EXPECT_FALSE(FindWithTag(tag::PlayerTag));
    TakeErrors("");  // the rest of the scene finds neither of them

    // A hero with neither is missed for his own prefab first.
    for (const char* stage : {"41", "42", "Ending"}) {
        // Hero 14 gets no prefab above, so he lacks both. The prefab error with no cast error
        // beside it shows which of the two is looked up first.
        SaveApi::Save(save::selectedHero, 14);
        Load(stage);
        EXPECT_EQ(TakeErrors("no prefab 'HeroPrefab14'"), 1) << stage;
        EXPECT_EQ(TakeErrors("no cast"), 0) << stage;
        TakeErrors("");
    }
}

TEST_F(RideStageTest, AFallenSkiffTriesAgainWithTheHealthItCameIn) {
    // Gives F's health once he is both made and active, and an empty reference until then, so it
    // can serve as a wait condition.
    const auto skiff = [] {
        const Ref<GameObject> found = FindWithTag(tag::PartnerFTag);
        return found && found->IsActive() ? found->Get<PlayerHealth>() : Ref<PlayerHealth>{};
    };
    SaveApi::Save(save::savedHealth, 10);
    Load("41");
    ASSERT_TRUE(WaitUntil([&] { return bool(skiff()); }, 20));
    const Ref<PlayerHealth> first = skiff();
    EXPECT_EQ(first->health, 10);
    // 15 is more than the 10 he came in with, so one blow fells him.
    first->Object()->Send(msg::DamageMessage, 15);
    // The reference turns empty when its object is destroyed, which marks the end of the first
    // try.
    ASSERT_TRUE(WaitUntil([&] { return !first; }, 8));
    ASSERT_TRUE(WaitUntil([&] { return bool(skiff()); }, 20));
    Step();
    // The second skiff starts from the saved 10 again, neither at full health nor with what the
    // blow left.
    EXPECT_EQ(skiff()->health, 10);
}

}  // namespace
}  // namespace cinder
