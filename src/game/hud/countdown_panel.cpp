/*
 * Counts a stage clock down while `running` is set and sends `timeoutMessage` to `timeoutTarget`
 * when the count gives out. The start and stop messages switch `running` and the ticking sound;
 * each update then moves `clock`, redraws it and, near the end, reddens it and plays the spoken
 * numbers. The `Start` handler has to run before `CheckTimeAward`, since it finds the `stageState`
 * that the award goes to.
 */
#include "game/hud/stage_clock.h"
#include "game/names/hud.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// The clock of a timed stage. It turns red and calls out the last ten seconds, and tells its target at zero.
class ResultPanel final : public Script {
public:
    using Self = ResultPanel;

    static void Describe(ScriptType<Self>& type) {
        StageClock::DescribeFields<&Self::clock>(type);
        type.Field("separators", &Self::separators);
        type.Field("running", &Self::running);
        type.Field("panelObject", &Self::panelObject);
        type.Field("timeoutTarget", &Self::timeoutTarget);
        type.Field("timeoutMessage", &Self::timeoutMessage);
        type.Field("tickSoundOn", &Self::tickSoundOn);
        type.Field("countdownVoiceOn", &Self::countdownVoiceOn);
        type.On(msg::Start, [](Self& self) {
            self.stageState = StageState::Find();
            self.clock.Show();
        });
        type.On(msg::Update, &Self::Tick);
        type.On(msg::StartCountdown, &Self::StartCountdown);
        type.On(msg::StopCountdown, &Self::StopCountdown);
        type.On(msg::CheckTimeAward, &Self::CheckTimeAward);
        type.On(msg::ShowPanel, [](Self& self) { self.panelObject->SetActiveRecursively(true); });
        type.On(msg::HidePanel, [](Self& self) { self.panelObject->SetActiveRecursively(false); });
    }

private:
    static constexpr int kLastSeconds = 9, kAwardSeconds = 14, kTimeAward = 6;
    void Tick() {
        if (!running) return;
        // On the step that fails, `running` is cleared before the message goes out, so one run
        // sends one timeout. The clock is still redrawn below, and so shows its final reading.
        if (!clock.CountDown(100)) {
            running = false;
            timeoutTarget->Send(timeoutMessage);
        }
        clock.Show();
        if (clock.InLastSeconds(kLastSeconds)) Warn();
    }

    void Warn() {
        clock.TurnRed(separators);
        // `Tick` comes here on each update of the last seconds, so the second last called is kept
        // to voice it once.
        if (!countdownVoiceOn || clock.seconds == lastAnnouncedSecond) return;
        lastAnnouncedSecond = clock.seconds;
        // The call is one above the reading: 9 plays call 10, and 0 plays call 1.
        AudioController::Play(sound::CountdownCallSound.Numbered(clock.seconds + 1));
    }

    void StartCountdown() {
        running = true;
        if (tickSoundOn) tickAudio = AudioController::Play(sound::CountdownTickSound);
    }

    void StopCountdown() {
        running = false;
        tickAudio.Stop();
        tickAudio = {};
    }

    void CheckTimeAward() {
        // A reading of 14 asks for the award; 13 does not.
        if (clock.seconds >= kAwardSeconds) stageState->AwardOnce(kTimeAward);
    }

    StageClock clock;
    std::vector<Ref<TextMesh>> separators;
    Ref<StageState> stageState;
    Ref<GameObject> panelObject, timeoutTarget;
    Message timeoutMessage;
    AudioObject tickAudio;
    int lastAnnouncedSecond = 0;
    bool running = false, tickSoundOn = false, countdownVoiceOn = false;
};

}  // namespace

void RegisterCountdownPanel(ScriptRegistry& registry) { registry.Add<ResultPanel>(); }

}  // namespace cinder
