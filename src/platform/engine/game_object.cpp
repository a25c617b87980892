/*
 * Keeps the scene's tree: poses, parents, messages, scripts and look-ups by name or tag. Local
 * poses are the source; world poses are worked out on demand, kept, and marked stale when the
 * object or an ancestor moves. Changes to parents, switches, tags, names and scripts are passed to
 * the running engine's world, so they need an engine. Scripts can run in the middle of a call, so
 * loops that may wake or message them go by index and look at the current state.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/engine_state.h"
#include "platform/engine/type_name.h"

namespace cinder {
namespace {

void Refresh(GameObject* object) { State().world.Refresh({&object, 1}); }

// An axis flattened by zero scale cannot be undone, so it gives 0 instead of infinity: (4, 6, 1)
// by (2, 0, 1) gives (2, 0, 1).
float SafeRatio(float value, float scale) { return scale != 0 ? value / scale : 0; }
Vector3 Unscale(Vector3 v, Vector3 scale) {
    return {SafeRatio(v.x, scale.x), SafeRatio(v.y, scale.y), SafeRatio(v.z, scale.z)};
}

// Turning a finite vector by no turn gives back its bits, but for zeros, which all come out positive; scaling by one
// changes nothing. So most objects (unturned, unscaled) skip those sums. Infinities and NaN still go through them.
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vector3 UnturnedFinite(Vector3 v) { return v + Vector3{}; }
bool LeavesAlone(Quaternion rotation, Vector3 scale) {
    return rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1 && scale == kOne;
}

/// Splits "first/rest" and gives the first part.
std::string_view TakeSegment(std::string_view& path) {
    // "a/b/c" gives "a" and leaves "b/c"; the last part leaves an empty path, which ends the loop
    // in `Descend`.
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    return segment;
}

// Each part takes the first child whose name has the same hash; later children of that name are
// not tried if the rest of the path fails. An empty path gives the object itself.
GameObject* Descend(GameObject* object, std::string_view path) {
    while (object && !path.empty()) {
        const std::uint64_t wanted = HashText(TakeSegment(path));
        const auto children = object->Children();
        const auto found =
            std::ranges::find(children, wanted, [](GameObject* child) { return child->GetName().Hash(); });
        object = found == children.end() ? nullptr : *found;
    }
    return object;
}

Script* Attach(GameObject& object, const ScriptClass* scriptClass, std::string_view name) {
    if (!scriptClass) throw Error(Concat("there is no script class '", name, "'"));
    Script& script = State().world.NewScript(object, *scriptClass);
    State().world.Refresh(script);
    return &script;
}

}  // namespace

Ref<GameObject> GameObject::Create(std::string_view name, Ref<GameObject> parent) {
    GameObject& object = State().world.NewObject(ObjectName::From(name), parent.Pointer());
    Refresh(&object);
    return &object;
}

void GameObject::Destroy() { DestroyAfter(0); }
void GameObject::DestroyAfter(float seconds) { State().world.DestroyLater(*this, seconds); }

void GameObject::SetActive(bool value) {
    // Only the own switch is written here. `active`, which depends on the ancestors too, is left
    // to the world's `Refresh`.
    activeSelf = value;
    Refresh(this);
}

void GameObject::SetActiveRecursively(bool value) {
    // Children first, so that the whole tree wakes together.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->SetActiveRecursively(value);
    SetActive(value);
}

void GameObject::SetParent(Ref<GameObject> newParent, bool keepWorldPose) {
    GameObject* next = newParent.Pointer();
    if (next == parent) return;
    for (const GameObject* ancestor = next; ancestor; ancestor = ancestor->parent)
        if (ancestor == this) throw Error(Concat("'", name, "' cannot be its own ancestor"));

    // Measured while the old parent is still linked; after that, they would answer for the new
    // place.
    const Vector3 position = Position(), scale = WorldScale();
    const Quaternion rotation = Rotation();
    if (parent) {
        std::erase(parent->children, this);
        ++parent->childrenVersion;
    }
    parent = next;
    if (parent) {
        parent->children.push_back(this);
        ++parent->childrenVersion;
    }
    // Needed even if the local pose ends up with the same bits, which `Move` ignores: the world
    // pose now hangs on another parent.
    Moved();
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        SetLocalScale(parent ? Unscale(scale, parent->WorldScale()) : scale);
    }
    Refresh(this);
}

Ref<GameObject> GameObject::FindChild(ObjectName path) const {
    // A plain name is already hashed: most look-ups are of one child, every step.
    if (path && path.Text().find('/') == std::string_view::npos) {
        const auto found = std::ranges::find(children, path, [](const GameObject* child) { return child->name; });
        return found == children.end() ? nullptr : *found;
    }
    return Descend(const_cast<GameObject*>(this), path.Text());
}

Ref<GameObject> GameObject::FindDescendant(ObjectName descendant) const {
    // Goes breadth first, so a nearer match wins over a deeper one. `candidate` refers to the
    // object and not to the queue's slot, so it survives the queue growing.
    std::vector<GameObject*> queue(children.begin(), children.end());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const GameObject& candidate = *queue[i];
        if (candidate.name == descendant) return queue[i];
        queue.insert(queue.end(), candidate.children.begin(), candidate.children.end());
    }
    return {};
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    // Works outwards, applying each space's scale, turn and shift in that order: (1, 0, 0) in an
    // unturned root of scale 2 at (5, 0, 0) gives (7, 0, 0).
    for (const GameObject* space = this; space; space = space->parent) {
        // Scaled or not: turning the scaled point by no turn is the same shortcut.
        const Vector3 scaled = Scale(local, space->localScale);
        const Quaternion r = space->localRotation;
        const bool unturned = r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && IsFinite(scaled);
        local = space->localPosition + (unturned ? UnturnedFinite(scaled) : r * scaled);
    }
    return local;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    // The recursion undoes the root first and this object last, the reverse of `TransformPoint`:
    // in the same root, x = 7 less 5 is 2, and over 2 is 1.
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vector3 offset = inParent - localPosition;
    if (LeavesAlone(localRotation, localScale) && IsFinite(offset)) return UnturnedFinite(offset);
    return Unscale(localRotation.Inverse() * offset, localScale);
}

void GameObject::ForgetWorldPose() {
    // `kept` can stay as it is: no getter relies on it while `stale` is set, and `Freshen` clears
    // it.
    stale = true;
    if (!std::exchange(freshChildren, false)) return;
    for (GameObject* child : children)
        if (!child->stale) child->ForgetWorldPose();
}

void GameObject::Freshen() const {
    if (!stale) return;
    if (parent) {
        // Ancestors become fresh first, and the parent notes that it has a fresh child. Without
        // that flag, a later move of the parent would skip this object and leave it with an old
        // pose.
        parent->Freshen();
        parent->freshChildren = true;
    }
    stale = false;
    kept = 0;
}

// Each is worked out exactly as it would be without keeping it, so a kept answer is the same to the bit.
Vector3 GameObject::WorkOutPosition() const {
    // Comes first because it may clear `kept`; done later, it would wipe the bit set below.
    Freshen();
    worldPosition = parent ? parent->TransformPoint(localPosition) : localPosition;
    kept |= kPositionKept;
    return worldPosition;
}

void GameObject::SetPosition(Vector3 value) { SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value); }

Quaternion GameObject::WorkOutRotation() const {
    Freshen();
    const Quaternion outer = parent ? parent->Rotation() : Quaternion{};
    worldRotation = outer == Quaternion{} ? localRotation : outer * localRotation;
    kept |= kRotationKept;
    return worldRotation;
}

void GameObject::SetRotation(Quaternion value) {
    // World rotation is outer times local, so the outer turn is undone on the left.
    const Quaternion outer = parent ? parent->Rotation() : Quaternion{};
    SetLocalRotation(outer == Quaternion{} ? value : outer.Inverse() * value);
}

// Scales multiply axis by axis and ignore rotation, so under turned, unevenly scaled ancestors the
// result can differ from the stretch in `LocalToWorld`.
Vector3 GameObject::WorldScale() const {
    Freshen();
    if (!(kept & kScaleKept)) {
        worldScale = parent ? Scale(parent->WorldScale(), localScale) : localScale;
        kept |= kScaleKept;
    }
    return worldScale;
}

Matrix GameObject::LocalToWorld() const {
    const Matrix local = Matrix::Compose(localPosition, localRotation, localScale);
    return parent ? parent->LocalToWorld() * local : local;
}

void GameObject::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void GameObject::Rotate(Vector3 angles, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * Quaternion::Euler(angles));
    else
        SetRotation(Quaternion::Euler(angles) * Rotation());
}

void GameObject::LookAt(Vector3 point, Vector3 up) {
    // A point at the object's own position gives no direction, so the rotation stays.
    if (point != Position()) SetRotation(Quaternion::LookRotation(point - Position(), up));
}

Ref<Script> GameObject::GetByClassName(std::string_view className) const {
    const auto found = std::ranges::find_if(
        scripts, [className](const Script* script) { return !script->removed && script->ClassName() == className; });
    return found == scripts.end() ? nullptr : *found;
}

Script* GameObject::Add(const std::type_info& type) {
    const ScriptClass* scriptClass = Registry().Find(type);
    return Attach(*this, scriptClass, scriptClass ? "" : TypeName(type));
}

Ref<Script> GameObject::AddByClassName(std::string_view className) {
    return Attach(*this, Registry().Find(className), className);
}

bool GameObject::Send(Message message, const Value& value) {
    bool answered = false;
    // The count is taken beforehand, so scripts added by an answer miss this message, and sending
    // stops once the object is inactive. An answer does not end the loop: later scripts still
    // receive the message.
    for (std::size_t i = 0, count = scripts.size(); i < count && active; ++i)
        answered |= scripts[i]->Receive(message, value);
    return answered;
}

void GameObject::SendRequired(Message message, const Value& value) {
    if (active && !Send(message, value)) Log::Error("nothing on '", name, "' answers ", message);
}

void GameObject::Broadcast(Message message, const Value& value) {
    Send(message, value);
    // The lower of the old and present counts leaves out children added at the end meanwhile, and
    // stays in range if some have gone.
    for (std::size_t i = 0, count = children.size(); i < Min(count, children.size()) && active; ++i)
        children[i]->Broadcast(message, value);
}

void GameObject::SetTag(Tag value) { State().world.SetTag(*this, value); }

void GameObject::SetName(ObjectName value) {
    name = value;
    // A new name can change what `FindChild` gives, so results kept under the old version must
    // lapse.
    if (parent) ++parent->childrenVersion;
    State().world.Renamed();
}

void GameObject::SetLayer(int value) {
    if (value == layer) return;
    if (value < 0 || value >= kLayerCount) throw Error(Concat("'", name, "' cannot go on layer ", value));
    // Stored first, because `MoveColliders` goes by the new layer.
    layer = value;
    MoveColliders(*this);
}

std::span<GameObject* const> AllObjects() { return State().world.Objects(); }

std::uint64_t ObjectsVersion() { return State().world.Changes(); }

Ref<GameObject> FindWithTag(Tag tag) {
    for (GameObject* object : State().world.Tagged(tag))
        if (object->IsActive()) return object;
    return {};
}

std::vector<Ref<GameObject>> FindAllWithTag(Tag tag) {
    std::vector<Ref<GameObject>> found;
    for (GameObject* object : State().world.Tagged(tag))
        if (object->IsActive()) found.push_back(object);
    return found;
}

// Objects whose name fits the first part are tried as starts, oldest first, until one leads to an
// active object; an inactive match does not end the search. "/a/b" accepts only a parentless "a",
// while "a/b" accepts one anywhere.
Ref<GameObject> Find(ObjectName path) {
    std::string_view rest = path.Text();
    const bool fromRoot = rest.starts_with('/');
    rest.remove_prefix(fromRoot);
    const std::uint64_t first = HashText(TakeSegment(rest));
    for (GameObject* object : AllObjects()) {
        if (object->GetName().Hash() != first || (fromRoot && object->Parent())) continue;
        if (GameObject* found = Descend(object, rest); found && found->IsActive()) return found;
    }
    return {};
}

Ref<GameObject> Require(Tag tag) {
    if (const Ref<GameObject> found = FindWithTag(tag)) return found;
    throw Error(Concat("no active object is tagged ", tag));
}

Ref<GameObject> Require(ObjectName path) {
    if (const Ref<GameObject> found = Find(path)) return found;
    throw Error(Concat("no active object is named ", path));
}

}  // namespace cinder
