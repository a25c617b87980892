#include "game/directors/boss_finish.h"
#include "game/names/beacon.h"
#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// The least that a battle scene needs of a director: a hero under the player's control, and a retry. It answers a
/// great unit's fall as the skiff's stages do: the HUD's flash, and the boss panel put away.
class PracticeDirector final : public Script {
public:
    static void Describe(ScriptType<PracticeDirector>& type) {
        type.Field("entry", &PracticeDirector::entry);
        type.Field("bossPanel", &PracticeDirector::bossPanel);
        type.On(msg::Awake, &PracticeDirector::SpawnHero);
        type.On(msg::Start, [](PracticeDirector&) { TellControls(msg::ShowControlsMessage); });
        for (Message message : {msg::ShowControlsMessage, msg::HideControlsMessage})
            type.On(message, [message](PracticeDirector&) { TellControls(message); });
        type.On(msg::StageFail, [](PracticeDirector&) { Scenes::Load(Scenes::Current()); });
        type.On(msg::StageCueMessageA, [](PracticeDirector&) { CameraController::Find()->PlayUiClipB(); });
        type.On(msg::StageCueMessageC, [](PracticeDirector& self) { HideBossPanel(*self.bossPanel); });
        // The yard takes the notices that a stage must hear, so that whatever sends them can be tried here.
        type.On(msg::LimbDefeatedMessage, [](PracticeDirector&) {});
        // It counts the units that go for good, as a stage would.
        type.Field("unitsDefeated", &PracticeDirector::unitsDefeated);
        type.On(msg::UnitDefeatedMessage, [](PracticeDirector& self) { ++self.unitsDefeated; });
    }

private:
    static void TellControls(Message message) { Require(tag::HudControlsTag)->Send(message); }

    void SpawnHero() { Instantiate(prefab::HeroPrefab.Numbered(Get<StageState>()->heroIndex), entry); }

    Vector3 entry;
    Ref<GameObject> bossPanel;
    int unitsDefeated = 0;
};

}  // namespace

void RegisterPracticeDirector(ScriptRegistry& registry) { registry.Add<PracticeDirector>(); }

}  // namespace cinder
