#pragma once

#include <optional>

#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/script_type.h"

namespace cinder {

/// Does one thing at a point of a cut-scene, or over a span of it. It sits on a child of an event timeline.
class SequenceEventBase : public Script {
public:
    static void Describe(ScriptType<SequenceEventBase>& type);

    float FireTime() const { return fireTime; }
    /// Keeps it within the sequence.
    void SetFireTime(float time);
    bool IsInstant() const { return duration < 0; }

    Ref<SequenceTimeline> Timeline() const;
    /// Its timeline's; none without a timeline.
    Ref<cinder::TimelineContainer> TimelineContainer() const;
    Ref<CutsceneSequence> Sequence() const;
    Ref<GameObject> AffectedObject() const;
    /// Hands the objects found at `extraObjectPaths`, in their order, to an event that does not hold them yet.
    void ResolveExtraObjects();
    /// The objects it uses besides the affected object. A kind with a field for one takes the first handed to it.
    virtual std::vector<Ref<GameObject>> GetExtraObjects();
    virtual void SetExtraObjects(const std::vector<Ref<GameObject>>& objects);
    virtual bool ExtraObjectsValid();

    /// Runs before playback: for events whose duration follows from a clip or curve.
    virtual void SetUp() {}
    virtual void Fire() {}
    /// Times count from the fire time. An instant event is processed and ended only as the time passes its fire time
    /// plus its duration, which comes before it fires.
    virtual void Process(float /*time*/) {}
    virtual void End() {}
    /// The running time has gone back past the fire time.
    virtual void Undo() {}
    /// Nearly every kind takes back what it did when the sequence stops, so that is the default. Also reaches events at
    /// time 0 that have not fired.
    virtual void Stop() { Undo(); }
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void SetTime(float /*time*/) {}

    float duration = -1;
    bool fireOnSkip = false;
    std::vector<ObjectName> extraObjectPaths;

protected:
    /// The field of a kind that uses one extra object; none for the others.
    virtual Ref<GameObject>* ExtraObject() { return nullptr; }

    /// The affected object's script of a kind, if both exist.
    template <class T>
    Ref<T> Target() const {
        const Ref<GameObject> affected = AffectedObject();
        return affected ? affected->Get<T>() : Ref<T>();
    }
    /// The same, but a missing one is reported.
    template <class T>
    Ref<T> NeededTarget(std::string_view what, LogLevel level = LogLevel::Info) const {
        const Ref<T> target = Target<T>();
        Check(static_cast<bool>(target), Concat("the object has no ", what), level);
        return target;
    }
    /// Reports the fault unless the condition holds, and returns the condition.
    bool Check(bool condition, std::string_view fault, LogLevel level = LogLevel::Warning) const;

private:
    float fireTime = -1;
};

/// What an event found before it changed something. It keeps the first value until that has been given back: an event
/// at time 0 fires on each step from time 0, and saving again would leave the stop nothing to give back but the
/// event's own value (lost data: the object's own value). A kind may start from a value of its own, which an undo
/// before any fire writes; without one, an undo with nothing saved writes nothing.
template <class T>
class Saved {
public:
    /// A start value counts as given back: the first fire saves over it.
    explicit Saved(std::optional<T> start = std::nullopt) : value(std::move(start)), givenBack(value.has_value()) {}

    void Keep(const T& current) {
        if (!value || givenBack) Replace(current);
    }
    void Replace(const T& current) {
        value = current;
        givenBack = false;
    }
    std::optional<T> Take() {
        std::optional<T> taken;
        taken.swap(value);
        givenBack = false;
        return taken;
    }
    /// Like `Take`, but the value stays to be given back again until something is saved anew.
    std::optional<T> GiveBack() {
        givenBack = true;
        return value;
    }

private:
    std::optional<T> value;
    bool givenBack = false;
};

/// Sets one thing to `value` when it fires, and gives the old value back when it is undone.
template <class T>
class SettingEvent : public SequenceEventBase {
public:
    static void Describe(ScriptType<SettingEvent>& type) {
        type.template Include<SequenceEventBase>();
        type.Field("value", &SettingEvent::value);
    }

    void Fire() override {
        if (!CanSet()) return;
        saved.Keep(Current());
        Set(value);
    }
    void Undo() override {
        const std::optional<T> old = RepeatsUndo() ? saved.GiveBack() : saved.Take();
        if (old && CanRestore()) Set(*old);
    }

protected:
    /// With `undoneBeforeFire`, an undo before any fire writes that.
    explicit SettingEvent(T initial = {}, std::optional<T> undoneBeforeFire = std::nullopt)
        : value(initial), saved(std::move(undoneBeforeFire)) {}

    /// Fires again, saving what it finds now, though that may be its own value.
    void FireSavingAgain() {
        if (!CanSet()) return;
        saved.Replace(Current());
        Set(value);
    }

    /// Reports why not.
    virtual bool CanSet() const { return static_cast<bool>(AffectedObject()); }
    /// For an event whose undo is silent about what is gone.
    virtual bool CanRestore() const { return CanSet(); }
    /// For an event whose every undo, and a stop after one, writes the saved value again.
    virtual bool RepeatsUndo() const { return false; }
    virtual T Current() const = 0;
    virtual void Set(T newValue) const = 0;

    T value;

private:
    Saved<T> saved;
};

// The families of events.
void RegisterSignalEvents(ScriptRegistry& registry);
void RegisterControlEvents(ScriptRegistry& registry);
void RegisterAnimationEvents(ScriptRegistry& registry);
void RegisterAudioEvents(ScriptRegistry& registry);
void RegisterScreenEvents(ScriptRegistry& registry);
void RegisterObjectEvents(ScriptRegistry& registry);
void RegisterTransformEvents(ScriptRegistry& registry);

}  // namespace cinder
