#include "game/combat/common.h"
#include "game/stage/stage_state.h"
#include "platform/engine/animation.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// The amount of a blow. Whoever spawns it writes the text, and usually takes it back early.
class DamageNumber final : public Script {
public:
    static void Describe(ScriptType<DamageNumber>& type) {
        using T = DamageNumber;
        type.Field("displayObject", &T::textMesh);
        type.Field("critColor", &T::critColor);
        type.Field("critGrowth", &T::critGrowth);
        type.On(msg::Awake, &T::StartUp);
        type.On(msg::Update, &T::Update);
        type.On(msg::SpawnedMessage, &T::LifetimeRoutine);
        type.On(msg::DespawnedMessage, &T::Release);
        // Its place then stays taken when it leaves.
        type.On(msg::ForgetStageState, [](T& self) { self.stageState = {}; });
        // The run's opacity holds for a critical number too.
        type.On(msg::CritNumberMessage, [](T& self) {
            Color look = self.critColor;
            look.a = self.textMesh->color.a;
            self.SetLook(look, self.critGrowth);
        });
        type.On(msg::PushUp, [](T& self) { self.Translate(kUp * kPushStep, Space::World); });
        type.On(msg::SetText, &T::SetText);
    }

private:
    static constexpr float kFadeLine = 3.73f, kDespawnLine = 3.87f, kPushStep = 0.14f;
    static constexpr float kOpacity = 0.705f, kLifetime = 3.25f;
    static constexpr int kPlaces = 4;

    void StartUp() {
        plainColor = textMesh->color;
        plainSize = textMesh->size;
    }

    void Update() const {
        if (Position().y > kDespawnLine) ReturnToPool(Object());
        if (Position().y > kFadeLine) FadeStep(*textMesh, 1);
    }

    Routine LifetimeRoutine() {
        if (!stageState) stageState = StageState::Find();
        stageState->damageNumbers.Register(Object(), kPlaces);
        textMesh->color.a = kOpacity;
        return ReturnAfter(kLifetime, Object());
    }

    void Release() {
        if (stageState) stageState->damageNumbers.Unregister(Object());
        stageState = {};
        // The critical look is only for the run that was told of it.
        SetLook(plainColor, 1);
    }

    void SetLook(Color color, float growth) const {
        textMesh->color = color;
        textMesh->size = plainSize * growth;
    }

    void SetText(std::string_view text) const {
        textMesh->SetText(text);
        textMesh->Get<Animation>()->Play(clip::DamageNumberPopClip);
    }

    Ref<TextMesh> textMesh;
    Color critColor, plainColor;
    float critGrowth = 1, plainSize = 0;
    Ref<StageState> stageState;
};

}  // namespace

void RegisterDamageNumber(ScriptRegistry& registry) { registry.Add<DamageNumber>(); }

}  // namespace cinder
