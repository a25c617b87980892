#include "battle_test.h"
#include "game/names/combat.h"

namespace cinder {
namespace {

class WakeLookupsTest : public BattleTest {
protected:
    WakeLookupsTest() { Enter(); }
};

// A tagged object that carries some other script is no controller or camera: whatever takes that script as it wakes
// stops there, not at the first sound or shake.
TEST_F(WakeLookupsTest, WhatTakesTheControllersOrTheCameraAsItWakesStopsThereWhenTheTaggedObjectLacksTheScript) {
    const Tag effects = tag::AudioControllerTag2, sounds = tag::AudioControllerTag, camera = tag::CameraTag;
    struct Case {
        std::string prefab;
        std::vector<Tag> needs;
    };
    const Case cases[] = {
        {"CrateProp", {effects}},
        {"BoilerProp", {effects}},
        {"PlainChest", {effects}},
        {"RattlingCrate", {effects}},
        {"CoveredCart", {effects}},
        {"WindupBox", {effects}},
        {"ChimeBell", {effects}},
        {"ContactBombPrefab", {effects, sounds, camera}},
        {"SpriteBoss", {effects, sounds, camera}},
        {"SpriteBossB", {effects}},
        {"EnemyUnit09", {effects, camera}},
        {"BeaconArmPrefab", {effects, sounds, camera}},
        {"EnemyFighterO", {effects}},
        {"EnemyFighterK", {effects, sounds}},
        {"Boss02", {effects, camera}},
        {"Boss07\nBoss07: {bar: {main: Main, delayed: Delayed}}\nchildren: {Bar: {extends: EnemyBar}}",
         {effects, sounds, camera}},
    };
    for (const Case& c : cases) {
        for (const Tag needed : c.needs) {
            SCOPED_TRACE(Concat(c.prefab.substr(0, c.prefab.find('\n')), " / ", needed));
            const Ref<GameObject> real = Require(needed);
            real->SetTag(tag::ZoneTagA);
            const Ref<GameObject> standIn = GameObject::Create("StandIn");
            standIn->SetTag(needed);
            const Ref<GameObject> made = Make("extends: " + c.prefab);
            EXPECT_EQ(TakeErrors(Concat("in Awake: the object tagged ", needed, " has no")), 1);
            made->SetActive(false);
            made->Destroy();
            standIn->Destroy();
            real->SetTag(needed);
            Step();
            EXPECT_EQ(TakeErrors(""), 0);
        }
    }
}

}  // namespace
}  // namespace cinder
