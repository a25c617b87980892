// Lets a player who has seen an opening go straight to the fight.
#include <algorithm>

#include "game/names/keys.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// While its sequence plays, a tap or Escape, Enter or the attack key skips to its end, through the events that
/// matter to what follows (`fireOnSkip`). Its caption shows only then.
class CutsceneSkip final : public Script {
public:
    static void Describe(ScriptType<CutsceneSkip>& type) {
        type.Field("sequence", &CutsceneSkip::sequence);
        type.Field("caption", &CutsceneSkip::caption);
        type.On(msg::Update, &CutsceneSkip::Update);
    }

private:
    static bool Asked() {
        constexpr Key kKeys[] = {key::PauseKey, key::SelectKey, key::AttackKey};
        return std::ranges::any_of(kKeys, [](Key key) { return Input::GetKeyDown(key); }) ||
               std::ranges::any_of(Input::Touches(),
                                   [](const Touch& touch) { return touch.phase == TouchPhase::Began; });
    }

    void Update() {
        const bool playing = sequence->IsPlaying() && sequence->RunningTime() < sequence->Duration();
        caption->SetEnabled(playing);
        if (playing && Asked()) sequence->SkipTo(sequence->Duration());
    }

    Ref<CutsceneSequence> sequence;
    Ref<Renderer> caption;
};

}  // namespace

void RegisterCutsceneSkip(ScriptRegistry& registry) { registry.Add<CutsceneSkip>(); }

}  // namespace cinder
