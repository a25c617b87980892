#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/content/node.h"
#include "platform/engine/script.h"

namespace cinder {

/// Turns a node of content into a typed value; what does not fit throws, with file, line and cause.
///
/// It reads numbers, bools, strings, names, vectors ([x, y, z], or one number for all), colours ("#rrggbb[aa]" or
/// [r, g, b, a]), rotations (Euler angles), rectangles, layer masks, `Value`s, `Ref`s (the name or path of the nearest
/// such object; "." is the own, ".." its parent), `std::vector`s and `std::array`s of these, and:
/// - an enum, by number or, if `EnumNames(E)` beside it returns its words ("once loop"), by word;
/// - a record with a member `void Read(Reader&)`, which calls `Field` for each key (unknown keys are then refused)
///   or looks at `Source()` itself.
class Reader {
public:
    /// `self` is the object from which references are looked up.
    explicit Reader(const Node& node, GameObject* self = nullptr) : node(node), self(self) {}

    const Node& Source() const { return node; }
    GameObject* Self() const { return self; }
    [[noreturn]] void Fail(std::string_view cause) const { node.Fail(cause); }

    /// Reads a map's entry if it is there, and says whether it was.
    template <class T>
    bool Field(std::string_view name, T& target) {
        const Node* entry = Take(name);
        if (entry) Reader(*entry, self).Into(target);
        return entry != nullptr;
    }
    /// A map's entry, or null; it no longer counts as unknown.
    const Node* Take(std::string_view name);
    void RefuseUnknownKeys() const;

    template <class T>
    T As() {
        T target{};
        Into(target);
        return target;
    }

    void Into(bool& target) { target = node.Bool(); }
    void Into(int& target) { target = node.Int(); }
    void Into(float& target) { target = node.Float(); }
    void Into(double& target) { target = node.Float(); }
    void Into(std::string& target) { target = node.IsEmpty() ? std::string() : node.Text(); }
    void Into(Vector2& target);
    void Into(Vector3& target);
    void Into(Quaternion& target);
    void Into(Color& target);
    void Into(Rect& target);
    void Into(LayerMask& target);
    /// A number, bool, text, vector or colour by its looks; "@Name" is an object.
    void Into(Value& target);
    void Into(Ref<GameObject>& target);
    /// For content that is read later; the node lives as long as the engine.
    void Into(const Node*& target) { target = &node; }

    template <NameKind Kind>
    void Into(Name<Kind>& target) {
        target = Name<Kind>::From(CheckedName(Kind));
    }
    template <class T>
    void Into(Ref<T>& target) {
        const auto found = As<Ref<GameObject>>();
        target = found ? found->Get<T>() : Ref<T>();
        if (found && !target) Fail(Concat("'", node.text, "' has no script of the class that '", node.key, "' needs"));
    }
    template <class T>
    void Into(std::vector<T>& target) {
        target.clear();
        for (const Node& item : node.List()) target.push_back(Reader(item, self).As<T>());
    }
    template <class T, std::size_t N>
    void Into(std::array<T, N>& target) {
        if (node.List().size() != N) Fail(Concat("expected a list of ", N));
        for (std::size_t i = 0; i < N; ++i) Reader(node.items[i], self).Into(target[i]);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Into(E& target) {
        if constexpr (requires { EnumNames(target); })
            target = static_cast<E>(WordIndex(EnumNames(target)));
        else
            target = static_cast<E>(node.Int());
    }
    template <class T>
    requires requires(T record, Reader reader) { record.Read(reader); }
    void Into(T& target) {
        Reader fields(node, self);
        target.Read(fields);
        if (fields.usedFields) fields.RefuseUnknownKeys();
    }

private:
    std::string_view CheckedName(NameKind kind) const;
    int WordIndex(std::string_view words) const;

    const Node& node;
    GameObject* self;
    bool usedFields = false;
    std::vector<const Node*> taken;
};

}  // namespace cinder
