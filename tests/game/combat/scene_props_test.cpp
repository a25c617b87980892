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
}  // namespace
}  // namespace cinder
