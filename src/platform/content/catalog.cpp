/*
 * Holds named content entries by kind and turns one into a finished node tree when it is first
 * asked for. `Of` scans a kind's folder once; `Add` merely cuts the text at unindented lines and
 * notes where an entry lies, in memory or on disk. `Find` then fetches that text with `TextOf`,
 * parses it, and has `Resolve` merge it over the entries it extends, which go through `Find`
 * themselves. The result replaces the raw text, so later calls return the same node.
 */
#include "platform/content/catalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "platform/engine/service.h"

namespace cinder {
namespace {

namespace fs = std::filesystem;

struct Catalogs final : Service {
    std::map<std::string, Catalog, std::less<>> byKind;
};

void AddFolder(Catalog& catalog, const fs::path& root, std::string_view kind) {
    std::vector<fs::path> files;
    // With an error code the iterator of a folder that does not exist is simply empty, so a kind
    // without files is no failure.
    std::error_code absent;
    for (const auto& entry : fs::recursive_directory_iterator(root / kind, absent))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    // Directory order is unspecified and the first definition of a name wins, so sorting settles
    // duplicates between files the same way on each run.
    std::ranges::sort(files);
    for (const fs::path& file : files) {
        const std::string shown = (fs::path("content") / file.lexically_relative(root)).string();
        // Named like content but no file to read: told, and the rest is read. A pipe is never opened.
        std::error_code error;
        const fs::file_type type = fs::status(file, error).type();
        if (error) {
            Log::Error(shown, ": cannot be read: ", error.message());
        } else if (type != fs::file_type::regular) {
            Log::Error(shown, ": cannot be read: it is ", type == fs::file_type::directory ? "a folder" : "not a file");
        } else {
            try {
                // Absolute, because `TextOf` opens the path again later, whatever the working
                // directory is by then.
                catalog.AddFile(fs::absolute(file).string(), shown);
            } catch (const std::exception& failure) {
                Log::Error(shown, ": cannot be read: ", failure.what());
            }
        }
    }
}

// A closing bracket, a list dash or a comment in the first column does not begin an entry, so it
// stays with the running one. The `\r` covers blank lines of files with Windows line ends.
bool StartsEntry(std::string_view line) {
    return !line.empty() && std::string_view(" \t\r#-]}").find(line[0]) == std::string_view::npos;
}

/// Whether a line holds more than spaces and a comment.
bool HoldsContent(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != line.npos && line[first] != '#';
}

/// Resolving grows lists an item at a time; a tree kept for the engine's life needs none of their spare room.
void Tighten(Node& node) {
    node.items.shrink_to_fit();
    for (Node& item : node.items) Tighten(item);
}

Node* FindIn(Node& map, std::string_view key) { return map.IsMap() ? const_cast<Node*>(map.Find(key)) : nullptr; }

/// Follows "A/B/C" down through inherited children: gives the map that holds C, and leaves "C" in `key`.
Node& ChildrenAlong(Node& children, KeyIndex& keys, std::string_view& key, const Node& written) {
    // For "Body/Arm/Hand" the first step enters the children of Body, the second those of Arm, and
    // `key` ends as "Hand". A key without a slash returns `children` itself.
    Node* holder = &children;
    for (std::size_t slash; (slash = key.find('/')) != key.npos; key.remove_prefix(slash + 1)) {
        Node* child =
            holder == &children ? keys.Find(children, key.substr(0, slash)) : FindIn(*holder, key.substr(0, slash));
        if (!child) written.Fail(Concat("there is no inherited child '", key.substr(0, slash), "'"));
        // An inherited child may have been empty, which is no map; it must be one to take a
        // `children` entry.
        child->kind = Node::Kind::Map;
        holder = FindIn(*child, "children");
        if (!holder) holder = &child->items.emplace_back(Node{.kind = Node::Kind::Map, .key = "children"});
    }
    return *holder;
}

}  // namespace

// The reference stays valid while other kinds are added, as a `std::map` does not move its values;
// `Base` may ask for prefabs in the middle of resolving a scene.
Catalog& Catalog::Of(std::string_view kind) {
    auto& byKind = Shared<Catalogs>().byKind;
    auto found = byKind.find(kind);
    if (found == byKind.end()) {
        found = byKind.emplace(kind, Catalog(std::string(kind))).first;
        AddFolder(found->second, Settings().contentPath, kind);
    }
    return found->second;
}

void Catalog::AddText(const std::string& text, std::string_view file, bool mayReplace) {
    Add(text, file, mayReplace, nullptr);
}

void Catalog::AddFile(const std::string& path, std::string_view file) {
    // Entries point at this record instead of holding their text, and `TextOf` compares the size
    // and time taken here with those of the file.
    const OnDisk& onDisk = paths.emplace_back(path, fs::file_size(path), fs::last_write_time(path));
    Add(ReadFile(path), file, false, &onDisk);
}

void Catalog::Remove(std::string_view name) {
    const auto found = entries.find(name);
    if (found == entries.end()) return;
    replaced.push_back(std::move(found->second.node));
    entries.erase(found);
}

// Splitting at the unindented lines is far cheaper than parsing, and most entries are never asked for.
void Catalog::Add(const std::string& text, std::string_view file, bool mayReplace, const OnDisk* path) {
    // The entry that takes the lines being read: null before the first one, `refused` while the
    // lines of a rejected entry are swallowed.
    Entry* current = nullptr;
    Entry refused;
    std::vector<Entry*> added;
    int number = 0;
    std::string_view rest = text;
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    std::string unmarked;
    while (!rest.empty()) {
        const std::string_view written = rest.substr(0, rest.find('\n'));
        const auto from = static_cast<std::size_t>(rest.data() - text.data());
        rest.remove_prefix(std::min(rest.size(), written.size() + 1));
        ++number;
        // Names and entries are judged as the parser will read them, which tells of the mark.
        std::string_view line = written;
        // `unmarked` owns the cleaned text that `line` views, while `written` keeps its raw length
        // for the offsets.
        if (written.find(kByteOrderMark) != written.npos) line = unmarked = WithoutByteOrderMarks(written);
        if (line.find('\0') != line.npos) {
            // It would cut the entry's name short, or end its text where it stands.
            Log::Error(file, ":", number, ": a NUL byte has no place in content");
            if (StartsEntry(line)) current = &refused;
            continue;
        }
        if (StartsEntry(line)) {
            std::string_view name = line.substr(0, line.find(':'));
            if (name.size() > 2 && (name[0] == '"' || name[0] == '\'')) name = name.substr(1, name.size() - 2);
            const auto [place, isNew] = entries.try_emplace(std::string(name));
            current = &place->second;
            if (!isNew && !mayReplace) {
                Log::Error(file, ":", number, ": '", name, "' is also defined at ", current->file, ":", current->line);
                // Without this the duplicate's lines would be added to the entry that was defined
                // first.
                current = &refused;
            } else if (!isNew) {
                replaced.push_back(std::move(current->node));
            }
            *current = {.file = Intern(file), .line = number, .path = path, .from = from};
            added.push_back(current);
        }
        if (!current) {
            // Whatever stands before the first entry would be dropped unread.
            if (HoldsContent(line)) {
                Log::Error(file, ":", number, ": ",
                           line.starts_with('-') ? "a content file is a map of named entries, not a list"
                                                 : "expected a named entry at the start of the line");
                current = &refused;
            }
            continue;
        }
        // Grows with the lines: an entry from byte 10 whose latest line starts at 18 with 5
        // characters has size 18 + 5 + 1 - 10 = 14. The 1 is the newline, which the file's last
        // line may lack.
        if (path)
            current->size = from + written.size() + 1 - current->from;
        else
            current->text.append(written).push_back('\n');
    }
    if (!current) Log::Error(file, ":1: the file holds no entries");
    // Kept until asked for, which most never are: without the room that appending left.
    for (Entry* entry : added) entry->text.shrink_to_fit();
}

std::string Catalog::TextOf(const Entry& entry) const {
    if (!entry.path) return entry.text;
    // Bytes at an old place in an edited file would be another entry's, or half of one.
    std::error_code sizeError, timeError;
    if (fs::file_size(entry.path->path, sizeError) != entry.path->size ||
        fs::last_write_time(entry.path->path, timeError) != entry.path->written || sizeError || timeError)
        throw Error(Concat(entry.file, ":", entry.line, ": the file changed while the game ran"));
    std::ifstream in(entry.path->path, std::ios::binary);
    std::string text(entry.size, '\0');
    in.seekg(static_cast<std::streamoff>(entry.from));
    in.read(text.data(), static_cast<std::streamsize>(entry.size));
    // The file's last line may end without one.
    if (in.gcount() == static_cast<std::streamsize>(entry.size) - 1)
        text.back() = '\n';
    else if (!in)
        throw Error(Concat(entry.file, ":", entry.line, ": cannot be read again"));
    return text;
}

const Node* Catalog::Find(std::string_view name) {
    const auto found = entries.find(name);
    if (found == entries.end()) return nullptr;
    Entry& entry = found->second;
    if (entry.resolved) return &entry.node;
    // Set while this entry is being merged, so a chain such as A extends B extends A ends here.
    if (entry.resolving) throw Error(Concat(entry.file, ":", entry.line, ": '", name, "' extends itself"));

    const Node written = ParseYaml(TextOf(entry), entry.file, entry.line);
    Node node{.key = std::string(name), .file = entry.file, .line = entry.line};
    entry.resolving = true;
    try {
        Resolve(node, written.At(name));
        Tighten(node);
    } catch (...) {
        // Left set, it would make the next call blame a loop instead of the real error.
        entry.resolving = false;
        throw;
    }
    entry = {.file = entry.file, .line = entry.line, .resolved = true, .node = std::move(node)};
    return &entry.node;
}

const Node& Catalog::Get(std::string_view name) {
    const Node* node = Find(name);
    if (!node) throw Error(Concat("content/", kind, ": no file holds '", name, "'"));
    return *node;
}

// "step" is found if there is a step, step1 or step01.
bool Catalog::HasOrNumbered(std::string_view name) const {
    return Has(name) || Has(Concat(name, 1)) || Has(Concat(name, "01"));
}

std::vector<std::string> Catalog::Names(std::string_view fromFile) const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries)
        if (std::string_view(entry.file).find(fromFile) != std::string_view::npos) names.push_back(name);
    return names;
}

std::vector<std::string> Catalog::ReadNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries)
        if (entry.resolved) names.push_back(name);
    return names;
}

const Node& Catalog::Base(const Node& name) {
    const Node* base = Find(name.Text());
    if (!base && kind == "scenes") base = Of("prefabs").Find(name.text);
    if (!base) name.Fail(Concat("cannot extend '", name.text, "': there is no such entry"));
    return *base;
}

// Lays `written` over `target`. With {hp: 5, speed: 2} inherited and {hp: 9} written, the result
// is hp 9 and speed 2; nested maps merge the same way, while scalars and lists replace the old
// value whole.
void Catalog::Resolve(Node& target, const Node& written) {
    // A key written with no value leaves an inherited map as it is.
    if (written.IsEmpty() && target.IsMap()) return;
    if (!written.IsMap()) {
        std::string key = std::move(target.key);
        target = written;
        target.key = std::move(key);
        return;
    }
    const Node* bases = written.Find("extends");
    // An `extends` drops what the target had inherited so far and starts from the named bases.
    if (bases || !target.IsMap()) target = {.kind = Node::Kind::Map, .key = target.key};
    if (bases && !bases->IsList()) Resolve(target, Base(*bases));
    // Later bases override earlier ones. A base comes from `Find` with its own `extends` already
    // worked in and left out, so merging it does not start the target over.
    if (bases && bases->IsList())
        for (const Node& name : bases->items) Resolve(target, Base(name));
    // Set after the bases, whose own file and line would otherwise remain.
    target.file = written.file;
    target.line = written.line;

    KeyIndex keys;  // Of the target's own entries, which may be many thousands of children.
    for (const Node& entry : written.items) {
        if (&entry == bases) continue;
        std::string_view key = entry.key;
        Node& holder = target.key == "children" ? ChildrenAlong(target, keys, key, entry) : target;
        Node* old = &holder == &target ? keys.Find(target, key) : FindIn(holder, key);
        if (entry.text != "remove") {
            holder.kind = Node::Kind::Map;
            Resolve(old ? *old : holder.items.emplace_back(Node{.key = std::string(key)}), entry);
        } else if (old) {
            holder.items.erase(holder.items.begin() + (old - holder.items.data()));
            // Erasing shifts the later items, so the indexed positions no longer hold.
            keys.Forget();
        } else {
            entry.Fail(Concat("there is no '", key, "' to remove"));
        }
    }
}

}  // namespace cinder
