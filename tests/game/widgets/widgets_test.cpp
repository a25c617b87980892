/*
 * Tests single widget scripts on small objects built inline, mostly without loading a scene. A
 * test makes the object, sends messages, touches or scale changes, moves time on by steps or
 * seconds, and then reads colours, scales, texts, script fields or saved values. Several tests
 * depend on whether something happens as the object is made, on its first step, or later, so the
 * place of each Step is part of what is checked. Expected failures are collected with TakeErrors,
 * which gives the number of errors matching a text.
 */
#include "game/names/widgets.h"
#include "game/names/hud.h"
#include "game/names/scene_objects.h"
#include "game/widgets/counter_pulse_text.h"
#include "game/widgets/sprite_fader.h"
#include "kits/save/save_api.h"
#include "platform/engine/application.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {
namespace {

using WidgetsTest = GameTest;

TEST_F(WidgetsTest, AButtonActsOnReleaseAndNotWhileSwitchedOff) {
    const Ref<GameObject> screen = Make(R"(
children:
  View: {position: [0, 0, -5], Camera: {orthographic: true}}
  Veil: {Sprite: {enabled: false}, SpriteFader: {}}
  Go: {Sprite: {sprite: Solid, width: 1, height: 1}, UiItem: {}, ShadedTextButtonA: {target: Veil, message: FadeSpriteIn}}
)");
    const Ref<GameObject> button = screen->FindChild(ObjectName("Go"));
    const Ref<Sprite> veil = screen->FindChild(ObjectName("Veil"))->Get<Sprite>();
    const Ref<Script> script = button->GetByClassName("ShadedTextButtonA");
    // A tap made while the script is off must leave nothing behind: the veil is still hidden after
    // the script is back on and a new touch has begun.
    script->SetEnabled(false);
    Tap(button);
    script->SetEnabled(true);
    Feed().TouchDown(1, PixelOf(button));
    Step(2);
    // The press shades the button at once but sends nothing; the message waits for the release.
    EXPECT_EQ(button->Get<Sprite>()->color, kGrey);
    EXPECT_FALSE(veil->IsEnabled());

    Feed().TouchUp(1, PixelOf(button));
    Wait(1);
    EXPECT_EQ(button->Get<Sprite>()->color, kWhite);
    EXPECT_TRUE(veil->IsEnabled());
    EXPECT_NEAR(veil->color.a, 0.733f, 0.001f) << "the fade stops on its first step past 0.7";

    Feed().TouchDown(1, PixelOf(button));
    Step(2);
    // Switched off between press and release, so the button never gets its white back.
    script->SetEnabled(false);
    Feed().TouchUp(1, PixelOf(button));
    Step(2);
    EXPECT_EQ(button->Get<Sprite>()->color, kGrey) << "a release while switched off is not heard";
}

// Pulse is sent before any step, and the jump to 4.6 is there at once. Eight steps later the scale
// has nearly settled, with width and height still apart.
TEST_F(WidgetsTest, ACounterPopsSettlesAndFades) {
    const Ref<GameObject> counter = Make("{TextMesh: {}, CounterPulseText: {}}");
    counter->Get<CounterPulseText>()->Pulse();
    EXPECT_EQ(counter->LocalScale().x, 4.6f);
    Step(8);
    EXPECT_EQ(counter->LocalScale().XY(), (Vector2{1.18798f, 1.073923f}));
    EXPECT_NEAR(counter->Get<TextMesh>()->color.b, 0.8f, 0.01f);
    Wait(0.6f);
    // The fade may carry past zero on its last step, so anything at or below it will do.
    EXPECT_LE(counter->Get<TextMesh>()->color.a, 0);
    EXPECT_GT(counter->Position().y, 0.05f);
}

// Uses are paid for with saved items. Three objects with the first left out leave two to reveal,
// so of four uses two cost an item: 5 - 2 = 3 remain, and the progress saved under "shelf" is 2.
TEST_F(WidgetsTest, SavedItemsRevealAllButTheFirstObject) {
    SaveApi::Save(save::itemCounter, 5);
    const Ref<GameObject> shelf = Make(R"(
TextMesh: {}
SavedCounterLabel: {}
SavedSettingToggle: {key: shelf, objects: [A, B, C]}
SavedCounterUse: {itemHolder: ., counterLabel: ., progressKey: shelf}
children:
  A: &piece {Sprite: {enabled: false}, Animation: {clips: {RevealClip: {length: 1}}}}
  B: *piece
  C: *piece
)");
    Step(1);
    EXPECT_EQ(shelf->Get<TextMesh>()->Text(), "5");
    // Two uses more than there are objects to reveal, to show that the surplus ones are free.
    for (int i = 0; i < 4; ++i) shelf->Send(msg::Use);
    // The label reloads its count at once and shows it on the next step.
    EXPECT_EQ(shelf->GetByClassName("SavedCounterLabel")->GetField("count").As<int>(), 3);
    EXPECT_EQ(shelf->Get<TextMesh>()->Text(), "5");
    Step(1);
    EXPECT_EQ(shelf->Get<TextMesh>()->Text(), "3");
    EXPECT_EQ(SaveApi::LoadOr("shelf", 0), 2);
    // A, the first child, stays hidden, while B and C have been switched on.
    for (GameObject* piece : shelf->Children())
        EXPECT_EQ(piece->Get<Sprite>()->IsEnabled(), piece != shelf->Children()[0]);
    // Everything shown: a use keeps the items.
    shelf->Send(msg::Use);
    // A fifth use, with nothing left to show, leaves the count at 3.
    EXPECT_EQ(SaveApi::LoadOr(save::itemCounter, 0), 3);
    // Written straight to the save, so the label cannot know of it until Reload makes it read
    // again.
    SaveApi::Save(save::itemCounter, 9);
    shelf->Send(msg::Reload);
    EXPECT_EQ(shelf->GetByClassName("SavedCounterLabel")->GetField("count").As<int>(), 9);
}

// The rows run on one gauge, so what is expected depends on the row before. Scale 1.6 takes the
// second picture, 3.2 keeps it, 3.05 takes the third and 0 keeps that. Exactly 1 is the one row
// that also glows.
TEST_F(WidgetsTest, AScaleBetweenTwoLevelsKeepsThePicture) {
    const Ref<GameObject> gauge = Make(R"(
Sprite: {}
GaugeTextureSwapper:
  displays:
    - {sprite: ., driver: ., textures: [Solid, Disc, Glow]}
    - &rest {sprite: Other, driver: Other, textures: [Solid]}
    - *rest
children: {Other: {Sprite: {}}}
)");
    const struct {
        float scale;
        const char* shown;
        bool glows;
    } rows[] = {{1, "Solid", true},    {1.3f, "Solid", false}, {1.6f, "Disc", false},
                {3.2f, "Disc", false}, {3.05f, "Glow", false}, {0, "Glow", false}};
    for (const auto& row : rows) {
        gauge->SetScaleX(row.scale);
        Step();
        EXPECT_EQ(gauge->Get<Sprite>()->GetSprite().Text(), row.shown) << row.scale;
        EXPECT_EQ(gauge->Get<Sprite>()->additive, row.glows) << row.scale;
    }
}

// The third display has four pictures but counts three levels: at scale 3 it takes Glow, and at 4
// it stays there instead of moving to the fourth. It is set to 3 first so that keeping the picture
// can be seen.
TEST_F(WidgetsTest, EachGaugeDisplayCountsOnlyToItsOwnLevels) {
    const Ref<GameObject> gauge = Make(R"(
GaugeTextureSwapper:
  displays:
    - {sprite: A, driver: A, textures: [Solid, Disc, Glow]}
    - {sprite: B, driver: B, textures: [Solid]}
    - {sprite: C, driver: C, textures: [Solid, Disc, Glow, Solid]}
children: {A: {Sprite: {}}, B: {Sprite: {}}, C: {Sprite: {}}}
)");
    const Ref<GameObject> first = gauge->FindChild(ObjectName("A")), last = gauge->FindChild(ObjectName("C"));
    last->SetScaleX(3);
    Step();
    last->SetScaleX(4);
    Step();
    EXPECT_EQ(last->Get<Sprite>()->GetSprite().Text(), "Glow") << "the third display has three levels";
    first->SetScaleX(5);
    Step();
    // The glow is switched on in the same step in which looking up the fifth of three pictures
    // fails.
    EXPECT_TRUE(first->Get<Sprite>()->additive);
    EXPECT_EQ(TakeErrors("range"), 1) << "a level beyond the pictures fails";
}

TEST_F(WidgetsTest, AnAppearingSoundFailsAsItStartsWithoutTheSound) {
    Make("SoundOnStart: {}");
    Step();
    // No audio controller is made here, so the error has to name the tag it was sought by.
    EXPECT_EQ(TakeErrors("AudioControllerTag"), 1);
}

TEST_F(WidgetsTest, SelfRemovingEffectsEndInTimeAndCanBeReused) {
    AddContent("prefabs", R"(
Swell: {Sprite: {}, ScaleFadeEffect: {sprite: ., growSpeed: 1, fadeSpeed: 1}}
Crumb: {Sprite: {}, Animation: {clips: {PopClip: {length: 1}}}, PopEffect: {animation: ., sprite: .}}
)");
    const Ref<SpawnPool> effects = SpawnPool::Create(pool::EffectPool);
    // An effect must still be alive after atLeast seconds and gone by atMost, both counted from
    // its spawn. Swell appears twice so that its second spawn comes after the first has ended;
    // leftover size or opacity would shift its end out of the same window.
    const struct {
        const char* prefab;
        float atLeast, atMost;
    } rows[] = {{"Swell", 1.2f, 1.35f}, {"Swell", 1.2f, 1.35f}, {"Crumb", 1.45f, 2.55f}};
    for (const auto& row : rows) {
        effects->Spawn(PrefabName::From(row.prefab), {});
        Wait(row.atLeast);
        EXPECT_EQ(effects->Count(), 1) << row.prefab;
        // Waits just the remainder, since atLeast has already passed.
        Wait(row.atMost - row.atLeast);
        EXPECT_EQ(effects->Count(), 0) << row.prefab;
    }
}

TEST_F(WidgetsTest, ARelayGivesTheTaggedObjectToACutsceneAndForwardsToIt) {
    // Made before the relay, which looks for its tag.
    const Ref<GameObject> actor = Make("{tag: PlayerTag, Sprite: {enabled: false}, SpriteFader: {}}");
    // The timeline names /Nobody, which does not exist here, so the actor can reach x = 2 only if
    // the relay has put it in that place. The curve ends at 0.5 seconds, and the look at 0.8 still
    // falls within the sequence's one second.
    const Ref<GameObject> scene = Make(R"(
MessageRelay: {sequence: ., targetTag: PlayerTag, messages: [HideSprite, FadeSpriteIn]}
CutsceneSequence: {duration: 1, playOnStart: true, timelines: {/Nobody: {curves: {position.x: [[0, 0], [0.5, 2]]}}}}
)");
    Wait(0.8f);
    EXPECT_EQ(actor->Position().x, 2);
    // The letter picks the place in the relay's list: B is the second message, FadeSpriteIn. E
    // would be the fifth, and the list has two.
    scene->Send(msg::SendMessageB);
    EXPECT_TRUE(actor->Get<Sprite>()->IsEnabled());
    scene->Send(msg::SendMessageE);
    EXPECT_EQ(TakeErrors(""), 0) << "a slot left empty sends nothing that fails";
}

TEST_F(WidgetsTest, AFlashTakesItsSpriteAsItStartsAndFailsOnceItHasLetItGo) {
    const Ref<GameObject> flash = Make("Sprite: {enabled: false}\nSpriteFader: {}");
    // Sent before the first step, when the fader has not yet taken its sprite.
    flash->Send(msg::FadeSpriteIn);
    EXPECT_EQ(TakeErrors(""), 1) << "not started yet";
    Step();
    flash->Send(msg::FadeSpriteIn);
    Wait(0.2f);
    EXPECT_GE(flash->Get<Renderer>()->color.a, 0.7f);
    flash->Send(msg::ClearSprite);
    flash->Send(msg::HideSprite);
    EXPECT_EQ(TakeErrors(""), 1);
    // The sprite is still visible because the hide failed before reaching it.
    EXPECT_TRUE(flash->Get<Renderer>()->IsEnabled());
}

// The tint is written anew on each step, so a colour set from outside lasts until the next one.
// The blue given below is gone after a single step.
TEST_F(WidgetsTest, AButtonTintWritesItsColourOverTheRenderersEveryStep) {
    const Ref<GameObject> button = Make("Sprite: {}\nTweenButtonEffect: {fromColour: [1, 0, 0, 1], tweenTime: 0.5}");
    Step();
    const Ref<Renderer> face = button->Get<Renderer>();
    // At rest the effect writes this grey, not the red of fromColour.
    EXPECT_EQ(face->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    face->color = {0, 0, 1, 1};
    Step();
    EXPECT_EQ(face->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(WidgetsTest, APropClearsOnlyWhileTheHeroStandsStrictlyWithinItsBand) {
    // At 0.2 exactly the hero is away, also where the distance rounds below 0.2.
    const Ref<GameObject> hero = Make("{tag: PlayerTag}");
    const Ref<GameObject> prop = Make("Sprite: {}\nDistanceTint: {}");
    // This far from zero, neighbouring floats lie up to about 0.000002 apart, so the distance
    // between the two positions comes out slightly off 0.2f. Placing both at the origin would miss
    // that case.
    prop->SetX(-16.2f);
    hero->SetX(-16.2f + 0.2f);
    Wait(0.5f);
    EXPECT_GE(prop->Get<Renderer>()->color.a, 1);
    // Half the band's reach, well clear of any rounding.
    hero->SetX(-16.2f + 0.1f);
    Wait(0.5f);
    EXPECT_LE(prop->Get<Renderer>()->color.a, 0.3f);
}

// The opacity follows the driver's x scale, 0.4 at first. Once the material is forgotten, two
// steps give two errors and the opacity stays where it was.
TEST_F(WidgetsTest, AnOpacityDriverThatForgetsItsMaterialFailsEachStepAndWritesNoMore) {
    const Ref<GameObject> helper = Make(R"(
Sprite: {}
Animation: {clips: {ScaleDriverClip: {length: 1}}}
MaterialScaleHelper: {animatedObject: ., targetRenderer: ., alphaDriver: Driver}
children: {Driver: {scale: [0.4, 1, 1]}}
)");
    Step();
    EXPECT_FLOAT_EQ(helper->Get<Renderer>()->color.a, 0.4f);
    helper->Send(msg::ForgetMaterial);
    // The driver is moved to 0.8 so that a further write would show; left at 0.4, it could not be
    // told from none.
    helper->FindChild(ObjectName("Driver"))->SetScaleX(0.8f);
    Step(2);
    EXPECT_FLOAT_EQ(helper->Get<Renderer>()->color.a, 0.4f);
    EXPECT_EQ(TakeErrors(""), 2);
}

TEST_F(WidgetsTest, AFloatingNoticeWidensAndDestroysItself) {
    const Ref<GameObject> notice = Make(R"(
Camera: {}
TextMesh: {}
Animation: {clips: {NoticeClip: {length: 1}}}
FloatingText:
  {body: Plate, text: ., background: Plate, animation: ., targetWidth: 300, widenTime: 0.5, fadeInTime: 0.2, fadeOutTime: 0.5}
children: {Plate: {SlicedSprite: {}}}
)");
    // By now the widening and the fade in are over, and the fade out has not begun.
    Wait(3.2f);
    EXPECT_EQ(notice->GetInChildren<SlicedSprite>()->width, 300);
    EXPECT_EQ(notice->Get<TextMesh>()->color.a, 1);
    Wait(0.7f);
    // A reference to a destroyed object tests false, which is how the notice's end is seen.
    EXPECT_FALSE(notice);
}

TEST_F(WidgetsTest, AHintMeasuresRealTimeOnlyWhileTheGameIsSlowed) {
    const Ref<GameObject> hint = Make("UnscaledTimeAnimator: {}");
    // Reads the script's field afresh at each call, so it can be asked again after each change of
    // time scale.
    const auto measured = [&] { return hint->Get<Script>()->GetField("realDelta").As<float>(); };
    Step(3);
    EXPECT_EQ(measured(), 0);
    Time::SetScale(0.5f);
    // Two steps, so that the reading runs from one slowed step to the next and comes to a single
    // step.
    Step(2);
    EXPECT_NEAR(measured(), kStepSeconds, 1e-4f);
    Time::SetScale(1);
    Step(30);
    EXPECT_NEAR(measured(), kStepSeconds, 1e-4f) << "kept while the game runs";
    Time::SetScale(0);
    Step();
    // The 30 steps at normal speed were not measured; together with this paused one they make 31.
    EXPECT_NEAR(measured(), 31 * kStepSeconds, 1e-3f) << "the first step of a pause counts from the last slowed one";
}

// Errors are taken once before and once after the step, which tells what fails on waking from what
// fails on starting.
TEST_F(WidgetsTest, AHeroPointerFindsTheCameraAsItWakesAndTheHeroAsItStarts) {
    Make("LookAtTarget: {}");
    EXPECT_EQ(TakeErrors("MainCameraTag"), 1);
    Step();
    EXPECT_EQ(TakeErrors("PlayerTag"), 1);
    TakeErrors("");  // and the turns it cannot make
}

TEST_F(WidgetsTest, ABannerWithoutAStageFailsAsItWakes) {
    Make("AnimatedWidget: {}");
    // No step has been taken, so the error can only come from the making itself.
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
}

TEST_F(WidgetsTest, TheWaitingScreenGoesOnHalfAScaledSecondInToTheTitleOrTheSavedScene) {
    Instantiate(PrefabName("WaitingScreen"));
    // Set as the screen wakes, before any step.
    EXPECT_EQ(Screen::DrawRate(), 60);
    Time::SetScale(0);
    // Far more steps than the wait needs, yet none of them counts while the time scale is 0.
    Step(90);
    EXPECT_FALSE(Scenes::IsLoading()) << "the wait counts game time";
    Time::SetScale(1);
    EXPECT_TRUE(WaitUntil([] { return Scenes::Current() == scene::TitleScene; }, 1));

    const SceneName saved = Scenes::ByIndex(2);
    // If scene 2 were the title, the second half could not tell the saved scene from the default.
    ASSERT_NE(saved, scene::TitleScene);
    // Saved before the screen is made, so that it finds the index when it comes to choose.
    SaveApi::Save(save::nextSceneIndex, 2);
    Instantiate(PrefabName("WaitingScreen"));
    // Stops just short of the half second; the next 0.2 seconds must then bring the saved scene
    // in.
    Step(29);
    EXPECT_FALSE(Scenes::IsLoading());
    EXPECT_TRUE(WaitUntil([&] { return Scenes::Current() == saved; }, 0.2f)) << saved.Text();
}

}  // namespace
}  // namespace cinder
