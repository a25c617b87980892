/*
 * Tests the host's window, drawing caches and frame pacing by comparing pixels, counts and the
 * output of launched processes. Where a window is needed, a VirtualDisplay comes first, since it
 * sets DISPLAY, and the Host or Window after it, so that the window is destroyed before its
 * server. Several atlas tests draw one picture twice, from an Atlas slot and from a plain texture,
 * and compare what SDL reads back. The raster cache tests keep a Bitmap where a window would keep
 * a texture, so they need no display and can count what is made through the callback given to For.
 */
#include "host/host.h"

#include <X11/XWDFile.h>
#include <arpa/inet.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "game/names/keys.h"
#include "host/atlas.h"
#include "host/raster_cache.h"
#include "host/sdl.h"
#include "platform/sprites/ui_item.h"
#include "support/game_test.h"

namespace cinder {
namespace {

// Written as 0xRRGGBB, the form in which ColorAt returns a pixel.
constexpr unsigned kRed = 0xff0000, kGreen = 0x00ff00, kBackground = 0x0000ff, kBars = 0;

/// A private X server whose screen is a file.
class VirtualDisplay {
public:
    // Xvfb picks a free display number itself and writes it to the pipe once it accepts
    // connections. Reading that line therefore both names the display and waits until it can be
    // used.
    VirtualDisplay() {
        int ends[2] = {};
        if (pipe(ends) != 0 || (server = fork()) < 0) throw Error("cannot start a process");
        if (server == 0) {
            // With -fbdir the server keeps its screen in a mapped file in that folder, which
            // ColorAt reads. The full screen checks below count on the size of 1136 by 900.
            execlp("Xvfb", "Xvfb", "-displayfd", Concat(ends[1]).c_str(), "-screen", "0", "1136x900x24", "-fbdir",
                   folder.Path().c_str(), nullptr);
            // Reached when Xvfb cannot be run. Leaving by _exit skips the exit handlers and
            // destructors that the child shares with the test process.
            _exit(1);
        }
        // While the parent held a writing end too, a child that died would not end the read below,
        // and the test would hang instead of throwing.
        close(ends[1]);
        // The server gives up unless its whole line is read.
        std::string name = ":";
        for (char c = 0; read(ends[0], &c, 1) == 1 && c != '\n';) name += c;
        close(ends[0]);
        if (name == ":") throw Error("Xvfb did not start");
        // SDL reads these when it starts its video and audio, so they must be set before a Host or
        // Window is made. The last argument replaces a desktop's own DISPLAY.
        setenv("DISPLAY", name.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~VirtualDisplay() {
        kill(server, SIGTERM);
        // Waiting reaps the child and makes sure it has exited before `folder`, destroyed after
        // this body, goes from under it.
        waitpid(server, nullptr, 0);
    }

    // The file is an XWD dump: a header, a colour table, then the rows of pixels, four bytes to a
    // pixel. The header's numbers are big-endian, hence ntohl. With 4544 bytes to a row, pixel
    // (568, 120) lies 120 * 4544 + 568 * 4 = 547552 bytes after the table.
    unsigned ColorAt(int x, int y) const {
        const std::string file = ReadFile(folder.Path() + "/Xvfb_screen0");
        XWDFileHeader header;
        std::memcpy(&header, file.data(), sizeof header);
        unsigned color = 0;
        // Three bytes, blue first, go into the low end of a zeroed number, which gives 0xRRGGBB on
        // a little-endian machine and leaves the padding byte out of comparisons. `at` throws if
        // the offset is past the file's end.
        std::memcpy(&color,
                    &file.at(ntohl(header.header_size) + ntohl(header.ncolors) * sz_XWDColor +
                             y * ntohl(header.bytes_per_line) + x * 4),
                    3);
        return color;
    }

private:
    TemporaryFolder folder;
    pid_t server = 0;
};

/// Slides with the horizontal axis, and each click turns it from red to green or back.
class Puck final : public Script {
public:
    static void Describe(ScriptType<Puck>& type) {
        type.On(msg::Start, [](Puck& self) {
            self.Get<UiItem>()->AddHandler(UiEvent::Click, &self, [&self] {
                Color& color = self.Get<Sprite>()->color;
                // Green tells the two states apart: red has g = 0 and becomes green, and green has
                // g = 1 and becomes red.
                color = color.g > 0 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
            });
        });
        type.On(msg::Update, [](Puck& self) {
            self.Object()->SetX(400 * Input::GetAxis(key::HorizontalAxis));
            // Latches, so a single frame in which the key is seen as held shows at the end of the
            // test.
            self.cheated |= Input::GetKey(key::Digit1Key);
        });
    }
    bool cheated = false;
};

using HostTest = GameTest;

/// What a 400 by 300 window shows of `geometry`, drawn over a clear of `under`.
std::vector<Pixel> Drawn(SDL_Renderer* renderer, const Window::Geometry& geometry, SDL_Color under) {
    // The size is fixed: the buffer holds 400 * 300 pixels and the null rectangle reads the whole
    // target, so `renderer` must belong to a window of just that size. The pixels are read without
    // presenting first, since a presented back buffer has no defined content.
    SDL_SetRenderDrawColor(renderer, under.r, under.g, under.b, 255);
    SDL_RenderClear(renderer);
    geometry.Submit(renderer);
    std::vector<Pixel> seen(400 * 300);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, seen.data(), 400 * 4);
    return seen;
}

TEST_F(HostTest, RealKeysAndClicksChangeTheRealWindow) {
    UseScripts<Puck>();
    // An orthographicSize of 320 is half the visible height, so 640 units fill the 640 pixel rows
    // and one unit is one pixel. The puck at (0, 200) is then drawn around pixel (568, 320 - 200 =
    // 120).
    Make("{position: [0, 0, -9], Camera: {orthographic: true, orthographicSize: 320, backgroundColor: [0, 0, 1]}}");
    const auto puck =
        Make("{position: [0, 200, 0], Puck: {}, UiItem: {}, Sprite: {sprite: Solid, width: 60, color: [1, 0, 0]}}");
    const VirtualDisplay display;
    Host host(*engine, {});
    // Input reaches the window through the X server some time later, so frames are run until the
    // wanted colour shows at the point or ten seconds' worth of steps have passed. A colour that
    // already shows ends the wait before any frame is run.
    const auto after = [&](const std::string& input, int x, int y, unsigned color) {
        EXPECT_EQ(std::system(("xdotool " + input).c_str()), 0);
        const std::int64_t limit = Time::StepCount() + 10 * kStepsPerSecond;
        while (display.ColorAt(x, y) != color && Time::StepCount() < limit) host.RunFrame();
        EXPECT_EQ(display.ColorAt(x, y), color) << input;
    };
    // With --sync the search waits until a window of that name exists. The commands chained after
    // it act on the window it found.
    const std::string window = "search --sync --name Cinderlane ";
    after(window + "windowmove 0 0 windowfocus", 568, 120, kRed);
    // The axis at 1 puts the puck at x = 400, which is pixel 568 + 400 = 968. The `a` key below
    // takes it the other way, to 568 - 400 = 168.
    after("keydown 1 keydown Right", 968, 120, kRed);
    after("keyup Right keydown a keyup 1", 168, 120, kRed);
    // With no key held the puck slides back towards the middle and uncovers the background.
    after("keyup a", 168, 120, kBackground);
    // Key 1 was down from the second of these inputs to the third, while frames ran, and the
    // script must not have seen it.
    EXPECT_FALSE(puck->Get<Puck>()->cheated);

    // Half as wide and still as tall: the picture is halved, between bars of 160 pixels.
    after(window + "windowsize 568 640", 284, 220, kRed);
    // At half size the picture is 320 pixels high, leaving (640 - 320) / 2 = 160 above it. The
    // puck is at y = 160 + 120 / 2 = 220, and y = 150 is still in the bar.
    EXPECT_EQ(display.ColorAt(284, 150), kBars);
    // The pointer has to be mapped back through the same scale and bars, or the click would miss
    // the puck.
    after("mousemove 284 220 click 1", 284, 220, kGreen);

    // Full screen, 1136 by 900: the whole picture, between bars of 130 pixels, answering where it is drawn.
    after("key F11", 568, 250, kGreen);
    // The bars are (900 - 640) / 2 = 130 pixels high, so the puck is at y = 130 + 120 = 250 and y
    // = 100 is in the upper bar.
    EXPECT_EQ(display.ColorAt(568, 100), kBars);
    // Close to the right edge there is still picture, so no bar stands at the side.
    EXPECT_EQ(display.ColorAt(1130, 400), kBackground);
    after("mousemove 568 250 click 1", 568, 250, kRed);
    // A display that changes size leaves the borderless window as it was, until the display's event: then the window
    // covers the display again, and a click lands where it is drawn.
    after(window + "windowsize 568 450", 284, 125, kRed);
    // The window was resized from outside, not the display, so the event that tells of a display's
    // change is pushed by hand.
    SDL_Event changed{};
    changed.type = SDL_DISPLAYEVENT;
    changed.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    SDL_PushEvent(&changed);
    // `sleep 0` sends no input, so this just runs frames until the window covers the screen again.
    after("sleep 0", 568, 250, kRed);
    EXPECT_EQ(display.ColorAt(568, 100), kBars);
    after("mousemove 568 250 click 1", 568, 250, kGreen);
    // The second click turns the puck back to red, the colour that the steps after it look for.
    after("mousemove 568 250 click 1", 568, 250, kRed);
    // And back to the window's size, wherever the server put it.
    after("key F11", 1000, 450, kBars);
    // The same numbers as before full screen: the window is 568 by 640 again. At 568 by 450 the
    // puck would be at y = 125.
    after(window + "windowmove 0 0", 284, 220, kRed);
    EXPECT_EQ(display.ColorAt(284, 150), kBars);
    after("mousemove 284 220 click 1", 284, 220, kGreen);

    // The signal must be taken as a request to quit, which RunFrame reports by returning false.
    // Left to its default action it would end the whole test process.
    raise(SIGTERM);
    EXPECT_FALSE(host.RunFrame());
}

TEST_F(HostTest, TheWindowLaysADissolvingFrameOverTheOther) {
    Make("{position: [0, 0, -9], Camera: {orthographic: true, orthographicSize: 320, backgroundColor: [0, 0, 1]}}");
    Make("{position: [400, 200, 0], Sprite: {sprite: Solid, width: 60, color: [1, 0, 0]}}");
    DrawList list;
    BuildDrawList(list);
    // The list is copied whole before the assignment, so the overlay keeps the quads that are
    // cleared from the outer list below. The puck is then in the overlay alone, over the bare
    // background.
    list.overlays = {list};
    list.overlays[0].opacity = 0.2f;
    list.quads.clear();

    const VirtualDisplay display;
    Window window(568, 320, false);
    window.Draw(list);
    // In a window of half size the puck at (400, 200) is centred on pixel ((568 + 400) / 2, (320 -
    // 200) / 2) = (484, 60).
    const SDL_Rect puck{484, 60, 1, 1};
    Pixel seen;
    SDL_RenderReadPixels(window.Renderer(), &puck, SDL_PIXELFORMAT_RGBA32, &seen, sizeof seen);
    // An overlay at 0.2 gives 255 * 0.2 = 51 of the puck's red and leaves 255 * 0.8 = 204 of the
    // blue beneath. The margin of 1 is for rounding.
    EXPECT_NEAR(seen.r, 51, 1);
    EXPECT_NEAR(seen.b, 204, 1);
}

TEST_F(HostTest, ABadStartGivesOneLineAndFails) {
    const std::pair<const char*, const char*> cases[] = {
        {"--device toaster", "--device"},
        {"--language xx", "--language"},
        {"--what", "--what"},
        {"--scene Nowhere", "no scene is named 'Nowhere'"},
        {"--scene LoadingScene", "no display"},
        {"--save-dir /nowhere/at/all", "there is no folder '/nowhere/at'"},
        {"--save-dir ''", "an empty path"}};
    const std::string log = saveFolder.Path() + "/log";
    for (const auto& [options, complaint] : cases) {
        // The display variables are removed so that the launch fails in the same way on a desktop.
        // The case's options come last, so a --save-dir among them follows the test's own and is
        // the one complained about.
        const int status = std::system(
            Concat("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" CINDERLANE_PROGRAM "' --save-dir '",
                   saveFolder.Path(), "' ", options, " >'", log, "' 2>&1")
                .c_str());
        const std::string said = ReadFile(log);
        // std::system returns a wait status, from which WEXITSTATUS takes the exit code. Both
        // output streams go to the log, so the count of one line below covers everything the
        // program said.
        EXPECT_EQ(WEXITSTATUS(status), 1) << options;
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_NE(said.find(complaint), said.npos) << said;
    }
}

// The launch makes the save folder before it looks for a display.
TEST_F(HostTest, AnEmptyOrRelativeDataHomeIsIgnoredForTheDataFolderInHome) {
    for (const char* dataHome : {"", "relative"}) {
        SCOPED_TRACE(dataHome);
        const std::string home = saveFolder.Path() + "/home", started = saveFolder.Path() + "/started";
        // The home folder is removed for each value, so that a folder made in the first turn
        // cannot satisfy the second.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(started);
        // The exit status is not looked at, because with no display the launch is bound to fail.
        // It runs inside `started`, so a relative data home, if it were used, would leave a folder
        // there.
        std::system(Concat("cd '", started, "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='",
                           dataHome, "' HOME='", home, "' '" CINDERLANE_PROGRAM "' >/dev/null 2>&1")
                        .c_str());
        EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/cinderlane"));
        EXPECT_TRUE(std::filesystem::is_empty(started));
    }
}

// On a fresh clone, with nothing built and nothing to build it with, the script still answers at once.
TEST_F(HostTest, ThePlayScriptPrintsTheGamesOwnHelpWithoutBuilding) {
    const std::string clone = saveFolder.Path() + "/clone", log = saveFolder.Path() + "/log";
    // Each run overwrites the log, so what is returned is the output of that command alone.
    const auto run = [&log](const std::string& command) {
        const int status = std::system(Concat(command, " >'", log, "' 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 0) << command;
        return ReadFile(log);
    };
    // The copy holds just the script and the help text, at the same relative paths as in the
    // source tree.
    run(Concat("mkdir -p '", clone, "/src/host' && cp '" CINDERLANE_SOURCE "/play' '", clone,
               "' && cp '" CINDERLANE_SOURCE "/src/host/help.txt' '", clone, "/src/host'"));
    const std::string own = run("'" CINDERLANE_PROGRAM "' --help");
    // Stops here if the program printed something other than its help, since matching that would
    // prove nothing.
    ASSERT_NE(own.find("--device"), own.npos) << own;
    for (const char* flag : {"--help", "-h"})
        EXPECT_EQ(run(Concat("'", clone, "/play' ", flag)), own)
            << flag << ": src/host/help.txt should hold what the game's --help prints";
}

TEST(RasterCacheTest, DrawingsRasterisedAheadAreTheOnesDrawnInTurnEachMadeOnce) {
    const Box box{0, 0, 40, 30};
    const std::vector<Picture> pictures{
        Picture(Picture::Kind::Svg, R"(<rect width="40" height="30" fill="#c04020"/>)", box),
        Picture(Picture::Kind::Svg, R"(<circle cx="20" cy="15" r="12" fill="#2050c0"/>)", box),
        Picture(Picture::Kind::Text, "Go", box)};
    const auto quad = [&](std::size_t picture, float scale, Blend blend) {
        return Quad{&pictures[picture], box, Affine::Scale(scale, scale), kWhite, blend};
    };
    // The same picture twice, at another size, as a silhouette, and letters.
    DrawList list;
    // Five different drawings in all: picture 0 at scales 1 and 3, picture 1 as a silhouette and
    // as itself, and picture 2. The repeated first quad must not add a sixth.
    list.quads = {quad(0, 1, Blend::Normal), quad(0, 1, Blend::Normal), quad(0, 3, Blend::Normal),
                  quad(1, 1, Blend::AddSilhouette)};
    list.overlays.push_back({.quads = {quad(1, 1, Blend::Normal), quad(2, 1, Blend::Normal)}});
    // Each call starts from an empty cache. The callback stands for the upload: it keeps the
    // bitmap in `uploaded` and returns a copy, so later growth of that vector does not touch what
    // was drawn.
    const auto draw = [&](bool ahead) {
        RasterCache<Bitmap> cache;
        std::vector<Bitmap> uploaded, drawn;
        cache.BeginFrame(1.25f);
        if (ahead) cache.Foresee(list);
        for (const std::vector<Quad>& quads : {list.quads, list.overlays[0].quads})
            for (const Quad& each : quads)
                drawn.push_back(
                    cache.For(each, [&](Bitmap bitmap, bool) { return uploaded.emplace_back(std::move(bitmap)); }));
        return std::pair{uploaded.size(), drawn};
    };
    const auto [inTurn, drawnInTurn] = draw(false);
    const auto [ahead, drawnAhead] = draw(true);
    EXPECT_EQ(inTurn, 5u);
    EXPECT_EQ(ahead, 5u);
    // The loop below indexes both vectors with one counter, so their sizes must agree first.
    ASSERT_EQ(drawnAhead.size(), drawnInTurn.size());
    for (std::size_t i = 0; i < drawnInTurn.size(); ++i) {
        EXPECT_EQ(drawnAhead[i].width, drawnInTurn[i].width) << i;
        EXPECT_EQ(drawnAhead[i].pixels, drawnInTurn[i].pixels) << i;
    }
}

TEST(RasterCacheTest, ADrawingThatGrowsOrShrinksHasItsNextSizesMadeAheadAsTheyWouldBeInTurn) {
    const Box box{0, 0, 40, 30};
    const Picture ring(Picture::Kind::Svg, R"(<circle cx="20" cy="15" r="12" fill="#2050c0"/>)", box);
    const auto keep = [](Bitmap bitmap, bool) { return bitmap; };
    // Still, growing and shrinking. By the last of 40 frames the scale has gone from 1 to about
    // 6.7 at 1.05 a frame, and to about 0.14 at 0.95.
    for (const float perFrame : {1.f, 1.05f, 0.95f}) {
        // `inTurn` is the reference: it is not told of the list beforehand and makes each size
        // when it is asked for.
        RasterCache<Bitmap> cache, inTurn;
        std::size_t mostAhead = 0;
        float scale = 1;
        for (int frame = 0; frame < 40; ++frame, scale *= perFrame) {
            DrawList list;
            list.quads = {Quad{&ring, box, Affine::Scale(scale, scale), kWhite, Blend::Normal}};
            cache.BeginFrame(1.25f);
            inTurn.BeginFrame(1.25f);
            cache.Foresee(list);
            const Bitmap& drawn = cache.For(list.quads[0], keep);
            EXPECT_EQ(drawn.pixels, inTurn.For(list.quads[0], keep).pixels) << perFrame << " at frame " << frame;
            // The peak is kept because sizes made ahead are used up as the drawing reaches them.
            mostAhead = std::max(mostAhead, cache.AheadCount());
        }
        // Holds both ways: a drawing that changes size must have had something made ahead at some
        // frame, and one that stays still must have had nothing.
        EXPECT_EQ(mostAhead > 0, perFrame != 1) << perFrame;
    }
}

TEST(RasterCacheTest, AClearPictureIsMadeAheadOnceAndShownFromThatWhenItFadesIn) {
    const Box box{0, 0, 40, 30};
    const Picture rain(Picture::Kind::Svg, R"(<rect width="40" height="30" fill="#c04020"/>)", box);
    const Quad quad{&rain, box, Affine::Scale(2, 2), kWhite, Blend::Normal};
    RasterCache<Bitmap> cache, inTurn;
    int made = 0;
    for (int frame = 0; frame < 100; ++frame) {
        cache.BeginFrame(1);
        cache.Foresee({.faint = {quad}});
        // The count stays at one for a hundred frames: a picture already waiting is not made again
        // when it is foreseen again.
        EXPECT_EQ(cache.AheadCount(), 1u) << frame;
    }
    cache.BeginFrame(1);
    cache.Foresee({.quads = {quad}});
    // The callback runs once, with the bitmap that was waiting, and the count of 0 below shows
    // that it left the waiting ones. `inTurn` supplies the pixels it should have.
    const Bitmap& shown = cache.For(quad, [&](Bitmap bitmap, bool) { return ++made, bitmap; });
    inTurn.BeginFrame(1);
    EXPECT_EQ(shown.pixels, inTurn.For(quad, [](Bitmap bitmap, bool) { return bitmap; }).pixels);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache.AheadCount(), 0u);
    // Its art unloaded and loaded again: the same picture is made ahead again.
    cache.Drop(rain.id);
    cache.BeginFrame(1);
    cache.Foresee({.faint = {quad}});
    EXPECT_EQ(cache.AheadCount(), 1u);
}

TEST(RasterCacheTest, APictureUnusedForSomeSecondsIsFreedAndMadeAgainIfShownAgain) {
    const Box box{0, 0, 40, 30};
    const Picture kept(Picture::Kind::Svg, R"(<rect width="40" height="30" fill="#c04020"/>)", box),
        left(Picture::Kind::Svg, R"(<circle cx="20" cy="15" r="12" fill="#2050c0"/>)", box);
    RasterCache<Bitmap> cache;
    int made = 0;
    const auto show = [&](const Picture& picture) {
        cache.For(Quad{&picture, box, Affine::Scale(1, 1), kWhite, Blend::Normal}, [&](Bitmap bitmap, bool) {
            ++made;
            return bitmap;
        });
    };
    // `kept` is asked for in all of these frames and `left` in the first alone, so ten seconds
    // later just one of them has gone unused long enough to be freed.
    for (int frame = 0; frame < 10 * kStepsPerSecond; ++frame) {
        cache.BeginFrame(1);
        show(kept);
        if (frame == 0) show(left);
    }
    EXPECT_EQ(made, 2);
    // Still within the loop's last frame, in which `kept` came from the cache.
    EXPECT_EQ(cache.MadeThisFrame(), 0u);
    show(left);
    EXPECT_EQ(made, 3);
    show(kept);
    EXPECT_EQ(made, 3);
}

TEST(RasterCacheTest, APictureThatGrewLetsGoOfItsOldSizesWithinASecondAndOneShownAtTwoSizesKeepsBoth) {
    const Box box{0, 0, 40, 30};
    const Picture ring(Picture::Kind::Svg, R"(<circle cx="20" cy="15" r="12" fill="#2050c0"/>)", box),
        twice(Picture::Kind::Svg, R"(<rect width="40" height="30" fill="#c04020"/>)", box);
    RasterCache<Bitmap> cache;
    std::vector<std::pair<float, bool>> made;  // Each size made, and whether it was passing.
    const auto show = [&](const Picture& picture, float scale) {
        cache.For(Quad{&picture, box, Affine::Scale(scale, scale), kWhite, Blend::Normal},
                  [&](Bitmap bitmap, bool passing) {
                      made.emplace_back(scale, passing);
                      return bitmap;
                  });
    };
    constexpr float kGrown = 4;
    // The ring is asked for at 1, 1.5, 2 and so on up to 4, which it reaches at frame 6. The rest
    // of the two seconds is time for its old sizes to be let go.
    for (int frame = 0; frame < 2 * kStepsPerSecond; ++frame) {
        cache.BeginFrame(1);
        show(ring, std::min(1 + frame * 0.5f, kGrown));
        show(twice, 1);
        show(twice, 3);
    }
    // The ring at five sizes (3 and 4 are each rounded with the one before), and the rectangle at two: all but the
    // first size of each are passing.
    ASSERT_EQ(made.size(), 7u);
    // The projection reads the `passing` half of each pair: 7 sizes made, less the first of each
    // picture, leaves 5.
    EXPECT_EQ(std::ranges::count(made, true, &std::pair<float, bool>::second), 5);
    EXPECT_FALSE(made[0].second);
    EXPECT_FALSE(made[1].second);
    made.clear();
    // Of these four just the ring at 2 is made anew, as it was let go when the ring grew past it.
    // Both sizes of the rectangle were asked for in each frame and are still held.
    show(ring, kGrown);
    show(twice, 1);
    show(twice, 3);
    show(ring, 2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, 2);
}

TEST_F(HostTest, APassingPictureGetsATextureOfItsOwnAndLeavesThePagesAloneUnlessItIsSmall) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    Atlas atlas;
    // With its gutter, `wide` is one pixel wider than a passing picture on a page may be.
    const Bitmap small(30, 20, {200, 180, 90, 255}), wide(127, 20, {200, 180, 90, 255});
    const AtlasSlot lasting = atlas.Add(window.Renderer(), small);
    {
        // The inner scope ends this slot's life before the later pictures are added.
        const AtlasSlot passing = atlas.Add(window.Renderer(), wide, true);
        EXPECT_NE(passing.Texture(), lasting.Texture());
        // Areas are fractions of a texture, so a width of 1 means that the picture has the whole
        // of it.
        EXPECT_EQ(passing.Area().w, 1);
        EXPECT_EQ(atlas.PageCount(), 1u);
    }
    // One pixel narrower than `wide`, this one still goes onto the shared page although it is
    // passing.
    EXPECT_EQ(atlas.Add(window.Renderer(), Bitmap(126, 126), true).Texture(), lasting.Texture());
    EXPECT_EQ(atlas.Add(window.Renderer(), small).Texture(), lasting.Texture());
}

TEST_F(HostTest, APictureOnASharedPageLooksAsItWouldInATextureOfItsOwn) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    SDL_Renderer* renderer = window.Renderer();
    // Clear edges and an opaque, busy middle: filtering at the edges is where a neighbour on the page would show.
    const auto pattern = [](int width, int height, std::uint8_t tint) {
        // The loops leave a border of one clear pixel. For the 37 by 23 picture the largest values
        // are 35 * 7 = 245 and 21 * 11 = 231, so no channel wraps round.
        Bitmap bitmap(width, height);
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                bitmap.At(x, y) = {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), tint, 255};
        return bitmap;
    };
    const Bitmap neighbour(30, 20, {200, 180, 90, 255}), picture = pattern(37, 23, 90);
    Atlas atlas;
    const AtlasSlot first = atlas.Add(renderer, neighbour), slot = atlas.Add(renderer, picture);
    // Unless the two share a texture, the comparison below says nothing about neighbours.
    ASSERT_EQ(slot.Texture(), first.Texture());
    const auto alone = Own(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height),
        "make a texture");
    SDL_UpdateTexture(alone.get(), nullptr, picture.pixels.data(), picture.width * 4);

    // Enlarged and turned, so that every texel is filtered with its neighbours.
    const auto draw = [&](SDL_Texture* texture, const SDL_FRect& area) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 80, 255);
        SDL_RenderClear(renderer);
        // `within` gives each corner's place in the picture from 0 to 1. It is scaled into `area`,
        // which is the slot's part of the page, or the whole texture for the picture alone.
        const Vector2 corners[] = {{40, 60}, {300, 10}, {350, 200}, {90, 250}},
                      within[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {{corners[i].x, corners[i].y},
                           {255, 255, 255, 255},
                           {area.x + within[i].x * area.w, area.y + within[i].y * area.h}};
        const int triangles[] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, vertices, 4, triangles, 6);
        std::vector<Pixel> seen(400 * 300);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, seen.data(), 400 * 4);
        return seen;
    };
    const std::vector<Pixel> shared = draw(slot.Texture(), slot.Area()), own = draw(alone.get(), {0, 0, 1, 1});
    int differ = 0;
    // Goes through the three colour channels by pointers to members. A difference of 1 is allowed,
    // since the two sets of texture coordinates round differently.
    for (std::size_t i = 0; i < own.size(); ++i)
        for (auto channel : {&Pixel::r, &Pixel::g, &Pixel::b})
            differ += std::abs(shared[i].*channel - own[i].*channel) > 1;
    EXPECT_EQ(differ, 0);
}

TEST_F(HostTest, ALargePictureKeptInPiecesLooksAsItWouldWholeAndTakesLessRoom) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    SDL_Renderer* renderer = window.Renderer();
    // A sky that darkens row by row over a busy band, with clear room beside it and one clear pixel within the sky,
    // each of them beginning where a piece does: the pieces before must not be taken for plain.
    Bitmap picture(700, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 700; ++x)
            picture.At(x, y) = y < 256   ? Pixel{40, static_cast<std::uint8_t>(y / 2), 90, 255}
                               : x < 256 ? Pixel{}
                                         : Pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 60, 255};
    picture.At(384, 40) = {};
    // A speck alone in the clear room: only the part of its piece around it is kept.
    for (int y = 340; y < 360; ++y)
        for (int x = 100; x < 120; ++x) picture.At(x, y) = {static_cast<std::uint8_t>(x * 9), 200, 40, 255};
    Atlas atlas;
    const AtlasSlot slot = atlas.Add(renderer, picture);
    // A picture kept whole would pass the comparison below without testing the joins between
    // pieces.
    ASSERT_TRUE(slot.InPieces());
    int width = 0, height = 0;
    SDL_QueryTexture(slot.Texture(), nullptr, nullptr, &width, &height);
    // The bound is 186666 texels, against 280000 for the whole picture. Clear and plain pieces
    // have to be left out or shortened to get under it.
    EXPECT_LT(width * height, 700 * 400 * 2 / 3);
    const auto alone =
        Own(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 700, 400), "make a texture");
    SDL_UpdateTexture(alone.get(), nullptr, picture.pixels.data(), 700 * 4);

    // Shrunk and turned, whole and in part.
    const Box box{-350, -200, 700, 400};
    const Affine place = Affine::Move(200, 150) * Affine::Turn(20) * Affine::Scale(0.45f, 0.4f);
    for (const Box& part : {box, Box{-300, -140, 420, 250}}) {
        const auto draw = [&](const Window::Geometry& geometry) { return Drawn(renderer, geometry, {0, 0, 80, 255}); };
        Window::Geometry pieces{slot.Texture(), SDL_BLENDMODE_BLEND, {}}, whole{alone.get(), SDL_BLENDMODE_BLEND, {}};
        slot.AddCorners(box, part, place, {255, 255, 255, 255}, pieces.vertices);
        for (const Vector2 corner : Corners(part)) {
            // The texture coordinate is the corner's share of the whole box, not of the part. The
            // second part's left edge gives (-300 + 350) / 700, about 0.07, and its top gives
            // (-140 + 200) / 400 = 0.15.
            const Vector2 point = place(corner);
            whole.vertices.push_back({{point.x, point.y},
                                      {255, 255, 255, 255},
                                      {(corner.x - box.left) / box.width, (corner.y - box.top) / box.height}});
        }
        const std::vector<Pixel> inPieces = draw(pieces), own = draw(whole);
        // A pixel whose centre lies on the outline itself may fall to either side of it.
        int differ = 0;
        for (std::size_t i = 0; i < own.size(); ++i)
            differ += std::ranges::any_of(std::array{&Pixel::r, &Pixel::g, &Pixel::b}, [&](auto channel) {
                return std::abs(inPieces[i].*channel - own[i].*channel) > 1;
            });
        EXPECT_LE(differ, 3) << part.width;
    }
}

TEST_F(HostTest, OnlyWhatIsNotClearOfAPictureIsDrawnAndItLooksAsItWouldWhole) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    SDL_Renderer* renderer = window.Renderer();
    // Faint spots in clear room: a soft block, and lone pixels, one of them where a piece ends and the next begins,
    // so that the next piece's filtering reads it. Enlarged, so that filtering spreads each over several pixels.
    struct Spot {
        int x, y, width, height;
    };
    const auto picture = [](int width, int height, const std::vector<Spot>& spots) {
        Bitmap bitmap(width, height);
        for (const Spot& spot : spots)
            for (int y = spot.y; y < spot.y + spot.height; ++y)
                for (int x = spot.x; x < spot.x + spot.width; ++x)
                    bitmap.At(x, y) = {200, static_cast<std::uint8_t>(x * 9), 40, static_cast<std::uint8_t>(30 + y)};
        return bitmap;
    };
    // The first picture's pixel at (150, 90) is not in its list of spots to centre on. It is still
    // in view, at about (247, 185), when the window is centred on the block.
    for (const auto& [bitmap, spots] :
         {std::pair{picture(300, 200, {{131, 77, 9, 5}, {150, 90, 1, 1}}), std::vector<Spot>{{131, 77, 9, 5}}},
          std::pair{picture(700, 300, {{120, 60, 16, 11}, {400, 150, 1, 1}, {447, 200, 1, 1}}),
                    std::vector<Spot>{{120, 60, 16, 11}, {400, 150, 1, 1}, {447, 200, 1, 1}}}}) {
        Atlas atlas;
        const AtlasSlot slot = atlas.Add(renderer, bitmap);
        const auto alone = Own(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height),
            "make a texture");
        SDL_UpdateTexture(alone.get(), nullptr, bitmap.pixels.data(), bitmap.width * 4);
        const Box box{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
        for (const Spot& spot : spots) {
            // From right to left: the spot's middle goes to the origin, is enlarged 3.3 times and
            // lands at the window's centre.
            const Affine place = Affine::Move(200, 150) * Affine::Scale(3.3f, 3.3f) *
                                 Affine::Move(-spot.x - spot.width / 2.f - 0.3f, -spot.y - spot.height / 2.f);
            Window::Geometry trimmed{slot.Texture(), SDL_BLENDMODE_BLEND, {}},
                whole{alone.get(), SDL_BLENDMODE_BLEND, {}};
            slot.AddCorners(box, box, place, {255, 255, 255, 255}, trimmed.vertices);
            for (const Vector2 corner : Corners(box)) {
                const Vector2 point = place(corner);
                whole.vertices.push_back(
                    {{point.x, point.y}, {255, 255, 255, 255}, {corner.x / box.width, corner.y / box.height}});
            }
            const std::vector<Pixel> seen = Drawn(renderer, trimmed, {0, 0, 80, 255}),
                                     meant = Drawn(renderer, whole, {0, 0, 80, 255});
            int differ = 0, shows = 0;
            for (std::size_t i = 0; i < meant.size(); ++i) {
                // The clear colour has a blue of 80 and the spots one of 40, so a changed blue
                // marks a pixel that the spot reached. Without such pixels, two empty views would
                // agree and prove nothing.
                shows += meant[i].b != 80;
                differ += std::ranges::any_of(std::array{&Pixel::r, &Pixel::g, &Pixel::b}, [&](auto channel) {
                    return std::abs(seen[i].*channel - meant[i].*channel) > 1;
                });
            }
            EXPECT_GT(shows, 30) << spot.x;
            EXPECT_EQ(differ, 0) << spot.x;
        }
        // Little more than the spots and their surroundings is drawn.
        float drawn = 0;
        std::vector<SDL_Vertex> corners;
        slot.AddCorners(box, box, Affine{}, {255, 255, 255, 255}, corners);
        // Corners come in fours, and the first and third of each four are opposite, so their
        // differences give a rectangle's sides. In the picture's own pixels, the sum must stay
        // under 6000 of 60000 for the first picture and 21000 of 210000 for the second.
        for (std::size_t i = 0; i < corners.size(); i += 4)
            drawn += (corners[i + 2].position.x - corners[i].position.x) *
                     (corners[i + 2].position.y - corners[i].position.y);
        EXPECT_LT(drawn, box.width * box.height / 10) << bitmap.width;
    }
}

TEST_F(HostTest, APictureOfOneFullColourIsDrawnWithoutATextureAndLooksTheSame) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    SDL_Renderer* renderer = window.Renderer();
    // Tinted, faded and turned, as a curtain or a bar would be; only full or empty channels give the same pixels.
    const Box box{-20, -10, 40, 20};
    const Affine place = Affine::Move(200, 150) * Affine::Turn(15) * Affine::Scale(6, 9);
    // `flat` says whether the slot should do without a texture. A grey of 128 and an alpha of 254
    // both rule that out.
    for (const auto& [colour, flat] : {std::pair{Pixel{255, 255, 255, 255}, true},
                                       {Pixel{255, 0, 0, 255}, true},
                                       {Pixel{128, 128, 128, 255}, false},
                                       {Pixel{255, 255, 255, 254}, false}}) {
        const Bitmap bitmap(40, 20, colour);
        Atlas atlas;
        const AtlasSlot slot = atlas.Add(renderer, bitmap);
        EXPECT_EQ(slot.Texture() == nullptr, flat) << int{colour.g};
        const auto alone = Own(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 40, 20),
                               "make a texture");
        SDL_UpdateTexture(alone.get(), nullptr, bitmap.pixels.data(), 40 * 4);
        Window::Geometry drawn{slot.Texture(), SDL_BLENDMODE_BLEND, {}}, meant{alone.get(), SDL_BLENDMODE_BLEND, {}};
        // An alpha of 204 is 0.8. Over the clear colour, the white picture's red comes to 90 * 0.8
        // + 30 * 0.2 = 78.
        const SDL_Color tint{90, 200, 130, 204};
        slot.AddCorners(box, box, place, tint, drawn.vertices);
        for (const Vector2 corner : Corners(box)) {
            const Vector2 point = place(corner);
            meant.vertices.push_back(
                {{point.x, point.y}, tint, {(corner.x - box.left) / box.width, (corner.y - box.top) / box.height}});
        }
        // Exact equality, with no margin: the slot's drawing has to match the textured one in
        // every channel.
        EXPECT_TRUE(Drawn(renderer, drawn, {30, 60, 80, 255}) == Drawn(renderer, meant, {30, 60, 80, 255}))
            << int{colour.g};
    }
}

TEST_F(HostTest, PicturesLeftOnTwoPagesArePackedOntoOneAndLookAsTheyDid) {
    const VirtualDisplay display;
    Window window(400, 300, false);
    SDL_Renderer* renderer = window.Renderer();
    // Blended over grey, so that their alpha shows too.
    const auto shown = [&](const AtlasSlot& slot, const Bitmap& bitmap, float scale) {
        const Box box{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
        Window::Geometry geometry{slot.Texture(), SDL_BLENDMODE_BLEND, {}};
        slot.AddCorners(box, box, Affine::Scale(scale, scale), {255, 255, 255, 255}, geometry.vertices);
        return Drawn(renderer, geometry, {128, 128, 128, 255});
    };
    // Four quarters fill the first page, so the busy picture opens a second.
    Atlas atlas;
    std::vector<Bitmap> quarters;
    std::vector<AtlasSlot> slots;
    for (std::uint8_t i = 0; i < 4; ++i) {
        quarters.emplace_back(500, 500, Pixel{static_cast<std::uint8_t>(60 * i), 90, 200, 255});
        slots.push_back(atlas.Add(renderer, quarters.back()));
    }
    Bitmap busy(300, 200);
    for (int y = 0; y < busy.height; ++y)
        for (int x = 0; x < busy.width; ++x)
            busy.At(x, y) = {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                             static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(x + y)};
    const AtlasSlot moved = atlas.Add(renderer, busy);
    ASSERT_EQ(atlas.PageCount(), 2u);
    const std::vector<Pixel> before = shown(moved, busy, 1.3f);
    std::vector<std::vector<Pixel>> quartersBefore;
    // Quarter 1 is left out because it is erased below. After that, these three images line up
    // with what is left in `slots`.
    for (std::size_t i : {0, 2, 3}) quartersBefore.push_back(shown(slots[i], quarters[i], 0.5f));
    // With all five pictures in use there is no room to gain, so both pages must stay.
    atlas.Compact(renderer);
    EXPECT_EQ(atlas.PageCount(), 2u);

    // Destroying the slot gives its room back to the page. The bitmap goes as well, so that one
    // index still names a slot and its picture.
    slots.erase(slots.begin() + 1);
    quarters.erase(quarters.begin() + 1);
    atlas.Compact(renderer);
    EXPECT_EQ(atlas.PageCount(), 1u);
    // The slot was not added again: Compact changes the slots in use, so a texture taken from one
    // before the call must not be used after it. `shown` asks for it anew each time.
    EXPECT_EQ(moved.Texture(), slots[0].Texture());
    EXPECT_EQ(shown(moved, busy, 1.3f), before);
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(shown(slots[i], quarters[i], 0.5f), quartersBefore[i]) << i;
}

TEST(AtlasTest, ShelvesFillAPageWithoutOverlapAndSayWhenItIsFull) {
    Shelves shelves(100);
    std::vector<SDL_Rect> placed;
    for (const auto& [width, height] :
         {std::pair{60, 30}, {40, 20}, {30, 30}, {70, 30}, {30, 10}, {100, 10}, {10, 10}}) {
        const std::optional<SDL_Point> corner = shelves.Place(width, height);
        ASSERT_TRUE(corner) << width << "x" << height;
        const SDL_Rect rect{corner->x, corner->y, width, height};
        EXPECT_LE(rect.x + rect.w, 100);
        EXPECT_LE(rect.y + rect.h, 100);
        for (const SDL_Rect& other : placed) EXPECT_FALSE(SDL_HasIntersection(&rect, &other));
        placed.push_back(rect);
    }
    // Wider than the page. The next is too tall: shelves of 30, 30, 10 and 10 leave 20 of the 100
    // rows, and 21 are asked for.
    EXPECT_FALSE(shelves.Place(101, 1));
    EXPECT_FALSE(shelves.Place(20, 21));
}

TEST(AtlasTest, AFreedRectangleIsReusedAndAnEmptiedLastShelfGivesItsHeightBack) {
    Shelves shelves(100);
    // No room comes back as (-1, -1), which no placed corner can equal.
    const auto place = [&](int width, int height) {
        const std::optional<SDL_Point> corner = shelves.Place(width, height);
        return corner ? std::pair{corner->x, corner->y} : std::pair{-1, -1};
    };
    ASSERT_EQ(place(60, 30), std::pair(0, 0));
    ASSERT_EQ(place(40, 20), std::pair(60, 0));
    ASSERT_EQ(place(30, 30), std::pair(0, 30));
    shelves.Free({60, 0}, 40);
    // The freed 40 columns are shared out, 25 from x = 60 and 15 from x = 85. The second is 30
    // high although the freed rectangle was 20, because the room has the height of its shelf.
    EXPECT_EQ(place(25, 20), std::pair(60, 0));
    EXPECT_EQ(place(15, 30), std::pair(85, 0));
    shelves.Free({0, 30}, 30);
    // Fits just when the emptied shelf's 30 rows are given back: 30 + 70 = 100.
    EXPECT_EQ(place(100, 70), std::pair(0, 30));
}

TEST(StepPacerTest, GivesSixtyStepsASecondOnAnyDisplay) {
    for (const double hertz : {30.0, 50.0, 57.0, 59.94, 60.0, 63.0, 75.0, 144.0, 1000.0}) {
        StepPacer pacer;
        int steps = 0;
        // Ten seconds of frames at each rate. At 30 hertz a frame must give two steps on average,
        // and at 144 most frames give none.
        for (int frame = 0; frame < hertz * 10; ++frame) steps += pacer.Advance(1 / hertz);
        EXPECT_NEAR(steps, 600, 2) << hertz;
    }
}

TEST(DrawPacerTest, DrawsAtTheRateAskedForAndEveryStepOtherwise) {
    // A rate of 0 sets no limit, so all 60 steps are drawn. A rate of 5 draws one step in twelve,
    // and 90 cannot draw more often than there are steps.
    for (const auto& [rate, frames] : {std::pair(0, 60), std::pair(5, 5), std::pair(30, 30), std::pair(90, 60)}) {
        DrawPacer pacer;
        int drawn = 0;
        for (std::int64_t step = 1; step <= kStepsPerSecond; ++step) drawn += pacer.Due(step, rate);
        EXPECT_EQ(drawn, frames) << rate;
    }
}

TEST(StepPacerTest, IgnoresJitterAndDoesNotRaceAfterAStall) {
    StepPacer pacer;
    // Frames that alternate between 0.9 and 1.1 of a step must still give one step each, not none
    // and then two.
    for (int frame = 0; frame < 600; ++frame) ASSERT_EQ(pacer.Advance((frame % 2 ? 1.1 : 0.9) / 60), 1);
    // Three seconds are worth 180 steps. At most 5 may be given, and the rest of the lost time is
    // not caught up in that call.
    EXPECT_LE(pacer.Advance(3), 5);
}

}  // namespace
}  // namespace cinder
