#include "game/directors/boss_stage_director.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class BossStageTest : public GameTest {
protected:
    static Ref<GameObject> Stage() { return Require(tag::StageStateTag); }
    static Ref<GameObject> Hero() { return Require(tag::PlayerTag); }
    static Ref<GameObject> Named(const char* name) { return Require(ObjectName::From(name)); }
};

TEST_F(BossStageTest, TheFinishHidesWhatItIsToldToUntilTimeRunsAgain) {
    AddContent("scenes",
               "Test: {extends: '9', children: {Stage: {StageDirector09: {finish: {hiddenRenderer: Works}}}}}");
    Load("Test");
    const Ref<Renderer> works = Named("Works")->Get<Renderer>();
    Stage()->Send(msg::StartFinish);
    Step(30);
    EXPECT_EQ(Time::Scale(), 0.15f);
    EXPECT_FALSE(works->IsEnabled());
    Wait(4);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_TRUE(works->IsEnabled());
}

TEST_F(BossStageTest, AfterTheResultTheVictorsComeOutAndOnlyThenTheWayOpens) {
    SaveApi::Save(save::stageProgress, 9);
    Load("9");
    Wait(3);
    Named("RightWallMarker")->SetX(2);
    Stage()->Send(msg::ResultDoneMessage);
    Wait(1.3f);
    EXPECT_NE(Named("CheerA")->LocalScale().y, 0) << "the victors' sequence has begun";
    EXPECT_EQ(Named("RightWallMarker")->Position().x, 2) << "the walls still stand";
    Wait(0.9f);
    EXPECT_GT(Named("RightWallMarker")->Position().x, 5.6f) << "the whole yard is open";
}

}  // namespace
}  // namespace cinder
