/*
 * Spawns copies of one prefab at random poses and keeps them between runs. `spawnedObjects` ties
 * it together: the buttons add to it or empty it, a pause writes it out, and the start handler
 * fills it again from the file. The count is saved beside the copies and tells the load how many
 * to make.
 */
#include "kits/save/examples/random_pose.h"
#include "kits/save/save_values.h"
#include "platform/engine/application_pause.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr float kSpawnRadius = 5;
constexpr Vector2 kButtonSize{250, 100};
constexpr float kButtonMargin = 4;
constexpr Color kButtonColor{0.25f, 0.2f, 0.42f, 1};

/// Two buttons add and clear copies of a prefab. They are saved when the game pauses, and come back at start.
class SaveSpawnedPrefabsExample final : public Script {
public:
    static void Describe(ScriptType<SaveSpawnedPrefabsExample>& type) {
        type.Field("prefab", &SaveSpawnedPrefabsExample::prefab);
        type.Field("fileIdentifier", &SaveSpawnedPrefabsExample::fileIdentifier);
        type.Field("buttonX", &SaveSpawnedPrefabsExample::buttonX);
        type.On(msg::Start, &SaveSpawnedPrefabsExample::LoadAll);
        type.On(msg::OnGUI, &SaveSpawnedPrefabsExample::ShowButtons);
        // The message also comes with `paused` false, when nothing needs saving.
        type.On(msg::OnApplicationPause, [](SaveSpawnedPrefabsExample& self, bool paused) {
            if (paused) self.SaveAll();
        });
    }

private:
    // Serves both the count and the copies: "count" gives "copies.save?tag=count", and index 0
    // gives "copies.save?tag=0".
    std::string Entry(auto tag) const { return Concat(fileIdentifier, "?tag=", tag); }

    void SaveAll() {
        SaveApi::Save(Entry("count"), static_cast<int>(spawnedObjects.size()));
        for (size_t i = 0; i < spawnedObjects.size(); ++i) SaveApi::Save(Entry(i), spawnedObjects[i]);
    }

    // Each copy is made first, then its saved state is loaded over it, so the pose given by
    // `Instantiate` does not matter. Pushing the copies in index order keeps their tags the same
    // at the next save.
    void LoadAll() {
        if (!SaveApi::Exists(fileIdentifier)) return;
        for (int i = 0, count = SaveApi::Load<int>(Entry("count")); i < count; ++i) {
            const Ref<GameObject> copy = Instantiate(prefab);
            SaveApi::LoadInto(Entry(i), copy);
            spawnedObjects.push_back(copy);
        }
    }

    void ShowButtons() {
        if (Button(0, "Add a ")) Spawn();
        if (Button(1, "Clear every ")) Clear();
    }

    /// Draws it, and says whether it was just released.
    bool Button(int row, std::string_view action) const {
        // Rows stack downwards without a gap: row 0 covers y 0 to 100, row 1 covers 100 to 200.
        const Rect area{static_cast<float>(buttonX), row * kButtonSize.y, kButtonSize.x, kButtonSize.y};
        const auto inset = [&](float by) {
            return Rect{area.x + by, area.y + by, area.width - 2 * by, area.height - 2 * by};
        };
        // The margin is taken off both sides, so the 250 by 100 area shows a 242 by 92 box, with
        // the label inset by 16.
        Gui::DrawTexture(inset(kButtonMargin), sprite::Solid, kButtonColor, 1);
        Gui::Label(inset(4 * kButtonMargin), Concat(action, prefab));
        const Vector2 mouse = Input::MousePosition();
        // The mouse's y counts up from the bottom, the area's down from the top: on a screen 600
        // high, a mouse at 550 becomes 50, in row 0. The whole area reacts, margin included.
        return Input::GetMouseButtonUp(0) && area.Contains({mouse.x, Screen::Height() - mouse.y});
    }

    void Spawn() {
        const RandomPose pose(kSpawnRadius);
        spawnedObjects.push_back(Instantiate(prefab, pose.position, pose.rotation));
    }

    // The file goes as well, so the cleared copies do not come back at the next start even if no
    // pause saves the empty list.
    void Clear() {
        SaveApi::Delete(fileIdentifier);
        for (Ref<GameObject> copy : spawnedObjects) copy->Destroy();
        spawnedObjects.clear();
    }

    PrefabName prefab;
    std::string fileIdentifier = "copies.save";
    int buttonX = 0;
    std::vector<Ref<GameObject>> spawnedObjects;
};

}  // namespace

void RegisterSpawnedPrefabsExample(ScriptRegistry& registry) {
    registry.AddAs<SaveSpawnedPrefabsExample>("SaveSpawnedPrefabsExample");
}

}  // namespace cinder
