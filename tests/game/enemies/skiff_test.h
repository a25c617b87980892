#pragma once

#include <map>

#include "game/hero/partners/partner_f.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/names/units.h"
#include "game/stage/stage_state.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {

/// Counts what the stage hears from the units of the skiff's stages.
class StageEar final : public Script {
public:
    static void Describe(ScriptType<StageEar>& type) {
        for (const Message cue :
             {msg::StageCueMessageA, msg::StageCueMessageB, msg::StageCueMessageC, msg::HideControlsMessage,
              msg::LinkedUnitDownMessage, msg::SpecialSignalA, msg::SpecialSignalB})
            type.On(cue, [cue](StageEar& self) { ++self.heard[cue.Text()]; });
    }
    int Count(Message cue) const { return heard.contains(cue.Text()) ? heard.at(cue.Text()) : 0; }

    std::map<std::string_view, int> heard;
};

/// Writes down every blow that reaches its object.
class BlowCounter final : public Script {
public:
    static void Describe(ScriptType<BlowCounter>& type) {
        type.On(msg::DamageMessage, [](BlowCounter& self, int) { ++self.blows; });
    }
    int blows = 0;
};

/// The arena as the skiff's stages are: the hero is switched off and F flies in his place, at the ride's point.
class SkiffTest : public GameTest {
protected:
    SkiffTest() { UseScripts<StageEar, BlowCounter>(); }

    void SetUp() override {
        Load("Arena");
        Wait(1);
        Require(tag::PlayerTag)->SetActive(false);
        stage = StageState::Find();
        ear = stage->Object()->Add<StageEar>();
        Make("{name: RunnerLeadPoint}")->SetPosition(kSkiffPlace);
        skiff = Instantiate(prefab::PartnerF, kSkiffPlace)->Get<PartnerControllerF>();
        Require(tag::ActionButtonTagA)->Send(msg::FindPartnerF);
        Wait(0.5f);
    }

    int SkiffHealth() const { return skiff->health->health; }

    /// What the pool holds of a prefab, live.
    static int LiveCount(PoolName from, PrefabName prefab) {
        int count = 0;
        for (int i = 0; i < Pool(from).Count(); ++i)
            count += Pool(from).GetSpawned(i)->GetName().Text().starts_with(prefab.Text());
        return count;
    }

    static constexpr Vector3 kSkiffPlace{0.3f, 0.1981766f, -0.3f};

    Ref<StageState> stage;
    Ref<StageEar> ear;
    Ref<PartnerControllerF> skiff;
};

}  // namespace cinder
