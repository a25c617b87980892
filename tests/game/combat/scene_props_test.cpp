#include <cmath>
#include <set>

#include "combat_test.h"
#include "game/names/stage_props.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

class ScenePropsTest : public CombatTest {
protected:
    // Steps until the animator starts the clip; the time waited, or -1.
    float UntilPlays(const SpriteAnimator& animator, ClipName clip, float limit) {
        const float from = Time::Now();
        while (Time::Now() - from < limit) {
            Step();
            if (animator.IsPlaying(clip)) return Time::Now() - from;
        }
        return -1;
    }
};

TEST_F(ScenePropsTest, AGullComesBackAtOneOfItsPlacesFacingEitherWay) {
    const Ref<GameObject> gull = Place("PropGull");
    SpriteAnimator& animator = *gull->Get<SpriteAnimator>();
    const std::vector<Vector3> places = {{0.1f, 0.2f, 0},  {0.45f, 0.26f, 0}, {0.8f, 0.18f, 0},
                                         {1.2f, 0.24f, 0}, {1.6f, 0.21f, 0},  {2.0f, 0.27f, 0}};
    const float first = UntilPlays(animator, clip::PropAClip, 8);
    ASSERT_GT(first, 2.9f);
    // The first wait is whole seconds.
    EXPECT_NEAR(first, std::round(first), 0.02f);
    std::set<float> sides;
    for (int visit = 0; visit < 12; ++visit) {
        const Vector3 at = gull->LocalPosition();
        EXPECT_TRUE(std::ranges::any_of(places, [&](Vector3 place) { return Distance(place, at) < 1e-4f; }));
        sides.insert(gull->LocalScale().x);
        while (animator.IsPlaying(clip::PropAClip)) Step();
        const float gap = UntilPlays(animator, clip::PropAClip, 9) + 2.4f;
        EXPECT_GE(gap, 3.1f - 0.02f);
        EXPECT_LE(gap, 8.1f + 0.02f);
    }
    EXPECT_EQ(sides, (std::set<float>{-1, 1}));
}

TEST_F(ScenePropsTest, EyesStayShutForAThirdOfASecondAtWholeSecondGaps) {
    const Ref<GameObject> eyes = Place("PropWatchEyes");
    const Sprite& sprite = *eyes->Get<Sprite>();
    const float placed = Time::Now();
    std::vector<float> shut, opened;
    bool wasShut = false;
    for (int step = 0; step < 60 * 20; ++step) {
        Step();
        const bool isShut = sprite.GetSprite() == sprite::BlinkSpriteA;
        if (isShut != wasShut) (isShut ? shut : opened).push_back(Time::Now());
        wasShut = isShut;
    }
    ASSERT_GT(opened.size(), 4u);
    EXPECT_NEAR(shut[0] - placed, 1.8f, 0.03f);
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_NEAR(opened[i] - shut[i], 0.3f, 0.02f);
        if (i + 1 < shut.size()) {
            const float gap = shut[i + 1] - opened[i];
            EXPECT_NEAR(gap, std::round(gap), 0.03f);
            EXPECT_GE(gap, 0.97f);
            EXPECT_LE(gap, 3.03f);
        }
    }
}

TEST_F(ScenePropsTest, SmokeKeepsTheTimeItHasWaitedWhilePaused) {
    const Ref<GameObject> smoke = Place("PropChimneySmoke");
    const Ref<GameObject> puff = smoke->FindChild(ObjectName("Puff"));
    const Animation& animation = *puff->Get<Animation>();
    const auto untilPuffs = [&](float limit) {
        const float from = Time::Now();
        while (!animation.IsPlaying(clip::PropClip) && Time::Now() - from < limit) Step();
        return Time::Now() - from;
    };
    const float first = untilPuffs(7);
    EXPECT_GE(first, 2.5f - 0.02f);
    EXPECT_LE(first, 6 + 0.02f);
    // The clip runs at 1.2 times its pace: 3 s become 2.5 s.
    const float start = Time::Now();
    while (animation.IsPlaying(clip::PropClip)) Step();
    EXPECT_NEAR(Time::Now() - start, 2.5f, 0.03f);
    puff->Send(msg::Deactivate);
    Wait(9);
    EXPECT_FALSE(animation.IsPlaying(clip::PropClip));
    puff->Send(msg::Activate);
    const float rest = untilPuffs(8) + 2.5f;
    EXPECT_NEAR(rest, std::round(rest), 0.05f);
    EXPECT_GE(rest, 3 - 0.05f);
    EXPECT_LE(rest, 7 + 0.05f);
}

TEST_F(ScenePropsTest, LanternsOnOneCordSwayOutOfStep) {
    const Ref<GameObject> lanterns = Place("PropLanternString");
    Step();
    std::set<float> phases, speeds;
    for (const auto& [child, loop] :
         {std::pair{ObjectName("LanternA"), clip::LoopClipA}, std::pair{ObjectName("LanternB"), clip::LoopClipB},
          std::pair{ObjectName("LanternC"), clip::LoopClipC}}) {
        ClipState& state = lanterns->FindChild(child)->Get<Animation>()->State(loop);
        EXPECT_TRUE(state.enabled);
        EXPECT_GE(state.speed, 0.9f);
        EXPECT_LE(state.speed, 1.1f);
        phases.insert(state.NormalizedTime());
        speeds.insert(state.speed);
    }
    EXPECT_EQ(phases.size(), 3u);
    EXPECT_EQ(speeds.size(), 3u);
}

TEST_F(ScenePropsTest, AWispStaysPutWithinReachOfTheHeroAndEasesAfterHimBeyondIt) {
    const Ref<GameObject> wisp = Place("PropTrailingWisp", kRight * 0.5f);
    Step();
    const Vector3 at = wisp->Position();
    EXPECT_FLOAT_EQ(at.y, 0.2507477f);
    // The goal, a quarter behind him, is far, but he is within reach.
    Wait(1);
    EXPECT_EQ(wisp->Position(), at);
    hero->SetPosition(hero->Position() + kRight * 3);
    Step();
    const Vector3 goal = hero->Position() + Vector3{-0.25f, 0, 0.05f};
    const float before = wisp->Position().x;
    Step();
    EXPECT_NEAR(goal.x - wisp->Position().x, (goal.x - before) * (1 - 1.8f * Time::Delta()), 1e-4f);
    Wait(4);
    EXPECT_LT(Distance(wisp->Position(), hero->Position()), 1.01f);
    EXPECT_FLOAT_EQ(wisp->Position().y, 0.2507477f);
}

}  // namespace
}  // namespace cinder
