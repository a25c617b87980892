#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/engine/script_type.h"

namespace cinder {

enum class Phase { ReadInput, Update, AfterUpdate, Animate, LateUpdate, OnGUI };

/// Owns the objects and scripts, and takes them through their lives.
class World {
public:
    /// The object stays inactive until `Refresh` reaches it.
    GameObject& NewObject(ObjectName name, GameObject* parent, bool activeSelf = true);
    Script& NewScript(GameObject& owner, const ScriptClass& scriptClass);
    std::span<GameObject* const> Objects() const { return objects; }
    /// Grows whenever an object or a script comes or goes, or an object is renamed.
    std::uint64_t Changes() const { return changes; }
    void Renamed() { ++changes; }
    /// The objects that carry the tag, active or not, oldest first.
    std::span<GameObject* const> Tagged(Tag tag) const;
    void SetTag(GameObject& object, Tag tag);

    /// Brings the objects and their descendants in line with their switches: `Awake`, `OnEnable`, `OnDisable`.
    void Refresh(std::span<GameObject* const> roots);
    void Refresh(Script& script);

    void RunStarts();
    void RunPhase(Phase phase);
    void NotifyAll(Message message);

    void DestroyLater(GameObject& object, float seconds);
    void RemoveLater(Script& script) { doomedScripts.push_back(&script); }
    void SetResting(const Script& script, bool value) { resting[script.slot] = value; }
    void DestroyDue(float delta);
    void DestroyScene(bool evenKept);

    /// Calls a receiver as the engine does: errors are logged, and a routine is started.
    static RunHandle Call(Script& script, const Receiver& receiver, const Value& value);

private:
    /// Small, since a step reads every one: the running order is the scripts' own, and the slot finds a resting
    /// script's flag without touching the script.
    struct Listener {
        Script* script;
        const Receiver* receiver;
        std::uint32_t slot;
    };
    struct PhaseList {
        std::vector<Listener> listeners, joining;
    };
    struct Doomed {
        Ref<GameObject> object;
        float wait;
    };

    static bool RunsBefore(const Script* a, const Script* b);
    static void Notify(Script& script, Message message);
    void PropagateActive(GameObject& object);
    void Enlist(Script& script);
    void MarkDying(GameObject& object, std::vector<Script*>& scripts);
    void Destroy(std::span<GameObject* const> roots, std::vector<Script*> scripts);
    void FreeDying(std::span<Script* const> scripts);

    std::vector<GameObject*> objects;
    /// By tag, so that a look-up does not walk every object.
    std::unordered_map<std::uint64_t, std::vector<GameObject*>> tagged;
    std::array<PhaseList, 6> phases;
    std::vector<Script*> unstarted, starting;
    std::vector<Script*> changed;  ///< A stack, since callbacks switch other objects.
    std::vector<Doomed> doomed;
    std::vector<Ref<Script>> doomedScripts;
    /// By script slot, beside each other, so that passing a resting script does not touch it.
    std::vector<std::uint8_t> resting;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t created = 0, changes = 0;
};

}  // namespace cinder
