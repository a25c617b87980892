/*
 * Gives a cage its idle calls, its hints and its end. Describe binds the scene's fields and the
 * messages to their handlers; Start draws the first pause, ActivateCalls lets the calls begin, and
 * TickIdleSound repeats them at random intervals. Both the overridden Relayed and the FinishRelay
 * message end in Finish, which silences the cage by clearing the active flag that TickIdleSound
 * tests.
 */
#include "game/directors/prelude.h"
#include "game/enemies/hit_relay.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Hint kMarkerA{46, {1.3472f, 0.2644f, -0.3829f}, msg::SpawnParamMessageC};
constexpr Hint kMarkerB{47, {2.8354f, 0.2775f, -0.1806f}, msg::SpawnParamMessageB};

/// A cage that calls out until it is struck; it then lets its enemy out and passes the blow on.
class StageEventRelay final : public HitRelay {
public:
    static void Describe(ScriptType<StageEventRelay>& type) {
        using Self = StageEventRelay;
        type.Include<HitRelay>();
        type.Field("secondRenderer", &Self::secondRenderer);
        type.Field("useMarkers", &Self::useMarkers);
        type.Field("startMessage", &Self::startMessage);
        type.Field("minSoundInterval", &Self::minSoundInterval);
        type.Field("maxSoundInterval", &Self::maxSoundInterval);
        type.Field("notifyOnFinish", &Self::notifyOnFinish);

        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::TickIdleSound);
        // Or-ing the flag means that a repeat of this message can switch the calls on but never
        // off; a cage whose body renderer is disabled stays as it was.
        type.On(msg::ActivateCalls, [](Self& self) { self.active |= self.bodyRenderer->IsEnabled(); });
        type.On(msg::FinishRelay, &Self::Finish);
        type.On(msg::ShowMarkerA, [](Self& self) { self.ShowMarker(kMarkerA); });
        type.On(msg::ShowMarkerB, [](Self& self) { self.ShowMarker(kMarkerB); });
    }

private:
    void Start() {
        RequireUnitPrefab();
        if (stageState->hintsOn && useMarkers) {
            RequirePrefab(pool::StagePool, prefab::HintPrefab);
            Send(startMessage);
        }
        nextSoundTime = Random::Range(minSoundInterval, maxSoundInterval);
    }

    void TickIdleSound() {
        if (!active) return;
        // The timer runs only while active and starts at 3, so the first call comes early: with a
        // drawn pause of 5 it sounds after 2 seconds of activity, and with one of 3 or less on the
        // first active update.
        soundTimer += Time::Delta();
        if (soundTimer < nextSoundTime) return;
        soundTimer = 0;
        idleSound = AudioController::Play(sound::RelayIdleSound);
        nextSoundTime = Random::Range(minSoundInterval, maxSoundInterval);
    }

    void Break() override { secondRenderer->SetEnabled(false); }

    // The hint has gone just before the award, not after; the stage's award never looks at it.
    void Relayed() override {
        stageState->Send(msg::Stage11AwardMessage);
        Finish();
    }

    void Finish() {
        // By way of FinishRelay this runs without the award that Relayed sends first.
        if (notifyOnFinish) stageState->Send(msg::StageEventFinishedMessage);
        idleSound.Stop();
        for (SoundId crash : {sound::RelayFinishSoundA, sound::RelayFinishSoundB, sound::RelayFinishSoundC})
            AudioController::Play(crash);
        active = false;
    }

    void ShowMarker(const Hint& hint) {
        if (useMarkers) marker = ShowHint(hint);
    }

    Ref<Renderer> secondRenderer;
    bool useMarkers = false, notifyOnFinish = false;
    Message startMessage;
    float minSoundInterval = 0, maxSoundInterval = 0;

    bool active = false;
    float soundTimer = 3, nextSoundTime = 0;
    AudioObject idleSound;
};

}  // namespace

void RegisterStageEventRelay(ScriptRegistry& registry) { registry.Add<StageEventRelay>(); }

}  // namespace cinder
