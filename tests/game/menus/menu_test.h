/*
 * Loads the menu scene and drives it with touches, keeping the screen flow it finds in one field
 * that the waiting helpers read. Arrive sets that field, so it has to run before Settle or TapAll;
 * Visit runs both in that order. TapAll settles after each tap, so the next path is looked up on a
 * screen at rest.
 */
#pragma once

#include "game/menus/screen_flow_controller.h"
#include "game/names/menus.h"
#include "game/names/save_keys.h"
#include "kits/save/save_api.h"
#include "support/game_test.h"

namespace cinder {

/// Works the menu by touch.
class MenuTest : public GameTest {
protected:
    static Ref<GameObject> Named(std::string_view path) { return Require(ObjectName::From(path)); }
    static int Saved(SaveKey key) { return SaveApi::LoadOr(key, -1); }

    void Visit() {
        Arrive();
        Settle();
    }
    /// Opens the map without waiting for it to settle.
    void Arrive() {
        Load("MenuScene");
        flow = ScreenFlowController::Find();
    }
    /// Opens the map just after stage 9's first clear, so that it shows the new chapter.
    void ArriveAsAChapterIsNew() {
        SaveApi::Save(save::FirstClearFlag(6), 0);
        SaveApi::Save(save::FirstClearFlag(9), 1);
        Arrive();
    }
    // At rest means the map idle, or a panel open with the flow not busy. The two steps come first
    // because the map may still count as idle just after a tap, which would end the wait at once.
    void Settle() {
        Step(2);
        ASSERT_TRUE(WaitUntil([&] { return flow->mainMenuIdle || (!flow->IsOpen(MenuPanel::None) && !flow->busy); }));
        Wait(0.4f);
    }
    void TapAll(std::initializer_list<std::string_view> paths) {
        for (const std::string_view path : paths) {
            ASSERT_TRUE(OnScreen(path)) << path;
            Tap(Named(path));
            Settle();
        }
    }
    bool OnScreen(std::string_view path) {
        return Rect{0, 0, float(Screen::Width()), float(Screen::Height())}.Contains(PixelOf(Named(path)));
    }
    // Both rest and the wait after the release are in seconds; rest holds the finger still at the
    // far end before it lifts.
    void Drag(Vector2 from, Vector2 by, int steps, float rest = 0) {
        Feed().TouchDown(0, from);
        Step();
        for (int i = 1; i <= steps; ++i, Step()) Feed().TouchMove(0, from + by * (float(i) / float(steps)));
        Wait(rest);
        Feed().TouchUp(0, from + by);
        Wait(1.5f);
    }
    std::string Play() {
        Tap(Named("StartStage"));
        return WaitUntil([] { return Scenes::Current() == scene::LoadingScene; }, 2)
                   ? SaveApi::LoadOr(save::nextSceneKey, "")
                   : "nothing";
    }

    Ref<ScreenFlowController> flow;
};

}  // namespace cinder
