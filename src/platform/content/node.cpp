#include "platform/content/node.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/error.h"
#include "platform/engine/name.h"

namespace cinder {
namespace {

class Converter {
public:
    Converter(const char* file, int firstLine) : file(file), firstLine(firstLine) {}

    Node Convert(const YAML::Node& yaml, const YAML::Mark& mark, int depth) {
        // An alias can contain itself, or multiply a few lines without end.
        constexpr int kDeepest = 64, kMostNodes = 1'000'000;
        Node node{.file = file, .line = firstLine + mark.line};
        if (depth > kDeepest || ++count > kMostNodes) node.Fail("nested too deeply");
        if (yaml.IsScalar()) {
            SetScalar(node, yaml.Scalar());
        } else if (yaml.IsSequence()) {
            node.kind = Node::Kind::List;
            for (const YAML::Node& item : yaml) node.items.push_back(Convert(item, item.Mark(), depth + 1));
        } else if (yaml.IsMap()) {
            node.kind = Node::Kind::Map;
            for (const auto& pair : yaml) {
                Node entry = Convert(pair.second, pair.first.Mark(), depth + 1);
                entry.key = pair.first.Scalar();
                if (entry.key.empty()) entry.Fail("a key must be a plain text");
                if (node.Find(entry.key)) entry.Fail(Concat("'", entry.key, "' is given twice"));
                node.items.push_back(std::move(entry));
            }
        }
        return node;
    }

private:
    static void SetScalar(Node& node, const std::string& text) {
        node.kind = Node::Kind::Scalar;
        node.text = text;
        const char* end = text.data() + text.size();
        const auto parsed = std::from_chars(text.data() + text.starts_with('+'), end, node.number);
        node.isNumber = parsed.ec == std::errc() && parsed.ptr == end && !std::isnan(node.number);
    }

    const char* file;
    int firstLine;
    int count = 0;
};

}  // namespace

Node ParseYaml(const std::string& text, std::string_view file, int firstLine) {
    try {
        return Converter(Intern(file), firstLine).Convert(YAML::Load(text), {}, 0);
    } catch (const YAML::Exception& error) {
        throw Error(Concat(file, ":", firstLine + std::max(0, error.mark.line), ": ", error.msg));
    }
}

void Node::Fail(std::string_view cause) const { throw Error(Concat(file, ":", line, ": ", cause)); }

const std::string& Node::Text() const {
    if (!IsScalar()) Fail("expected a single value");
    return text;
}

float Node::Float() const {
    if (!isNumber) Fail(Concat("expected a number, not '", text, "'"));
    return static_cast<float>(number);
}

int Node::Int() const {
    if (!isNumber || number != std::floor(number) || std::abs(number) > std::numeric_limits<int>::max())
        Fail(Concat("expected a whole number, not '", text, "'"));
    return static_cast<int>(number);
}

bool Node::Bool() const {
    if (text != "true" && text != "false") Fail("expected true or false");
    return text == "true";
}

const std::vector<Node>& Node::List() const {
    if (!IsList() && !IsEmpty()) Fail("expected a list");
    return items;
}

const std::vector<Node>& Node::Map() const {
    if (!IsMap() && !IsEmpty()) Fail("expected a map");
    return items;
}

const Node* Node::Find(std::string_view wanted) const {
    const auto found = std::ranges::find(Map(), wanted, &Node::key);
    return found == items.end() ? nullptr : &*found;
}

const Node& Node::At(std::string_view wanted) const {
    const Node* entry = Find(wanted);
    if (!entry) Fail(Concat("'", wanted, "' is missing"));
    return *entry;
}

}  // namespace cinder
