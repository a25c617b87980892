// Events that work the controls of a sequence, their own or another.

#include "kits/sequencer/events/sequence_event.h"

namespace cinder {
namespace {

class ControlEvent : public SequenceEventBase {
public:
    static void Describe(ScriptType<ControlEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("sequence", &ControlEvent::target);
    }

    void Fire() final {
        if (Check(static_cast<bool>(target), "no sequence is set")) Control();
    }

protected:
    virtual void Control() = 0;

    Ref<CutsceneSequence> target;
};

template <void (CutsceneSequence::*operation)()>
class OperationEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<OperationEvent>& type) { type.template Include<ControlEvent>(); }

private:
    void Control() override { ((*target).*operation)(); }
};

class PlaySequenceEvent final : public ControlEvent {
public:
    static void Describe(ScriptType<PlaySequenceEvent>& type) {
        type.Include<ControlEvent>();
        type.Field("restart", &PlaySequenceEvent::restart);
    }

private:
    void Control() override {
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

    void Undo() override {
        if (target) target->SetPlaybackRate(savedRate);
    }

private:
    void Control() override {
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
    void Control() override {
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
    void Control() override {
        target->Stop();
        target->SkipTo(skipTime);
        target->Update(0);
    }

    float skipTime = 0;
};

}  // namespace

void RegisterControlEvents(ScriptRegistry& registry) {
    registry.AddAs<OperationEvent<&CutsceneSequence::Pause>>("PauseSequenceEvent");
    registry.AddAs<OperationEvent<&CutsceneSequence::Stop>>("StopSequenceEvent");
    registry.Add<PlaySequenceEvent, SetSequenceRateEvent, SkipSequenceEvent, StopAndSkipSequenceEvent>();
}

}  // namespace cinder
