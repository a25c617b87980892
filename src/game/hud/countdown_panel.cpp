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
        type.Field("minutesText", &Self::minutesText);
        type.Field("secondsText", &Self::secondsText);
        type.Field("hundredthsText", &Self::hundredthsText);
        type.Field("separators", &Self::separators);
        type.Field("minutes", &Self::minutes);
        type.Field("seconds", &Self::seconds);
        type.Field("hundredths", &Self::hundredths);
        type.Field("running", &Self::running);
        type.Field("panelObject", &Self::panelObject);
        type.Field("timeoutTarget", &Self::timeoutTarget);
        type.Field("timeoutMessage", &Self::timeoutMessage);
        type.Field("tickSoundOn", &Self::tickSoundOn);
        type.Field("countdownVoiceOn", &Self::countdownVoiceOn);
        type.On(msg::Start, &Self::ShowTime);
        type.On(msg::Update, &Self::Tick);
        type.On(msg::StartCountdown, &Self::StartCountdown);
        type.On(msg::StopCountdown, &Self::StopCountdown);
        type.On(msg::CheckTimeAward, &Self::CheckTimeAward);
        type.On(msg::ShowPanel, [](Self& self) { self.panelObject->SetActiveRecursively(true); });
        type.On(msg::HidePanel, [](Self& self) { self.panelObject->SetActiveRecursively(false); });
    }

private:
    static constexpr int kLastSeconds = 9, kAwardSeconds = 14, kTimeAward = 6;
    static constexpr Color kRed{1, 0, 0, 1};

    static std::string TwoDigits(int number) { return Concat(number < 10 ? "0" : "", number); }

    void ShowTime() {
        minutesText->SetText(TwoDigits(minutes));
        secondsText->SetText(TwoDigits(seconds));
        hundredthsText->SetText(TwoDigits(hundredths));
    }

    void Tick() {
        if (!running) return;
        hundredths = static_cast<int>(static_cast<float>(hundredths) - 100 * Time::Delta());
        if (hundredths <= 0) BorrowSecond();
        ShowTime();
        if (minutes == 0 && seconds <= kLastSeconds) Warn();
    }

    void BorrowSecond() {
        const int left = minutes * 60 + seconds - 1;
        if (left >= 0) {
            minutes = left / 60;
            seconds = left % 60;
            hundredths = 99;
            return;
        }
        running = false;
        hundredths = 0;
        timeoutTarget->Send(timeoutMessage);
    }

    void Warn() {
        minutesText->color = secondsText->color = hundredthsText->color = kRed;
        for (const Ref<TextMesh>& separator : separators) separator->color = kRed;
        if (!countdownVoiceOn || seconds == lastAnnouncedSecond) return;
        lastAnnouncedSecond = seconds;
        AudioController::Play(sound::CountdownCallSound.Numbered(seconds + 1));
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
        if (seconds >= kAwardSeconds) StageState::Find()->AwardOnce(kTimeAward);
    }

    Ref<TextMesh> minutesText, secondsText, hundredthsText;
    std::vector<Ref<TextMesh>> separators;
    Ref<GameObject> panelObject, timeoutTarget;
    Message timeoutMessage;
    AudioObject tickAudio;
    int minutes = 0, seconds = 0, hundredths = 0, lastAnnouncedSecond = 0;
    bool running = false, tickSoundOn = false, countdownVoiceOn = false;
};

}  // namespace

void RegisterCountdownPanel(ScriptRegistry& registry) { registry.Add<ResultPanel>(); }

}  // namespace cinder
