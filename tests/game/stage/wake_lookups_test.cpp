/*
 * Checks which tagged objects a prefab takes as it wakes and which as it starts, by giving the tag
 * to an object without the expected script. Each check swaps one tag, makes the prefab, counts the
 * errors and puts everything back, so the cases share a single battle. The second test covers the
 * bell, which accepts such an object and fails only when nothing carries the tag.
 */
#include "battle_test.h"
#include "game/names/combat.h"
#include "game/names/stage_props.h"
#include "platform/engine/clip_player.h"

namespace cinder {
namespace {

class WakeLookupsTest : public BattleTest {
protected:
    WakeLookupsTest() { Enter(); }
};

// A tagged object that carries some other script is no controller, camera or stage: whatever takes that script as it
// wakes or starts stops there, not at the first sound or shake.
TEST_F(WakeLookupsTest, WhatTakesTheControllersOrTheCameraStopsThereWhenTheTaggedObjectLacksTheScript) {
    const Tag effects = tag::AudioControllerTag2, sounds = tag::AudioControllerTag, camera = tag::CameraTag;
    struct Case {
        std::string prefab;
        std::vector<Tag> needs;
        // Looked up in Start, so the prefab must wake without an error and fail at its first step.
        std::vector<Tag> needsAsItStarts;
    };
    const Case cases[] = {
        {"CrateProp", {effects}},
        {"BoilerProp", {effects}},
        {"PlainChest", {effects}},
        {"RattlingCrate", {effects}},
        {"CoveredCart", {effects}},
        {"WindupBox", {effects}},
        {"Watchtower", {effects, sounds, camera}},
        {"CrackingPost", {camera}},
        {"SwingingSign", {camera}},
        {"PowderRow", {camera}},
        {"PowderKeg", {camera}},
        {"SpikeTrap", {camera}},
        {"BouncingBombPrefab", {sounds, camera}},
        {"EnemyUnit01", {sounds, camera}},
        {"EnemyUnit02", {sounds}, {camera}},
        {"EnemyUnit04", {camera}},
        {"EnemyUnit03", {camera}},
        {"EnemyUnit05", {camera}},
        {"BurstPoint", {camera}},
        {"DriftingMinePrefab", {sounds}},
        {"HorologistActor", {sounds}, {camera}},
        {"HeroPrefab", {effects, camera}},
        {"OptionsPanel", {effects}},
        {"ContactBombPrefab", {effects, sounds, camera}},
        {"SpriteBoss", {effects, sounds, camera}},
        {"SpriteBossB", {effects}},
        {"EnemyUnit09", {effects, camera}},
        {"EnemyUnitA", {}, {camera}},
        {"PuppetActor", {tag::StageStateTag}},
        {"EnemyUnitF", {tag::StageStateTag}},
        {"BeaconArmPrefab", {effects, sounds, camera}},
        {"Boss07\nBoss07: {bar: {main: Main, delayed: Delayed}}\nchildren: {Bar: {extends: EnemyBar}}",
         {effects, sounds, camera}},
    };
    const auto check = [this](const Case& c, Tag needed, bool asItStarts) {
        // A prefab text may go on with overrides after a line break; the trace shows just the name
        // before it.
        SCOPED_TRACE(Concat(c.prefab.substr(0, c.prefab.find('\n')), " / ", needed));
        const Ref<GameObject> real = Require(needed);
        // The real object is retagged and not destroyed, so the tag can be given back for the next
        // case.
        real->SetTag(tag::ZoneTagA);
        const Ref<GameObject> standIn = GameObject::Create("StandIn");
        standIn->SetTag(needed);
        const Ref<GameObject> made = Make("extends: " + c.prefab);
        if (asItStarts) {
            EXPECT_EQ(TakeErrors("tagged"), 0) << "it wakes without it";
            Step();
        }
        // The phase is part of the expected text, so a look-up that moves from Awake to Start, or
        // back, fails the test.
        EXPECT_EQ(TakeErrors(Concat(asItStarts ? "in Start" : "in Awake", ": the object tagged ", needed, " has no")),
                  1);
        made->SetActive(false);
        made->Destroy();
        standIn->Destroy();
        // The tag goes back before the step, so that the running battle finds the real object and
        // reports no error.
        real->SetTag(needed);
        Step();
        EXPECT_EQ(TakeErrors(""), 0);
    };
    // The crown looks for the partner it throws at before the camera, and a second hero for a costume button.
    GameObject::Create("Partner")->SetTag(tag::PartnerFTag);
    GameObject::Create("CostumeButton")->SetTag(tag::CostumeButtonTag);
    for (const Case& c : cases) {
        for (const Tag needed : c.needs) check(c, needed, false);
        for (const Tag needed : c.needsAsItStarts) check(c, needed, true);
    }
}

TEST_F(WakeLookupsTest, TheChimeBellKeepsWhatTheEffectsTagFindsAndStopsOnlyWhereNothingIsTagged) {
    const Ref<GameObject> real = Require(tag::AudioControllerTag2);
    real->SetTag(tag::ZoneTagA);
    const Ref<GameObject> standIn = GameObject::Create("StandIn");
    standIn->SetTag(tag::AudioControllerTag2);
    const Ref<GameObject> bell = Make("extends: ChimeBell");
    Step();
    EXPECT_EQ(TakeErrors(""), 0) << "an object without the controller is no fault of the bell's";
    bell->Send(msg::PlayClip);
    EXPECT_TRUE(bell->Get<ClipPlayer>()->IsPlaying(clip::PropSpeedClip));

    standIn->Destroy();
    Step();
    const Ref<GameObject> lost = Make("extends: ChimeBell");
    EXPECT_EQ(TakeErrors("in Awake"), 1);
    lost->Send(msg::PlayClip);
    EXPECT_FALSE(lost->Get<ClipPlayer>()->IsPlaying(clip::PropSpeedClip)) << "it never took its clips";
    TakeErrors("");
    real->SetTag(tag::AudioControllerTag2);
}

}  // namespace
}  // namespace cinder
