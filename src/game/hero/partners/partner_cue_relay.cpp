#include "game/hero/partners/ridden_partner.h"
#include "game/names/hero_cues.h"
#include "game/names/names.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Sits on the hero, whom directors address: hands their scripted walks on to the machine that carries the hero.
class PartnerCueRelay final : public Script {
public:
    static void Describe(ScriptType<PartnerCueRelay>& type) {
        for (Message cue : {msg::WalkToMessage, msg::FaceOnArrivalMessage, msg::ExitWalkMessage, msg::AutoRunRightOn,
                            msg::AutoRunRightOff, msg::LockInputMessage, msg::UnlockInputMessage})
            type.On(cue, [cue](PartnerCueRelay&, Value value) {
                for (const Ref<RiddenPartner>& partner : FindAll<RiddenPartner>())
                    if (partner->IsLinked()) partner->Send(cue, value);
            });
    }
};

}  // namespace

void RegisterPartnerCueRelay(ScriptRegistry& registry) { registry.Add<PartnerCueRelay>(); }

}  // namespace cinder
