#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// One charge of a chain: armed at the start, it bursts when the chain reaches it and leaves nothing behind.
class ChainCharge final : public Script {
public:
    static void Describe(ScriptType<ChainCharge>& type) { type.Field("body", &ChainCharge::body); }

    void Prime() const { body->SetEnabled(true); }

    Routine Fire() {
        body->SetEnabled(false);
        SpawnBlast(Position() + kUp * 0.05f);
        co_yield Seconds{0.3f};
        SpawnBreakEffect(Position(), 1);
    }

private:
    Ref<Renderer> body;
};

/// Sets off a row of charges one after another, 0.12 s apart, and then the big one at the end.
class ChainTrigger final : public Script {
public:
    static void Describe(ScriptType<ChainTrigger>& type) {
        using T = ChainTrigger;
        type.Field("membersA", &T::membersA);
        type.Field("membersB", &T::membersB);
        type.On(msg::Awake, [](T& self) { self.camera = Require<CameraController>(tag::CameraTag); });
        type.On(msg::Start, &T::Start);
        type.On(msg::ChainSequence, &T::ChainSequence);
    }

private:
    static constexpr float kBeat = 0.12f;

    void Start() const {
        for (const auto* members : {&membersA, &membersB})
            for (const Ref<GameObject>& member : *members)
                if (member) member->Get<ChainCharge>()->Prime();
    }

    /// Runs here, not on the charges, so a charge that is taken away still goes off. Runs may overlap.
    Routine ChainSequence() {
        for (const Ref<GameObject>& member : membersA) {
            co_yield Seconds{kBeat};
            if (!member) continue;  // a gap in the row still takes its turn
            StartRoutine(member->Get<ChainCharge>()->Fire());
            RandomCameraShake(*camera);
        }
        co_yield Seconds{kBeat};
        if (membersB.empty() || !membersB.front()) throw Error("the chain has no last charge");
        StartRoutine(membersB.front()->Get<ChainCharge>()->Fire());
        camera->Shake();
    }

    /// Charges. Only the first of B goes off; all are armed.
    std::vector<Ref<GameObject>> membersA, membersB;
    Ref<CameraController> camera;
};

}  // namespace

void RegisterChainTrigger(ScriptRegistry& registry) { registry.Add<ChainCharge, ChainTrigger>(); }

}  // namespace cinder
