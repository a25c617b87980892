#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class Reader;

/// A member of a component, or of another member, that can be chosen for saving.
struct AutoSaveMember {
    void Read(Reader& in);

    std::string name;  ///< Finds its accessor, and with that its type.
    std::string id;
    bool selected = false;
    std::vector<std::string> childIds;
};

/// A component that can be chosen for saving. Its name is that of its kind.
struct AutoSaveComponentEntry : AutoSaveMember {
    static AutoSaveComponentEntry For(Tracked& component);
    void Read(Reader& in);

    Ref<Tracked> component;
};

/// Gives its object an id in the scene data, and says what of it is saved.
class AutoSaveObject final : public Script {
public:
    static void Describe(ScriptType<AutoSaveObject>& type);
    /// Adds the script without registering it. A given id wins over a new one.
    static Ref<AutoSaveObject> Attach(GameObject& object, bool newId, std::string_view id = {});
    /// 22 random characters that are safe in an identifier.
    static std::string NewId();

    /// With nothing selected, every setting is saved; with `saveObject`, every savable component too.
    bool AnySelected() const;
    bool HasPrefabId() const { return !prefabId.empty(); }

    AutoSaveMember* FindMember(std::string_view memberId);
    AutoSaveMember* FindChildByName(const AutoSaveMember& parent, std::string_view name);
    bool HasSelectedChild(const AutoSaveMember& parent);
    AutoSaveMember& AddMember(AutoSaveMember member);
    AutoSaveMember& AddChild(AutoSaveMember& parent, std::string name);
    /// Removes its descendants as well. False if there is no such member.
    bool RemoveMember(std::string memberId);
    void RemoveChild(AutoSaveMember& parent, std::string childId);

    /// Both pass over entries whose component is gone.
    AutoSaveComponentEntry* FindComponentEntry(const Tracked& component);
    AutoSaveComponentEntry* FindComponentEntryById(std::string_view entryId);
    AutoSaveComponentEntry& AddComponentEntry(AutoSaveComponentEntry entry);

    std::list<AutoSaveMember> members;
    std::list<AutoSaveComponentEntry> componentEntries;
    bool activeSelected = false;
    bool parentSelected = false;
    bool nameSelected = false;
    bool tagSelected = false;
    bool layerSelected = false;
    std::string id;
    std::string prefabId;  ///< Empty for an object of the scene.
    bool saveObject = false;

private:
    void Awake();

    bool awokeInPlay = false;  ///< Already set when it wakes only on a copy of a running object.
};

}  // namespace cinder
