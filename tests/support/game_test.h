#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"

namespace cinder {

inline constexpr ScreenShape kEveryScreenShape[] = {ScreenShape::Wide, ScreenShape::ThreeByTwo, ScreenShape::Notched,
                                                    ScreenShape::Tablet};

/// A fresh engine with the game's scripts and content and an empty save folder.
/// Any logged error that the test has not taken fails it.
class GameTest : public testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    /// Quits and launches again with `settings` and the same save folder. Fixture content is forgotten.
    void Relaunch();
    /// Relaunches on every screen shape in each row's language, and runs the check there with that row.
    template <class Row, class Check>
    void OnEveryScreenInEachLanguage(std::initializer_list<Row> rows, Check check) {
        for (const ScreenShape shape : kEveryScreenShape)
            for (const Row& row : rows) {
                settings.screen = shape;
                settings.language = row.language;
                Relaunch();
                check(row);
            }
    }
    /// Adds the test's own script classes.
    template <class... T>
    void UseScripts() {
        ownScripts.Add<T...>();
    }

    /// Adds or replaces entries of a kind of content ("prefabs", "scenes", ...), written as in a file.
    void AddContent(std::string_view kind, const std::string& yaml);
    /// Builds one object from the body of a prefab.
    Ref<GameObject> Make(const std::string& yaml);
    /// Loads a scene and runs its first step, so that every `Start` has run.
    void Load(std::string_view scene);

    void Step(int steps = 1);
    void Wait(float seconds);
    /// Steps until the condition holds, for at most that many real seconds. Says whether it did.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, float seconds = 10);
    /// Steps until the condition holds, for at most that many seconds, and gives the steps it took.
    int StepsUntil(const std::function<bool()>& condition, float seconds);

    /// Each presses for one step, then releases for one.
    void Press(Key key);
    void Tap(Vector2 pixel);
    /// Taps where the last camera that draws the object shows it.
    void Tap(Ref<GameObject> target);
    Vector2 PixelOf(Ref<GameObject> target);
    InputFeed& Feed() { return Shared<InputFeed>(); }

    /// Removes the logged errors that contain the text and gives their number.
    int TakeErrors(std::string_view text);
    /// How many scripts of that class stand on active objects.
    static int Active(std::string_view className);

    EngineSettings settings;
    TemporaryFolder saveFolder;
    ScriptRegistry ownScripts;
    std::unique_ptr<Engine> engine;

private:
    void Close();

    int made = 0;
};

}  // namespace cinder
