/*
 * Checks how a stage is seen: the camera, the walkable area, off-screen markers, button layout,
 * frame readouts, small scene scripts and the freeing of drawings. Most tests set up a battle or a
 * small scene, move an object or send a message, let steps pass and read positions, colours or
 * text back. Scripts that need a stage are also made without one, which shows whether they fail as
 * they wake, already inside Make, or only at the first step. The parameterized test at the end
 * repeats the HUD check for four screen shapes.
 */
#include <algorithm>

#include "battle_test.h"
#include "game/hero/hero_controller.h"
#include "game/names/hud.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/art.h"
#include "platform/sprites/gui_text.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

using ViewTest = BattleTest;

/// A hero part that never minds obstacles.
class Aloof final : public Script, public StageHero {
public:
    static void Describe(ScriptType<Aloof>&) {}
    Ref<GameObject> Model() const override { return {}; }
    float GroundHeight() const override { return 0; }
    bool WantsSlowCamera() const override { return false; }
    bool CollidesWithObstacles() const override { return false; }
    bool IsMidAction() const override { return false; }
};

TEST_F(ViewTest, TheCameraStopsAtItsLimitAndZoomsOnlyWhileAllowed) {
    Enter();
    const auto camera = CameraController::Find();
    const auto lens = Require(tag::MainCameraTag);
    // 2.5 lies far enough right to drive the camera against its limit. The kick before the
    // widening must leave the lens at 4, while the same kick after it reaches between 10 and 12
    // and then settles back to 4.
    hero->SetX(2.5f);
    camera->KickZoom20();
    Wait(3);
    EXPECT_NEAR(camera->Position().x, camera->rightLimit.x + 0.06f, 1e-3);
    EXPECT_FLOAT_EQ(lens->LocalPosition().z, 4);

    camera->WidenZoomMax();
    camera->KickZoom20();
    Wait(1.5f);
    EXPECT_GT(lens->LocalPosition().z, 10);
    EXPECT_LE(lens->LocalPosition().z, 12);
    Wait(6);
    EXPECT_NEAR(lens->LocalPosition().z, 4, 0.01);
}

TEST_F(ViewTest, ShakesGiveWayToTheStrongOneButScriptedMovesDoNot) {
    Enter();
    const auto camera = CameraController::Find();
    const auto shakes = FindWithTag<Animation>(tag::ShakeRigTag);
    const auto lens = FindWithTag<Animation>(tag::MainCameraTag);
    EXPECT_EQ(lens->State(clip::CameraEffectA).speed, 2.5f);
    EXPECT_EQ(lens->State(clip::CameraEffectB).speed, 2.5f);
    // The speeds are spoiled first, so the 4 and 10 read later must come from the calls
    // themselves.
    shakes->State(clip::CameraShakeC).speed = 1;
    camera->ShakeClipC();
    EXPECT_EQ(shakes->State(clip::CameraShakeC).speed, 4);
    shakes->State(clip::CameraShakeStrong).speed = 1;
    camera->StrongShake();
    EXPECT_EQ(shakes->State(clip::CameraShakeStrong).speed, 10);
    Wait(2);
    // The strong shake is still playing two seconds on, so the small ones are refused. The block
    // keeps even StopShake from ending it, yet the scripted moves below do end it.
    camera->Shake();
    camera->ShakeClipB();
    EXPECT_FALSE(shakes->IsPlaying(clip::CameraShakeSmall) || shakes->IsPlaying(clip::CameraShakeB));
    camera->shakeBlocked = true;
    camera->StopShake();
    EXPECT_TRUE(shakes->IsPlaying(clip::CameraShakeStrong));
    for (int move = 1; move <= 8; ++move) camera->PlayCameraMove(move);
    EXPECT_FALSE(shakes->IsPlaying(clip::CameraShakeStrong));
}

TEST_F(ViewTest, ACameraStartsOnTheHeroClampedAndWithoutAStageFailsThere) {
    UseScripts<Aloof>();
    const auto rig = Make(R"(tag: CameraTag
CameraController: {lookAheadOn: false}
children:
  Shake: {tag: ShakeRigTag, Animation: {}, children: {Lens: {tag: MainCameraTag, Animation: {}}}}
  Hud: {tag: UiAnimationTag, Animation: {}}
  Hero: {tag: PlayerTag, Aloof: {}})");
    const auto camera = rig->Get<CameraController>();
    // Both fields are given wrong values, so Start has to put them right. They are right although
    // Start fails, which places the search for the stage after them.
    camera->target = rig;
    camera->clampToLimits = false;
    Step();
    EXPECT_EQ(TakeErrors("in Start: no active object is tagged StageStateTag"), 1);
    EXPECT_EQ(camera->target, Require(tag::PlayerTag));
    EXPECT_TRUE(camera->clampToLimits);
}

TEST_F(ViewTest, TheWalkableAreaHoldsAgainstWallsBordersAndObstacles) {
    // A slanted left side, and a six-sided obstacle about (1.2, -0.3).
    const std::tuple<int, float, float> points[] = {{0, -1, -0.5f},     {1, -0.6f, -0.1f},  {9, 1, -0.3f},
                                                    {10, 1.1f, -0.36f}, {11, 1.3f, -0.36f}, {12, 1.4f, -0.3f},
                                                    {13, 1.3f, -0.24f}, {14, 1.1f, -0.24f}};
    std::string children =
        "Stage: {StageState: {borderLeft: true, obstacleA: true}}, "
        "Walker: {StageLayout: {useObstacles: true}}, Stroller: {StageLayout: {}}, "
        "Rover: {StageLayout: {skipSideLimits: true}}";
    for (auto [n, x, z] : points)
        children += Concat(", ", object::BorderPoint.Numbered(n, 2), ": {position: [", x, ", 0, ", z, "]}");
    UseScripts<Aloof>();
    EnterWith(children);
    const auto walker = Named("Walker");

    // Points are x and z. The left border runs from (-1, -0.5) to (-0.6, -0.1), where x is z -
    // 0.5, so a walker at z -0.3 is put back to x -0.8. The right wall holds x at 2.5285, and z
    // stays between -0.48 and -0.15.
    const struct {
        Message before;
        Vector2 from, to;
    } cases[] = {
        {{}, {9, 0}, {2.5285f, -0.15f}},
        {{}, {-0.95f, -0.3f}, {-0.8f, -0.3f}},
        {{}, {1.2f, -0.28f}, {1.2f, -0.24f}},
        {{}, {1.05f, -0.31f}, {1.05f, -0.33f}},
        // A scripted walk takes the hero's input, not the walls.
        {msg::LockInputMessage, {9, -1}, {2.5285f, -0.48f}},
        {{}, {-0.95f, -0.3f}, {-0.8f, -0.3f}},
        {msg::SuspendBorders, {1.2f, -0.28f}, {1.2f, -0.28f}},
    };
    // A message stays in force for the rows after it, so the one that suspends the borders comes
    // last and is undone below.
    for (const auto& c : cases) {
        if (c.before) walker->Send(c.before);
        walker->SetPosition({c.from.x, kGroundY, c.from.y});
        // Inside the obstacle a walker ends at the nearer edge along z: from -0.28 at the flat
        // side at -0.24, and at x 1.05 from -0.31 at the slanted face between (1, -0.3) and (1.1,
        // -0.36), which lies at -0.33 there.
        Step();
        EXPECT_LT(Distance(walker->Position(), {c.to.x, kGroundY, c.to.y}), 1e-4) << c.from.x << ", " << c.from.y;
    }
    // A hero part that comes after the start is not asked: the walker still goes round the obstacle.
    walker->Send(msg::ResumeBorders);
    walker->Add<Aloof>();
    walker->SetPosition({1.2f, kGroundY, -0.28f});
    Step();
    EXPECT_LT(Distance(walker->Position(), {1.2f, kGroundY, -0.24f}), 1e-4);

    // Beside it, one that minds no obstacle walks through the one that stops it and holds at the same border; one
    // whose scene lets it past the walls and the side lines still keeps to the depth limits.
    const struct {
        const char* name;
        Vector2 from, to;
    } others[] = {{"Stroller", {1.2f, -0.28f}, {1.2f, -0.28f}},
                  {"Stroller", {-0.95f, -0.3f}, {-0.8f, -0.3f}},
                  {"Rover", {9, -1}, {9, -0.48f}},
                  {"Rover", {-0.95f, -0.3f}, {-0.95f, -0.3f}}};
    for (const auto& other : others) {
        const auto walking = Named(other.name);
        walking->SetPosition({other.from.x, kGroundY, other.from.y});
        Step();
        EXPECT_LT(Distance(walking->Position(), {other.to.x, kGroundY, other.to.y}), 1e-4)
            << other.name << " " << other.from.x << ", " << other.from.y;
    }

    // The hero is stopped by a slanted face that a lunge slides along.
    const auto controller = hero->Get<HeroController>();
    // The controller is switched off so that its own update does not touch the fields set below;
    // the layout can still ask it.
    controller->SetEnabled(false);
    hero->Get<StageLayout>()->useObstacles = true;
    // The flag is set after the layout has started, so Start is delivered again for it to take
    // effect.
    hero->Get<StageLayout>()->Receive(msg::Start);
    // At z -0.31 the slanted face lies at x 1 + 0.1 * 0.01 / 0.06, or 1.01667, where the hero is
    // stopped. In a lunge he keeps x 1.05 and slides along z to -0.33. Without collisions he stays
    // put.
    const struct {
        bool collides, lunging;
        Vector2 to;
    } moves[] = {{false, false, {1.05f, -0.31f}}, {true, false, {1.01667f, -0.31f}}, {true, true, {1.05f, -0.33f}}};
    for (const auto& move : moves) {
        controller->toggleFlag = move.collides;
        controller->skillTimer = move.lunging ? -9 : 9;
        hero->SetPosition({1.05f, kGroundY, -0.31f});
        Step();
        EXPECT_LT(Distance(hero->Position(), {move.to.x, kGroundY, move.to.y}), 1e-4) << &move - moves;
    }
}

TEST_F(ViewTest, AnEnemyOffScreenIsMarkedUntilItComesBackOrLeaves) {
    Enter();
    const auto enemy = Pool(pool::UnitPool).Spawn(PrefabName("EnemyFighterB"), {2, kGroundY, -0.3f});
    const auto marker = []() -> Ref<GameObject> {
        for (GameObject* candidate : AllObjects())
            if (candidate->IsActive() && candidate->GetName().Text().starts_with("OffscreenMarkerRight"))
                return candidate;
        return {};
    };
    Step(3);
    ASSERT_TRUE(marker());
    EXPECT_NEAR(PixelOf(marker()).y, Camera::Main()->WorldToScreenPoint(enemy->Position() + kUp * 0.1f).y, 3);
    // Its arrow blinks down to its lowest and back.
    const Ref<Renderer> arrow = marker()->FindChild(ObjectName("Arrow"))->Get<Renderer>();
    std::vector<float> alphas;
    for (int step = 0; step < 60; ++step, Step()) alphas.push_back(arrow->color.a);
    const auto lowest = std::ranges::min_element(alphas);
    EXPECT_NEAR(*lowest, 0.7f, 1e-5);
    // The search for the highest alpha begins at the lowest one, so the return to 1 is known to
    // come after the fall to 0.7.
    EXPECT_NEAR(*std::max_element(lowest, alphas.end()), 1, 1e-5);
    for (float x : {0.5f, 2.f}) {
        enemy->SetX(x);
        Step(2);
        EXPECT_EQ(static_cast<bool>(marker()), x == 2);
    }
    // No step follows, so the marker must go in the same call that takes the enemy away.
    Pool(pool::UnitPool).Despawn(enemy);
    EXPECT_FALSE(marker());
}

TEST_F(ViewTest, AMarkerFindsItsStageAsItWakesAndKeepsTheHeroItStartedWith) {
    Make("OffscreenEnemyMarker: {}")->SetActive(false);
    EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), 1);

    Enter();
    const auto enemy = Pool(pool::UnitPool).Spawn(PrefabName("EnemyFighterB"), {0.5f, kGroundY, -0.3f});
    Step();
    // As a ride hides him.
    hero->SetActiveRecursively(false);
    // Tag look-ups pass over the hidden hero, so the left marker can show only if the hero found
    // at the start was kept.
    enemy->SetX(-2);
    Step(2);
    bool leftMarker = false;
    for (GameObject* candidate : AllObjects())
        leftMarker |= candidate->IsActive() && candidate->GetName().Text().starts_with("OffscreenMarkerLeft");
    EXPECT_TRUE(leftMarker);
}

TEST_F(ViewTest, TheStageLookUpFailsAsItWakesOnlyWhereThereIsNoStage) {
    for (const char* looker : {"TaggedObjectLookup: {}", "StageLayout: {}"}) {
        // No step is taken, so the error must come from waking inside Make. Switching the object
        // off keeps it from running on in the next round.
        Make(looker)->SetActive(false);
        EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), 1) << looker;
    }
    Enter();
    Make("TaggedObjectLookup: {}");
    Step();
    EXPECT_EQ(TakeErrors(""), 0);
}

TEST_F(ViewTest, AStagesKindMovesItsButtonsAndWidensATabletsView) {
    // The phones keep a field of view of 1.12, and a tablet gets 1.37 or 1.49 depending on the
    // layout.
    const struct {
        ScreenShape screen;
        const char* layout;
        Tag button;
        float x, fieldOfView;
    } rows[] = {{ScreenShape::Wide, "VariantA", tag::JumpButtonTag, 0.727f, 1.12f},
                {ScreenShape::Notched, "VariantD", tag::JumpButtonTag, 0.288f, 1.12f},
                {ScreenShape::Tablet, "VariantB", tag::ActionButtonTagA, 0.74f, 1.37f},
                {ScreenShape::Tablet, "VariantC", tag::ActionButtonTagA, 0.74f, 1.49f}};
    for (const auto& row : rows) {
        settings.screen = row.screen;
        Relaunch();
        EnterWith(Concat("Stage: {StageState: {layoutName: ", row.layout, "}}"));
        EXPECT_EQ(Require(row.button)->LocalPosition().x, row.x) << row.layout;
        EXPECT_EQ(Camera::Main()->fieldOfView, row.fieldOfView) << row.layout;
    }
}

TEST_F(ViewTest, TheViewFitsFindTheStageAsTheyWakeAndTheHudCameraTakesSizeOne) {
    for (const char* fit : {"CameraFovFit: {}", "UiLayoutFit: {}"}) {
        Make(Concat("Camera: {}\n", fit));
        EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), 1) << fit;
    }
    Enter();
    const auto hud = Make("Camera: {orthographic: true, orthographicSize: 3}\nUiLayoutFit: {uiCamera: .}");
    Step();
    EXPECT_EQ(hud->Get<Camera>()->orthographicSize, 1);
}

TEST_F(ViewTest, TheFrameCountIsWrittenOnlyWhenItChanges) {
    const auto text = Make("TextMesh: {}\nFrameCounterText: {}")->Get<TextMesh>();
    // Nothing is written before the first count is complete. Once it shows 60, the text is
    // replaced by hand: the count stays 60 over the next three seconds, so the counter does not
    // write over it.
    Wait(0.9f);
    EXPECT_EQ(text->Text(), "");
    Wait(2.2f);
    EXPECT_EQ(text->Text(), "60");
    text->SetText("held");
    Wait(3);
    EXPECT_EQ(text->Text(), "held");
}

TEST_F(ViewTest, TheFrameRateSkipsPausedSteps) {
    const auto text = Make("GUIText: {}\nFpsDisplay: {}")->Get<GUIText>();
    // The 20 paused steps in the middle add no game time. Counting them would give 60 frames in
    // the time of 40, or 90 a second.
    for (float scale : {1.f, 0.f, 1.f}) {
        Time::SetScale(scale);
        Step(20);
    }
    EXPECT_EQ(text->Text(), "FPS 60");

    // It writes only to a GUI text, and without one it stays off.
    const auto mesh = Make("TextMesh: {}\nFpsDisplay: {}");
    Step(60);
    EXPECT_FALSE(mesh->Scripts()[1]->IsEnabled());
    EXPECT_EQ(mesh->Get<TextMesh>()->Text(), "");
}

TEST_F(ViewTest, SmallSceneScriptsEndWhereTheyShould) {
    const auto scene = Make(R"(children:
  Left: {position: [-1, 0, 0]}
  Right: {position: [1, 0, 0]}
  Cloud: {ScrollingBackground: {leftMarker: Left, rightMarker: Right, scrollSpeed: -1.5}}
  Swapped: {ScrollingBackground: {leftMarker: Right, rightMarker: Left}}
  Title: {TextMesh: {}, TitleTextIntro: {}}
  Score: {TextMesh: {enabled: false}, NumberDisplay: {}, Animation: {clips: {ValueClip: {tracks: {scale: [[0, 1], [9, 3]]}}}}})");
    const auto part = [&](const char* name) { return scene->FindChild(ObjectName::From(name)); };
    part("Score")->Send(msg::ShowValue, -7);
    Wait(1);
    // From 0 at -1.5 a second the cloud passes the left marker at -1 after about 0.67 s, is sent
    // to the right one at 1, and covers another 0.5 in the rest of the second, ending near 0.5.
    EXPECT_NEAR(part("Cloud")->Position().x, 0.5f, 0.06);
    EXPECT_EQ(part("Swapped")->Position().x, -1) << "sent to its right marker, it is not sent back";
    EXPECT_EQ(part("Title")->LocalScale(), (Vector3{1.18798f, 1.073923f, 1}));
    // The fade is not held at 0, so after a second the alpha is below it.
    EXPECT_LT(part("Title")->Get<TextMesh>()->color.a, 0);
    EXPECT_EQ(part("Score")->Get<TextMesh>()->Text(), "-7");
    EXPECT_EQ(part("Score")->LocalScale().x, 3);
}

TEST_F(ViewTest, ANumberDisplayWithoutItsClipFailsAsItStarts) {
    const auto display = Make("TextMesh: {}\nNumberDisplay: {}\nAnimation: {}");
    Step();
    EXPECT_EQ(TakeErrors("ValueClip"), 1);
    display->Send(msg::HideValue);
    EXPECT_FALSE(display->Get<TextMesh>()->IsEnabled());
}

TEST_F(ViewTest, TheCleanerUnloadsListedDrawingsThatItHasCollectedAndThenThoseNothingShows) {
    const auto cleaner = Make("AssetMemoryCleaner: {}\nSprite: {sprite: LessonDodge}");
    Art& art = Shared<Art>();
    for (SpriteName name : {sprite::Award.Numbered(1), sprite::Award.Numbered(2), sprite::LessonDodge}) art.Find(name);
    // Without a collected list the second key does nothing, not even for drawings that nothing
    // shows.
    Press(key::Digit2Key);
    EXPECT_TRUE(art.TakeUnloaded().empty()) << "no list collected yet";
    Press(key::Digit1Key);
    // Loaded after the collection, the glow is not on the list and goes only in the second pass,
    // among the drawings nothing shows. LessonDodge stays, because the sprite above shows it.
    art.Find(sprite::Glow);
    Press(key::Digit2Key);
    EXPECT_EQ(art.TakeUnloaded().size(), 3u) << "the two listed icons, then the glow that nothing shows";
    EXPECT_EQ(art.Loaded(), std::vector{sprite::LessonDodge});
    art.Find(sprite::Glow);
    cleaner->Send(msg::UnloadUnused);
    EXPECT_EQ(art.TakeUnloaded().size(), 1u) << "looked up again, the glow is loaded again";
    EXPECT_EQ(art.Loaded(), std::vector{sprite::LessonDodge});
}

TEST_F(ViewTest, TheCleanersSecondKeyAfterACollectionThatFoundNothingStillFreesWhatNothingShows) {
    Make("AssetMemoryCleaner: {}");
    Art& art = Shared<Art>();
    // An empty collection still counts as one, unlike no collection at all, so the second key goes
    // on to free the glow.
    Press(key::Digit1Key);
    art.Find(sprite::Glow);
    Press(key::Digit2Key);
    EXPECT_EQ(art.TakeUnloaded().size(), 1u);
}

class EveryScreenTest : public BattleTest, public testing::WithParamInterface<ScreenShape> {};

TEST_P(EveryScreenTest, TheHudsButtonsLieOnScreenWithoutOverlap) {
    settings.screen = GetParam();
    Relaunch();
    SaveApi::Save(save::unlockTier, 3);
    SaveApi::Save(save::optionValue.Numbered(1), 2);
    Enter();
    const auto view = FindWithTag<Camera>(tag::UiAnimationTag);
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};

    std::vector<Ref<UiItem>> buttons;
    for (auto item : FindAll<UiItem>())
        if (screen.Contains(PixelOf(item->Object()))) buttons.push_back(item);
    // Guards the loops below, which would pass without checking anything if no buttons were found.
    EXPECT_GE(buttons.size(), 8u);
    // Each centre is tested against the whole list, itself included: exactly its own button may
    // cover it.
    for (auto button : buttons)
        for (auto other : buttons)
            EXPECT_EQ(other->Covers(PixelOf(button->Object())), other == button) << button->Object()->GetName().Text();

    for (auto sprite : FindAll<Sprite>()) {
        const Ref<GameObject> owner = sprite->Object();
        const bool shown = sprite->IsEnabled() && sprite->color.a > 0 && screen.Contains(PixelOf(owner));
        if (owner->Layer() != layer::kHud || !shown) continue;
        const Rect box = sprite->Bounds();
        // Two opposite corners of the bounds are enough, as an upright box with both of them on
        // screen lies wholly on it.
        for (Vector3 corner : {Vector3{box.x, box.y}, {box.x + box.width, box.y + box.height}})
            EXPECT_TRUE(screen.Contains(view->WorldToScreenPoint(owner->TransformPoint(corner)).XY()))
                << owner->GetName().Text();
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryScreenTest,
                         testing::Values(ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched,
                                         ScreenShape::Tablet));

}  // namespace
}  // namespace cinder
