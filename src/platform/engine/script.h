#pragma once

#include "platform/engine/callbacks.h"
#include "platform/engine/error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace cinder {

struct ScriptClass;
class Reader;
class ScriptRegistry;
template <class T>
class ScriptType;

/// Behaviour attached to an object. A class says what it answers in `static void Describe(ScriptType<T>&)`.
class Script : public Tracked {
public:
    /// The object that carries this script.
    Ref<GameObject> Object() const { return owner; }
    const ScriptClass& Class() const { return *scriptClass; }
    std::string_view ClassName() const;
    /// Grows with the order of creation.
    std::uint64_t Serial() const { return serial; }

    /// A disabled script gets no `Start` and no per-step callbacks; it still answers messages and keeps its runs.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return enabled && owner->IsActive(); }
    /// Removes this script alone, at the end of the step; look-ups and messages miss it from now on.
    void Remove();
    /// Skips this script's per-step callbacks until `Wake`: for a script with nothing to do until something reaches
    /// it. It keeps its place in the running order, so a wake before its turn in a step still has it called then.
    void Rest() { SetResting(true); }
    void Wake() { SetResting(false); }

    /// Runs the first step now. The run belongs to this script, whoever's code it is, and has no name.
    /// On an inactive object nothing starts.
    RunHandle StartRoutine(Routine routine);
    /// Starts what this class binds to the name, routine or plain method. An unbound name logs an error.
    RunHandle StartRoutine(Message name, const Value& value = {});
    /// Starts what a script of `source` binds to the name as this script's own run of that name: it stops with this
    /// script, not with `source`, and `source`'s going still ends it. Throws when `source` binds nothing to it.
    RunHandle RunFrom(const GameObject& source, Message name, const Value& value = {});
    /// Ends every run started by that name or message.
    void StopRoutine(Message name);
    void StopRoutines(std::span<const Message> names);
    RunHandle RestartRoutine(Message name, const Value& value = {});
    void StopAllRoutines();
    bool IsRunning(Message name) const;
    /// Delivers a message to this script alone. Says whether it answered.
    bool Receive(Message message, const Value& value = {});

    /// A described field or property by name. Reading an unknown one gives none; writing it gives false.
    Value GetField(std::string_view field) const;
    bool SetField(std::string_view field, const Value& value);

    // Shorthands for the object's commonest operations.
    template <class T>
    Ref<T> Get() const {
        return owner->Get<T>();
    }
    Ref<GameObject> FindChild(ObjectName path) const { return owner->FindChild(path); }
    bool Send(Message message, const Value& value = {}) const { return owner->Send(message, value); }
    void SendRequired(Message message, const Value& value = {}) const { owner->SendRequired(message, value); }
    Vector3 Position() const { return owner->Position(); }
    void SetPosition(Vector3 value) const { owner->SetPosition(value); }
    Vector3 LocalPosition() const { return owner->LocalPosition(); }
    void SetLocalPosition(Vector3 value) const { owner->SetLocalPosition(value); }
    Quaternion Rotation() const { return owner->Rotation(); }
    void SetRotation(Quaternion value) const { owner->SetRotation(value); }
    Vector3 LocalScale() const { return owner->LocalScale(); }
    void SetLocalScale(Vector3 value) const { owner->SetLocalScale(value); }
    void Translate(Vector3 offset, Space space = Space::Self) const { owner->Translate(offset, space); }
    void Rotate(Vector3 angles, Space space = Space::Self) const { owner->Rotate(angles, space); }
    int Layer() const { return owner->Layer(); }
    void SetLayer(int value) const { owner->SetLayer(value); }

private:
    friend class World;
    friend class Scheduler;
    friend class GameObject;

    void SetResting(bool value);

    GameObject* owner = nullptr;  ///< Set after construction: use it from `Awake` on.
    const ScriptClass* scriptClass = nullptr;
    Run* firstRun = nullptr;
    std::uint64_t serial = 0;
    std::uint32_t slot = 0;  ///< Its place among the world's resting flags.
    unsigned listedIn = 0;
    bool enabled = true, awoken = false, live = false, started = false, dying = false, removed = false;
};

}  // namespace cinder
