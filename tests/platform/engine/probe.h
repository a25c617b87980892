/*
 * Gives engine tests a script that writes down which callbacks reach it and can run code handed to
 * it at chosen moments. The callbacks and the routine append words to one shared diary, and a test
 * takes them out as a string to compare. The fixture registers the script types before a test
 * makes objects from content that names them.
 */
#pragma once

#include "platform/engine/physics.h"
#include "support/game_test.h"

namespace cinder {

inline constexpr Message kPing{"Ping"}, kTakeInt{"TakeInt"}, kTimed{"Timed"};

/// What the probes saw, as words in order.
struct Diary final : Service {
    std::string words;
};
// Each word is followed by a space, so expected notes end in one too.
inline void Note(const std::string& word) { Shared<Diary>().words += word + " "; }
inline std::string TakeNotes() { return std::exchange(Shared<Diary>().words, {}); }

/// Notes the callbacks that its `notes` field lists, and runs whatever a test hands it.
struct Probe : Script {
    static void Describe(ScriptType<Probe>& type) {
        type.Field("notes", &Probe::notes);
        type.Field("other", &Probe::other);
        type.Field("makes", &Probe::makes);
        type.Field("level", &Probe::level);
        // All these messages are handled whatever `notes` says, since `makes`, `other` and the
        // hooks need them. The message is captured by value because the handler outlives the loop.
        for (Message message :
             {msg::Awake, msg::OnEnable, msg::Start, msg::Update, msg::AfterUpdate, msg::Animate, msg::LateUpdate,
              msg::OnDisable, msg::OnDestroy, msg::OnApplicationQuit, msg::OnTriggerEnter, msg::OnTriggerExit,
              Message("SpawnedMessage"), Message("DespawnedMessage"), kPing})
            type.On(message, [message](Probe& self) { self.Saw(message); });
        type.On(kTakeInt, [](Probe&, int number) { Note(Concat(number)); });
        type.On(kTimed, &Probe::Timed);
    }

    void Saw(Message message) {
        // The search is for part of the text, so listing AfterUpdate or LateUpdate also notes
        // Update.
        if (notes.find(message.Text()) != std::string::npos) Note(Concat(Object()->GetName(), ".", message));
        if (message == msg::Awake && makes) Instantiate(makes);
        if (message == msg::OnDestroy && other) Note("sibling");
        if (message == kPing && onPing) onPing();
        // The hook is emptied before it is called, so it can hand in a new one for the next
        // update.
        if (message == msg::Update && onUpdate) std::exchange(onUpdate, {})();
    }

    Routine Timed(float seconds) {
        Note("first");
        if (inFirstStep) inFirstStep();
        co_yield Seconds{seconds};
        if (inSecondStep) inSecondStep();
        Note("second");
        co_yield kNextFrame;
        Note("third");
    }

    std::string notes;
    Ref<GameObject> other;
    PrefabName makes;
    float level = 0;
    std::function<void()> inFirstStep, inSecondStep, onPing, onUpdate;  ///< `onUpdate` runs once.
};

struct EarlyProbe final : Probe {
    static void Describe(ScriptType<EarlyProbe>& type) {
        // Takes over the fields and handlers of Probe; the order below puts it ahead of plain
        // probes.
        type.Include<Probe>();
        type.Order(-1);
    }
};

class EngineTest : public GameTest {
protected:
    EngineTest() { UseScripts<Probe, EarlyProbe>(); }
    Ref<Probe> MakeProbe(const std::string& fields = "") { return Make("Probe: {" + fields + "}")->Get<Probe>(); }
};

}  // namespace cinder
