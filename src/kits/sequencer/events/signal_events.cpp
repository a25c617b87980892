// Events that reach beyond the cut-scene: messages, prefabs, the time scale, scenes and the log.

#include "kits/sequencer/events/sequence_event.h"
#include "platform/engine/curve.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Sends a message with a `T`, or with nothing if that is `Value`.
template <class T>
class SendEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<SendEvent>& type) {
        type.template Include<SequenceEventBase>();
        type.Field("receiver", &SendEvent::receiver);
        type.Field("toAffectedObject", &SendEvent::toAffectedObject);
        type.Field("message", &SendEvent::message);
        // The field exists for content only when there is something to carry. With `Value` as `T`,
        // the member stays as built and an empty `Value` goes out with the message.
        if constexpr (!std::is_same_v<T, Value>) type.Field("value", &SendEvent::value);
    }

    void Fire() override {
        // The flag wins over the field: a receiver that is set is ignored while `toAffectedObject`
        // is on.
        const Ref<GameObject> target = toAffectedObject ? AffectedObject() : receiver;
        if (Check(static_cast<bool>(target), Concat("nobody to send ", message, " to")))
            target->SendRequired(message, Value(value));
    }

private:
    // Hands out the field's own address, so the reference can be changed in place through it.
    Ref<GameObject>* ExtraObject() override { return &receiver; }

    Ref<GameObject> receiver;
    bool toAffectedObject = false;
    Message message{"OnSignal"};
    T value{};
};

/// What it spawns stays, whatever the sequence does next.
class SpawnPrefabEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<SpawnPrefabEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("prefab", &SpawnPrefabEvent::prefab);
        type.Field("spawnPoint", &SpawnPrefabEvent::spawnPoint);
    }

    void Fire() override {
        if (!Check(static_cast<bool>(prefab), "no prefab is set", LogLevel::Info)) return;
        // Position and rotation are read from the spawn point now, at the fire. Without one, the
        // prefab appears at the origin with no turn.
        Instantiate(prefab, spawnPoint ? spawnPoint->Position() : Vector3(),
                    spawnPoint ? spawnPoint->Rotation() : Quaternion());
    }

private:
    Ref<GameObject>* ExtraObject() override { return &spawnPoint; }

    PrefabName prefab;
    Ref<GameObject> spawnPoint;
};

/// The curve is read in the very time that it slows down.
class TimeScaleEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<TimeScaleEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("curve", &TimeScaleEvent::curve);
    }

    // Must run before the first `Process`, which overwrites the scale that `Undo` is to put back.
    void Fire() override { savedScale = Time::Scale(); }
    // The curve gives the scale itself, not a factor on the saved one. A curve that dips below
    // zero is held at 0.
    void Process(float time) override { Time::SetScale(Max(curve.Evaluate(time), 0.f)); }
    // Lands on the curve's last value even if the final step fell short of it. If the game ran at
    // 0.5 before the fire, the default curve still leaves it at 1; `Undo` is what brings back 0.5.
    void End() override { Process(curve.EndTime()); }
    void Undo() override { Time::SetScale(savedScale); }

private:
    // Pairs of time and scale: full speed at 0, a fifth of it at 0.1, and full speed again at 2.
    Curve curve{{{0, 1}, {0.1f, 0.2f}, {2, 1}}};
    float savedScale = 1;
};

// The loading function is part of the type, so the registered kinds share all of this code and
// differ in that one call.
template <void (*load)(SceneName)>
class LoadEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<LoadEvent>& type) {
        type.template Include<SequenceEventBase>();
        type.Field("levelName", &LoadEvent::levelName);
        type.Field("levelIndex", &LoadEvent::levelIndex);
    }

    void Fire() override {
        if (!Check(levelName || levelIndex >= 0, "no level is set", LogLevel::Error)) return;
        // Checked before either load, so an index without a level also stops a load by name. A
        // negative index passes here.
        if (!Check(levelIndex < 0 || Scenes::ByIndex(levelIndex), "no level has that index", LogLevel::Error)) return;
        // Name and index are not alternatives. A name with index 3 makes two loads, the named
        // level first; a name with index -1 makes one.
        if (levelName) load(levelName);
        // Any other negative index is asked for, and refused with the platform's error.
        if (levelIndex != -1) load(Scenes::ByIndex(levelIndex));
    }

private:
    SceneName levelName;
    int levelIndex = -1;
};

class DebugMessageEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<DebugMessageEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("message", &DebugMessageEvent::message);
    }

    void Fire() override { Log::Info(message); }

private:
    std::string message = "The cut-scene got here.";
};

}  // namespace

void RegisterSignalEvents(ScriptRegistry& registry) {
    // One template stands behind several kinds, so each instance is given its script name here.
    // The types in the last call are added without one.
    registry.AddAs<SendEvent<Value>>("SendMessageEvent");
    registry.AddAs<SendEvent<bool>>("SendMessageBoolEvent");
    registry.AddAs<SendEvent<int>>("SendMessageIntEvent");
    registry.AddAs<SendEvent<float>>("SendMessageFloatEvent");
    registry.AddAs<SendEvent<std::string>>("SendMessageStringEvent");
    registry.AddAs<LoadEvent<Scenes::LoadAsync>>("LoadLevelEvent");
    registry.AddAs<LoadEvent<Scenes::LoadAdditive>>("LoadLevelAdditiveEvent");
    registry.Add<SpawnPrefabEvent, TimeScaleEvent, DebugMessageEvent>();
}

}  // namespace cinder
