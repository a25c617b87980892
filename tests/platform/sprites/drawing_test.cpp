/*
 * Checks what reaches the screen from sprites, text, GUI textures, flip books and particles. Most
 * tests make objects from content, then read single pixels of a screenshot at offsets from its
 * middle; one inspects the draw list instead, and the flip book tests compare the sprite's state.
 * Objects made earlier in a test stay in the scene, so the loops hide each one before making the
 * next. GUI textures last for one step and must be read before it.
 */
#include "host/canvas.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {
namespace {

// An empty part of the screen reads as opaque black, so kNothing has full alpha.
constexpr Pixel kNothing{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kFull{255, 255, 255, 255};

/// One unit is one pixel, and the origin is the middle of the screen.
class DrawingTest : public GameTest {
protected:
    DrawingTest() {
        // An orthographic size of 320 is half the view's height, which makes 640 units cover 640
        // pixels. The mask admits layer 0 only, which the sorting test relies on to hide an object
        // on layer 5.
        camera =
            Make("{position: [0, 0, -100], Camera: {orthographic: true, orthographicSize: 320, cullingMask: [0]}}");
    }

    // Bitmap rows count downwards while y in the world counts upwards, hence the minus.
    static Pixel At(const Bitmap& shot, int x, int y) { return shot.At(shot.width / 2 + x, shot.height / 2 - y); }
    static Pixel Seen(int x, int y) { return At(Canvas().Screenshot(), x, y); }

    Ref<GameObject> camera;
};

TEST_F(DrawingTest, SortsByLayerThenOrderThenDistanceThenAge) {
    // Each blue sprite competes with one red sprite at z 0 that stays throughout. With all else
    // equal the younger blue wins; at z 1 it is farther from the camera and loses, until order 1
    // outranks distance; the Shadows layer then outranks both order and nearness. The last three
    // are not drawn at all: masked out, behind the camera at -100, and disabled.
    const std::tuple<const char*, const char*, Pixel> cases[] = {
        {"position: [0, 0, 0]", "", kBlue},
        {"position: [0, 0, 1]", "", kRed},
        {"position: [0, 0, 1]", "order: 1", kBlue},
        {"position: [0, 0, -1]", "order: 1, sortingLayer: Shadows", kRed},
        {"layer: 5", "", kRed},
        {"position: [0, 0, -101]", "", kRed},
        {"active: true", "enabled: false", kRed},
    };
    Make("Sprite: {sprite: Solid, width: 50, color: [1, 0, 0]}");
    for (const auto& [object, sprite, expected] : cases) {
        const auto blue =
            Make(Concat("{", object, ", Sprite: {sprite: Solid, width: 50, color: [0, 0, 1], ", sprite, "}}"));
        EXPECT_EQ(Seen(0, 0), expected) << object << sprite;
        blue->SetActive(false);
    }
}

TEST_F(DrawingTest, SpritesAreSizedFilledTintedAndTiled) {
    // Flag is red on its left half and blue on its right, so a single pixel tells which way round
    // and how large it was drawn. The outline is 0 to keep the edges where the shapes put them.
    AddContent("art", R"(
Flag: {svg: '<rect width="10" height="10" fill="#f00"/><rect x="10" width="10" height="10" fill="#00f"/>', outline: 0, box: [0, 0, 20, 10]}
Frame: {svg: '<rect width="30" height="30" fill="#f00"/><rect x="8" y="8" width="14" height="14" fill="#00f"/>', outline: 0, border: 10, box: [0, 0, 30, 30]}
Dim: {svg: '<rect x="-9" y="-9" width="18" height="18" fill="#402010"/>', outline: 0})");
    struct Case {
        const char* script;
        int x, y;
        Pixel expected;
    };
    // Flag hangs right and down from its position. At 200 wide, a fill of 0.25 keeps x from 0 to
    // 50, so 40 is red and 60 is empty; from the bottom it keeps y from -75 to -100. Repeating
    // every 200, x -450 matches 150, which is blue. Dim is 64, 32, 16: doubled by its colour, it
    // is halved again by shade 1 and cut by a quarter by shade 0.5. The sliced frame's border
    // keeps its size, so 4 in from the right edge is red and 15 in is blue.
    const Case cases[] = {
        {"Sprite: {sprite: Flag, width: 200}", 150, -90, kBlue},
        {"Sprite: {sprite: Flag, width: 200}", 150, 10, kNothing},
        {"Sprite: {sprite: Flag, height: 100, flipX: true}", -150, -90, kBlue},
        {"Sprite: {sprite: Flag, pixel: 10, fill: 0.25}", 40, -50, kRed},
        {"Sprite: {sprite: Flag, pixel: 10, fill: 0.25}", 60, -50, kNothing},
        {"Sprite: {sprite: Flag, pixel: 10, fill: 0.25, fillFrom: Bottom}", 40, -90, kRed},
        {"Sprite: {sprite: Flag, pixel: 10, repeat: true}", -450, -50, kBlue},
        {"Sprite: {sprite: Dim, pixel: 1, color: [2, 2, 1]}", 0, 0, {128, 64, 16, 255}},
        {"Sprite: {sprite: Dim, pixel: 1, flash: [1, 1, 1]}", 0, 0, kFull},
        {"Sprite: {sprite: Dim, pixel: 1, color: [2, 2, 2], shade: 1}", 0, 0, {64, 32, 16, 255}},
        {"Sprite: {sprite: Dim, pixel: 1, color: [2, 2, 2], shade: 0.5}", 0, 0, {96, 48, 24, 255}},
        {"SlicedSprite: {sprite: Frame, width: 400, height: 100, pixel: 1}", 196, 0, kRed},
        {"SlicedSprite: {sprite: Frame, width: 400, height: 100, pixel: 1}", 185, 35, kBlue},
    };
    for (const Case& test : cases) {
        const auto object = Make(test.script);
        EXPECT_EQ(Seen(test.x, test.y), test.expected) << test.script << " at " << test.x;
        object->SetActive(false);
    }

    Make("Sprite: {sprite: Flag, pixel: 10, parallax: 0.5}");
    // At parallax 0.5 a camera move of 300 shifts the sprite by 150 on screen. Its red half then
    // runs from -150 to -50, with the sampled point in the middle.
    camera->SetX(300);
    EXPECT_EQ(Seen(-100, -50), kRed);
}

TEST_F(DrawingTest, AMissingSpriteIsReportedOnceAndTheRestIsDrawn) {
    // Content that names it is told at each of its places; code that sets it, once however often.
    Make("Sprite: {sprite: Nowhere}");
    Make("Sprite: {sprite: Nowhere}");
    for (int i = 0; i < 2; ++i) Make("Sprite: {}")->Get<Sprite>()->SetSprite(SpriteName("Elsewhere"));
    Make("Sprite: {sprite: Solid, width: 9}");
    EXPECT_EQ(Seen(0, 0), kFull);
    EXPECT_EQ(TakeErrors("fixture:2: no drawing is named 'Nowhere'"), 2);
    EXPECT_EQ(TakeErrors("Elsewhere"), 1);
}

TEST_F(DrawingTest, AClearSpriteOnTheScreenIsSetAsideAndOneOffItIsLeftOut) {
    Make("Sprite: {sprite: Solid, width: 50, color: [1, 0, 0, 0]}");
    Make("{position: [2000, 0, 0], Sprite: {sprite: Solid, width: 50, color: [1, 0, 0, 0]}}");
    Make("{position: [0, 100, 0], Sprite: {sprite: Solid, width: 50, color: [1, 0, 0]}}");
    DrawList list;
    BuildDrawList(list);
    // Only the opaque sprite becomes a quad to draw. The two with zero alpha must not be among the
    // quads, whether on the screen or off it.
    EXPECT_EQ(list.quads.size(), 1u);
    // The camera's clear background is set aside too.
    const auto near = [&](float x) {
        return std::ranges::count_if(list.faint, [x](const Quad& quad) { return Abs(quad.toScreen.x - x) < 100; });
    };
    // Screen x counts from the left edge of a screen 1136 wide, so the middle is 568 and the
    // sprite at 2000 would be at 2568.
    EXPECT_EQ(near(568), 1);
    EXPECT_EQ(near(2568), 0);
}

TEST_F(DrawingTest, TextIsDrawnWhereItMeasures) {
    for (const char* font : {"Display", "Plain"}) {
        const auto text =
            Make(Concat("TextMesh: {text: ¡Mañana habrá niebla!, size: 40, wrap: 260, anchor: LowerLeft, font: ", font,
                        "}"))
                ->Get<TextMesh>();
        const Vector2 size = text->MeasureString(text->Text());
        // Wrapped at 260, the text takes two lines of 40 each.
        EXPECT_FLOAT_EQ(size.y, 80);
        EXPECT_EQ(text->MeasureString("ñ"), text->MeasureString("n"));

        const Bitmap shot = Canvas().Screenshot();
        // The corners start inverted, so the first lit pixel sets both and later ones can only
        // widen the box.
        Vector2 low{999, 999}, high = -low;
        for (int y = -100; y < 200; ++y) {
            for (int x = -100; x < 400; ++x) {
                if (At(shot, x, y).r < 128) continue;
                low = {Min<float>(low.x, x), Min<float>(low.y, y)};
                high = {Max<float>(high.x, x), Max<float>(high.y, y)};
            }
        }
        // Anchored at its lower left, the text should light a box from the origin to its measured
        // size. The slack of 12 pixels is there because letters need not fill their lines to the
        // edge.
        EXPECT_LT(Distance(low, {}), 12) << font;
        EXPECT_LT(Distance(high, size), 12) << font;
        text->SetEnabled(false);
    }
}

TEST_F(DrawingTest, GuiDrawsByDepthForOneStep) {
    // The red half is drawn first but has the lower depth, and it must still cover the blue. Going
    // by the order of calls would leave the whole screen blue.
    Gui::DrawTexture({0, 0, 1136, 320}, sprite::Solid, {1, 0, 0, 1}, -1);
    Gui::DrawTexture({0, 0, 1136, 640}, sprite::Solid, {0, 0, 1, 1}, 0);
    EXPECT_EQ(Seen(0, 50), kRed);
    EXPECT_EQ(Seen(0, -50), kBlue);
    Step();
    EXPECT_EQ(Seen(0, 50), kNothing);
}

TEST_F(DrawingTest, FlipBooksRunFromAFrameAndHoldOrLoop) {
    const auto object = Make(R"(
Sprite: {}
SpriteAnimator: {clips: {Once: {frames: [Solid, Disc, Glow], fps: 10}, Round: {frames: [Solid, Disc], fps: 10, loop: true}}})");
    const auto animator = object->Get<SpriteAnimator>();
    const auto shown = [&] { return object->Get<Sprite>()->GetSprite().Text(); };
    animator->PlayFrom(ClipName("Once"), 1);
    EXPECT_EQ(shown(), "Disc");
    Step(7);
    // Playing the clip that is already running does not start it over: the frame is 2, not 0.
    animator->Play(ClipName("Once"));
    EXPECT_EQ(animator->CurrentFrame(), 2);
    Step(7);
    // A clip that doesn't loop stops at its end and leaves its last frame showing.
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(shown(), "Glow");

    animator->Play(ClipName("Round"));
    // Seven steps advanced the earlier clip, also at 10 frames a second, by one frame; fourteen
    // bring this loop of two back round to Solid.
    Step(14);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(shown(), "Solid");
}

TEST_F(DrawingTest, AFlipBookShownAfterBeingHiddenIsWhereItWouldHaveBeen) {
    const std::string book =
        "SpriteAnimator: {play: Round, clips: {Round: {frames: [Solid, Disc, Glow], length: 0.5, loop: true, "
        "scale: [1, 3, 2], spin: [0, 90], alpha: [1, 0.2]}}}";
    // The twins run the same book, and only one of them is visible from the start. It serves as
    // the reference for where the other should be each time it is shown.
    const Ref<Sprite> always = Make("Sprite: {}\n" + book)->Get<Sprite>();
    const Ref<Sprite> sometimes = Make("Sprite: {enabled: false}\n" + book)->Get<Sprite>();
    // The motion first: asking for the frame brings a hidden one up to date.
    const auto same = [&](const char* when) {
        const auto bits = [](const Sprite::Motion& m) { return std::array{m.scale.x, m.scale.y, m.spin, m.alpha}; };
        // The values are compared exactly, so catching up must land on the very same numbers as
        // stepping all along, not merely close to them.
        EXPECT_EQ(bits(sometimes->motion), bits(always->motion)) << when;
        EXPECT_EQ(sometimes->GetSprite(), always->GetSprite()) << when;
    };
    Step(7);
    sometimes->SetEnabled(true);
    same("shown between steps");
    Step(5);
    same("shown a while");
    sometimes->SetEnabled(false);
    Step(9);
    EXPECT_EQ(sometimes->GetSprite(), always->GetSprite()) << "the frame asked for while hidden";
    Step(3);
    sometimes->SetEnabled(true);
    same("shown again");
}

TEST_F(DrawingTest, ParticlesOutliveTheirEmission) {
    const auto system =
        Make("ParticleSystem: {burst: 5, rate: 20, duration: 0.5, life: [1, 1], size: 40, speed: [0, 0]}")
            ->Get<ParticleSystem>();
    EXPECT_FALSE(system->IsAlive());
    Step(2);
    system->Play();
    Wait(0.8f);
    // The burst gives 5 and a rate of 20 over 0.5 seconds gives 10 more, with 1 of slack for where
    // the steps fall. Each lives a second, so at 0.8 none has died although emission is over. The
    // last are born near 0.5 and are gone by 1.6, when the system is checked again.
    EXPECT_NEAR(system->ParticleCount(), 15, 1);
    EXPECT_TRUE(system->IsAlive() && !system->IsPlaying());
    EXPECT_NE(Seen(0, 0), kNothing);
    Wait(0.8f);
    EXPECT_FALSE(system->IsAlive());
    // Played again after it fell idle.
    system->Play();
    Wait(0.8f);
    EXPECT_NEAR(system->ParticleCount(), 15, 1);
}

}  // namespace
}  // namespace cinder
