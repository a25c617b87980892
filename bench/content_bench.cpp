// The content's reader beside a general event parser that builds the same trees, on every content text and on the
// texts that the longest scene load reads.
#include <benchmark/benchmark.h>
#include <libfyaml.h>
#include <yaml.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "game/game.h"
#include "game/names/names.h"
#include "platform/content/catalog.h"
#include "platform/content/content_path.h"
#include "platform/content/node.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "platform/engine/name.h"

namespace cinder {
namespace {

namespace fs = std::filesystem;

/// Builds our `Node` tree from the event parser's events in one pass, with the refusals of our own reader.
class EventReader {
public:
    // The parser keeps a pointer into `text` and copies nothing, so the text must outlive the
    // reader.
    EventReader(const std::string& text, const char* file, int firstLine) : file(file), firstLine(firstLine) {
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~EventReader() { yaml_parser_delete(&parser); }
    // The parser frees its buffers in the destructor, and a copied reader would free them a second
    // time.
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;

    // Pulls events until the stream ends. Starts push onto `open`, ends pop from it, and each
    // finished node goes through `Place` to its parent, or to `built` when nothing is open. A text
    // with no document gives a root that has only its file and line.
    Node Document() {
        Node root{.file = file, .line = firstLine};
        int documents = 0;
        for (bool done = false; !done;) {
            yaml_event_t event;
            // A failed parse leaves no event to free, so this refusal can be thrown outside the
            // `try` below.
            if (!yaml_parser_parse(&parser, &event))
                FailAt(static_cast<int>(parser.problem_mark.line),
                       parser.problem ? parser.problem : "the text cannot be read");
            const int line = static_cast<int>(event.start_mark.line);
            // An event owns heap memory, and any case may throw through `FailAt`. The event is
            // freed on both ways out.
            try {
                switch (event.type) {
                    case YAML_STREAM_END_EVENT: done = true; break;
                    case YAML_DOCUMENT_START_EVENT:
                        if (event.data.document_start.version_directive ||
                            event.data.document_start.tag_directives.start)
                            FailAt(line, "'%' is not used in content");
                        // A second document is refused as soon as it starts, so `built` holds one
                        // root at most.
                        if (++documents > 1) FailAt(line, "expected the end of the text");
                        break;
                    case YAML_MAPPING_START_EVENT:
                        CheckTag(event.data.mapping_start.tag, line);
                        Open(Node::Kind::Map, line, event.data.mapping_start.anchor);
                        break;
                    case YAML_SEQUENCE_START_EVENT:
                        CheckTag(event.data.sequence_start.tag, line);
                        Open(Node::Kind::List, line, event.data.sequence_start.anchor);
                        break;
                    case YAML_MAPPING_END_EVENT:
                    // The library's starts and ends are balanced, so an end belongs to the
                    // container opened last, whichever kind it is.
                    case YAML_SEQUENCE_END_EVENT: Close(); break;
                    case YAML_SCALAR_EVENT: Scalar(event, line); break;
                    case YAML_ALIAS_EVENT: Alias(reinterpret_cast<const char*>(event.data.alias.anchor), line); break;
                    default: break;
                }
            } catch (...) {
                yaml_event_delete(&event);
                throw;
            }
            yaml_event_delete(&event);
        }
        if (!built.empty()) {
            root = std::move(built.front());
            // The root is given the text's first line, even where blank lines or comments come
            // before its first node. `Same` compares lines, so this counts.
            root.line = firstLine;
        }
        return root;
    }

private:
    // The limit covers copies made by aliases as well as nodes written out, since a short text of
    // aliases to aliases can multiply into a huge tree.
    static constexpr int kMostNodes = 1'000'000;
    // A map or list whose end has not been met. In a map, `hasKey` tells whether the next node is
    // a value or a key.
    struct Container {
        Node node;
        std::string anchor;
        std::string key;  ///< A map's key whose value is awaited.
        int keyLine = 0;
        bool hasKey = false;
        KeyIndex keys;
    };

    // `at` counts from 0 within the text, as the events do. Passing a line that already includes
    // `firstLine` would add it twice.
    [[noreturn]] void FailAt(int at, std::string_view cause) const {
        throw Error(Concat(file, ":", firstLine + at, ": ", cause));
    }
    void CheckTag(const yaml_char_t* tag, int line) const {
        if (tag) FailAt(line, "'!' is not used in content");
    }
    // Counts the node before making it: the millionth passes and the next is refused.
    Node Make(Node::Kind kind, int line) {
        if (++nodes > kMostNodes) FailAt(line, "nested too deeply");
        return Node{.kind = kind, .file = file, .line = firstLine + line};
    }

    void Open(Node::Kind kind, int line, const yaml_char_t* anchor) {
        // A map or list has turned up where the enclosing map awaits a key.
        if (!open.empty() && open.back().node.IsMap() && !open.back().hasKey)
            FailAt(line, "a key must be a plain text");
        // Tested before the push, so 65 containers may be open at once and the 66th is refused.
        if (open.size() > 64) FailAt(line, "nested too deeply");
        open.push_back({.node = Make(kind, line), .anchor = anchor ? reinterpret_cast<const char*>(anchor) : ""});
        // The name is known from here, but has no tree until `Close`. An alias inside its own
        // container, as in `&x [*x]`, finds the empty value and is refused.
        if (anchor) anchors[open.back().anchor] = std::nullopt;
    }
    void Close() {
        Node node = std::move(open.back().node);
        const std::string anchor = std::move(open.back().anchor);
        // The container is popped before `Place` runs, since `Place` takes the back of `open` as
        // the parent.
        open.pop_back();
        // The copy is kept before `Place` gives the node a key and its key's line, so an alias
        // elsewhere does not inherit them.
        if (!anchor.empty()) anchors[anchor] = node;
        Place(std::move(node));
    }
    void Scalar(const yaml_event_t& event, int line) {
        const auto& scalar = event.data.scalar;
        // A scalar written without a tag has one of the two implicit flags set. With neither set,
        // its tag is checked.
        CheckTag(scalar.plain_implicit || scalar.quoted_implicit ? nullptr : scalar.tag, line);
        std::string text(reinterpret_cast<const char*>(scalar.value), scalar.length);
        // In a map with no key pending, this scalar is the key. It is held in the container, and
        // no child is added until its value arrives.
        if (!open.empty() && open.back().node.IsMap() && !open.back().hasKey) {
            if (event.end_mark.line != event.start_mark.line && scalar.style != YAML_PLAIN_SCALAR_STYLE)
                FailAt(line, "a key keeps to one line");
            if (scalar.style == YAML_PLAIN_SCALAR_STYLE && IsNullText(text)) FailAt(line, "a key must be a plain text");
            if (scalar.anchor)
                anchors[reinterpret_cast<const char*>(scalar.anchor)] = Number(Make(Node::Kind::Scalar, line), text);
            open.back().key = std::move(text);
            open.back().keyLine = line;
            open.back().hasKey = true;
            return;
        }
        // Only a plain null text makes an empty node. The same text in quotes remains a scalar.
        Node node = scalar.style == YAML_PLAIN_SCALAR_STYLE && IsNullText(text)
                        ? Make(Node::Kind::Empty, line)
                        : Number(Make(Node::Kind::Scalar, line), text);
        if (scalar.anchor) anchors[reinterpret_cast<const char*>(scalar.anchor)] = node;
        Place(std::move(node));
    }
    // Puts a full copy of the anchored tree where the alias stands, or takes its text when a key
    // is awaited.
    void Alias(const char* name, int line) {
        const auto found = anchors.find(name);
        if (found == anchors.end()) FailAt(line, Concat("there is no anchor '", name, "'"));
        if (!found->second) FailAt(line, "nested too deeply");
        // The copy is charged at its full size: an alias to a list of nine scalars adds 10. Both
        // the count so far and a kept tree are within the limit, so the sum is at most two million
        // and fits an `int`.
        nodes += Count(*found->second);
        if (nodes > kMostNodes) FailAt(line, "nested too deeply");
        if (!open.empty() && open.back().node.IsMap() && !open.back().hasKey) {
            open.back().key = found->second->text;
            open.back().keyLine = line;
            open.back().hasKey = true;
            return;
        }
        Place(Node(*found->second));
    }
    // Hands a finished node to the innermost open container. A map must have its key pending by
    // now, which `Open`, `Scalar` and `Alias` see to.
    void Place(Node node) {
        if (open.empty()) {
            built.push_back(std::move(node));
            return;
        }
        Container& holder = open.back();
        if (holder.node.IsList()) {
            holder.node.items.push_back(std::move(node));
            return;
        }
        // A repeated key is noticed once its value is complete, but reported at the key's line.
        // The check needs `holder.key`, so it comes before the move below.
        if (holder.keys.Find(holder.node, holder.key))
            FailAt(holder.keyLine, Concat("'", holder.key, "' is given twice"));
        node.key = std::move(holder.key);
        node.line = firstLine + holder.keyLine;
        holder.node.items.push_back(std::move(node));
        holder.hasKey = false;
    }

    static Node Number(Node node, std::string& text) {
        HoldText(node, std::move(text));
        return node;
    }
    // The node itself and everything beneath it, so a lone scalar counts as 1.
    static int Count(const Node& node) {
        int count = 1;
        for (const Node& item : node.items) count += Count(item);
        return count;
    }

    yaml_parser_t parser;
    const char* file;
    int firstLine;
    int nodes = 0;
    // The path from the root to the innermost container. Only the last one receives nodes.
    std::vector<Container> open;
    std::vector<Node> built;
    // An empty value marks a container still being read. A name used again replaces the earlier
    // tree for the aliases that follow.
    std::map<std::string, std::optional<Node>, std::less<>> anchors;
};

Node ReadByEvents(const std::string& text, const char* file, int firstLine) {
    return EventReader(text, file, firstLine).Document();
}

/// One text the game parses on its own: a catalogue entry, or a whole table of texts.
struct Text {
    std::string kind, name, text;
    const char* file;
    int line;
};

/// Every content text, cut as the catalogue and the tables cut them.
std::vector<Text> ContentTexts() {
    const fs::path root = DefaultContentPath();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    // A directory is walked in no set order. Sorting makes each run parse the texts in the same
    // one.
    std::ranges::sort(files);
    std::vector<Text> texts;
    for (const fs::path& path : files) {
        const fs::path relative = path.lexically_relative(root);
        // The first folder under the root: `scenes/a/b.yaml` gives `scenes`.
        const std::string kind = relative.begin()->string();
        // Each `Text` keeps this pointer long after the path's string is gone. The cutting below
        // also compares it to tell one file from the next.
        const char* file = Intern((fs::path("content") / relative).string());
        const std::string whole = ReadFile(path.string());
        if (kind == "texts") {
            texts.push_back({kind, relative.stem().string(), whole, file, 1});
            continue;
        }
        int number = 0;
        for (std::string_view rest = whole; !rest.empty();) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            // The last line may lack its line break. For a final `a: 1`, `line.size() + 1` is 5
            // with only 4 characters left, and removing more than there are is undefined.
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            ++number;
            // An entry starts at a line whose first character is none of these. Indented lines,
            // comments, list items and closing brackets stay with the entry above.
            if (!line.empty() && std::string_view(" \t\r#-]}").find(line[0]) == std::string_view::npos) {
                std::string_view name = line.substr(0, line.find(':'));
                // A quoted name loses its quotes, so `"10":` is filed under `10`.
                if (name.size() > 2 && (name[0] == '"' || name[0] == '\'')) name = name.substr(1, name.size() - 2);
                texts.push_back({kind, std::string(name), "", file, number});
            }
            // Lines before a file's first entry are dropped: the last text then belongs to another
            // file, or there is none. The entry's own first line is added here too, so its text
            // starts at `number`.
            if (!texts.empty() && texts.back().file == file) texts.back().text.append(line).push_back('\n');
        }
    }
    return texts;
}

// Children are compared in order, so two maps with the same entries in another order differ.
bool Same(const Node& a, const Node& b) {
    if (a.kind != b.kind || a.key != b.key || a.text != b.text || a.isNumber != b.isNumber || a.line != b.line ||
        std::string_view(a.file) != b.file || a.items.size() != b.items.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!Same(a.items[i], b.items[i])) return false;
    return true;
}

using Reader = std::function<Node(const std::string&, const char*, int)>;

/// Each reader's fastest pass over the texts, in ms, the readers taking turns: the pass least disturbed by the rest
/// of the machine, with the same disturbance open to each.
std::vector<double> ParseMs(const std::vector<const Text*>& texts, const std::vector<Reader>& readers) {
    std::vector<double> best(readers.size(), 1e9);
    for (int pass = 0; pass < 15; ++pass)
        for (std::size_t reader = 0; reader < readers.size(); ++reader) {
            const auto start = std::chrono::steady_clock::now();
            // Each tree is also destroyed within the timed loop, so a reader's time includes
            // freeing what it built.
            for (const Text* text : texts)
                benchmark::DoNotOptimize(readers[reader](text->text, text->file, text->line));
            best[reader] =
                std::min(best[reader],
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    return best;
}

const Reader kOurs = [](const std::string& text, const char* file, int line) { return ParseYaml(text, file, line); };
const Reader kEvents = ReadByEvents;

using Read = std::set<std::pair<std::string, std::string>>;

// These kinds are spelt as the content's folders are, so a pair found here can be looked up among
// the texts. The `texts` tables are not among them.
Read ReadSoFar() {
    Read reads;
    for (const char* kind : {"scenes", "prefabs", "art", "figures", "clips", "sounds", "palette"})
        for (const std::string& name : Catalog::Of(kind).ReadNames()) reads.emplace(kind, name);
    return reads;
}

/// A load of a campaign, and the entries it was the first to read.
struct Load {
    std::string label;
    double ms = 0;
    Read reads;
};

/// A campaign's scenes in a player's order, as the scene loads' row takes them: its longest load, and the load that
/// read the most content.
std::pair<Load, Load> CampaignLoads(const std::map<std::pair<std::string, std::string>, std::size_t>& sizes) {
    std::vector<SceneName> campaign{scene::TitleScene, scene::MenuScene};
    for (int stage = 1; stage <= 42; ++stage)
        campaign.insert(campaign.end(), {SceneName::From(Concat(stage)), scene::MenuScene});
    // That makes 2 + 42 × 2 + 1 = 87 loads.
    campaign.push_back(SceneName("Ending"));
    Engine engine(GameRegistry(), {.printLog = false});
    Load longest, heaviest;
    std::size_t heaviestBytes = 0;
    Read before;
    for (std::size_t load = 0; load < campaign.size(); ++load) {
        const auto start = std::chrono::steady_clock::now();
        engine.LoadScene(campaign[load]);
        engine.Step();
        // The clock is read here, before the catalogue is asked for its names, so that the
        // bookkeeping stays out of the load's time.
        Load made{.label = Concat(campaign[load].Text(), ", load ", load + 1),
                  .ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()};
        Read after = ReadSoFar();
        // Both sets are sorted, as `set_difference` requires. What remains is what was not yet
        // read at the previous snapshot.
        std::ranges::set_difference(after, before, std::inserter(made.reads, made.reads.end()));
        std::size_t bytes = 0;
        for (const auto& read : made.reads)
            if (const auto found = sizes.find(read); found != sizes.end()) bytes += found->second;
        // `made` is copied here and may be moved from on the next line, so the order matters. On a
        // tie the earlier load stays.
        if (bytes > heaviestBytes) heaviestBytes = bytes, heaviest = made;
        if (made.ms > longest.ms) longest = std::move(made);
        before = std::move(after);
        for (int step = 0; step < kStepsPerSecond; ++step) engine.Step();
    }
    return {longest, heaviest};
}

/// The library's events alone, with no tree built: the least that reading through it can cost.
void EventsAlone(const std::string& text) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // A text that the library refuses ends the loop early, without an error.
    for (yaml_event_t event; yaml_parser_parse(&parser, &event);) {
        // Noted before the event is deleted, since deleting clears it.
        const bool end = event.type == YAML_STREAM_END_EVENT;
        yaml_event_delete(&event);
        if (end) break;
    }
    yaml_parser_delete(&parser);
}

/// The same for the YAML 1.2 parser, with each scalar's text, which it makes only when asked.
void FullEventsAlone(const std::string& text) {
    const fy_parse_cfg config{.search_path = "", .flags = FYPCF_QUIET, .userdata = nullptr, .diag = nullptr};
    fy_parser* parser = fy_parser_create(&config);
    fy_parser_set_string(parser, text.data(), text.size());
    // A null event means the stream has ended or could not be parsed further.
    while (fy_event* event = fy_parser_parse(parser)) {
        if (event->type == FYET_SCALAR) {
            std::size_t length = 0;
            benchmark::DoNotOptimize(fy_token_get_text(event->scalar.value, &length));
        }
        fy_parser_event_free(parser, event);
    }
    fy_parser_destroy(parser);
}

/// Over every content text (`texts`, `kb` in all): `ours_ms` and `events_ms` are the two readers making trees,
/// `events_alone_ms` and `full_events_alone_ms` the two libraries' event parsers making no tree, and `ratio` the
/// event reader's time over ours. `longest_*` is the same over the texts that the longest load of a campaign read
/// first, `heaviest_*` over those of the load that read the most. `differing` counts texts whose trees or lines
/// differ, or that one reader refuses.
void ContentReaders(benchmark::State& state) {
    // `all`, and `read` further down, point into this vector, so it must stay unchanged while they
    // are in use.
    const std::vector<Text> texts = ContentTexts();
    std::vector<const Text*> all;
    std::map<std::pair<std::string, std::string>, std::size_t> sizes;
    double bytes = 0;
    int differing = 0;
    for (const Text& text : texts) {
        all.push_back(&text);
        sizes[{text.kind, text.name}] = text.text.size();
        bytes += static_cast<double>(text.text.size());
        try {
            // Compared once, before any timing. A refusal by either reader is caught below and
            // counts the text once.
            if (!Same(ParseYaml(text.text, text.file, text.line), ReadByEvents(text.text, text.file, text.line)))
                ++differing;
        } catch (const Error&) {
            ++differing;
        }
    }
    // Fits the events-only pass to the `Reader` signature. The empty node is only there to be
    // returned.
    const Reader alone = [](const std::string& text, const char*, int) {
        EventsAlone(text);
        return Node();
    };
    const Reader fullAlone = [](const std::string& text, const char*, int) {
        FullEventsAlone(text);
        return Node();
    };
    // The campaign is played once, ahead of the measured loop, as it only chooses which texts to
    // time.
    const auto [longest, heaviest] = CampaignLoads(sizes);
    for (auto _ : state) {
        state.counters["texts"] = static_cast<double>(all.size());
        state.counters["kb"] = bytes / 1024;
        state.counters["differing"] = differing;
        // The order of the readers here fixes what `whole[0]` to `whole[3]` mean.
        const std::vector<double> whole = ParseMs(all, {kOurs, kEvents, alone, fullAlone});
        state.counters["ours_ms"] = whole[0];
        state.counters["events_ms"] = whole[1];
        state.counters["events_alone_ms"] = whole[2];
        state.counters["full_events_alone_ms"] = whole[3];
        // Above 1, our reader is the faster: 30 ms against 20 ms gives 1.5.
        state.counters["ratio"] = whole[1] / whole[0];
        for (const auto& [name, load] : {std::pair("longest", &longest), std::pair("heaviest", &heaviest)}) {
            std::vector<const Text*> read;
            for (const Text& text : texts)
                if (load->reads.contains({text.kind, text.name})) read.push_back(&text);
            const std::vector<double> ms = ParseMs(read, {kOurs, kEvents});
            state.counters[Concat(name, "_load_ms")] = load->ms;
            state.counters[Concat(name, "_texts")] = static_cast<double>(read.size());
            state.counters[Concat(name, "_ours_ms")] = ms[0];
            state.counters[Concat(name, "_events_ms")] = ms[1];
        }
        state.SetLabel(Concat(longest.label, "; ", heaviest.label));
    }
}
// One iteration is enough, as `ParseMs` repeats its passes itself and the figures are in the
// counters.
BENCHMARK(ContentReaders)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cinder
