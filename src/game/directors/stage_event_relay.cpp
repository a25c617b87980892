#include "game/directors/prelude.h"
#include "game/enemies/enemy.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr int kProxyHitPoints = 50;
constexpr Hint kMarkerA{46, {1.3472f, 0.2644f, -0.3829f}, msg::SpawnParamMessageC};
constexpr Hint kMarkerB{47, {2.8354f, 0.2775f, -0.1806f}, msg::SpawnParamMessageB};

/// A cage that calls out until it is struck; it then lets its enemy out and passes the blow on.
class StageEventRelay final : public Script {
public:
    static void Describe(ScriptType<StageEventRelay>& type) {
        using Self = StageEventRelay;
        type.Field("unitPrefabName", &Self::unitPrefabName);
        type.Field("bodyRenderer", &Self::bodyRenderer);
        type.Field("secondRenderer", &Self::secondRenderer);
        type.Field("useMarkers", &Self::useMarkers);
        type.Field("startMessage", &Self::startMessage);
        type.Field("minSoundInterval", &Self::minSoundInterval);
        type.Field("maxSoundInterval", &Self::maxSoundInterval);
        type.Field("notifyOnFinish", &Self::notifyOnFinish);

        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::TickIdleSound);
        type.On(msg::ActivateCalls, [](Self& self) { self.active |= self.bodyRenderer->IsEnabled(); });
        type.On(msg::FinishRelay, &Self::Finish);
        type.On(msg::HitSideAMessage, [](Self& self) { self.sideAFlag = true; });
        type.On(msg::HitSideBMessage, [](Self& self) { self.sideBFlag = true; });
        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC})
            type.On(blow, [blow](Self& self, int amount) { return self.RelayRoutine(blow, amount); });
        for (Message blow : {msg::DamageMessageD, msg::DamageMessageE, msg::BurstDamageMessage, msg::ShockwaveDamageMessage})
            type.On(blow, [](Self& self, int amount) { return self.RelayRoutine(msg::DamageMessage, amount); });
        type.On(msg::ShowMarkerA, [](Self& self) { self.ShowMarker(kMarkerA); });
        type.On(msg::ShowMarkerB, [](Self& self) { self.ShowMarker(kMarkerB); });
    }

private:
    void Start() {
        stageState = StageState::Find();
        if (stageState->hintsOn && useMarkers) Send(startMessage);
        nextSoundTime = Random::Range(minSoundInterval, maxSoundInterval);
    }

    void TickIdleSound() {
        if (!active) return;
        soundTimer += Time::Delta();
        if (soundTimer < nextSoundTime) return;
        soundTimer = 0;
        idleSound = AudioController::Play(sound::RelayIdleSound);
        nextSoundTime = Random::Range(minSoundInterval, maxSoundInterval);
    }

    Routine RelayRoutine(Message blow, int amount) {
        hitAmount = amount;
        SetLayer(layer::kDead);
        bodyRenderer->SetEnabled(false);
        secondRenderer->SetEnabled(false);
        proxyUnit = Pool(pool::UnitPool).Spawn(unitPrefabName, Position());
        proxyUnit->Get<Enemy>()->hp = kProxyHitPoints;
        stageState->Send(msg::RelayTriggeredMessage);
        co_yield Seconds{0.001f};

        proxyUnit->Send(msg::RelayPreHitMessageA);
        proxyUnit->Send(msg::RelayPreHitMessageB);
        if (sideBFlag) proxyUnit->Send(msg::HitSideBMessage);
        if (sideAFlag) proxyUnit->Send(msg::HitSideAMessage);
        proxyUnit->Send(blow, hitAmount);
        stageState->Send(msg::Stage11AwardMessage);
        if (lastMarker) Pool(pool::StagePool).Despawn(lastMarker);
        lastMarker = {};
        Finish();
    }

    void Finish() {
        if (notifyOnFinish) stageState->Send(msg::StageEventFinishedMessage);
        idleSound.Stop();
        for (SoundId crash : {sound::RelayFinishSoundA, sound::RelayFinishSoundB, sound::RelayFinishSoundC})
            AudioController::Play(crash);
        active = false;
    }

    void ShowMarker(const Hint& hint) {
        if (useMarkers) lastMarker = ShowHint(hint);
    }

    PrefabName unitPrefabName;
    Ref<Renderer> bodyRenderer, secondRenderer;
    bool useMarkers = false, notifyOnFinish = false;
    Message startMessage;
    float minSoundInterval = 0, maxSoundInterval = 0;

    Ref<StageState> stageState;
    Ref<GameObject> proxyUnit, lastMarker;
    int hitAmount = 0;
    bool sideAFlag = false, sideBFlag = false, active = false;
    float soundTimer = 3, nextSoundTime = 0;
    AudioObject idleSound;
};

}  // namespace

void RegisterStageEventRelay(ScriptRegistry& registry) { registry.Add<StageEventRelay>(); }

}  // namespace cinder
