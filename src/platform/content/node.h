#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

    Kind kind = Kind::Empty;
    bool isNumber = false;  ///< Beside `kind`: a content tree holds many thousands of nodes.
    std::string key;        ///< Its key in the enclosing map.
    std::string text;
    double number = 0;
    std::vector<Node> items;
    const char* file = "";
    int line = 0;
};

/// `firstLine` is the line of the file at which the text starts.
Node ParseYaml(const std::string& text, std::string_view file, int firstLine = 1);

}  // namespace cinder
