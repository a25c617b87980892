#include "game/names/layers.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_layout.h"
#include "platform/engine/prelude.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

constexpr EnemyGroupId A = EnemyGroupId::A, C = EnemyGroupId::C;
constexpr float kAnchorX[] = {0.9f, 3.05f, 5.2f, 7.35f}, kLastAnchorX = kAnchorX[3];

class RampartsTest : public StageTest {
protected:
    static float RightWallX() { return WallX(object::RightWallMarker); }
    static Ref<GameObject> Wraith() { return Named("Shade"); }
    /// Past the opening, with a hero who may be put anywhere.
    void EnterFreely(const char* scene, float x) {
        Enter(scene, x);
        Hero()->Get<StageLayout>()->skipSideLimits = true;
    }
    /// Ends stage 39's running fight, the wraith's defeat included.
    void WinFight39() {
        Stage()->Send(msg::UnitDefeatedMessage);
        WinPhase();
    }
    /// Stands the hero at the anchor of one of stage 39's fights, with every fight before it won.
    void ReachFight39(int fight) {
        EnterFreely("39", kAnchorX[0]);
        for (int next = 1; next <= fight; ++next) {
            Hero()->SetX(kAnchorX[next] - 0.05f);
            WinFight39();
        }
        Hero()->SetX(kAnchorX[fight]);
        Step();
    }
};

TEST_F(RampartsTest, TheRampartsSaveOnlyWhatIsNewAndALossRestartsThem) { ExpectClearAndFailSave("39", "40"); }

TEST_F(RampartsTest, TheWraithRisesOnceFourHaveFallenAndItsFightWaitsForItsDefeat) {
    EnterFreely("39", 0.9f);
    Stage()->Send(msg::UnitDefeatedMessage);  // wiped by the first fight's end
    Hero()->SetX(3.05f);
    WinPhase();
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "the second fight closed its walls";
    Count(A, 3, 3, 0);
    Wait(2.1f);
    Count(A, 20, 3, 0);
    Wait(3);
    EXPECT_NE(Wraith()->Layer(), layer::kTarget) << "not before the fourth has fallen";
    Count(A, 20, 4, 0);
    ASSERT_TRUE(WaitUntil([] { return Wraith()->Layer() == layer::kTarget; }, 6)) << "a turn, a second, and it rises";
    Count(A, 20, 20, 0);
    Wait(1);
    EXPECT_NEAR(RightWallX(), 3.05f + 1.044381f, 1e-5) << "the count alone does not end it";
    Stage()->Send(msg::UnitDefeatedMessage);
    Step(2);
    EXPECT_NEAR(RightWallX(), kLastAnchorX + 1.06f + 0.5285f, 1e-5) << "its defeat does";
}

TEST_F(RampartsTest, TheThirdFightsBruteComesOnlyWhileNoSwordsmanStands) {
    ReachFight39(2);
    EXPECT_NEAR(RightWallX(), 5.2f + 1.044381f, 1e-5);
    Count(A, 20, 19, 1);
    Wait(4.2f);
    EXPECT_EQ(Group(C).spawnedCount, 0);
    Count(A, 20, 20, 0);
    EXPECT_TRUE(WaitUntil([] { return Group(C).spawnedCount == 1; }, 2.1f));
}

TEST_F(RampartsTest, TheRampartsEndPastTheLastAnchorOrAtTheOpenedWallWhereThatIsNearer) {
    const struct {
        ScreenShape screen;
        float shortOf, at;
    } exits[] = {{ScreenShape::Wide, kLastAnchorX + 1.54f, kLastAnchorX + 1.56f},
                 {ScreenShape::ThreeByTwo, kLastAnchorX + 1.48f, kLastAnchorX + 1.4955f}};
    for (const auto& row : exits) {
        settings.screen = row.screen;
        Relaunch();
        ReachFight39(3);
        WinFight39();
        Hero()->SetX(row.shortOf);
        Wait(1);
        EXPECT_EQ(Scenes::Current().Text(), "39");
        Hero()->SetX(row.at);
        EXPECT_TRUE(Reaches(scene::LoadingScene, 3));
    }
}

}  // namespace
}  // namespace cinder
