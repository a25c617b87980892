// Events that work the controls of a sequence, their own or another.

#include "kits/sequencer/events/sequence_event.h"

namespace cinder {
namespace {

// What each kind says, before the event's object name, when it has no sequence to work. A stop and skip says what a
// stop says.
constexpr char kPauseMissing[] = "Pause Sequence has no sequence to pause: ";
// These are named arrays rather than literals at the point of use because a template argument
// can't point to a string literal, and two of them are passed that way to OperationEvent.
constexpr char kPlayMissing[] = "Play Sequence has no sequence to play: ";
constexpr char kSetRateMissing[] = "Set Sequence Playback Rate has no sequence to set: ";
constexpr char kSkipMissing[] = "Skip Sequence has no sequence to skip: ";
constexpr char kStopMissing[] = "Stop Sequence has no sequence to stop: ";

class ControlEvent : public SequenceEventBase {
public:
    static void Describe(ScriptType<ControlEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("sequence", &ControlEvent::target);
    }

    // Final, so that a kind supplies only its action and its message. Control runs only when a
    // sequence is set, which is why the kinds below use target there without testing it. Otherwise
    // nothing happens but a warning, which ends with the name of the object that holds this event.
    void Fire() final {
        if (target)
            Control();
        else
            Log::Warning(MissingTarget(), Object()->GetName());
    }

protected:
    virtual void Control() = 0;
    virtual std::string_view MissingTarget() const = 0;

    Ref<CutsceneSequence> target;
};

// Covers the kinds that need one call without arguments and have no fields of their own. Each pair
// of operation and message makes a separate class.
template <void (CutsceneSequence::*operation)(), const char* missing>
class OperationEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<OperationEvent>& type) { type.template Include<ControlEvent>(); }

private:
    void Control() override { ((*target).*operation)(); }
    std::string_view MissingTarget() const override { return missing; }
};

class PlaySequenceEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<PlaySequenceEvent>& type) {
        type.Include<ControlEvent>();
        type.Field("restart", &PlaySequenceEvent::restart);
    }

private:
    std::string_view MissingTarget() const override { return kPlayMissing; }
    void Control() override {
        // The rewind comes before the play, so that playing begins at 0. Without restart the
        // running time isn't touched here.
        if (restart) target->SetRunningTime(0);
        target->Play();
    }

    bool restart = false;
};

class SetSequenceRateEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<SetSequenceRateEvent>& type) {
        type.Include<ControlEvent>();
        type.Field("rate", &SetSequenceRateEvent::rate);
    }

    // A stop comes here too, through the base class. Until a fire has saved a rate, this writes
    // the initial 1.
    void Undo() override {
        if (target) target->SetPlaybackRate(savedRate);
    }

private:
    std::string_view MissingTarget() const override { return kSetRateMissing; }
    void Control() override {
        // The old rate has to be read before it is overwritten. With a sequence at 0.5 and a rate
        // of 2, the fire saves 0.5 and sets 2, and the undo sets 0.5 again.
        savedRate = target->PlaybackRate();
        target->SetPlaybackRate(rate);
    }

    float rate = 1, savedRate = 1;
};

class SkipSequenceEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<SkipSequenceEvent>& type) {
        type.Include<ControlEvent>();
        type.Field("skipToEnd", &SkipSequenceEvent::skipToEnd);
        type.Field("skipTime", &SkipSequenceEvent::skipTime);
    }

private:
    std::string_view MissingTarget() const override { return kSkipMissing; }
    void Control() override {
        // With skipToEnd the time equals the duration, so it passes the check and skipTime is
        // ignored. Without it, a skipTime of 12 in a sequence of 10 is reported and the sequence
        // stays where it is.
        const float time = skipToEnd ? target->Duration() : skipTime;
        if (Check(time <= target->Duration(), "the skip goes beyond the end")) target->SkipTo(time);
    }

    bool skipToEnd = true;
    float skipTime = -1;
};

/// Starts the sequence again from a time, within this step.
class StopAndSkipSequenceEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<StopAndSkipSequenceEvent>& type) {
        type.Include<ControlEvent>();
        type.Field("skipTime", &StopAndSkipSequenceEvent::skipTime);
    }

private:
    std::string_view MissingTarget() const override { return kStopMissing; }
    void Control() override {
        target->Stop();
        target->SkipTo(skipTime);
        // An update by no time lets the sequence act on its new time now, without moving it any
        // further.
        target->Update(0);
    }

    float skipTime = 0;
};

}  // namespace

void RegisterControlEvents(ScriptRegistry& registry) {
    // The instantiations of the template have no class name of their own to go by, so these two
    // are given theirs here.
    registry.AddAs<OperationEvent<&CutsceneSequence::Pause, kPauseMissing>>("PauseSequenceEvent");
    registry.AddAs<OperationEvent<&CutsceneSequence::Stop, kStopMissing>>("StopSequenceEvent");
    registry.Add<PlaySequenceEvent, SetSequenceRateEvent, SkipSequenceEvent, StopAndSkipSequenceEvent>();
}

}  // namespace cinder
