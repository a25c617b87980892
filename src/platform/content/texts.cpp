/*
 * Reads numbered pages of text from YAML tables and hands out pointers to single texts. `Find` and
 * `Check` go through one shared `Parsed` service, which loads a table at first use, checks it
 * whole and then keeps it. Lookups rest on that check and index into a page without testing its
 * shape again. `Tables` looks at the folder alone and parses nothing.
 */
#include "platform/content/texts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

#include "platform/content/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "platform/engine/service.h"

namespace cinder::Texts {
namespace {

namespace fs = std::filesystem;

/// A table is read whole the first time a page of it is wanted, and a fault anywhere in it is told then.
void CheckPages(const Node& table) {
    if (!table.IsMap()) table.Fail(table.IsEmpty() ? "the table has no pages" : "a table is a map of numbered pages");
    for (const Node& page : table.items) {
        int number = 0;
        // `from_chars` stops at the first character that does not fit, so "7a" gives 7 with `end`
        // before the "a"; hence the test of `end` beside `error`.
        const auto [end, error] = std::from_chars(page.key.data(), page.key.data() + page.key.size(), number);
        // Pages are found by their number written plainly: "07" would never be.
        if (error != std::errc() || end != page.key.data() + page.key.size() || std::to_string(number) != page.key)
            page.Fail(Concat("'", page.key, "' is not a page number"));
        if (!page.IsList() || std::ssize(page.items) != kLanguages)
            page.Fail(Concat("a page holds ", kLanguages, " texts, one for each language, not ",
                             page.IsList() ? std::to_string(page.items.size()) : page.Shown()));
        // Called for its throw alone: `Find` reads the member `text` directly, so a list in place
        // of a text must be caught here.
        for (const Node& text : page.items) text.Text();
    }
}

class Parsed final : public Service {
public:
    const Node& Get(std::string_view table) {
        if (const auto found = parsed.find(table); found != parsed.end()) return found->second;
        const std::string file = Concat("content/texts/", table, ".yaml");
        const std::string path = Concat(Settings().contentPath, "/texts/", table, ".yaml");
        std::error_code absent;
        if (!fs::is_regular_file(path, absent)) throw Error(Concat(file, ": there is no such file"));
        Node node = ParseYaml(ReadFile(path), file);
        CheckPages(node);
        // Stored after the check, so a faulty table is not kept, and the next request for it reads
        // the file and throws again.
        return parsed.emplace(table, std::move(node)).first->second;
    }

private:
    // A `std::map` leaves its nodes in place as it grows, so the pointers given out by `Find`
    // outlast the loading of further tables.
    std::map<std::string, Node, std::less<>> parsed;
};

}  // namespace

const std::string* Find(std::string_view table, int page, int column) {
    if (column < 0 || column >= kLanguages) throw Error(Concat("there is no language ", column));
    const Node* entry = Shared<Parsed>().Get(table).Find(std::to_string(page));
    return entry ? &entry->items[column].text : nullptr;
}

std::vector<std::string> Tables() {
    std::vector<std::string> names;
    std::error_code absent;
    // With an error code given, a missing folder yields an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(fs::path(Settings().contentPath) / "texts", absent))
        if (entry.path().extension() == ".yaml") names.push_back(entry.path().stem().string());
    std::ranges::sort(names);
    return names;
}

void Check(std::string_view table) { Shared<Parsed>().Get(table); }

}  // namespace cinder::Texts
