#include "game/combat/common.h"
#include "game/names/stages.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kGravity = 1.6f, kLyingTime = 6;

/// A prize of the fair's counting stage: it drops from above the arena, lies a while where it lands, and counts for
/// the stage when struck, once.
class FairPrize final : public Script {
public:
    static void Describe(ScriptType<FairPrize>& type) {
        using T = FairPrize;
        type.Field("body", &T::body);
        type.On(msg::SpawnedMessage, &T::Reset);
        type.On(msg::Update, &T::Update);
        type.On(msg::HitCountMessage, &T::Struck);
    }

private:
    void Reset() {
        fallSpeed = lyingFor = 0;
        gone = false;
        SetLayer(layer::kProp);
        body->SetEnabled(true);
    }

    void Update() {
        if (gone) return;
        if (Position().y > kGroundY) {
            fallSpeed += kGravity * Time::Delta();
            Object()->SetPosition(Position().WithY(Max(kGroundY, Position().y - fallSpeed * Time::Delta())));
        } else if ((lyingFor += Time::Delta()) >= kLyingTime) {
            gone = true;
            StartRoutine(FadeRoutine());
        }
    }

    void Struck() {
        if (layer::kDead == Object()->Layer()) return;
        gone = true;
        SetLayer(layer::kDead);
        NotifyStage(msg::CountUp);
        AudioController::Play(sound::CountPieceSound);
        SpawnHitEffects(Position());
        Pool(pool::EffectPool).Despawn(*this);
    }

    /// Left lying too long, it blinks away uncounted.
    Routine FadeRoutine() {
        SetLayer(layer::kDead);
        co_yield BlinkFaster(body);
        Pool(pool::EffectPool).Despawn(*this);
    }

    Ref<Renderer> body;
    float fallSpeed = 0, lyingFor = 0;
    bool gone = false;
};

}  // namespace

void RegisterFairPrize(ScriptRegistry& registry) { registry.Add<FairPrize>(); }

}  // namespace cinder
