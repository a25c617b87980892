#include "game/combat/common.h"
#include "game/enemies/hit_relay.h"
#include "game/names/enemies.h"
#include "game/names/stages.h"
#include "game/stage/hints.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr Hint kStartMarker{30, {6.5047f, 0.3402f, -0.1795f}, msg::SpawnParamMessageB};
constexpr Vector3 kTriggerMarkerPlace{6.849231f, 0.2738008f, -0.2252872f};

/// A lamplighter so busy beating a street lantern that it has to be struck before it fights.
class EnemyUnitF final : public HitRelay {
public:
    static void Describe(ScriptType<EnemyUnitF>& type) {
        type.Include<HitRelay>();
        type.Field("boneAnimation", &EnemyUnitF::bones);
        type.Field("swingTransform", &EnemyUnitF::swing);
        type.Field("rotationMode", &EnemyUnitF::rotationMode);
        type.On(msg::Awake, [](EnemyUnitF& self) {
            self.bones->AddUserTrigger(&self);
            self.stageState = Require<StageState>(tag::StageStateTag);
        });
        type.On(msg::Start, &EnemyUnitF::Start);
        type.On(msg::Update, &EnemyUnitF::Update);
        // The mill road's cue rouses it as well.
        for (Message rouse : {msg::ActivateRelay, msg::ObjectCueMessageA}) type.On(rouse, &EnemyUnitF::Activate);
        type.On(msg::PlayRelayHitSound, [](EnemyUnitF&) { AudioController::Play(sound::EnemySoundHitA); });
        type.On(msg::MarkerTrigger, [](EnemyUnitF& self) {
            if (self.stageState->hintsOn)
                PlaceHint({Random::Range(31, 36), kTriggerMarkerPlace, msg::SpawnParamMessageC, 0.65f});
        });
    }

private:
    Routine Start() {
        RequireUnitPrefab();
        RequirePrefab(pool::StagePool, prefab::HintPrefab);
        marker = ShowHint(kStartMarker);
        if (rotationMode) co_return;
        co_yield Seconds{1.5f};
        if (IsDormant()) AudioController::Play(sound::UnitFSoundAmbientA);
    }

    Routine Activate() {
        active = true;
        co_yield Seconds{0.6f};
        if (IsDormant()) AudioController::Play(sound::UnitFSoundAmbientB);
    }

    bool IsDormant() const { return bones->IsPlaying(clip::IdleClip); }

    void Update() {
        if ((rotationMode && !active) || !IsDormant()) return;
        if (Elapsed(soundTimer, soundInterval)) {
            AudioController::Play(rotationMode ? sound::UnitFSoundAmbientB : sound::UnitFSoundAmbientA);
            soundInterval = static_cast<float>(Random::Range(2, 5));
        }
        const bool swung = (rotationMode ? swing->LocalRotation().z : swing->LocalScale().x) > 0;
        if (swung && swingArmed) {
            AudioController::Play(Random::Value() >= 0.9f ? sound::EnemySoundCryB : sound::EnemySoundCryA);
            AudioController::Play(sound::EnemySoundHitA);
        }
        swingArmed = !swung;
    }

    // Like every relay, it hides its body before this clip; the order shows only in a scene short of either.
    void Break() override { bones->Play(clip::UnitFClipRelease); }

    // Every relay has taken its bubble back by now, even if bubbles went off meanwhile. Mends a plainly wrong result:
    // else that bubble would stand on for the rest of the stage.
    void Relayed() override {
        stageState->Send(msg::RelayForwardedMessage);
        active = false;
    }

    Ref<BoneAnimation> bones;
    Ref<GameObject> swing;      ///< A blow lands whenever its x scale, or its turn about z, becomes positive.
    bool rotationMode = false;  ///< Watch the turn, and stay silent until activated.
    bool active = false, swingArmed = true;
    float soundTimer = 0, soundInterval = 3;
};

}  // namespace

void RegisterEnemyUnitF(ScriptRegistry& registry) { registry.Add<EnemyUnitF>(); }

}  // namespace cinder
