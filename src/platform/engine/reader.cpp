/*
 * Turns content nodes into typed values and fails at the node that does not fit. The Into
 * overloads check a node's form and fill the target; the one for Value picks a type by the node's
 * looks and hands on to the others. Object references go through Resolve, which walks a path and
 * leaves a leading name to Nearest. Take notes which entries a record asked for, so that
 * RefuseUnknownKeys can reject the rest.
 */
#include "platform/engine/reader.h"

#include <algorithm>
#include <charconv>

#include "platform/content/catalog.h"
#include "platform/content/palette.h"
#include "platform/engine/engine.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// The numbers of a list with between `least` and `most` of them; the rest keep `fill`.
std::array<float, 4> Numbers(const Node& node, std::size_t least, std::size_t most, float fill = 0) {
    if (!node.IsList() || node.items.size() < least || node.items.size() > most)
        node.Fail(Concat("expected a list of ", most, " numbers"));
    // `most` must not exceed 4, the size of this array.
    std::array<float, 4> numbers{fill, fill, fill, fill};
    for (std::size_t i = 0; i < node.items.size(); ++i) numbers[i] = node.items[i].Float();
    return numbers;
}

/// The object nearest to `self` that has the name: under it, then under each ancestor, then anywhere.
Ref<GameObject> Nearest(GameObject* self, ObjectName name) {
    // Widens the search one ancestor at a time, trying what lies under each before the ancestor
    // itself. Without a `self` it goes straight to the search of all objects.
    for (Ref<GameObject> scope = self; scope; scope = scope->Parent()) {
        if (const Ref<GameObject> found = scope->FindDescendant(name)) return found;
        if (scope->GetName() == name) return scope;
    }
    // Newest first, so that an added scene finds its own objects.
    const auto objects = AllObjects();
    // The first pass accepts only objects without a parent, so a root wins over a newer child of
    // the same name.
    for (const bool rootsOnly : {true, false})
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            if ((*object)->GetName() == name && !(rootsOnly && (*object)->Parent())) return *object;
    return {};
}

Ref<GameObject> Resolve(GameObject* self, std::string_view path) {
    Ref<GameObject> object = self;
    // Only a name in first place is searched for widely; later ones must be direct children. So
    // "Hand" may be found anywhere, but "./Hand" only right under `self`.
    for (bool first = true; !path.empty(); first = false) {
        const std::string_view segment = path.substr(0, path.find('/'));
        // Drops the segment and its slash; Min covers the last segment, which has none.
        path.remove_prefix(Min(path.size(), segment.size() + 1));
        if (segment == ".") continue;
        // A leading slash, as in "/Door", restarts without an own object, so the name is looked up
        // among all objects, roots first.
        if (segment.empty()) return Resolve(nullptr, path);
        if (segment == "..") {
            if (!object) return {};
            object = object->Parent();
            // Going up from a root leaves no parent to search under, so the rest of the path is
            // looked up among all objects: "../Door" then finds a root named Door.
            if (!object) return Resolve(nullptr, path);
        } else {
            object = first ? Nearest(self, ObjectName::From(segment)) : object->FindChild(ObjectName::From(segment));
            if (!object) return {};
        }
    }
    return object;
}

}  // namespace

const Node* Reader::Take(std::string_view name) {
    // Set even if the entry is absent, so a record that asks for fields has its unknown keys
    // refused; one that only looks at the node itself does not.
    usedFields = true;
    const Node* entry = node.Find(name);
    if (entry) taken.push_back(entry);
    return entry;
}

void Reader::RefuseUnknownKeys() const {
    // Entries are compared by address, so `taken` must point into this same node.
    for (const Node& entry : node.Map())
        if (std::ranges::find(taken, &entry) == taken.end()) entry.Fail(Concat("unknown field '", entry.key, "'"));
}

void Reader::Into(Vector2& target) {
    const auto n = node.isNumber ? std::array<float, 4>{node.Float(), node.Float()} : Numbers(node, 2, 2);
    target = {n[0], n[1]};
}

void Reader::Into(Vector3& target) {
    const auto n = node.isNumber ? std::array<float, 4>{node.Float(), node.Float(), node.Float()} : Numbers(node, 3, 3);
    target = {n[0], n[1], n[2]};
}

void Reader::Into(Quaternion& target) {
    const auto n = Numbers(node, 3, 3);
    target = Quaternion::Euler(n[0], n[1], n[2]);
}

void Reader::Into(Rect& target) {
    const auto n = Numbers(node, 4, 4);
    target = {n[0], n[1], n[2], n[3]};
}

void Reader::Into(Color& target) {
    if (node.IsList()) {
        // The fill of 1 makes a colour of three numbers opaque.
        const auto n = Numbers(node, 3, 4, 1);
        target = {n[0], n[1], n[2], n[3]};
        return;
    }
    const std::string& text = node.Text();
    // The palette is tried before the hex form; what Unshaded leaves off the end of the name goes
    // to Shaded.
    if (const std::optional<Color> named = FindPaletteColor(Unshaded(text))) {
        target = Shaded(*named, text.substr(Unshaded(text).size()));
        return;
    }
    const char* end = text.data() + text.size();
    unsigned bits = 0;
    // The length is tested first, so that reading from the second character is valid. Parsing must
    // reach the end, which refuses any character that is not a hex digit.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' || std::from_chars(&text[1], end, bits, 16).ptr != end)
        Fail(Concat("'", text, "' is not a colour"));
    // Six digits get a full alpha: "#ff8000" becomes ff8000ff, and the channels are then read from
    // the top byte down.
    if (text.size() == 7) bits = bits << 8 | 0xff;
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
    target = {channel(24), channel(16), channel(8), channel(0)};
}

void Reader::Into(LayerMask& target) {
    target = node.text == "all" ? kAllLayers : LayerMask{};
    if (target.bits) return;
    for (const Node& item : node.List()) {
        // Also keeps the shift below within the mask's 32 bits; layers 0 and 3 give 1 | 8 = 9.
        if (item.Int() < 0 || item.Int() > 31) item.Fail("layers run from 0 to 31");
        target.bits |= 1u << item.Int();
    }
}

void Reader::Into(Value& target) {
    // The order of the tests decides: a list of three is a vector, so only one of four can be a
    // colour. A number is an int unless written with a point or exponent: 3 is an int, 3.0 and 3e2
    // are floats.
    if (node.IsEmpty())
        target = {};
    else if (node.IsList() && node.items.size() == 2)
        target = As<Vector2>();
    else if (node.IsList() && node.items.size() == 3)
        target = As<Vector3>();
    else if (node.IsList() || node.Text().starts_with('#'))
        target = As<Color>();
    else if (node.isNumber)
        target = node.text.find_first_of(".eE") == std::string::npos ? Value(node.Int()) : Value(node.Float());
    else if (node.text == "true" || node.text == "false")
        target = node.Bool();
    else if (node.text.starts_with('@'))
        target = As<Ref<GameObject>>();
    else
        target = std::string_view(node.text);
}

void Reader::Into(Ref<GameObject>& target) {
    target = {};
    if (node.IsEmpty()) return;
    // The comparison counts as 1 or 0, which drops a leading "@" if there is one.
    target = Resolve(self, std::string_view(node.Text()).substr(node.text.starts_with('@')));
    if (!target) Fail(Concat("there is no object '", node.text, "'"));
}

std::string_view Reader::CheckedName(NameKind kind) const {
    // An empty name is allowed for every kind and is not looked up.
    if (node.IsEmpty() || node.Text().empty()) return {};
    const auto check = [this](bool known, std::string_view what) {
        if (!known) Fail(Concat("unknown ", what, " '", node.text, "'"));
    };
    // Checking here reports a misspelt name while the content is read, at its own node. Drawings
    // also pass if the catalogue knows them in numbered form.
    switch (kind) {
        case NameKind::Message: check(Registry().Allows(kind, node.text), "message"); break;
        case NameKind::Tag: check(Registry().Allows(kind, node.text), "tag"); break;
        case NameKind::Pool: check(Registry().Allows(kind, node.text), "pool"); break;
        case NameKind::Key: check(Registry().Allows(kind, node.text), "key"); break;
        case NameKind::Prefab: check(Catalog::Of("prefabs").Has(node.text), "prefab"); break;
        case NameKind::Sound: check(Catalog::Of("sounds").Has(node.text), "sound"); break;
        case NameKind::Scene: check(Catalog::Of("scenes").Has(node.text), "scene"); break;
        case NameKind::Sprite:
            if (!Catalog::Of("art").HasOrNumbered(node.text)) Fail(Concat("no drawing is named '", node.text, "'"));
            break;
        default: break;  // Whoever uses the others knows where to look for them.
    }
    return node.text;
}

// The position found becomes the enum's value, so the words must follow the enum's order from 0.
// With "once loop", both "Loop" and 1 give 1, while 2 matches nothing and fails.
int Reader::WordIndex(std::string_view words) const {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    std::string_view rest = words;
    for (int index = 0; !rest.empty(); ++index) {
        const std::string_view word = rest.substr(0, rest.find(' '));
        if (std::ranges::equal(word, node.Text(), {}, lower, lower) || (node.isNumber && node.number == index))
            return index;
        rest.remove_prefix(Min(rest.size(), word.size() + 1));
    }
    Fail(Concat("'", node.text, "' is not one of: ", words));
}

}  // namespace cinder
