/*
 * Checks how SVG text in content becomes a drawing: its bounds, its colours and the errors for
 * malformed input. Each test is a table of entries; Compile adds an entry as content under a fresh
 * name and looks it up through the shared Art, which gives null when the entry can't be drawn.
 * Colours are judged by rasterising the picture and reading its middle pixel.
 */
#include "platform/sprites/art.h"

#include "host/bitmap.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class ArtTest : public GameTest {
protected:
    const Drawing* Compile(const std::string& entry) {
        // A new number for each entry keeps one case from meeting the content of another. The
        // count stays readable afterwards, so a test can rebuild the last name.
        const std::string name = Concat("Sample", ++count);
        AddContent("art", Concat(name, ": ", entry));
        return Shared<Art>().Find(SpriteName::From(name));
    }

    int count = 0;
};

TEST_F(ArtTest, BoundsHugTheShapes) {
    AddContent("art", R"(Tile: {svg: '<rect width="10" height="4"/>', outline: 0})");
    // Boxes are x, y, width, height. In the first, a stroke of 4 reaches 2 beyond each edge: -5
    // becomes -7 and 10 wide becomes 14. In the last, the 10 by 4 tile doubles to 20 by 8, and
    // three copies 30 and 1 apart span 80 by 10; neither x nor step is scaled.
    const std::pair<const char*, Box> cases[] = {
        {R"(<rect x="-5" width="10" height="20" stroke-width="4"/>)", {-7, -2, 14, 24}},
        {R"(<path d="M0 0Q10 20 20 0T40 0" stroke="none"/>)", {0, -10, 40, 20}},
        {R"(<path d="M0 0a10 10 0 0120 0" stroke="none"/>)", {0, -10, 20, 10}},
        {R"(<path d="m10 0a10 10 0 1 0-10 10zh5v-2" stroke="none"/>)", {-10, -10, 25, 20}},
        {R"x(<g transform="translate(5) rotate(90)"><use href="Tile"/></g>)x", {1, 0, 4, 10}},
        {R"x(<use href="Tile" x="100" transform="scale(2)" repeat="3" step="30 1"/>)x", {100, 0, 80, 10}},
    };
    for (const auto& [svg, expected] : cases) {
        SCOPED_TRACE(svg);
        const Drawing* drawing = Compile(svg);
        ASSERT_TRUE(drawing);
        EXPECT_LT(Distance(Corners(drawing->bounds)[0], Corners(expected)[0]), 0.1f);
        EXPECT_LT(Distance(Corners(drawing->bounds)[2], Corners(expected)[2]), 0.1f);
    }
}

TEST_F(ArtTest, ColoursAreReplacedFromTheOutsideIn) {
    AddContent("palette", "red: '#ff0000'\ngreen: '#00ff00'\nblue: '#0000ff'");
    AddContent("art", R"(
Plain: <circle r="9" fill="red"/>
Dressed: {svg: '<circle r="9" fill="cloth"/>', colors: {cloth: red}})");
    // Swapping red and green yields green, so a replacement is not replaced again by its own list.
    // Dressed can be changed from outside by the name it uses, cloth, or by the colour that name
    // leads to, red.
    const std::pair<const char*, Pixel> cases[] = {
        {"Plain", {255, 0, 0, 255}},
        {"{extends: Plain, colors: {red: green, green: red}}", {0, 255, 0, 255}},
        {R"(<use href="Dressed" colors="cloth:blue"/>)", {0, 0, 255, 255}},
        {R"(<use href="Dressed" colors="red:green"/>)", {0, 255, 0, 255}},
        {R"(<use href="Plain" shade="-"/>)", {194, 4, 15, 255}},
        {R"(<circle r="9" fill="#f00-"/>)", {194, 4, 15, 255}},
    };
    for (const auto& [entry, expected] : cases) {
        const Drawing* drawing = Compile(entry);
        ASSERT_TRUE(drawing) << entry;
        const Bitmap bitmap = Rasterise(drawing->picture, 1, false);
        EXPECT_EQ(bitmap.At(bitmap.width / 2, bitmap.height / 2), expected) << entry;
    }
}

TEST_F(ArtTest, MalformedDrawingsAreReportedOnceWithTheirPlace) {
    AddContent("art", R"(Ring: <use href="Ring"/>)");
    const std::pair<const char*, const char*> cases[] = {
        {R"(<circle r="9")", "malformed SVG"},
        {R"(<circle r=9/>)", "malformed SVG"},
        {R"(<g><circle r="9"/>)", "<g> is never closed"},
        {R"(</g>)", "</g> closes nothing"},
        {R"(<text/>)", "<text> is not supported"},
        {R"(<circle radius="9"/>)", "<circle> has no attribute \"radius\""},
        {R"(<circle r="9" fill="puce"/>)", "no colour is named \"puce\""},
        {R"x(<circle r="9" fill="down()"/>)x", "\"down()\" names no colour"},
        {R"(<path d="M0 0L5"/>)", "expected a number"},
        {R"(<path d="M0 0z 4 4"/>)", "a path has a stray number"},
        {R"x(<g transform="spin(3)"/>)x", "no transform \"spin\""},
        {R"(<use href="Nothing"/>)", "no drawing is named \"Nothing\""},
        {R"(<use href="Ring"/>)", "a drawing uses itself"},
        {R"(<use href="Disc" repeat="1e30"/>)", "too many shapes"},
        {R"({svg: '<circle fill="a"/>', colors: {a: b, b: a}})", "colour"},
    };
    for (const auto& [entry, cause] : cases) {
        EXPECT_FALSE(Compile(entry)) << entry;
        // Compile has already looked this name up once. Asking again must add no second report, or
        // the count below would be 2.
        Shared<Art>().Find(SpriteName("Sample").Numbered(count));
        EXPECT_EQ(TakeErrors(Concat(":1: Sample", count, ": ", cause)), 1) << entry;
    }
}

}  // namespace
}  // namespace cinder
