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
    // A key that skips is used up: the Esc that skips the tail of the opening does not pause the fight as well.
    static bool Asked() {
        constexpr Key kKeys[] = {key::PauseKey, key::SelectKey, key::AttackKey};
        const auto* const skipper = std::ranges::find_if(kKeys, [](Key key) { return Input::GetKeyDown(key); });
        if (skipper != std::end(kKeys) && *skipper != key::AttackKey) Input::Spend(*skipper);
        return skipper != std::end(kKeys) || std::ranges::any_of(Input::Touches(), [](const Touch& touch) {
                   return touch.phase == TouchPhase::Began;
               });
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
