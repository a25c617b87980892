#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/node.h"

namespace cinder {

/// The named entries of one kind of content: every top-level key of every YAML file under `content/<kind>/`.
/// An entry is parsed when first asked for. Wherever a map says `extends: Other` (or a list of others), it is laid
/// over that entry: maps merge, anything else replaces, and the value `remove` drops a key.
class Catalog {
public:
    /// The running engine's catalog of a kind: "prefabs", "figures", "sounds", ...
    static Catalog& Of(std::string_view kind);

    explicit Catalog(std::string kind) : kind(std::move(kind)) {}

    bool Has(std::string_view name) const { return entries.contains(name); }
    /// Whether it has the name, or numbered entries of which it is the stem ("Coin1" or "Coin01" for "Coin").
    bool HasOrNumbered(std::string_view name) const;
    /// The entry with its `extends` resolved, or null. It lives as long as the engine. Bad content throws.
    const Node* Find(std::string_view name);
    const Node& Get(std::string_view name);
    /// All names, sorted; or only those from files whose path contains the given text.
    std::vector<std::string> Names(std::string_view fromFile = {}) const;
    /// The names of the entries read so far, sorted.
    std::vector<std::string> ReadNames() const;

    /// Adds the entries of one file's text. Tests use it for fixtures, which may replace real entries.
    void AddText(const std::string& text, std::string_view file, bool mayReplace = false);
    /// Adds the entries of a file on disk, `file` being its name in messages. Each is read again when first asked
    /// for, so that what is never asked for takes no memory.
    void AddFile(const std::string& path, std::string_view file);
    /// Drops an entry, so that a test can stand for content without it.
    void Remove(std::string_view name);

private:
    /// A file the entries' texts are read again from, as it was when added.
    struct OnDisk {
        std::string path;
        std::uintmax_t size;
        std::filesystem::file_time_type written;
    };
    struct Entry {
        std::string text;  ///< Unless it is on disk.
        const char* file = "";
        int line = 0;
        bool resolving = false, resolved = false;
        const OnDisk* path = nullptr;  ///< Where its text lies on disk, if it does, and which bytes.
        std::size_t from = 0, size = 0;
        Node node;
    };

    void Add(const std::string& text, std::string_view file, bool mayReplace, const OnDisk* path);
    std::string TextOf(const Entry& entry) const;

    void Resolve(Node& target, const Node& written);
    const Node& Base(const Node& name);

    std::string kind;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<Node> replaced;  ///< Scripts may still point into these.
    std::deque<OnDisk> paths;    ///< Of the files added from disk.
};

}  // namespace cinder
