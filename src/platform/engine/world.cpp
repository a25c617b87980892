/*
 * Owns the objects and scripts, and runs script callbacks by class order, then by creation.
 * Changes of active state go through `Refresh`, which wakes scripts and either queues them for
 * `RunStarts` or lists them for the phases they have receivers for. `RunPhase` then calls the
 * listed scripts that are live and not resting. Destruction marks everything as dying first, sends
 * the last callbacks, and only then purges the lists and frees the memory.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

// Indexed by `Phase`, as `phases` and the bits of `listedIn` are, so the order here must follow
// that enum.
constexpr Message kPhaseMessages[] = {msg::ReadInput, msg::Update,     msg::AfterUpdate,
                                      msg::Animate,   msg::LateUpdate, msg::OnGUI};
// Scripts are asked for this far ahead, and their objects half as far, once the script is there to say where.
constexpr std::size_t kPrefetchAhead = 8;

}  // namespace

GameObject& World::NewObject(ObjectName name, GameObject* parent, bool activeSelf) {
    GameObject& object = *objects.emplace_back(new GameObject());
    ++changes;
    object.name = name;
    // Objects and scripts draw on one counter, so a later one has the higher number. `SetTag` and
    // `RunsBefore` rely on that for creation order.
    object.id = ++created;
    object.activeSelf = activeSelf;
    object.parent = parent;
    if (parent) {
        parent->children.push_back(&object);
        ++parent->childrenVersion;
        object.layer = parent->layer;
    }
    return object;
}

Script& World::NewScript(GameObject& owner, const ScriptClass& scriptClass) {
    Script& script = *owner.scripts.emplace_back(scriptClass.create());
    ++changes;
    script.owner = &owner;
    script.scriptClass = &scriptClass;
    script.serial = ++created;
    // Slots of freed scripts are used again, which keeps `resting` no longer than the most scripts
    // that ever existed at once. The flag is reset because the former holder may have left it set.
    if (freeSlots.empty()) {
        script.slot = static_cast<std::uint32_t>(resting.size());
        resting.push_back(false);
    } else {
        script.slot = freeSlots.back();
        freeSlots.pop_back();
        resting[script.slot] = false;
    }
    return script;
}

std::span<GameObject* const> World::Tagged(Tag tag) const {
    const auto found = tagged.find(tag.Hash());
    return found == tagged.end() ? std::span<GameObject* const>() : found->second;
}

// Each tag's list stays sorted by object id, so an object is found by binary search and `Tagged`
// yields creation order however late a tag was set.
void World::SetTag(GameObject& object, Tag tag) {
    if (object.tag == tag) return;
    const auto byId = [](const GameObject* other) { return other->id; };
    if (object.tag) {
        auto& list = tagged[object.tag.Hash()];
        list.erase(std::ranges::lower_bound(list, object.id, {}, byId));
    }
    object.tag = tag;
    if (tag) {
        auto& list = tagged[tag.Hash()];
        list.insert(std::ranges::upper_bound(list, object.id, {}, byId), &object);
    }
}

// Serials are unique, so no two scripts tie, and an unstable sort still gives one fixed order.
bool World::RunsBefore(const Script* a, const Script* b) {
    const int orderA = a->scriptClass->order, orderB = b->scriptClass->order;
    return orderA != orderB ? orderA < orderB : a->serial < b->serial;
}

// An exception from a receiver is reported and ends here, so one failing script does not stop the
// others. The handle is empty after a failure, or when the receiver returned no routine.
RunHandle World::Call(Script& script, const Receiver& receiver, const Value& value) {
    try {
        const Routine routine = receiver.call(receiver.closure, script, value);
        if (routine.handle) return State().scheduler.Start(script, routine, receiver.message);
    } catch (const std::exception& error) {
        ReportScriptError(script, receiver.message.Text(), error.what());
    }
    return {};
}

void World::Notify(Script& script, Message message) {
    if (const Receiver* receiver = script.scriptClass->FindReceiver(message)) Call(script, *receiver, {});
}

void World::NotifyAll(Message message) {
    // The scripts are gathered before the first call, since a receiver may add objects or scripts
    // and so upset a loop over the live lists.
    std::vector<Script*> scripts;
    for (GameObject* object : objects)
        if (object->active) scripts.insert(scripts.end(), object->scripts.begin(), object->scripts.end());
    std::ranges::sort(scripts, RunsBefore);
    for (Script* script : scripts) Notify(*script, message);
}

// Sets the flags of the whole subtree before any callback runs, so that callbacks see a consistent
// state. It stops at an object whose state does not change, as nothing below it can change either.
void World::PropagateActive(GameObject& object) {
    const bool active = object.activeSelf && (!object.parent || object.parent->active);
    if (active == object.active) return;
    object.active = active;
    for (Script* script : object.scripts) {
        if (!active) Scheduler::StopAll(*script, false);
        changed.push_back(script);
    }
    for (GameObject* child : object.children) PropagateActive(*child);
}

void World::Refresh(std::span<GameObject* const> roots) {
    // Callbacks may come back into this method, so `changed` works as a stack: each call sorts and
    // handles only the entries from `first` on, then cuts them off. The loop goes by index because
    // a nested call can reallocate the vector.
    const std::size_t first = changed.size();
    for (GameObject* root : roots) PropagateActive(*root);
    std::sort(changed.begin() + static_cast<long>(first), changed.end(), RunsBefore);
    for (std::size_t i = first; i < changed.size(); ++i) Refresh(*changed[i]);
    changed.resize(first);
}

void World::Refresh(Script& script) {
    // `Awake` comes once, when the object is first active, even if the script is disabled.
    if (script.owner->active && !script.awoken && !script.dying) {
        script.awoken = true;
        Notify(script, msg::Awake);
    }
    // Worked out after `Awake`, which may itself have switched the script. Storing the result
    // before `OnEnable` or `OnDisable` makes a nested call with the same state return early.
    const bool live = script.enabled && script.owner->active && !script.dying;
    if (live == script.live) return;
    script.live = live;
    if (live) {
        // A script with a `Start` joins no phase until `RunStarts` has reached it. Switching it
        // off and on before then queues it twice, and the `started` check there drops the second
        // entry.
        if (!script.started && script.scriptClass->FindReceiver(msg::Start))
            unstarted.push_back(&script);
        else
            Enlist(script);
    }
    Notify(script, live ? msg::OnEnable : msg::OnDisable);
}

void World::Enlist(Script& script) {
    script.started = true;
    for (std::size_t phase = 0; phase < phases.size(); ++phase) {
        // The bit remains while the script is in the list, even switched off, so switching it on
        // again does not list it twice.
        if (script.listedIn & (1u << phase)) continue;
        if (const Receiver* receiver = script.scriptClass->FindReceiver(kPhaseMessages[phase])) {
            script.listedIn |= 1u << phase;
            phases[phase].joining.push_back({&script, receiver, script.slot});
        }
    }
}

void World::RunStarts() {
    // A `Start` may wake further scripts, which land in `unstarted` while `starting` is being
    // walked; the outer loop takes them in the next round. One that is no longer live is dropped,
    // and queued again when it goes live.
    while (!unstarted.empty()) {
        starting.swap(unstarted);
        std::ranges::sort(starting, RunsBefore);
        for (Script* script : starting) {
            if (!script->live || script->started) continue;
            Enlist(*script);
            Notify(*script, msg::Start);
        }
        starting.clear();
    }
}

void World::RunPhase(Phase phase) {
    auto& [listeners, joining] = phases[static_cast<int>(phase)];
    const auto before = [](const Listener& a, const Listener& b) { return RunsBefore(a.script, b.script); };
    if (!joining.empty()) {
        // Newcomers mostly belong near the end, so merging from the back moves only the few after them.
        std::sort(joining.begin(), joining.end(), before);
        // With orders 1, 3, 5 listed and 4 joining, 5 moves to the last place, 4 goes before it,
        // and the loop ends without touching 1 and 3.
        std::size_t from = listeners.size(), to = from + joining.size(), next = joining.size();
        listeners.resize(to);
        while (next > 0) {
            if (from > 0 && before(joining[next - 1], listeners[from - 1]))
                listeners[--to] = listeners[--from];
            else
                listeners[--to] = joining[--next];
        }
        joining.clear();
    }
    // Scripts that were switched off leave the list here, and cost nothing afterwards.
    const Value none;
    // Entries to keep are moved down over the dropped ones, so `kept` never passes `i`.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        // Scripts lie all over the heap: ask for the next few before they are needed.
        if (const std::size_t ahead = i + kPrefetchAhead; ahead < listeners.size() && !resting[listeners[ahead].slot])
            __builtin_prefetch(listeners[ahead].script);
        if (const std::size_t ahead = i + kPrefetchAhead / 2;
            ahead < listeners.size() && !resting[listeners[ahead].slot]) {
            // The object's first two lines hold its pose and switches.
            const auto* owner = reinterpret_cast<const std::byte*>(listeners[ahead].script->owner);
            __builtin_prefetch(owner);
            __builtin_prefetch(owner + 64);
        }
        const Listener listener = listeners[i];
        // A list left as it was is not written again.
        const auto keep = [&] {
            if (kept != i) listeners[kept] = listener;
            ++kept;
        };
        // Tested first, by slot alone, so that a resting script costs no access to its own memory.
        if (resting[listener.slot]) {
            keep();
        } else if (listener.script->live) {
            // Kept before the call, so a script that switches itself off here leaves the list only
            // on the next run of this phase.
            keep();
            Call(*listener.script, *listener.receiver, none);
        } else {
            // With the bit cleared, `Enlist` can add the script again once it goes live.
            listener.script->listedIn &= ~(1u << static_cast<int>(phase));
        }
    }
    listeners.resize(kept);
}

void World::DestroyLater(GameObject& object, float seconds) { doomed.push_back({&object, seconds}); }

void World::DestroyDue(float delta) {
    // `OnDestroy` may doom more, so passes repeat until one finds nothing due. Waits shrink only
    // afterwards: with a wait of 0.03 and steps of 0.02, the object survives two calls and goes in
    // the third.
    for (bool more = !doomed.empty() || !doomedScripts.empty(); more;) {
        std::vector<GameObject*> roots;
        std::vector<Script*> scripts;
        std::erase_if(doomed, [&roots](const Doomed& entry) {
            if (entry.object && entry.wait <= 1e-5f) roots.push_back(entry.object.Pointer());
            return !entry.object || entry.wait <= 1e-5f;
        });
        // Setting `dying` while collecting means that a script doomed twice is taken once.
        for (const Ref<Script>& script : doomedScripts)
            if (script && !std::exchange(script->dying, true)) scripts.push_back(script.Pointer());
        doomedScripts.clear();
        more = !roots.empty() || !scripts.empty();
        if (more) Destroy(roots, std::move(scripts));
    }
    for (Doomed& entry : doomed) entry.wait -= delta;
}

void World::DestroyScene(bool evenKept) {
    // `OnDestroy` may make new objects, which belong to the dying scene too.
    for (;;) {
        std::vector<GameObject*> roots;
        for (GameObject* object : objects)
            if (!object->parent && (evenKept || !object->keptAcrossScenes)) roots.push_back(object);
        if (roots.empty()) return;
        Destroy(roots, {});
    }
}

// Scripts already marked are not added again, so `Destroy` can repeat this over the same objects
// and pick up only what is new.
void World::MarkDying(GameObject& object, std::vector<Script*>& scripts) {
    object.dying = true;
    for (Script* script : object.scripts)
        if (!std::exchange(script->dying, true)) scripts.push_back(script);
    for (GameObject* child : object.children) MarkDying(*child, scripts);
}

void World::Destroy(std::span<GameObject* const> roots, std::vector<Script*> scripts) {
    // Nothing is freed until every script has had its say, so that siblings are valid throughout.
    for (GameObject* root : roots) MarkDying(*root, scripts);
    // Newly attached scripts are sorted among themselves and follow those already done, until a
    // round adds none.
    for (std::size_t done = 0; done < scripts.size();) {
        std::sort(scripts.begin() + static_cast<long>(done), scripts.end(), RunsBefore);
        for (; done < scripts.size(); ++done) {
            Script& script = *scripts[done];
            Scheduler::StopAll(script, false);
            // As the script is dying, this can only switch it off: a live one gets `OnDisable`
            // before `OnDestroy`, and none is woken.
            Refresh(script);
            if (script.awoken) Notify(script, msg::OnDestroy);
        }
        // The callbacks may have attached more to what is dying.
        for (GameObject* object : objects)
            if (object->dying) MarkDying(*object, scripts);
    }
    FreeDying(scripts);
}

void World::FreeDying(std::span<Script* const> scripts) {
    ++changes;
    const auto isDying = [](const auto* candidate) { return candidate->dying; };
    // The order matters: these purges read `dying` through the pointers, so they must come before
    // the deletes. Scripts go before objects, because each is taken out of its owner's list first.
    for (PhaseList& phase : phases)
        for (auto* list : {&phase.listeners, &phase.joining})
            std::erase_if(*list, [](const Listener& listener) { return listener.script->dying; });
    std::erase_if(unstarted, isDying);
    for (Script* script : scripts) {
        std::erase(script->owner->scripts, script);
        freeSlots.push_back(script->slot);
        delete script;
    }
    // Only survivors need their child lists mended, and the version changes only if a child was
    // really removed.
    for (GameObject* object : objects)
        if (!object->dying && std::erase_if(object->children, isDying) > 0) ++object->childrenVersion;
    for (auto& [tag, list] : tagged) std::erase_if(list, isDying);
    std::erase_if(objects, [](GameObject* object) {
        const bool dying = object->dying;
        if (dying) delete object;
        return dying;
    });
}

}  // namespace cinder
