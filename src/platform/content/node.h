#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cinder {

/// A piece of parsed content: a scalar, a list or a map, and where it was written.
/// The accessors throw an `Error` with file, line and cause.
struct Node {
    enum class Kind : std::uint8_t { Empty, Scalar, List, Map };

    bool IsEmpty() const { return kind == Kind::Empty; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    const std::string& Text() const;
    float Float() const;
    int Int() const;
    bool Bool() const;
    /// The items of a list; an empty node has none.
    const std::vector<Node>& List() const;
    /// The entries of a map in written order, each with its `key`; an empty node has none.
    const std::vector<Node>& Map() const;
    /// A map's entry, or null.
    const Node* Find(std::string_view wanted) const;
    const Node& At(std::string_view wanted) const;

    [[noreturn]] void Fail(std::string_view cause) const;
    /// What it holds, for a message: "'3.5'", "a list", "nothing".
    std::string Shown() const;

    Kind kind = Kind::Empty;
    bool isNumber = false;  ///< Beside `kind`: a content tree holds many thousands of nodes.
    std::string key;        ///< Its key in the enclosing map.
    std::string text;
    double number = 0;
    std::vector<Node> items;
    const char* file = "";
    int line = 0;
};

/// Finds the entries of one map by key in a time that does not grow with the map, for work that looks up every entry
/// of a map as it grows: a walk each time made a prefab's load grow with the square of its children.
class KeyIndex {
public:
    /// `map` is the same at every call; between calls it may grow. After any other change call `Forget`.
    Node* Find(Node& map, std::string_view wanted);
    void Forget();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> places;
    std::size_t indexed = 0;
};

/// Gives `scalar` its text, and its number where the whole text reads as one (a leading '+' allowed, no NaN).
void HoldText(Node& scalar, std::string written);
/// Whether a plain (unquoted) text stands for nothing.
bool IsNullText(std::string_view written);

/// Some editors begin a file with it. It is no part of the first key, and a file is read as if it were not there.
/// One further on (files joined end to end) is left out as well, and told by its line: in a key it would be unseen.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
std::string WithoutByteOrderMarks(std::string_view text);

/// `firstLine` is the line of the file at which the text starts; only at line 1 is a byte-order mark the file's own.
Node ParseYaml(const std::string& text, std::string_view file, int firstLine = 1);

}  // namespace cinder
