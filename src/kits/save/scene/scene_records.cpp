// Scene data: object records, then kNoneMarker. Every record is an id and a length frame, so a reader can step over
// what it cannot use.
//
//   object     prefab id, parent, active, name, tag, layer, [prefab children], component records
//   component  kind, type hashes, then kValueMarker and the value, or kMembersMarker and member records
//   member     as a component

#include "kits/save/save_reader.h"
#include "kits/save/save_writer.h"
#include "kits/save/scene/auto_save_manager.h"
#include "kits/save/scene/member_accessors.h"
#include "kits/save/scene/saved_components.h"

namespace cinder {
namespace {

using enum SaveCollectionKind;

// Used in two places: instead of an object id it ends the scene data, and as a parent id it marks
// a root. No object may therefore have this text as its id.
constexpr std::string_view kNoneMarker = "none";
constexpr std::string_view kValueMarker = "data";
constexpr std::string_view kMembersMarker = "members";
constexpr std::string_view kTrueText = "true";
constexpr std::string_view kFalseText = "false";
// Negative, so that the reader can tell it from a real layer and leave the object's layer alone.
constexpr int kLayerNotSaved = -1;
constexpr int kLayerCount = 32;

// Members are looked up by the type inside the box, so only a single value can have them. An owner
// that is a collection gives null.
const MemberAccessor* FindAccessor(const SaveValue& owner, const std::string& name) {
    return owner.kind == SingleValue ? Shared<MemberAccessors>().Find(owner.elements[0].type(), name) : nullptr;
}

SaveValue Single(std::any box) {
    SaveValue value;
    value.elements.push_back(std::move(box));
    return value;
}

// Goes from hierarchy to object to component to member, and writes each record as an id and a
// frame that is closed once its content is out. It keeps only references, so the manager and the
// writer must outlive it. Any change to the order of the fields has to be made in SceneReader too.
class SceneWriter {
public:
    SceneWriter(const AutoSaveManager& manager, SaveWriter& out) : manager(manager), out(out) {}

    // An object is written if it is marked itself or if a direct child is, and it comes before its
    // children, so that a reader meets the parent first. Grandchildren do not count: with A above
    // B above C and only C marked, B and C are written but A is not.
    void WriteHierarchy(AutoSaveObject& object) {
        std::vector<Ref<AutoSaveObject>> children;
        bool wanted = object.saveObject;
        for (const GameObject* transform : object.Object()->Children()) {
            if (const Ref<AutoSaveObject> child = manager.GetByTransform(*transform)) {
                children.push_back(child);
                wanted |= child->saveObject;
            }
        }
        if (wanted) WriteObject(object);
        // The children of a prefab copy are written inside its own record, so walking on down
        // would write them a second time.
        if (object.HasPrefabId()) return;
        for (Ref<AutoSaveObject> child : children) WriteHierarchy(*child);
    }

private:
    void WriteObject(AutoSaveObject& object) {
        out.WriteString(object.id);
        // The reader takes component records until the end of this frame, so nothing else may be
        // written after them inside it.
        const int64_t frame = out.BeginLengthFrame();
        out.WriteBool(object.HasPrefabId());
        if (object.HasPrefabId()) out.WriteString(object.prefabId);
        WriteSettings(object);
        if (object.HasPrefabId()) WritePrefabChildren(*object.Object());
        for (const AutoSaveComponentEntry& entry : object.componentEntries)
            if (entry.selected) WriteComponent(object, entry);
        // A marked object with nothing selected is saved in full. One that is written only for the
        // sake of a marked child gets its settings but not all its components.
        if (!object.AnySelected() && object.saveObject) WriteAllComponents(object);
        out.EndLengthFrame(frame);
    }

    // All five fields are written even if only some are selected, because the reader takes them by
    // position. An empty string or kLayerNotSaved fills the place of a setting that is left out.
    void WriteSettings(const AutoSaveObject& object) {
        const GameObject& transform = *object.Object();
        const bool all = !object.AnySelected();
        out.WriteString(all || object.parentSelected ? ParentId(transform) : "");
        out.WriteString(all || object.activeSelected ? (transform.IsActiveSelf() ? kTrueText : kFalseText) : "");
        out.WriteString(all || object.nameSelected ? transform.GetName().Text() : "");
        out.WriteString(all || object.tagSelected ? transform.GetTag().Text() : "");
        out.WriteInt32(all || object.layerSelected ? transform.Layer() : kLayerNotSaved);
    }

    // A root gives the marker, and a parent unknown to the manager gives an empty id, which the
    // reader takes as leaving the parent alone. The view points into the parent's id, so it must
    // be used while that object lives.
    std::string_view ParentId(const GameObject& transform) const {
        if (!transform.Parent()) return kNoneMarker;
        const Ref<AutoSaveObject> parent = manager.GetByTransform(*transform.Parent());
        return parent ? parent->id : std::string_view();
    }

    // The reader expects one record for each listed id, in the same order. A child without an
    // AutoSaveObject is therefore left out of both lists, and the others are written whether
    // marked or not.
    void WritePrefabChildren(const GameObject& transform) {
        std::vector<Ref<AutoSaveObject>> children;
        std::list<std::string> prefabIds;
        for (const GameObject* below : transform.Children()) {
            if (const Ref<AutoSaveObject> child = below->Get<AutoSaveObject>()) {
                children.push_back(child);
                prefabIds.push_back(child->prefabId);
            }
        }
        out.Write(prefabIds);
        for (Ref<AutoSaveObject> child : children) WriteObject(*child);
    }

    void WriteAllComponents(AutoSaveObject& object) {
        const auto write = [&](Tracked& component) {
            // An existing entry is preferred because it carries the id and the member selection.
            // Otherwise an entry is made just for this one write and not stored.
            const AutoSaveComponentEntry* entry = object.FindComponentEntry(component);
            WriteComponent(object, entry ? *entry : AutoSaveComponentEntry::For(component));
        };
        write(*object.Object());
        for (Script* script : object.Object()->Scripts()) write(*script);
    }

    /// The manager is no savable kind, so the scene data never holds itself.
    void WriteComponent(AutoSaveObject& object, const AutoSaveComponentEntry& entry) {
        // A chosen component that is gone is passed over: failing on it would lose the whole save.
        const SavedComponentKind* kind = entry.component ? SavedComponentKind::Of(*entry.component) : nullptr;
        // Scripts whose type has no row in the kind table end here as well, so WriteAllComponents
        // can pass in every script it finds.
        if (!kind) return;
        // The hash written is that of the boxed type, Ref<T>, and not of T itself, because
        // ReadComponent finds the kind again through Boxing.
        const SaveLayout layout{SingleValue, SaveElementType::Of(kind->boxedType)};
        WriteMember(object, entry, layout, Single(kind->box(*entry.component)));
    }

    void WriteMember(AutoSaveObject& object, const AutoSaveMember& entry, const SaveLayout& layout,
                     std::optional<SaveValue> value) {
        // An unsupported member is left out quietly, while a supported one without a value ends
        // the save. Both are settled before the id goes out, so neither leaves a record half
        // written.
        if (layout.Unsupported()) return;
        if (!value) throw SaveValueException("Cannot save the member '" + entry.name + "': it is null");
        out.WriteString(entry.id);
        const int64_t frame = out.BeginLengthFrame();
        out.WriteByte(static_cast<uint8_t>(layout.kind));
        // Only a dictionary has a key hash. The reader knows from the kind byte before it whether
        // to expect one.
        if (layout.kind == Dictionary) out.WriteInt32(layout.key.handler->hash);
        out.WriteInt32(layout.element.handler->hash);
        // If children are selected, only they are written and not the value as a whole. The marker
        // that comes first tells the reader which of the two follows.
        if (object.HasSelectedChild(entry))
            WriteChildMembers(object, entry, *value);
        else
            WriteValue(std::move(*value), layout);
        out.EndLengthFrame(frame);
    }

    void WriteChildMembers(AutoSaveObject& object, const AutoSaveMember& entry, const SaveValue& owner) {
        out.WriteString(kMembersMarker);
        for (const std::string& id : entry.childIds) {
            const AutoSaveMember* child = object.FindMember(id);
            if (!child || !child->selected) continue;
            const MemberAccessor* accessor = FindAccessor(owner, child->name);
            // An id without a member, or one that is not selected, was passed over above. A
            // selected member that the type does not have ends the save instead of being dropped
            // unnoticed.
            if (!accessor) throw SaveValueException("'" + entry.name + "' has no member '" + child->name + "'");
            // Calls back into WriteMember, so a selection can reach down through members of
            // members.
            WriteMember(object, *child, accessor->layout(), accessor->get(owner.elements[0]));
        }
    }

    /// Unlike in an entry, an array of one dimension carries its rank and bound, and a stack lies top first.
    void WriteValue(SaveValue value, const SaveLayout& layout) {
        // Bounds that are already set are kept. Without them, five elements give the bounds {5}.
        if (value.kind == Array && value.lengths.empty()) value.lengths = {static_cast<int32_t>(value.elements.size())};
        if (value.kind == Stack) std::ranges::reverse(value.elements);
        out.WriteString(kValueMarker);
        out.WriteBody(value, layout);
    }

    const AutoSaveManager& manager;
    SaveWriter& out;
};

// Takes the fields in the order in which SceneWriter puts them out and changes the objects as it
// goes. Nothing is rolled back if a read throws: what was loaded up to then stays changed.
class SceneReader {
public:
    SceneReader(AutoSaveManager& manager, SaveReader& in) : manager(manager), in(in) {}

    /// False at the end of the scene data.
    bool ReadObject(Ref<AutoSaveObject> existing = {}) {
        const SaveReader::Nesting nesting(in);
        const std::string id = in.ReadString();
        if (id == kNoneMarker) return false;
        const int64_t end = in.ReadLengthFrame();
        const bool hasPrefab = in.ReadBool();
        const std::string prefabId = hasPrefab ? in.ReadString() : "";
        // A prefab child arrives with its target already found inside the copy, and the id in its
        // record is then not used. If none was found, the child is looked up or made like any
        // other object.
        AutoSaveObject& object = existing ? *existing : *FindOrMake(id, prefabId);
        ReadSettings(*object.Object());
        // By the record's own flag, not the target's: the target's would read component records as child ids, and the
        // records after them would be lost.
        if (hasPrefab)
            for (const std::string& childId : in.Read<std::list<std::string>>())
                ReadObject(PrefabChild(object, childId));
        while (in.Position() < end) ReadComponent(object);
        return true;
    }

private:
    Ref<AutoSaveObject> FindOrMake(const std::string& id, const std::string& prefabId) {
        const Ref<AutoSaveObject> known = manager.GetById(id);
        if (prefabId.empty()) return known ? known : Placeholder(id, prefabId);
        const PrefabName prefab = manager.prefabCatalogue ? manager.prefabCatalogue->Find(prefabId) : PrefabName();
        // Without the prefab, or without any catalogue, the settings and components in the record
        // still need an object to go to.
        if (!prefab) return Placeholder(id, prefabId);
        if (known) return known;
        const Ref<AutoSaveObject> copy = Instantiate(prefab)->Get<AutoSaveObject>();
        // The saved id has to be in place before the copy is registered, because later records
        // name their parent by it.
        copy->id = id;
        manager.Register(*copy);
        return copy;
    }

    static Ref<AutoSaveObject> Placeholder(const std::string& id, const std::string& prefabId) {
        const Ref<AutoSaveObject> object = AutoSaveObject::Attach(*GameObject::Create("Placeholder"), false, id);
        // Kept even though no copy was made, so that the object does not lose which prefab it
        // belongs to.
        object->prefabId = prefabId;
        return object;
    }

    // Looks at direct children only. An empty result sends ReadObject on to FindOrMake.
    static Ref<AutoSaveObject> PrefabChild(const AutoSaveObject& parent, const std::string& prefabId) {
        for (const GameObject* below : parent.Object()->Children())
            if (const auto child = below->Get<AutoSaveObject>(); child && child->prefabId == prefabId) return child;
        return {};
    }

    // Each field is read even if it then changes nothing, since leaving one unread would shift all
    // that follows.
    void ReadSettings(GameObject& transform) {
        if (const std::string parentId = in.ReadString(); parentId == kNoneMarker) {
            // Only the marker detaches the object. An empty or unknown parent id leaves it where
            // it is.
            transform.SetParent({}, false);
        } else if (const Ref<AutoSaveObject> parent = manager.GetById(parentId); parent && !parentId.empty()) {
            SetSavedParent(transform, parent->Object(), false);
        }
        // Any other text, such as the empty string of a setting that was not saved, leaves the
        // state alone.
        if (const std::string active = in.ReadString(); active == kTrueText || active == kFalseText)
            transform.SetActive(active == kTrueText);
        if (const std::string name = in.ReadString(); !name.empty()) transform.SetName(ObjectName::From(name));
        if (const std::string tag = in.ReadString(); !tag.empty()) transform.SetTag(Tag::From(tag));
        const int layer = in.ReadInt32();
        // A damaged layer past the last would index past the layer masks: input handled unsafely.
        if (layer >= kLayerCount) throw SaveInvalidDataException("A saved object is on no known layer");
        // With 32 layers, 0 to 31 are set, 32 and above have thrown, and -1 changes nothing.
        if (layer >= 0) transform.SetLayer(layer);
    }

    void ReadComponent(AutoSaveObject& object) {
        const std::string id = in.ReadString();
        const int64_t end = in.ReadLengthFrame();
        // Read only to get past it: WriteComponent gives SingleValue for every component.
        in.ReadByte();
        const SaveElementType type = SaveElementType::OfHash(in.ReadInt32());
        if (const SavedComponentKind* kind = SavedComponentKind::Boxing(type.type)) {
            const AutoSaveComponentEntry* entry = object.FindComponentEntryById(id);
            // An entry that now names another kind of component is passed over: reading into it would end the read,
            // and the records after it would be lost.
            const bool entryFits = entry && SavedComponentKind::Of(*entry->component) == kind;
            // With no fitting entry, the component is taken from the object by its kind, and added
            // if the object has none.
            SaveValue component = Single(kind->box(entryFits ? *entry->component : *kind->getOrAdd(*object.Object())));
            const std::string marker = in.ReadString();
            if (marker == kValueMarker) in.ReadElementInto(type, component.elements[0]);
            if (marker == kMembersMarker) ReadMembers(object, component, end);
        }
        // The next record starts here however much of this one was used, be it an unknown kind or
        // an unknown marker.
        in.Seek(end);
    }

    void ReadMembers(AutoSaveObject& object, SaveValue& owner, int64_t end) {
        const SaveReader::Nesting nesting(in);
        while (in.Position() < end) {
            const AutoSaveMember* member = object.FindMember(in.ReadString());
            const int64_t memberEnd = in.ReadLengthFrame();
            // The id leads to the object's own member, and its name to the accessor. If either is
            // missing, the seek below steps over the record.
            if (const MemberAccessor* accessor = member ? FindAccessor(owner, member->name) : nullptr)
                ReadMember(object, *accessor, owner.elements[0], memberEnd);
            in.Seek(memberEnd);
        }
    }

    void ReadMember(AutoSaveObject& object, const MemberAccessor& accessor, std::any& owner, int64_t end) {
        SaveLayout layout{SaveCollectionKind{in.ReadByte()}};
        if (layout.kind == Dictionary) layout.key = SaveElementType::OfHash(in.ReadInt32());
        layout.element = SaveElementType::OfHash(in.ReadInt32());
        const std::string marker = in.ReadString();
        std::optional<SaveValue> value;
        if (marker == kValueMarker) value = ReadValue(layout);
        // Child records are applied on top of the member's present value. If it has none, there is
        // nothing to read them into, and the caller's seek skips them.
        if (marker == kMembersMarker && (value = accessor.get(owner))) ReadMembers(object, *value, end);
        // Also after child records: they changed a copy if the member is a plain value, and left alone the loaded
        // values would be lost.
        if (value) accessor.set(owner, *value);
    }

    std::optional<SaveValue> ReadValue(const SaveLayout& layout) {
        // The kind is a raw byte from the data and may match no enumerator. The empty result then
        // leaves the member as it is.
        const bool knownKind = layout.kind == SingleValue || (layout.kind >= Array && layout.kind <= Stack);
        if (!knownKind || layout.Unsupported()) return std::nullopt;
        if (layout.kind == Array) return in.ReadBoundedArray(layout.element, in.ReadCount());
        SaveValue value = in.ReadBody(layout);
        // Undoes the turn made in WriteValue: 1, 2, 3 with 3 on top is stored as 3, 2, 1 and comes
        // back as 1, 2, 3.
        if (layout.kind == Stack) std::ranges::reverse(value.elements);
        return value;
    }

    AutoSaveManager& manager;
    SaveReader& in;
};

}  // namespace

void AutoSaveManager::WriteAll(SaveWriter& writer) {
    SceneWriter scene(*this, writer);
    // Starts at the roots only, since WriteHierarchy reaches the children itself. Starting at a
    // child too would write it twice.
    for (const auto& [transformId, object] : objectsByTransform)
        if (object && !object->Object()->Parent()) scene.WriteHierarchy(*object);
    // Written even if there were no objects, because it is what ends the loop in ReadAll.
    writer.WriteString(kNoneMarker);
}

void AutoSaveManager::ReadAll(SaveReader& reader) {
    // The condition does all the work: each call reads one top-level record along with the prefab
    // children nested in it.
    for (SceneReader scene(*this, reader); scene.ReadObject();) continue;
}

}  // namespace cinder
