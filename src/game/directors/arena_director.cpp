#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// The least that a battle scene needs of a director: a hero under the player's control, and a retry.
class ArenaDirector final : public Script {
public:
    static void Describe(ScriptType<ArenaDirector>& type) {
        type.Field("entry", &ArenaDirector::entry);
        type.On(msg::Awake, &ArenaDirector::SpawnHero);
        type.On(msg::Start, [](ArenaDirector&) { TellControls(msg::ShowControlsMessage); });
        for (Message message : {msg::ShowControlsMessage, msg::HideControlsMessage})
            type.On(message, [message](ArenaDirector&) { TellControls(message); });
        type.On(msg::StageFail, [](ArenaDirector&) { Scenes::Load(Scenes::Current()); });
    }

private:
    static void TellControls(Message message) { Require(tag::HudControlsTag)->Send(message); }

    void SpawnHero() { Instantiate(prefab::HeroPrefab.Numbered(Get<StageState>()->heroIndex), entry); }

    Vector3 entry;
};

}  // namespace

void RegisterArenaDirector(ScriptRegistry& registry) { registry.Add<ArenaDirector>(); }

}  // namespace cinder
