#include <fmt/format.h>

#include <filesystem>

#include "game/menus/gesture_camera.h"
#include "game/menus/map_buttons.h"
#include "game/names/keys.h"
#include "game/names/scene_objects.h"
#include "host/canvas.h"
#include "platform/content/catalog.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "playtest/hands.h"
#include "playtest/pictures.h"

namespace cinder {
namespace {

constexpr int kStepsBetweenShots = 4 * kStepsPerSecond;
/// Long enough for a page of text to be typed.
constexpr float kSecondsAfterTap = 6;
/// Around the outermost lanterns, room for their names, and for the menu's hint above and its dock below.
constexpr float kMapMargin = 0.45f, kHintRoom = 0.3f, kDockRoom = 0.8f, kFar = 1e6f;

/// Sees a thing as the battle camera would.
void WatchFromAbove(Vector3 place) {
    const Ref<Camera> camera = GameObject::Create("Viewer")->Add<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 0.32f;
    camera->backgroundColor = {0.2f, 0.2f, 0.33f, 1};
    camera->SetPosition(place);
    camera->SetRotation(Quaternion::Euler(35, 0, 0));
    camera->Translate({0, 0.1f, -10});
}

void ShowPrefab(PrefabName prefab) {
    // The battle's pools, for things that spawn effects of their own.
    for (PoolName pool : {pool::EffectPool, pool::StagePool, pool::UnitPool})
        GameObject::Create(pool.Text())->Add<SpawnPool>();
    const Ref<GameObject> shown = Instantiate(prefab);
    shown->Broadcast(msg::SpawnedMessage);
    if (Camera::Enabled().empty()) WatchFromAbove(shown->Position());
}

/// Waits for the scene's hero to stand, and puts the prefab a little to its right.
Ref<GameObject> PlaceBesideHero(Playthrough& game, PrefabName prefab) {
    while (game.Steps() < kStepsPerSecond) game.Step();
    const Ref<GameObject> shown = Instantiate(prefab);
    shown->SetPosition(Require(tag::PlayerTag)->Position() + Vector3{0.3f, 0, 0});
    shown->Broadcast(msg::SpawnedMessage);
    return shown;
}

/// Pulls the menu's camera back over every lantern of the map, which the camera itself keeps close.
void ViewWholeMap() {
    Vector2 low{kFar, kFar}, high{-kFar, -kFar};
    for (const Ref<ChapterButton>& lantern : FindAll<ChapterButton>()) {
        const Vector2 at = lantern->Position().XY();
        low = {Min(low.x, at.x), Min(low.y, at.y)};
        high = {Max(high.x, at.x), Max(high.y, at.y)};
    }
    low.y -= kDockRoom;
    high.y += kHintRoom;
    const Ref<GameObject> viewer = Require(tag::MainCameraTag);
    viewer->Get<GestureCamera>()->SetEnabled(false);
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    viewer->Get<Camera>()->orthographicSize = Max(high.y - low.y, (high.x - low.x) / aspect) / 2 + kMapMargin;
    viewer->SetPosition({(low.x + high.x) / 2, (low.y + high.y) / 2, viewer->Position().z});
}

/// "Name" sends a message without a value, "Name=12" one with that whole number.
void SendWritten(GameObject& to, const std::string& written) {
    const auto equals = written.find('=');
    if (equals == std::string::npos)
        to.Send(Message::From(written));
    else
        to.Send(Message::From(written.substr(0, equals)), std::stoi(written.substr(equals + 1)));
}

/// An arrow, Enter or Esc by that word, else a tap on the object of that name.
void PressOrTap(Playthrough& game, const std::string& what) {
    constexpr std::pair<std::string_view, Vector2> kArrows[] = {
        {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};
    for (const auto& [word, way] : kArrows) {
        if (what != word) continue;
        Hands::Steer(way.x, way.y);
        game.Step();
        return Hands::Steer(0, 0);
    }
    if (what == "Enter") return Hands::Press(key::SelectKey);
    if (what == "Esc") return Hands::Press(key::PauseKey);
    Hands::Tap(*Require(ObjectName::From(what)));
}

}  // namespace

void TakeShot(Playthrough& game, const std::string& subject, std::vector<float> seconds,
              const std::vector<std::string>& taps, const std::vector<std::string>& sends, bool wholeMap, float steer,
              const std::string& path) {
    Ref<GameObject> placed;
    if (const auto colon = subject.find(':'); colon != std::string::npos) {
        game.Load(SceneName::From(subject.substr(0, colon)));
        placed = PlaceBesideHero(game, PrefabName::From(subject.substr(colon + 1)));
    } else if (Scenes::Exists(SceneName::From(subject))) {
        game.Load(SceneName::From(subject));
        if (wholeMap) {
            // The camera sets its own view as it starts.
            game.Step();
            ViewWholeMap();
        }
    } else {
        ShowPrefab(PrefabName::From(subject));
    }

    if (steer != 0) Hands::Steer(steer, 0);
    const int untapped = static_cast<int>(seconds.size());
    for (std::size_t i = 0; i < taps.size(); ++i) seconds.push_back(seconds.back() + kSecondsAfterTap);

    const int count = static_cast<int>(seconds.size()), width = Screen::Width(), height = Screen::Height();
    Bitmap page(width * Min(count, 2), height * ((count + 1) / 2), {0, 0, 0, 255});
    Canvas canvas;
    for (int i = 0; i < count; ++i) {
        if (i >= untapped) PressOrTap(game, taps[i - untapped]);
        while (static_cast<float>(game.Steps()) < seconds[i] * kStepsPerSecond) game.Step();
        const Bitmap shot = canvas.Screenshot();
        // Without a prefab of its own, a scene's messages go to its stage.
        const Ref<GameObject> listener = placed ? placed : FindWithTag(tag::StageStateTag);
        if (i == 0 && listener)
            for (const std::string& message : sends) SendWritten(*listener, message);
        for (int y = 0; y < height; ++y)
            std::copy_n(&shot.At(0, y), width, &page.At(i % 2 * width, i / 2 * height + y));
    }
    SavePng(page, path);
}

void TakeShotsRegularly(Playthrough& game, const std::string& folder) {
    std::filesystem::create_directories(folder);
    game.observers.push_back([&game, folder, canvas = Canvas()]() mutable {
        if (game.Steps() % kStepsBetweenShots != 0) return;
        SavePng(canvas.Screenshot(),
                fmt::format("{}/{:05}-{}.png", folder, game.Steps() / kStepsPerSecond, Scenes::Current().Text()));
    });
}

}  // namespace cinder
