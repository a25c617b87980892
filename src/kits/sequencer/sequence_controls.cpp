/*
 * Connects buttons, a slider, a delay and a trigger to a cutscene sequence. A shared base holds
 * the sequence reference and reports when it or a widget is missing. At start the widget scripts
 * add handlers that act on the sequence, and the buttons also listen to the sequence's events to
 * switch themselves on and off. Five of the buttons are one class, told apart by a constant table
 * entry chosen at registration.
 */
#include "kits/sequencer/sequence_controls.h"

#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/frame_effects.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_controls.h"

namespace cinder {
namespace {

using Sequence = CutsceneSequence;

bool IsPlaying(const Sequence& s) { return s.IsPlaying(); }
bool IsStill(const Sequence& s) { return !s.IsPlaying(); }
// Strictly past: with a duration of 10, a time of exactly 10 is not past the end, yet CanSkip is
// false there too.
bool IsPastTheEnd(const Sequence& s) { return s.RunningTime() > s.Duration(); }
bool CanSkip(const Sequence& s) { return s.RunningTime() < s.Duration(); }
bool CanStop(const Sequence& s) { return s.RunningTime() > 0; }
bool CanPlay(const Sequence& s) { return IsStill(s) && CanSkip(s); }
// True only while playing at a time strictly between 0 and the duration.
bool CanPause(const Sequence& s) { return IsPlaying(s) && CanStop(s) && CanSkip(s); }

void PlayOrReplay(Sequence& s) {
    // At 10 of 10 this rewinds to 0 first; at 4 of 10 play goes on from 4.
    if (!CanSkip(s)) s.SetRunningTime(0);
    s.Play();
}

/// What a button does, and when it is enabled.
struct ButtonKind {
    void (*activate)(Sequence&);
    bool (*atStart)(const Sequence&);
    // Asked again whenever the running time is set. It may be null, and then setting the time
    // leaves the button alone.
    bool (*onTimeSet)(const Sequence&);
    // Whether the button is enabled after each of these playback events.
    bool onStarted, onPaused, onFinished, onStopped;
};
constexpr ButtonKind kPlay{PlayOrReplay, IsStill, CanPlay, false, true, true, true};
// A lambda without captures converts to a plain function pointer, which lets the kinds be
// compile-time constants.
constexpr ButtonKind kPause{[](Sequence& s) { s.Pause(); }, IsPlaying, CanPause, true, false, false, false};
// Of the four playback events, only finishing enables this button.
constexpr ButtonKind kReplay{PlayOrReplay, IsPastTheEnd, nullptr, false, false, true, false};
constexpr ButtonKind kSkip{[](Sequence& s) { s.SkipTo(s.Duration()); }, IsStill, CanSkip, true, true, false, true};
constexpr ButtonKind kStop{[](Sequence& s) { s.Stop(); }, IsPlaying, CanStop, true, true, true, false};

class SequenceControl : public Script {
public:
    static void Describe(ScriptType<SequenceControl>& type) { type.Field("sequence", &SequenceControl::sequence); }

protected:
    /// The name its error texts give: the replay button and the toggle speak with the play button's texts.
    std::string_view TextName() const {
        const std::string_view name = ClassName();
        return name == "ReplayButton" || name == "PlayPauseToggleButton" ? "PlayButton" : name;
    }
    // Logs on each call that finds no sequence, so the caller picks a level to suit how often it
    // asks.
    bool HasSequence(LogLevel level = LogLevel::Error) const {
        if (!sequence) Log::Write(level, Concat(TextName(), " on '", Object()->GetName(), "' has no sequence"));
        return static_cast<bool>(sequence);
    }
    /// The widget beside this script, if that and the sequence are there; it reports what is missing. A toggle or
    /// slider short of them then fails at every step, each time in the log: the scene is at fault.
    template <class Widget>
    Ref<Widget> Connect(std::string_view what) {
        if (!Get<Widget>()) Log::Error(TextName(), " on '", Object()->GetName(), "' has no ", what);
        // The widget is tested first, so when both are missing only the widget is reported.
        return Get<Widget>() && HasSequence() ? Get<Widget>() : nullptr;
    }
    Ref<Sequence> sequence;
};

class SequenceButton final : public SequenceControl {
public:
    explicit SequenceButton(const ButtonKind& kind) : kind(kind) {}

    static void Describe(ScriptType<SequenceButton>& type) {
        type.Include<SequenceControl>();
        type.Field("manageEnabledState", &SequenceButton::manageEnabledState);
        type.On(msg::Start, &SequenceButton::Start);
        type.On(kActivate, &SequenceButton::Activate);
        type.On(kRefreshAndLog, &SequenceButton::RefreshAndLog);
    }

private:
    // Messages that reach the same methods by name, without a click.
    static constexpr Message kActivate{"Activate"}, kRefreshAndLog{"RefreshAndLog"};

    /// What a click does.
    void Activate() const { kind.activate(*sequence); }

    /// For the buttons that play: enables one if there is something left to play, and says so.
    void RefreshAndLog() const {
        // The action's address tells the kinds apart: play and replay share PlayOrReplay and go
        // on, while pause, skip and stop return here.
        if (kind.activate != PlayOrReplay) return;
        Get<UiButton>()->SetInteractable(CanPlay(*sequence));
        Log::Info(ClassName(), CanPlay(*sequence) ? " is enabled" : " is disabled");
    }

    void Start() {
        const auto button = Connect<UiButton>("button");
        if (!button) return;
        button->onClick.Add(this, [this] { Activate(); });
        // The first state is set even when manageEnabledState is off; that flag only holds back
        // the handlers added after it.
        button->SetInteractable(kind.atStart(*sequence));
        if (!manageEnabledState) return;
        if (const auto rule = kind.onTimeSet)
            sequence->onRunningTimeSet.Add(button, [=](Sequence& s) { button->SetInteractable(rule(s)); });
        // Ties one event to a fixed state. For the pause button, starting enables it, while
        // pausing, finishing or stopping disables it.
        const auto follow = [button](Handlers<Sequence&>& handlers, bool enabled) {
            handlers.Add(button, [=](Sequence&) { button->SetInteractable(enabled); });
        };
        follow(sequence->onPlaybackStarted, kind.onStarted);
        follow(sequence->onPlaybackPaused, kind.onPaused);
        follow(sequence->onPlaybackFinished, kind.onFinished);
        follow(sequence->onPlaybackStopped, kind.onStopped);
    }

    // A reference, not a copy, so the kind must outlive the button. The kinds registered below are
    // constants with static storage.
    const ButtonKind& kind;
    bool manageEnabledState = true;
};

class PlayPauseToggleButton final : public SequenceControl {
public:
    static void Describe(ScriptType<PlayPauseToggleButton>& type) {
        using Self = PlayPauseToggleButton;
        type.Include<SequenceControl>();
        type.Field("playCaption", &Self::playCaption);
        type.Field("pauseCaption", &Self::pauseCaption);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, [](Self& self) {
            // Read from the sequence at each update, so the caption is also right when something
            // other than this button starts or pauses it.
            self.label->SetText(self.sequence->IsPlaying() ? self.pauseCaption : self.playCaption);
        });
    }

private:
    void Start() {
        const auto button = Connect<UiButton>("button");
        if (!button) return;
        // Before the end a click switches between play and pause. From the end on, it rewinds to 0
        // and plays.
        button->onClick.Add(this,
                            [this] { CanSkip(*sequence) ? sequence->TogglePlayPause() : PlayOrReplay(*sequence); });
        label = Object()->GetInChildren<TextMesh>();
    }

    std::string playCaption = "Play", pauseCaption = "Pause";
    Ref<TextMesh> label;
};

class SequenceTimeSlider final : public SequenceControl {
public:
    static void Describe(ScriptType<SequenceTimeSlider>& type) {
        type.Include<SequenceControl>();
        type.On(msg::Start, &SequenceTimeSlider::Start);
        // Playback moves the slider here, while the handler added in Start carries the slider's
        // changes back to the sequence.
        type.On(msg::Update, [](SequenceTimeSlider& self) { self.Get<UiSlider>()->SetValue(self.Progress()); });
    }

private:
    float Progress() const { return sequence->RunningTime() / sequence->Duration(); }

    void Start() {
        const auto slider = Connect<UiSlider>("slider");
        if (!slider) return;
        // The slider works in fractions of the duration: 0.25 of an 8 second sequence sets the
        // time to 2, the inverse of Progress.
        slider->onValueChanged.Add(this,
                                   [this](float value) { sequence->SetRunningTime(value * sequence->Duration()); });
    }
};

class SequencePlayOnDelay final : public SequenceControl {
public:
    static void Describe(ScriptType<SequencePlayOnDelay>& type) {
        type.Include<SequenceControl>();
        type.Field("delay", &SequencePlayOnDelay::delay);
        // Called only for its log entry; Update copes with a missing sequence by itself.
        type.On(msg::Start, [](SequencePlayOnDelay& self) { self.HasSequence(); });
        type.On(msg::Update, &SequencePlayOnDelay::Update);
    }

private:
    void Update() {
        if (played) return;
        elapsed += Time::Delta();
        // Without a sequence, played stays false and the time keeps adding up, so one assigned
        // after the delay plays at the next update.
        if (elapsed < delay || !sequence) return;
        sequence->Play();
        // Never reset here, so the script starts its sequence once, even if that is later stopped.
        played = true;
    }

    float delay = 1;
    float elapsed = 0;  ///< Sixty steps of 1/60 s add up to just under 1 s, so a delay of 1 s plays on the 61st.
    bool played = false;
};

class SequencePlayOnTrigger final : public SequenceControl {
public:
    static void Describe(ScriptType<SequencePlayOnTrigger>& type) {
        type.Include<SequenceControl>();
        type.Field("playForPlayer", &SequencePlayOnTrigger::playForPlayer);
        type.Field("playForMainCamera", &SequencePlayOnTrigger::playForMainCamera);
        type.Field("triggerObject", &SequencePlayOnTrigger::triggerObject);
        type.On(msg::OnTriggerEnter, &SequencePlayOnTrigger::OnTriggerEnter);
    }

private:
    /// The game declares this name; the kits come before it.
    static constexpr Tag kPlayerTag{"PlayerTag"};

    void OnTriggerEnter(Ref<Collider> other) const {
        // The sequence must be checked before it is used, and one already playing ignores further
        // entries.
        if (!HasSequence(LogLevel::Warning) || sequence->IsPlaying()) return;
        const Tag tag = other->Object()->GetTag();
        // One match is enough. Each flag admits only its own tag, while triggerObject counts
        // whatever the flags say.
        if ((playForMainCamera && tag == tag::MainCameraTag) || (playForPlayer && tag == kPlayerTag) ||
            other->Object() == triggerObject)
            sequence->Play();
    }

    bool playForPlayer = false, playForMainCamera = false;
    Ref<GameObject> triggerObject;
};

/// Gives a scene its light.
class AmbientLightSetter final : public Script {
public:
    static void Describe(ScriptType<AmbientLightSetter>& type) {
        type.Field("color", &AmbientLightSetter::color);
        // Written to the shared effects once, at start, so with several setters the last to start
        // wins.
        type.On(msg::Start, [](AmbientLightSetter& self) { Shared<FrameEffects>().ambientLight = self.color; });
    }

private:
    Color color{1, 0, 0};
};

}  // namespace

void RegisterSequenceControls(ScriptRegistry& registry) {
    // One class under five names, each with its own kind. TextName compares against
    // "ReplayButton", so a new name here needs the same change there.
    registry.Add<SequenceButton, kPlay>("PlayButton");
    registry.Add<SequenceButton, kPause>("PauseButton");
    registry.Add<SequenceButton, kReplay>("ReplayButton");
    registry.Add<SequenceButton, kSkip>("SkipButton");
    registry.Add<SequenceButton, kStop>("StopButton");
    registry.Add<PlayPauseToggleButton, SequenceTimeSlider, SequencePlayOnDelay, SequencePlayOnTrigger,
                 AmbientLightSetter>();
}

}  // namespace cinder
