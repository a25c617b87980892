/*
 * Sends touches through the engine to UI items and compares the letters their handlers write.
 * Button builds an item whose handlers append to one string shared by the fixture, so letters pile
 * up until a test clears them.
 */
#include "platform/sprites/ui_item.h"

#include "support/game_test.h"

namespace cinder {
namespace {

constexpr Vector2 kMiddle{568, 320}, kFarAway{10, 10};

class UiItemTest : public GameTest {
protected:
    // An orthographic size of 320 is half of a screen 640 pixels high, so one world unit is one
    // pixel.
    UiItemTest() { Make("{position: [0, 0, -100], Camera: {orthographic: true, orthographicSize: 320}}"); }

    /// Its events are written to `heard`, one letter each.
    Ref<UiItem> Button(const std::string& yaml, const char* letters = "ducr") {
        const Ref<UiItem> item = Make(yaml)->Get<UiItem>();
        for (const UiEvent event : {UiEvent::Down, UiEvent::Up, UiEvent::Click, UiEvent::Release})
            item->AddHandler(event, item, [this, letter = *letters++] { heard += letter; });
        return item;
    }

    std::string heard;
};

TEST_F(UiItemTest, FollowsTheFingerThatPressedIt) {
    Button("UiItem: {size: [100, 40]}");
    // A click needs the finger over the item as it lifts, and a press begun elsewhere is not
    // picked up on the way.
    const std::pair<std::vector<Vector2>, const char*> strokes[] = {{{kMiddle}, "ducr"},
                                                                    {{kMiddle, kFarAway}, "dur"},
                                                                    {{kMiddle, kFarAway, kMiddle}, "ducr"},
                                                                    {{kFarAway, kMiddle}, ""}};
    for (const auto& [path, expected] : strokes) {
        heard.clear();
        Feed().TouchDown(1, path.front());
        for (const Vector2 point : path) {
            Step();
            Feed().TouchMove(1, point);
        }
        Step();
        Feed().TouchUp(1, path.back());
        Step(2);
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(UiItemTest, ItsAreaFollowsItsTransformAndSprite) {
    Button(
        "{position: [200, 0, 0], rotation: [0, 0, 90], scale: 2, Sprite: {sprite: Solid, width: 100, height: 10}, "
        "UiItem: {}}");
    // Scaled and turned, the sprite covers 20 by 200 around x 200: 30 to the side misses, 90 up
    // hits.
    Tap(kMiddle + Vector2{230, 0});
    EXPECT_EQ(heard, "");
    Tap(kMiddle + Vector2{200, 90});
    EXPECT_EQ(heard, "ducr");
}

TEST_F(UiItemTest, OnlyTheFrontItemIsPressedEvenIfItMovesAway) {
    const auto front = Button("{position: [0, 0, -1], UiItem: {size: [50, 50]}}");
    Button("UiItem: {size: [50, 50]}", "DUCR");
    front->AddHandler(UiEvent::Down, front, [front] { front->Object()->SetY(2000); });
    Tap(kMiddle);
    // The press stays with the item that moved off, which gets no click.
    EXPECT_EQ(heard, "dur");
    Tap(kMiddle);
    EXPECT_EQ(heard, "durDUCR");
}

}  // namespace
}  // namespace cinder
