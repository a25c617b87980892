/*
 * Builds objects and their scripts from content, for one prefab or a whole scene. The work goes in
 * three stages: `Build` makes the objects and notes each script with its node, `ReadFields` fills
 * the scripts in, and only then are the roots passed to the world's `Refresh`. The list of noted
 * scripts links the first two stages, so one builder must serve everything whose fields refer to
 * each other.
 */
#include <cctype>

#include "platform/content/catalog.h"
#include "platform/engine/engine_state.h"

namespace cinder {
namespace {

/// Builds trees of objects from content. A fault is logged and costs only the key it stands in.
class TreeBuilder {
public:
    GameObject& Build(const Node& node, std::string_view name, GameObject* parent) {
        // Looked up ahead of the other keys because `NewObject` needs it. If it cannot be read,
        // the object stays active.
        const Node* active = node.IsMap() ? node.Find("active") : nullptr;
        bool activeSelf = true;
        if (active) Guarded([&] { activeSelf = active->Bool(); });
        GameObject& object = State().world.NewObject(ObjectName::From(name), parent, activeSelf);
        // The outer guard covers the walk over the map itself and the inner one each key, so the
        // object is returned whatever fails inside.
        Guarded([&] {
            for (const Node& entry : node.Map()) Guarded([&] { Apply(entry, object); });
            // Last, so that the children inherit the layer.
            if (const Node* children = node.Find("children"))
                for (const Node& child : children->Map()) Build(child, child.key, &object);
        });
        return object;
    }

    /// Fields are read once the whole tree stands, since they refer to each other's objects.
    void ReadFields() {
        for (const auto& [script, node] : scripts)
            Guarded([&, script = script, node = node] {
                for (const Node& entry : node->Map()) Guarded([&] { ReadField(*script, entry); });
            });
    }

private:
    template <class F>
    static void Guarded(F action) {
        // Catches only what derives from `std::exception`; anything else leaves the builder and
        // ends the build.
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }

    // An upper-case first letter marks a script, anything else a property of the object. `active`
    // and `children` are passed over here because `Build` deals with them.
    void Apply(const Node& entry, GameObject& object) {
        const std::string& key = entry.key;
        Reader reader(entry);
        // The cast is needed because `isupper` is undefined for negative values, which a plain
        // `char` may hold.
        if (std::isupper(static_cast<unsigned char>(key[0])))
            AddScript(entry, object);
        else if (key == "position")
            object.SetLocalPosition(reader.As<Vector3>());
        else if (key == "rotation")
            object.SetLocalRotation(reader.As<Quaternion>());
        else if (key == "scale")
            object.SetLocalScale(reader.As<Vector3>());
        else if (key == "name")
            object.SetName(reader.As<ObjectName>());
        else if (key == "tag")
            object.SetTag(reader.As<Tag>());
        else if (key == "layer" && (entry.Int() < 0 || entry.Int() > 31))
            entry.Fail("layers run from 0 to 31");
        else if (key == "layer")
            object.SetLayer(entry.Int());
        else if (key != "active" && key != "children")
            entry.Fail(Concat("unknown key '", key, "'"));
    }

    void AddScript(const Node& entry, GameObject& object) {
        // Whatever follows the first dot only keeps keys apart, so one object can carry
        // `Door.left` and `Door.right`, both of class `Door`. Without a dot the whole key is the
        // class.
        const std::string_view className = std::string_view(entry.key).substr(0, entry.key.find('.'));
        const ScriptClass* scriptClass = Registry().Find(className);
        // `Fail` must not return here, as the next line dereferences the class.
        if (!scriptClass) entry.Fail(Concat("unknown class '", className, "'"));
        scripts.emplace_back(&State().world.NewScript(object, *scriptClass), &entry);
    }

    // The class's own fields are tried first, so one named `enabled` would hide the built-in
    // switch.
    static void ReadField(Script& script, const Node& entry) {
        Reader reader(entry, script.Object().Pointer());
        if (const FieldInfo* field = script.Class().FindField(entry.key))
            field->read(field->closure, script, reader);
        else if (entry.key == "enabled")
            script.SetEnabled(entry.Bool());
        else
            entry.Fail(Concat("unknown field '", entry.key, "' of ", script.ClassName()));
    }

    // In build order, a parent's scripts before its children's. The nodes belong to the content
    // and must outlive the builder.
    std::vector<std::pair<Script*, const Node*>> scripts;
};

GameObject* BuildAsleep(PrefabName prefab, Ref<GameObject> parent) {
    TreeBuilder builder;
    GameObject& root = builder.Build(Catalog::Of("prefabs").Get(prefab.Text()), prefab.Text(), parent.Pointer());
    builder.ReadFields();
    return &root;
}

Ref<GameObject> Wake(GameObject* root) {
    State().world.Refresh({&root, 1});
    return root;
}

}  // namespace

bool PrefabExists(PrefabName prefab) { return Catalog::Of("prefabs").Has(prefab.Text()); }

Ref<GameObject> Instantiate(PrefabName prefab, Ref<GameObject> parent) { return Wake(BuildAsleep(prefab, parent)); }

// The pose is set after the content has been read, so it replaces the root's own position and
// rotation, and before `Wake`, so `Refresh` already finds the root in place.
Ref<GameObject> Instantiate(PrefabName prefab, Vector3 position, Quaternion rotation, Ref<GameObject> parent) {
    GameObject* root = BuildAsleep(prefab, parent);
    root->SetPosition(position);
    root->SetRotation(rotation);
    return Wake(root);
}

// One builder takes all the roots, so fields are read only when the last of them stands, and a
// single `Refresh` gets them together. A faulty entry is logged and skipped; an empty `children`
// is accepted.
void BuildScene(SceneName scene) {
    TreeBuilder builder;
    std::vector<GameObject*> roots;
    for (const Node& entry : Catalog::Of("scenes").Get(scene.Text()).Map()) {
        if (entry.key != "children" || !(entry.IsMap() || entry.IsEmpty())) {
            Log::Error(entry.file, ":", entry.line, ": a scene holds only a map of children");
            continue;
        }
        for (const Node& child : entry.Map()) roots.push_back(&builder.Build(child, child.key, nullptr));
    }
    builder.ReadFields();
    State().world.Refresh(roots);
}

}  // namespace cinder
