#include <fmt/format.h>

#include <filesystem>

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

}  // namespace

void TakeShot(Playthrough& game, const std::string& subject, std::vector<float> seconds,
              const std::vector<std::string>& taps, const std::string& path) {
    if (Scenes::Exists(SceneName::From(subject)))
        game.Load(SceneName::From(subject));
    else
        ShowPrefab(PrefabName::From(subject));

    const int untapped = static_cast<int>(seconds.size());
    for (std::size_t i = 0; i < taps.size(); ++i) seconds.push_back(seconds.back() + kSecondsAfterTap);

    const int count = static_cast<int>(seconds.size()), width = Screen::Width(), height = Screen::Height();
    Bitmap page(width * Min(count, 2), height * ((count + 1) / 2), {0, 0, 0, 255});
    Canvas canvas;
    for (int i = 0; i < count; ++i) {
        if (i >= untapped) Hands::Tap(*Require(ObjectName::From(taps[i - untapped])));
        while (static_cast<float>(game.Steps()) < seconds[i] * kStepsPerSecond) game.Step();
        const Bitmap shot = canvas.Screenshot();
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
