#include "platform/engine/script.h"

#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

constexpr std::string_view kEnabledField = "enabled";

const Receiver* ReceiverFor(const ScriptClass& scriptClass, Message message, const Value& value) {
    const Receiver* receiver = scriptClass.FindReceiver(message);
    return receiver && !(receiver->needsValue && value.IsNone()) ? receiver : nullptr;
}

}  // namespace

std::string_view Script::ClassName() const { return scriptClass->name; }

void Script::SetEnabled(bool value) {
    enabled = value;
    if (awoken) State().world.Refresh(*this);
}

void Script::Remove() {
    removed = true;
    State().world.RemoveLater(*this);
}

void Script::SetResting(bool value) { State().world.SetResting(*this, value); }

RunHandle Script::StartRoutine(Routine routine) { return State().scheduler.Start(*this, routine, {}); }

RunHandle Script::StartRoutine(Message name, const Value& value) {
    const Receiver* receiver = ReceiverFor(*scriptClass, name, value);
    if (!receiver) ReportScriptError(*this, name.Text(), "nothing of that name can be started");
    return receiver && owner->IsActive() ? World::Call(*this, *receiver, value) : RunHandle();
}

RunHandle Script::RunFrom(const GameObject& source, Message name, const Value& value) {
    for (Script* script : source.Scripts())
        if (const Receiver* receiver = ReceiverFor(*script->scriptClass, name, value))
            return State().scheduler.Start(*this, receiver->call(receiver->closure, *script, value), name);
    throw Error(Concat(source.GetName(), " hands out no ", name));
}

void Script::StopRoutine(Message name) { Scheduler::StopNamed(*this, name); }

void Script::StopRoutines(std::span<const Message> names) {
    for (Message name : names) StopRoutine(name);
}

RunHandle Script::RestartRoutine(Message name, const Value& value) {
    StopRoutine(name);
    return StartRoutine(name, value);
}

void Script::StopAllRoutines() { Scheduler::StopAll(*this, true); }
bool Script::IsRunning(Message name) const { return Scheduler::IsRunning(*this, name); }

bool Script::Receive(Message message, const Value& value) {
    if (removed) return false;
    const Receiver* receiver = ReceiverFor(*scriptClass, message, value);
    if (receiver) World::Call(*this, *receiver, value);
    return receiver != nullptr;
}

Value Script::GetField(std::string_view field) const {
    if (field == kEnabledField) return enabled;
    const FieldInfo* info = scriptClass->FindField(field);
    return info && info->get ? info->get(info->closure, *this) : Value();
}

bool Script::SetField(std::string_view field, const Value& value) {
    if (field == kEnabledField) {
        SetEnabled(value.As<bool>());
        return true;
    }
    const FieldInfo* info = scriptClass->FindField(field);
    if (!info || !info->set) return false;
    info->set(info->closure, *this, value);
    return true;
}

}  // namespace cinder
