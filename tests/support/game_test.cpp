/*
 * Runs the engine for one test and turns leftover errors into test failures. The constructor and
 * Relaunch both end in a new engine, while Relaunch and the destructor first close the old one.
 * Input helpers only fill the feed, and nothing reacts until the engine steps.
 */
#include "support/game_test.h"

#include "game/game.h"
#include "platform/content/catalog.h"
#include "platform/engine/camera.h"

namespace cinder {

GameTest::GameTest() : ownScripts(&GameRegistry()) {
    settings.savePath = saveFolder.Path();
    settings.printLog = false;
    Relaunch();
}

GameTest::~GameTest() { Close(); }

void GameTest::Close() {
    if (!engine) return;
    // Quitting comes before the errors are read, so those logged on the way out count too.
    engine->Quit();
    constexpr std::size_t kMostShown = 10;
    for (std::size_t i = 0; i < Min(engine->Errors().size(), kMostShown); ++i) ADD_FAILURE() << engine->Errors()[i];
    engine.reset();
}

void GameTest::Relaunch() {
    Close();
    engine = std::make_unique<Engine>(ownScripts, settings);
}

void GameTest::AddContent(std::string_view kind, const std::string& yaml) {
    Catalog::Of(kind).AddText(yaml, "fixture", true);
}

Ref<GameObject> GameTest::Make(const std::string& yaml) {
    // The counter outlives a relaunch, so names do not repeat within a test.
    const auto name = PrefabName::From(Concat("Fixture", ++made));
    std::string entry = Concat(name, ":\n ");
    // One space after each line break keeps the whole body nested under the prefab's name.
    for (char c : yaml) entry += c == '\n' ? std::string("\n ") : std::string(1, c);
    AddContent("prefabs", entry);
    return Instantiate(name);
}

void GameTest::Load(std::string_view scene) {
    engine->LoadScene(SceneName::From(scene));
    Step();
}

void GameTest::Step(int steps) {
    for (int i = 0; i < steps; ++i) engine->Step();
}

// Rounds up: 2.1 steps' worth of time becomes 3, while exactly 3 stays 3.
void GameTest::Wait(float seconds) { Step(static_cast<int>(seconds * kStepsPerSecond + 0.999f)); }

bool GameTest::WaitUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is checked before the first step and again after the last one.
    for (int left = static_cast<int>(seconds * kStepsPerSecond); !condition(); --left, Step())
        if (left <= 0) return false;
    return true;
}

int GameTest::StepsUntil(const std::function<bool()>& condition, float seconds) {
    int steps = 0;
    // A result equal to the limit can mean success on the last step or running out of time.
    for (; !condition() && steps < static_cast<int>(seconds * kStepsPerSecond); ++steps) Step();
    return steps;
}

void GameTest::Press(Key key) {
    Feed().SetKey(key, true);
    Feed().SetKey(key, false);
    Step(2);
}

void GameTest::Tap(Vector2 pixel) {
    constexpr long kFinger = 1000;
    Feed().TouchDown(kFinger, pixel);
    Feed().TouchUp(kFinger, pixel);
    Step(2);
}

void GameTest::Tap(Ref<GameObject> target) { Tap(PixelOf(target)); }

Vector2 GameTest::PixelOf(Ref<GameObject> target) {
    return Camera::Showing(*target)->WorldToScreenPoint(target->Position()).XY();
}

int GameTest::TakeErrors(std::string_view text) {
    // Errors must be taken before a relaunch, since Close reports whatever is left.
    return static_cast<int>(std::erase_if(
        engine->Errors(), [text](const std::string& error) { return error.find(text) != std::string::npos; }));
}

int GameTest::Active(std::string_view className) {
    int count = 0;
    for (const Ref<Script>& script : FindAll<Script>())
        if (script->ClassName() == className && script->Object()->IsActive()) ++count;
    return count;
}

}  // namespace cinder
