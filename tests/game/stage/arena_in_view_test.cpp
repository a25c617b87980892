#include <set>
#include <string>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "kits/save/save_api.h"
#include "platform/engine/camera.h"
#include "support/stage_test.h"

namespace cinder {
namespace {

/// Every scene whose fights stand between walls.
constexpr const char* kArenaScenes[] = {"1",  "2",  "3",  "4",  "5",  "6",    "7",    "8",    "9",      "10",    "11",
                                        "12", "13", "14", "16", "17", "18",   "19",   "20",   "21",     "22",    "23",
                                        "24", "25", "26", "28", "29", "30",   "31",   "32",   "33",     "34",    "35",
                                        "36", "37", "38", "39", "40", "1001", "1002", "1003", "ExtraA", "ExtraB"};

/// Half the hero's width as drawn, facing a wall: his hair and arm reach past his body's collider.
constexpr float kHeroHalfWidth = 0.065f;

/// The walls and the camera's limits at one moment.
struct Enclosure {
    float leftLimit, rightLimit, leftWall, rightWall;
    auto operator<=>(const Enclosure&) const = default;
};

/// Walks the hero to one wall and the other, and wins each fight after it, through every arena of the game, and
/// looks at him against each wall he reaches once the camera has come to rest.
class ArenaInView : public StageTest, public testing::WithParamInterface<ScreenShape> {
protected:
    static Enclosure Now() {
        const auto camera = CameraController::Find();
        return {camera->leftLimit.x, camera->rightLimit.x, WallX(object::LeftWallMarker),
                WallX(object::RightWallMarker)};
    }

    /// The x that this column of pixels shows at the height and depth of `at`, from where the camera stands.
    static float ShownX(Vector3 at, float pixel) {
        const Ref<Camera> lens = Camera::Main();
        float low = at.x - 5, high = at.x + 5;
        for (int i = 0; i < 40; ++i) {
            const float middle = (low + high) / 2;
            (lens->WorldToScreenPoint(at.WithX(middle)).x < pixel ? low : high) = middle;
        }
        return low;
    }

    /// How far a hero against that wall, at the front of the stage where the view is narrowest, stays inside the
    /// screen as the camera shows him now; negative where he stands partly off it.
    static float Margin(const Enclosure& e, bool right) {
        const Vector3 front = Hero()->Position().WithZ(Require(object::FrontLimitMarker)->Position().z);
        if (right) return ShownX(front, static_cast<float>(Screen::Width())) - (e.rightWall + kHeroHalfWidth);
        return e.leftWall - kHeroHalfWidth - ShownX(front, 0);
    }
};

TEST_P(ArenaInView, TheHeroAgainstEitherWallStaysOnScreen) {
    settings.screen = GetParam();
    int walls = 0;
    for (const char* scene : kArenaScenes) {
        Relaunch();
        SaveApi::Save(save::stageProgress, 41);
        Load(scene);
        const SceneName start = Scenes::Current();
        std::set<std::pair<Enclosure, bool>> seen;
        Enclosure last = Now();
        float cameraX = 0;
        int held = 0, walking = 0;
        bool right = true;
        for (int step = 0; step < 200 * kStepsPerSecond; ++step) {
            const Ref<GameObject> hero = FindWithTag(tag::PlayerTag);
            if (!hero) break;
            if (const Ref<PlayerHealth> health = hero->Get<PlayerHealth>()) health->health = health->maxHealth;
            // A grabbed player mashes free; held for good, the grab's close-up would narrow the view at the wall.
            if (const Ref<HeroController> controller = hero->Get<HeroController>(); controller && controller->grabbed) {
                Feed().SetKey(key::AttackKey, true);
                Feed().SetKey(key::AttackKey, false);
            }
            Feed().SetAxis(key::HorizontalAxis, right ? 1 : -1);
            Step();
            if (Scenes::Current() != start || !FindWithTag(tag::CameraTag)) break;
            const Enclosure now = Now();
            const float cameraNowX = CameraController::Find()->Position().x;
            held = now == last && Abs(cameraNowX - cameraX) < 1e-5f ? held + 1 : 0;
            last = now;
            cameraX = cameraNowX;
            const float x = hero->Position().x;
            // An exit's walk-out leaves the camera behind on purpose.
            const auto camera = CameraController::Find();
            const bool atWall = (right ? x >= now.rightWall - 0.005f : x <= now.leftWall + 0.005f) && camera->follow &&
                                camera->target == hero;
            // A wall is looked at once the limits and the camera have held still for a second with the hero against it.
            if ((!atWall || held < kStepsPerSecond) && ++walking < 20 * kStepsPerSecond) continue;
            if (atWall && seen.insert({now, right}).second) {
                ++walls;
                EXPECT_GE(Margin(now, right), 0)
                    << scene << (right ? ", right wall " : ", left wall ") << (right ? now.rightWall : now.leftWall)
                    << ", camera limits " << now.leftLimit << " to " << now.rightLimit;
            }
            if (!right)
                for (EnemyGroupId id : {EnemyGroupId::A, EnemyGroupId::B, EnemyGroupId::C}) Count(id, 99, 99);
            right = !right;
            walking = 0;
        }
    }
    RecordProperty("walls", walls);
    // Some 170 walls on every screen: far fewer would mean that the walk no longer reaches them.
    EXPECT_GT(walls, 160);
}

// The quays open on their widest walls, and the hero may walk back to the left one before the first fight, or after
// it, whichever way the walk above happens to be going then.
TEST_P(ArenaInView, TheHeroAgainstAQuaysOpeningLeftWallStaysOnScreen) {
    settings.screen = GetParam();
    for (const char* scene : {"4", "5"}) {
        SCOPED_TRACE(scene);
        Relaunch();
        SaveApi::Save(save::stageProgress, 41);
        Load(scene);
        float cameraX = 0;
        int held = 0;
        for (int step = 0; step < 10 * kStepsPerSecond && held < kStepsPerSecond; ++step) {
            Feed().SetAxis(key::HorizontalAxis, -1);
            Step();
            const float cameraNowX = CameraController::Find()->Position().x;
            const bool atWall = Abs(Hero()->Position().x - WallX(object::LeftWallMarker)) <= 0.005f;
            held = atWall && Abs(cameraNowX - cameraX) < 1e-5f ? held + 1 : 0;
            cameraX = cameraNowX;
        }
        ASSERT_EQ(held, kStepsPerSecond) << "the hero never came to rest against the wall";
        EXPECT_GE(Margin(Now(), false), 0) << "left wall " << WallX(object::LeftWallMarker);
    }
}

INSTANTIATE_TEST_SUITE_P(, ArenaInView,
                         testing::Values(ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched,
                                         ScreenShape::Tablet));

}  // namespace
}  // namespace cinder
