#include "platform/engine/script_type.h"

#include <algorithm>
#include <bit>

#include "platform/engine/type_name.h"

namespace cinder {
namespace {

std::pair<NameKind, std::string_view> SortKey(const ScriptRegistry::DeclaredName& name) {
    return {name.kind, name.text};
}

std::string_view NameOf(const ScriptClass* scriptClass) { return scriptClass->name; }

}  // namespace

void ScriptClass::AddReceiver(const Receiver& receiver) {
    std::erase_if(receivers, [&receiver](const Receiver& old) { return old.message == receiver.message; });
    receivers.push_back(receiver);
    IndexReceivers();
}

void ScriptClass::RemoveReceiver(Message message) {
    std::erase_if(receivers, [message](const Receiver& old) { return old.message == message; });
    IndexReceivers();
}

void ScriptClass::IndexReceivers() {
    receiverSlots.assign(std::bit_ceil(receivers.size() * 4), 0);
    const std::size_t mask = receiverSlots.size() - 1;
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        std::size_t slot = receivers[i].message.Hash() & mask;
        while (receiverSlots[slot]) slot = (slot + 1) & mask;
        receiverSlots[slot] = static_cast<std::uint16_t>(i + 1);
    }
}

const Receiver* ScriptClass::FindReceiver(Message message) const {
    if (receiverSlots.empty()) return nullptr;
    const std::size_t mask = receiverSlots.size() - 1;
    for (std::size_t slot = message.Hash() & mask; receiverSlots[slot]; slot = (slot + 1) & mask)
        if (const Receiver& receiver = receivers[receiverSlots[slot] - 1]; receiver.message == message)
            return &receiver;
    return nullptr;
}

void ScriptClass::AddField(const FieldInfo& field) {
    std::erase_if(fields, [&field](const FieldInfo& old) { return old.name == field.name; });
    fields.emplace_back(field).name = Intern(field.name);
}

const FieldInfo* ScriptClass::FindField(std::string_view field) const {
    const auto found = std::ranges::find(fields, field, &FieldInfo::name);
    return found == fields.end() ? nullptr : &*found;
}

ScriptRegistry::~ScriptRegistry() {
    for (ScriptClass* scriptClass : classes) delete scriptClass;
}

ScriptClass& ScriptRegistry::NewClass(std::string_view name, const std::type_info& type, Script* (*create)()) {
    const std::string className = name.empty() ? TypeName(type) : std::string(name);
    const auto place = std::ranges::lower_bound(classes, std::string_view(className), {}, NameOf);
    if (place != classes.end() && (*place)->name == className)
        throw Error(Concat("the script class ", className, " is registered twice"));
    return **classes.insert(place, new ScriptClass{className, &type, create});
}

const ScriptClass* ScriptRegistry::Find(std::string_view name) const {
    const auto found = std::ranges::lower_bound(classes, name, {}, NameOf);
    if (found != classes.end() && (*found)->name == name) return *found;
    return base ? base->Find(name) : nullptr;
}

const ScriptClass* ScriptRegistry::Find(const std::type_info& type) const {
    for (const ScriptClass* scriptClass : classes)
        if (*scriptClass->type == type) return scriptClass;
    return base ? base->Find(type) : nullptr;
}

void ScriptRegistry::Declare(std::span<const DeclaredName> declared) {
    names.insert(names.end(), declared.begin(), declared.end());
    std::ranges::sort(names, {}, SortKey);
}

bool ScriptRegistry::Allows(NameKind kind, std::string_view text) const {
    if (std::ranges::binary_search(names, std::pair(kind, text), {}, SortKey)) return true;
    if (kind == NameKind::Message) {
        const Message message = Message::From(text);
        if (std::ranges::any_of(classes, [message](const ScriptClass* c) { return c->FindReceiver(message); }))
            return true;
    }
    return base ? base->Allows(kind, text) : std::ranges::find(names, kind, &DeclaredName::kind) == names.end();
}

}  // namespace cinder
