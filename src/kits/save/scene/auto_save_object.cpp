/*
 * Holds the choice of what is saved of one game object: flags for its own settings, entries for
 * its components, and members that form trees. The members lie in one flat list and refer to their
 * children by id, so the methods here follow a link by searching the list. Awake settles the
 * object's id and registers run-time instances of prefabs with the manager. Content fills the
 * entries through the Read methods.
 */
#include "kits/save/scene/auto_save_object.h"

#include <algorithm>

#include "kits/save/save_cipher.h"
#include "kits/save/save_text.h"
#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/saved_components.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

constexpr size_t kIdBytes = 16;
// Base64 spells 16 bytes as 24 characters, the last 2 of them padding, so 22 carry all 128 bits.
constexpr size_t kIdLength = 22;

// The pointer leads into the list and holds until that item is removed, whatever else is added.
// Null if nothing matches.
template <class T>
T* FindIf(std::list<T>& items, auto matches) {
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? nullptr : &*found;
}

/// The entries live in lists, so that adding one moves none; content reads vectors.
template <class T>
void DescribeList(ScriptType<AutoSaveObject>& type, std::string_view name, std::list<T> AutoSaveObject::*field) {
    // Reading copies the list out and setting replaces all of it, so pointers to entries must not
    // be kept across a set.
    type.Property(
        name, [field](AutoSaveObject& self) { return std::vector<T>((self.*field).begin(), (self.*field).end()); },
        [field](AutoSaveObject& self, std::vector<T> items) { (self.*field).assign(items.begin(), items.end()); });
}

}  // namespace

void AutoSaveMember::Read(Reader& in) {
    in.Field("name", name);
    // The name has to be read first, as it stands in for a missing id. A member "position" without
    // an id can then be listed as "position" in its parent's childIds.
    if (!in.Field("id", id)) id = name;
    in.Field("selected", selected);
    in.Field("childIds", childIds);
}

// A component of no known kind gets an empty name but is still referred to.
AutoSaveComponentEntry AutoSaveComponentEntry::For(Tracked& component) {
    const SavedComponentKind* kind = SavedComponentKind::Of(component);
    return {{.name = std::string(kind ? kind->name : ""), .id = AutoSaveObject::NewId()}, &component};
}

void AutoSaveComponentEntry::Read(Reader& in) {
    // The base part comes first because the name it reads selects the kind. An unknown name and a
    // component that the object lacks both end in the failure below.
    AutoSaveMember::Read(in);
    if (const SavedComponentKind* kind = SavedComponentKind::Named(name)) component = kind->get(*in.Self());
    if (!component) in.Fail(Concat("the object has no savable component '", name, "'"));
}

void AutoSaveObject::Describe(ScriptType<AutoSaveObject>& type) {
    DescribeList(type, "members", &AutoSaveObject::members);
    DescribeList(type, "componentEntries", &AutoSaveObject::componentEntries);
    type.Field("activeSelected", &AutoSaveObject::activeSelected);
    type.Field("parentSelected", &AutoSaveObject::parentSelected);
    type.Field("nameSelected", &AutoSaveObject::nameSelected);
    type.Field("tagSelected", &AutoSaveObject::tagSelected);
    type.Field("layerSelected", &AutoSaveObject::layerSelected);
    type.Field("id", &AutoSaveObject::id);
    type.Field("prefabId", &AutoSaveObject::prefabId);
    type.Field("saveObject", &AutoSaveObject::saveObject);
    type.Field("awokeInPlay", &AutoSaveObject::awokeInPlay);
    type.On(msg::Awake, &AutoSaveObject::Awake);
}

// An object with neither id nor prefab id returns early. A prefab instance without an id gets one
// and registers, if there is a manager. With an id but no prefab id, only the flag is set, as the
// manager registers scene objects from its own list.
void AutoSaveObject::Awake() {
    const Ref<AutoSaveManager> manager = HasPrefabId() ? AutoSaveManager::Instance() : nullptr;
    if (id.empty()) {
        if (!manager) return;
        id = NewId();
        manager->Register(*this);
    } else if (HasPrefabId()) {
        // A copy of a running object arrives with the original's id, and would take its place in
        // the manager's index if it kept it.
        if (awokeInPlay) id = NewId();
        // An instance that already has an id registers here only if it has no parent.
        if (manager && !Object()->Parent()) manager->Register(*this);
    }
    awokeInPlay = true;
}

Ref<AutoSaveObject> AutoSaveObject::Attach(GameObject& object, bool newId, std::string_view id) {
    const Ref<AutoSaveObject> attached = object.Add<AutoSaveObject>();
    if (newId) attached->id = NewId();
    // Comes last so that a given id replaces the new one.
    if (!id.empty()) attached->id = id;
    return attached;
}

std::string AutoSaveObject::NewId() {
    std::string id = EncodeBase64(SecureRandomBytes(kIdBytes)).substr(0, kIdLength);
    // These two are the only Base64 digits that are not letters or numbers: "a/b+" becomes "a_b-".
    std::ranges::replace(id, '/', '_');
    std::ranges::replace(id, '+', '-');
    return id;
}

// Looks at the flags and the component entries only; a selected member does not count unless its
// component is selected too.
bool AutoSaveObject::AnySelected() const {
    return activeSelected || parentSelected || nameSelected || tagSelected || layerSelected ||
           std::ranges::any_of(componentEntries, &AutoSaveMember::selected);
}

AutoSaveMember* AutoSaveObject::FindMember(std::string_view memberId) {
    return FindIf(members, [&](const AutoSaveMember& member) { return member.id == memberId; });
}

// Searches among one parent's children, because a name such as "x" can occur under several
// members. Ids that lead to no member are passed over.
AutoSaveMember* AutoSaveObject::FindChildByName(const AutoSaveMember& parent, std::string_view name) {
    for (const std::string& childId : parent.childIds)
        if (AutoSaveMember* child = FindMember(childId); child && child->name == name) return child;
    return nullptr;
}

// Looks one level down, not at deeper descendants.
bool AutoSaveObject::HasSelectedChild(const AutoSaveMember& parent) {
    return std::ranges::any_of(parent.childIds, [&](const std::string& childId) {
        const AutoSaveMember* child = FindMember(childId);
        return child && child->selected;
    });
}

AutoSaveMember& AutoSaveObject::AddMember(AutoSaveMember member) { return members.emplace_back(std::move(member)); }

AutoSaveMember& AutoSaveObject::AddChild(AutoSaveMember& parent, std::string name) {
    // The parent may itself be in the list that grows here; its reference stays valid because list
    // items do not move.
    AutoSaveMember& child = AddMember({.name = std::move(name), .id = NewId()});
    parent.childIds.push_back(child.id);
    return child;
}

bool AutoSaveObject::RemoveMember(std::string memberId) {
    const AutoSaveMember* member = FindMember(memberId);
    if (!member) return false;
    // The children go first, while the member that lists them still exists. The links must form a
    // tree, since a cycle would never end. The id stays in the parent's childIds, which
    // RemoveChild takes care of.
    for (const std::string& childId : member->childIds) RemoveMember(childId);
    // Compares addresses, so another member with an equal id would stay.
    members.remove_if([member](const AutoSaveMember& other) { return &other == member; });
    return true;
}

void AutoSaveObject::RemoveChild(AutoSaveMember& parent, std::string childId) {
    // childId is a copy because a caller may pass an element of this very list, which the erasing
    // would overwrite.
    std::erase(parent.childIds, childId);
    RemoveMember(std::move(childId));
}

AutoSaveComponentEntry* AutoSaveObject::FindComponentEntry(const Tracked& component) {
    return FindIf(componentEntries, [&](const auto& entry) { return entry.component.Pointer() == &component; });
}

AutoSaveComponentEntry* AutoSaveObject::FindComponentEntryById(std::string_view entryId) {
    // An entry keeps its id after its component is gone, hence the test of the component.
    return FindIf(componentEntries, [&](const auto& entry) { return entry.component && entry.id == entryId; });
}

AutoSaveComponentEntry& AutoSaveObject::AddComponentEntry(AutoSaveComponentEntry entry) {
    return componentEntries.emplace_back(std::move(entry));
}

}  // namespace cinder
