/*
 * Keeps one table that ties each savable kind of component to its name, its types and the
 * functions that fetch, add and box it, and finds a row by name, own type or boxed type. Scene
 * reading and writing go through these rows, so a component whose type has no row stays out of the
 * scene data. The Describe methods tell the script system how content sets up meshes, materials
 * and colliders: plain lists of corners or colours become shared mesh and material data.
 */
#include "kits/save/scene/saved_components.h"

#include <algorithm>

#include "platform/engine/script_type.h"

namespace cinder {
namespace {

// The lambdas capture nothing, so they turn into the plain function pointers of the row. The cast
// in the last one is unchecked: it must only be given a component of this row's own type.
template <class T>
SavedComponentKind Kind(std::string_view name) {
    return {name,
            typeid(Ref<T>),
            typeid(T),
            [](GameObject& object) -> Tracked* { return GetComponent<T>(object).Pointer(); },
            [](GameObject& object) -> Tracked* { return GetOrAddComponent<T>(object).Pointer(); },
            [](Tracked& component) -> std::any { return Ref<T>(static_cast<T*>(&component)); }};
}

// A lookup stops at the first match, so no name or type may stand in two rows.
const SavedComponentKind kKinds[] = {
    Kind<GameObject>("Transform"),          Kind<BoxCollider>("BoxCollider"),
    Kind<SphereCollider>("SphereCollider"), Kind<CapsuleCollider>("CapsuleCollider"),
    Kind<MeshCollider>("MeshCollider"),     Kind<PolygonCollider2D>("PolygonCollider2D"),
};

// The result points into the static table, so it stays valid, and two kinds can be compared by
// address, as the scene reader does.
template <class T>
const SavedComponentKind* FindKind(T SavedComponentKind::*field, T wanted) {
    const auto found = std::ranges::find(kKinds, wanted, field);
    return found == std::end(kKinds) ? nullptr : found;
}

/// In content, a mesh is the corners of its triangles, three by three.
template <class T>
void DescribeMesh(ScriptType<T>& type, std::shared_ptr<saved::Mesh> T::*field) {
    type.Property(
        "triangles", [field](T& self) { return self.*field ? (self.*field)->vertices : std::vector<Vector3>(); },
        [field](T& self, std::vector<Vector3> corners) {
            // The one empty sub-mesh has to exist before the loop fills it. Triangles share no
            // corners, so the indices just count up: six corners give 0 to 5, two triangles.
            saved::Mesh mesh{.vertices = std::move(corners), .subMeshes = {{}}};
            for (int i = 0; i < std::ssize(mesh.vertices); ++i) mesh.subMeshes[0].push_back(i);
            self.*field = std::make_shared<saved::Mesh>(std::move(mesh));
        });
}

/// In content, a material is its main texture, as rows of colours.
struct Swatch {
    std::vector<std::vector<Color>> rows;

    void Read(Reader& in) {
        in.Into(rows);
        // With no rows the test is false and rows[0] is not touched, so an empty swatch passes.
        if (std::ranges::any_of(rows, [&](const auto& row) { return row.size() != rows[0].size(); }))
            in.Fail("the rows differ in length");
    }
};

void Paint(MeshRenderer& renderer, const Swatch& swatch) {
    // Clamping first keeps the result within a byte, and the added half rounds to the nearest: 0.5
    // becomes 127.5 + 0.5 = 128.
    const auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); };
    auto texture = std::make_shared<saved::Texture2D>();
    for (const std::vector<Color>& row : swatch.rows) {
        texture->width = static_cast<int>(row.size());
        ++texture->height;
        for (Color c : row) texture->pixels.push_back({byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
    renderer.material = std::make_shared<saved::Material>();
    renderer.material->textures[saved::Material::kMainTexture].texture = texture;
}

}  // namespace

void MeshFilter::Describe(ScriptType<MeshFilter>& type) { DescribeMesh(type, &MeshFilter::mesh); }

void MeshRenderer::Describe(ScriptType<MeshRenderer>& type) {
    // The getter gives an empty swatch whatever the material holds: content can set the colours
    // but not read them back.
    type.Property(
        "texture", [](MeshRenderer&) { return Swatch(); },
        [](MeshRenderer& self, const Swatch& swatch) { Paint(self, swatch); });
}

void MeshCollider::Describe(ScriptType<MeshCollider>& type) {
    DescribeMesh(type, &MeshCollider::sharedMesh);
    type.Field("convex", &MeshCollider::convex);
    type.Field("isTrigger", &MeshCollider::isTrigger);
}

void PolygonCollider2D::Describe(ScriptType<PolygonCollider2D>& type) {
    type.Field("isTrigger", &PolygonCollider2D::isTrigger);
    type.Field("offset", &PolygonCollider2D::offset);
    type.Field("usedByEffector", &PolygonCollider2D::usedByEffector);
    type.Field("paths", &PolygonCollider2D::paths);
}

// The reference points into the list, so a later call that grows the list can invalidate it. On an
// empty list, index 2 makes three paths.
std::vector<Vector2>& PolygonCollider2D::Path(size_t index) {
    if (index >= paths.size()) paths.resize(index + 1);
    return paths[index];
}

const SavedComponentKind* SavedComponentKind::Of(const Tracked& component) {
    // typeid gives the type of the actual object behind the reference. The template argument is
    // spelled out because type_info has to be converted to type_index.
    return FindKind<std::type_index>(&SavedComponentKind::ownType, typeid(component));
}

const SavedComponentKind* SavedComponentKind::Named(std::string_view name) {
    return FindKind(&SavedComponentKind::name, name);
}

const SavedComponentKind* SavedComponentKind::Boxing(std::type_index boxedType) {
    return FindKind(&SavedComponentKind::boxedType, boxedType);
}

void SetSavedParent(GameObject& object, Ref<GameObject> parent, bool keepWorldPose) {
    // Climbs from the new parent to the root. Meeting the object on the way means the link would
    // close a loop, so the old parent stays.
    for (Ref<GameObject> above = parent; above; above = above->Parent())
        if (above.Pointer() == &object) return;
    object.SetParent(parent, keepWorldPose);
}

}  // namespace cinder
