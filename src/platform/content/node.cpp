/*
 * Turns YAML text into a tree of Node values and gives checked access to that tree. ParseYaml
 * deals with byte-order marks and hands the text to a Parser, whose Document descends recursively:
 * Block chooses between a list, a map and an inline value, and Value leads back into Block for
 * what is nested. The parse methods share one cursor, made of at, lineStart and line, which Save
 * and Restore put back after a look ahead. Errors are thrown with file and line, and readers such
 * as Int and List throw in the same form when a node has the wrong kind.
 */
#include "platform/content/node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/engine/error.h"
#include "platform/engine/name.h"

namespace cinder {
namespace {

// The content's own YAML: block and flow maps and lists, plain and quoted scalars, literal and folded blocks,
// comments, anchors and aliases. Tags, directives, several documents and complex keys are refused. A general
// parser spent most of a scene load scanning the art's path data one rule at a time.
bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto first = static_cast<unsigned char>(text[at]);
        // The first byte gives the length: 0xC3 starts two bytes. A stray continuation byte such
        // as 0x80 gets size 0, as do 0xC0, 0xC1 and 0xF5 upward, which can start no valid
        // sequence.
        const std::size_t size = first < 0x80                    ? 1
                                 : first >= 0xC2 && first < 0xE0 ? 2
                                 : first >= 0xE0 && first < 0xF0 ? 3
                                 : first >= 0xF0 && first < 0xF5 ? 4
                                                                 : 0;
        if (size == 0 || at + size > text.size()) return false;
        // The shifted mask keeps the payload bits of the first byte. For C3 A9 it is 0x1F, which
        // leaves 3, and the next byte makes 3 << 6 | 0x29, that is 0xE9.
        unsigned code = size == 1 ? first : first & (0x7F >> size);
        for (std::size_t next = 1; next < size; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte & 0xC0) != 0x80) return false;
            code = code << 6 | (byte & 0x3F);
        }
        // Overlong forms, surrogates and what lies past the last code point.
        if ((size == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
            (size == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        at += size;
    }
    return true;
}

// Reads one text once: the cursor, the node count and the anchors are not reset. The text is held
// as a view and must outlive the parser; the nodes keep the file pointer, so the name must outlive
// them.
class Parser {
public:
    Parser(std::string_view text, const char* file, int firstLine) : text(text), file(file), firstLine(firstLine) {}

    Node Document() {
        // Read as the end of the text, it would drop the rest of the file unseen.
        if (const std::size_t nul = text.find('\0'); nul != text.npos)
            FailAt(static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')),
                   "a NUL byte has no place in content");
        // A text of nothing but comments and empty lines returns this node as it is.
        Node root{.file = file, .line = firstLine};
        if (const int column = NextContent(); column >= 0) {
            // The indent of -1 lets a top-level text go on over lines that start at column 0.
            root = Block(column, -1, 0);
            root.line = firstLine;
            if (NextContent() >= 0) Fail("expected the end of the text");
        }
        return root;
    }

private:
    // The depth limit bounds how far the parse methods call one another, and with that the stack
    // they use.
    static constexpr int kDeepest = 64, kMostNodes = 1'000'000;  // An alias can multiply a few lines without end.
    static constexpr std::string_view kTooMany = "holds more than a million values, which is more than content may";

    [[noreturn]] void Fail(std::string_view cause) const { FailAt(line, cause); }
    [[noreturn]] void FailAt(int at, std::string_view cause) const {
        throw Error(Concat(file, ":", firstLine + at, ": ", cause));
    }

    // The end of the text reads as '\0', so scanning loops need no length test. Document has
    // refused real NUL bytes before, so the two cannot be confused.
    char Peek(std::size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
    bool AtLineEnd() const { return Peek() == '\0' || Peek() == '\n' || (Peek() == '\r' && Peek(1) == '\n'); }
    // The end of the text counts as blank, so a dash or colon that is the very last character
    // still works as a mark.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; }
    // Counted in bytes from the start of the line, not in characters.
    int Column() const { return static_cast<int>(at - lineStart); }

    // Expects to stand on a line break. "\r\n" is passed as one, and lineStart and line move along
    // so that Column and error lines stay right.
    void NewLine() {
        if (Peek() == '\r') ++at;
        ++at;
        ++line;
        lineStart = at;
    }
    void SkipSpaces() {
        while (Peek() == ' ' || Peek() == '\t') ++at;
    }
    /// Skips spaces and a comment up to the end of the line; fails on anything else.
    void EndLine() {
        SkipSpaces();
        if (Peek() == '#')
            while (!AtLineEnd()) ++at;
        if (!AtLineEnd()) Fail(Concat("unexpected '", Peek(), "'"));
    }
    /// Moves to the next text that is not space, comment or empty line, and gives its column, or -1 at the end.
    int NextContent() {
        for (;;) {
            SkipSpaces();
            if (Peek() == '#')
                while (!AtLineEnd()) ++at;
            // Tested before AtLineEnd, which is also true at the end of the text: NewLine would
            // then step past the end again and again.
            if (Peek() == '\0') return -1;
            if (!AtLineEnd()) {
                CheckIndentation();
                return Column();
            }
            NewLine();
        }
    }

    /// Every YAML tool refuses a tab in a line's indentation, and would read the line's place otherwise than we do.
    void CheckIndentation() const {
        // Only the indentation is looked at: a long line holds many values, each checked here.
        const std::string_view lead = text.substr(lineStart, at - lineStart);
        // When all before the cursor is blank, this is the first thing on its line. Later values
        // on the line have other text before them and pass.
        if (lead.find_first_not_of(" \t") == lead.npos && lead.find('\t') != lead.npos)
            Fail("a tab cannot indent a line; indent with spaces");
    }

    Node Make(Node::Kind kind, int at) {
        if (++nodes > kMostNodes) FailAt(at, kTooMany);
        return Node{.kind = kind, .file = file, .line = firstLine + at};
    }
    void CheckDepth(int depth) const {
        if (depth > kDeepest) Fail("nested too deeply");
    }

    // A '#' inside a word, as in a#b, is text.
    bool AtComment() const { return Peek() == '#' && (at == 0 || IsBlank(text[at - 1])); }
    bool StartsItem() const { return Peek() == '-' && IsBlank(Peek(1)); }
    /// Whether the line holds a key and its colon from here on.
    bool StartsKey() {
        // This is a look ahead: each way out restores the cursor. An anchor is stepped over
        // without being recorded, which is left to Key.
        const Position start = Save();
        if (Peek() == '&') {
            while (!IsBlank(Peek())) ++at;
            SkipSpaces();
        }
        // These signs open a value, so a line such as {a: 1} goes to Inline in spite of its colon.
        if (std::string_view("[{*&|>").find(Peek()) != std::string_view::npos) return Restore(start), false;
        bool key = false;
        if (Peek() == '"' || Peek() == '\'') {
            // A broken quoted text just means that there is no key here. When Block asked, it
            // reads the same text again through Inline, and the error comes out there.
            try {
                Quoted();
                SkipSpaces();
                // A quoted key needs no blank after its colon, so "a":1 counts as a key, while a:1
                // without quotes is plain text.
                key = Peek() == ':';
            } catch (const Error&) {
            }
        } else {
            for (; !AtLineEnd(); ++at)
                if ((Peek() == ':' && IsBlank(Peek(1))) || AtComment()) break;
            key = Peek() == ':';
        }
        Restore(start);
        return key;
    }

    /// The node that starts here, at `column`, inside a block indented by `indent`.
    Node Block(int column, int indent, int depth) {
        CheckDepth(depth);
        // Items are tested first, because "- a: 1" would pass for a key as well.
        if (StartsItem()) return List(column, depth);
        if (StartsKey()) return Map(column, depth);
        // Inline gets the parent's indent, not the column: a text's further lines need to be
        // deeper than the parent, not deeper than its own first line.
        return Inline(indent, depth);
    }

    Node List(int column, int depth) {
        Node list = Make(Node::Kind::List, line);
        for (;;) {
            const int itemLine = line;
            ++at;
            Node item = Value(column, depth + 1, true);
            // A null written on the line below its dash is placed at the dash's line.
            if (item.IsEmpty()) item.line = firstLine + itemLine;
            list.items.push_back(std::move(item));
            const int next = NextContent();
            // The end of the text gives -1, which is below any column and so ends the list as a
            // smaller indentation does.
            if (next < column) break;
            if (next > column || !StartsItem()) {
                // Other text at the list's column may be the next key of the map that holds the
                // list, as b is in "a:", "- 1", "b: 2". The list ends and the map goes on.
                if (next == column) break;
                Fail("expected a list item at its list's indentation");
            }
        }
        return list;
    }

    Node Map(int column, int depth) {
        Node map = Make(Node::Kind::Map, line);
        // Kept for the whole map, so that Add need not walk all earlier keys of a long map for
        // each new one.
        KeyIndex keys;
        for (;;) {
            const int keyLine = line;
            std::string key = Key();
            SkipSpaces();
            if (Peek() != ':') Fail("expected ':' after a key");
            ++at;
            Node value = Value(column, depth + 1, false);
            Add(map, std::move(key), std::move(value), keyLine, keys);
            const int next = NextContent();
            // A dash at the map's own column cannot be a key. The map ends and the caller judges
            // the line.
            if (next < column || (next == column && StartsItem())) break;
            if (next > column) Fail("a key is indented more than the ones before it");
            if (!StartsKey()) Fail("expected a key and ':'");
        }
        return map;
    }

    void Add(Node& map, std::string key, Node value, int keyLine, KeyIndex& keys) const {
        // Quotes are gone by now, so a quoted "null" is refused as a key like a bare one.
        if (IsNullText(key)) FailAt(keyLine, "a key must be a plain text");
        if (!IsUtf8(key)) FailAt(keyLine, "a key must be UTF-8 text");
        // Looked up before the value is appended, so the key is compared with the earlier ones and
        // not with itself.
        if (keys.Find(map, key)) FailAt(keyLine, Concat("'", key, "' is given twice"));
        value.key = std::move(key);
        // The value takes its key's line, even where it starts further down, so messages about it
        // point to the key.
        value.line = firstLine + keyLine;
        map.items.push_back(std::move(value));
    }

    std::string Key() {
        const std::string anchor = Anchor();
        std::string key;
        if (Peek() == '"' || Peek() == '\'') {
            const int keyLine = line;
            key = Quoted();
            // Quoted folds over line breaks by itself, so a key that runs on is caught afterwards.
            if (line != keyLine) FailAt(keyLine, "a key keeps to one line");
        } else {
            CheckPlainStart();
            // The scan below has no test for the end of the line. It relies on StartsKey having
            // seen the colon, which Block and Map check before they come here.
            const std::size_t start = at;
            while (!(Peek() == ':' && IsBlank(Peek(1)))) ++at;
            key = Trimmed(text.substr(start, at - start));
        }
        // A key's text can be an alias's target: "&x a: *x" gives the key a the value a.
        if (!anchor.empty()) Remember(anchor, Scalar(key, line));
        return key;
    }

    /// What follows a key's colon or an item's dash, on this line or on the lines below.
    Node Value(int indent, int depth, bool inList) {
        CheckDepth(depth);
        SkipSpaces();
        // An anchor on the same line as the dash or colon names the whole value. On the line
        // below, in front of a key, it is read by Key and names that key.
        std::string anchor = Anchor();
        Node value;
        if (Peek() == '#' || AtLineEnd()) {
            const int valueLine = line;
            const Position here = Save();
            const int column = NextContent();
            // A map's list may stand at the map's own indentation.
            if (column > indent || (column == indent && !inList && StartsItem())) {
                value = Block(column, indent, depth);
            } else {
                // What was found belongs to an outer level, or the text is at its end. Going back
                // leaves it for the caller to find again.
                Restore(here);
                value = Make(Node::Kind::Empty, valueLine);
            }
        } else if (inList && (StartsItem() || StartsKey())) {
            // In "- a: 1" the map starts on the dash's line and takes the column of a, under which
            // its other keys must stand. After a map's colon this is not open: "a: b: 1" ends up
            // in Plain, which refuses the second colon.
            value = Block(Column(), indent, depth);
        } else {
            value = Inline(indent, depth);
        }
        Remember(anchor, value);
        return value;
    }

    std::string Anchor() {
        if (Peek() != '&') return {};
        const std::size_t start = ++at;
        while (!IsBlank(Peek())) ++at;
        std::string name(text.substr(start, at - start));
        if (name.empty()) Fail("an anchor needs a name");
        anchors[name] = std::nullopt;  // An alias inside its own anchor would never end.
        SkipSpaces();
        return name;
    }
    // Stores a full copy once the value is complete. A name given again replaces the earlier value
    // for the aliases that follow; those already read keep their copies.
    void Remember(const std::string& anchor, const Node& value) {
        if (!anchor.empty()) anchors[anchor] = value;
    }
    Node Alias() {
        const std::size_t start = ++at;
        while (!IsBlank(Peek()) && std::string_view(",]}").find(Peek()) == std::string_view::npos) ++at;
        const auto found = anchors.find(text.substr(start, at - start));
        if (found == anchors.end()) Fail(Concat("there is no anchor '", text.substr(start, at - start), "'"));
        // The name is known but its value is still being read, as in "a: &x [*x]".
        if (!found->second) Fail("nested too deeply");
        // An alias copies the whole tree, so the tree's size is charged before the copy is made.
        // Ten levels of lists, each naming the one below ten times, would otherwise grow to ten
        // thousand million values.
        nodes += Count(*found->second);
        if (nodes > kMostNodes) Fail(kTooMany);
        return *found->second;
    }
    static int Count(const Node& node) {
        // The node itself counts too: a list of two scalars gives 3.
        int count = 1;
        for (const Node& item : node.items) count += Count(item);
        return count;
    }

    /// A value on the rest of this line, which may go on below when it is text.
    Node Inline(int indent, int depth) {
        const int valueLine = line;
        const char c = Peek();
        Node value;
        if (c == '[' || c == '{') {
            value = Flow(depth);
        } else if (c == '*') {
            value = Alias();
        } else if (c == '|' || c == '>') {
            // BlockText and Plain find their own end over several lines. The other values return
            // here on one line's rest, where EndLine refuses any text that follows them.
            return BlockText(indent);
        } else if (c == '"' || c == '\'') {
            value = Scalar(Quoted(), valueLine);
        } else if (std::string_view("!%@`?").find(c) != std::string_view::npos) {
            Fail(Concat("'", c, "' is not used in content"));
        } else {
            return Plain(indent, valueLine);
        }
        EndLine();
        return value;
    }

    /// Unquoted text may not start with a sign that means something else.
    void CheckPlainStart() const {
        const char c = Peek();
        // A dash, question mark or colon is refused just before a blank, so -5 and :x are plain
        // text.
        if (std::string_view(",[]{}#&*!|>'\"%@`").find(c) != std::string_view::npos ||
            ((c == '-' || c == '?' || c == ':') && IsBlank(Peek(1))))
            Fail(Concat("unexpected '", c, "'"));
    }

    /// Unquoted text, folded over the more indented lines below it.
    Node Plain(int indent, int valueLine) {
        CheckPlainStart();
        std::string folded;
        int breaks = 0;
        for (;;) {
            const std::size_t start = at;
            while (!AtLineEnd() && !AtComment()) {
                if (Peek() == ':' && IsBlank(Peek(1))) Fail("a value cannot hold ': ' unquoted");
                ++at;
            }
            // The breaks counted in the last round join this line to the text so far. The lines
            // "one", "two", an empty one and "three" give "one two", a line break and "three".
            Fold(folded, Trimmed(text.substr(start, at - start)), breaks);
            // A comment ends the text; lines below it do not continue it.
            if (Peek() == '#') break;
            const Position here = Save();
            breaks = SkipBreaks();
            if (Peek() != '\0') CheckIndentation();
            // A line at or left of the parent's indent belongs to an outer level.
            if (Peek() == '\0' || Peek() == '#' || Column() <= indent) {
                Restore(here);
                break;
            }
        }
        return ScalarOrEmpty(std::move(folded), valueLine);
    }

    Node Scalar(std::string written, int valueLine) {
        Node scalar = Make(Node::Kind::Scalar, valueLine);
        // Plain, quoted and block texts all pass through HoldText, so a quoted "5" can be read as
        // a number too.
        HoldText(scalar, std::move(written));
        return scalar;
    }
    Node ScalarOrEmpty(std::string written, int valueLine) {
        // Used for unquoted text. Quoted and block texts go straight to Scalar, so a quoted "null"
        // stays text and "" is an empty text, not an empty node.
        if (IsNullText(written)) return Make(Node::Kind::Empty, valueLine);
        return Scalar(std::move(written), valueLine);
    }

    /// `|` keeps the lines as they are; `>` joins them with spaces. Both keep one final line break unless `-`.
    Node BlockText(int indent) {
        const int valueLine = line;
        const bool folded = Peek() == '>';
        ++at;
        char chomp = ' ';
        if (Peek() == '-' || Peek() == '+') chomp = text[at++];
        if (Peek() >= '1' && Peek() <= '9') Fail("write the block's lines without an indentation number");
        EndLine();
        std::vector<std::string_view> lines;
        // The first line that is not blank sets the block's column.
        int column = -1;
        bool lastBreak = false;  // The text may end without one.
        while (Peek() != '\0') {
            const Position here = Save();
            NewLine();
            while (Peek() == ' ') ++at;
            const std::size_t indented = at;
            SkipSpaces();
            // A line of nothing but blanks counts as empty, however long it is.
            if (AtLineEnd()) {
                lines.emplace_back();
                continue;
            }
            at = indented;  // A tab past the block's indentation is the line's own.
            if (column < 0) column = Column();
            // A first line no deeper than the parent means that the block holds nothing: after "a:
            // |" a line "b: 1" is the next key, and a is an empty text.
            if (Column() < column || column <= indent) {
                Restore(here);
                break;
            }
            // Cut at the block's column, so deeper indentation stays in the line: at column 2, a
            // line with four spaces keeps two.
            const std::size_t start = lineStart + column;
            while (!AtLineEnd()) ++at;
            lines.push_back(text.substr(start, at - start));
            lastBreak = Peek() != '\0';
        }
        std::size_t used = lines.size();
        while (used > 0 && lines[used - 1].empty()) --used;
        std::string out;
        bool lastNormal = false;
        for (std::size_t i = 0, empties = 0; i < used; ++i) {
            if (lines[i].empty()) {
                ++empties;
                continue;
            }
            // A line that is indented further than the block is not folded, and keeps the breaks
            // on both of its sides.
            const bool normal = lines[i][0] != ' ' && lines[i][0] != '\t';
            if (!folded) {
                out.append(empties, '\n');
                // While i equals empties, no line of text has come before, so there is no break
                // between lines to write.
                if (i > empties) out += '\n';
            } else if (i == empties) {
                out.append(empties, '\n');
            } else if (lastNormal && normal) {
                // The break between two normal lines becomes a space, or is dropped when empty
                // lines stand between: "a", "b", an empty line and "c" give "a b", one break and
                // "c".
                empties ? out.append(empties, '\n') : out += ' ';
            } else {
                out.append(empties + 1, '\n');
            }
            out += lines[i];
            lastNormal = normal;
            empties = 0;
        }
        if (chomp == '+') {
            out.append(lines.size() - used + (used > 0 && lastBreak), '\n');
        } else if (chomp == ' ' && used > 0 && lastBreak) {
            out += '\n';
        }
        return Scalar(std::move(out), valueLine);
    }

    /// A quoted text: "" with backslash escapes, or '' in which '' stands for '. Line breaks fold as in plain text.
    std::string Quoted() {
        const char quote = Peek();
        const int startLine = line;
        ++at;
        std::string out;
        for (;;) {
            const char c = Peek();
            if (c == '\0') FailAt(startLine, "a quoted text is not closed");
            // Tested before the closing quote, since the first of two quotes would otherwise end
            // the text. 'it''s' gives it's.
            if (c == quote && quote == '\'' && Peek(1) == '\'') {
                out += '\'';
                at += 2;
            } else if (c == quote) {
                ++at;
                return out;
            } else if (c == '\\' && quote == '"') {
                ++at;
                // A backslash at the end of a line joins the lines: the break and the next line's
                // indentation vanish, and no space is added.
                if (AtLineEnd()) {
                    NewLine();
                    SkipSpaces();
                } else {
                    Escape(out);
                }
            } else if (AtLineEnd()) {
                while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
                const int breaks = SkipBreaks();
                // One break becomes a space; three breaks, which is two empty lines, become two.
                out += breaks > 1 ? std::string(breaks - 1, '\n') : " ";
            } else {
                out += c;
                ++at;
            }
        }
    }

    void Escape(std::string& out) {
        const char c = text[at++];
        constexpr std::pair<char, char> kSimple[] = {{'0', '\0'}, {'a', '\a'}, {'b', '\b'}, {'t', '\t'},   {'n', '\n'},
                                                     {'v', '\v'}, {'f', '\f'}, {'r', '\r'}, {'e', '\x1b'}, {' ', ' '},
                                                     {'"', '"'},  {'/', '/'},  {'\\', '\\'}};
        for (const auto& [written, meant] : kSimple)
            if (written == c) {
                out += meant;
                return;
            }
        const int digits = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 0;
        unsigned code = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + std::min(text.size(), at + digits), code, 16);
        // The scan must end exactly after the expected digits, so \x4 followed by a quote fails
        // instead of being read as a shorter number.
        if (digits == 0 || error != std::errc() || end != text.data() + at + digits)
            Fail(Concat("unknown escape '\\", c, "'"));
        at += digits;
        AppendUtf8(out, code);
    }
    // Splits the code into groups of six bits from the right. 0xE9 becomes C3 A9: 0xC0 | 3, then
    // 0x80 | 0x29.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    /// Skips spaces, line breaks and comments inside brackets.
    void FlowSpace() {
        // Columns have no meaning inside brackets, so the result is used just to notice the end of
        // the text.
        if (NextContent() < 0) Fail("a bracket is not closed");
    }

    Node Flow(int depth) {
        CheckDepth(depth);
        const bool isMap = Peek() == '{';
        const char close = isMap ? '}' : ']';
        Node node = Make(isMap ? Node::Kind::Map : Node::Kind::List, line);
        KeyIndex keys;
        ++at;
        // The closing bracket is tested after each comma, so a trailing comma adds nothing: [1,
        // 2,] holds two items.
        for (FlowSpace(); Peek() != close;) {
            if (isMap) {
                const int keyLine = line;
                const std::string anchor = Anchor();
                std::string key = Peek() == '"' || Peek() == '\'' ? Quoted() : FlowPlain(true);
                if (!anchor.empty()) Remember(anchor, Scalar(key, keyLine));
                SkipSpaces();  // The colon stands on the key's line.
                // Stays in place for a key without a value: both {a} and {a: } give a an empty
                // node.
                Node value = Make(Node::Kind::Empty, keyLine);
                if (Peek() == ':') {
                    ++at;
                    FlowSpace();
                    if (Peek() != ',' && Peek() != close) value = FlowValue(depth + 1);
                }
                Add(node, std::move(key), std::move(value), keyLine, keys);
            } else {
                node.items.push_back(FlowValue(depth + 1));
            }
            FlowSpace();
            if (Peek() == ',') {
                ++at;
                FlowSpace();
            } else if (Peek() != close) {
                // This also refuses [a: 1], where the item ends at the colon: a pair inside a list
                // needs its own braces.
                Fail(Concat("expected ',' or '", close, "'"));
            }
        }
        ++at;
        return node;
    }

    Node FlowValue(int depth) {
        CheckDepth(depth);
        std::string anchor = Anchor();
        const int valueLine = line;
        Node value;
        if (Peek() == '[' || Peek() == '{') {
            value = Flow(depth);
        } else if (Peek() == '*') {
            value = Alias();
        } else if (Peek() == '"' || Peek() == '\'') {
            value = Scalar(Quoted(), valueLine);
        } else {
            value = ScalarOrEmpty(FlowPlain(), valueLine);
        }
        Remember(anchor, value);
        return value;
    }

    /// Unquoted text inside brackets: it ends at a comma, a bracket or a key's colon, and folds over line breaks.
    std::string FlowPlain(bool isKey = false) {
        // At these signs the text is empty. As a value it becomes an empty node, so [1,,2] holds
        // three items; as a key it is refused by Add.
        if (Peek() != ',' && Peek() != ']' && Peek() != '}' && Peek() != ':') CheckPlainStart();
        std::string out;
        int breaks = 0;
        for (;;) {
            const std::size_t start = at;
            // A colon ends the text just before a blank, comma or closing bracket. So {a:1} has
            // the key a:1 without a value, while {a: 1} gives a the value 1.
            while (!AtLineEnd() && std::string_view(",[]{}").find(Peek()) == std::string_view::npos &&
                   !(Peek() == ':' &&
                     (IsBlank(Peek(1)) || std::string_view(",]}").find(Peek(1)) != std::string_view::npos)) &&
                   !AtComment())
                ++at;
            Fold(out, Trimmed(text.substr(start, at - start)), breaks);
            if (!AtLineEnd() || Peek() == '\0' || isKey) return out;  // A key keeps to one line.
            const Position here = Save();
            breaks = SkipBreaks();
            if (Peek() != '\0') CheckIndentation();
            if (Peek() == '#' || std::string_view(",[]{}:").find(Peek()) != std::string_view::npos) {
                // The sign on the lower line belongs to Flow, which skips the breaks again with
                // FlowSpace.
                Restore(here);
                return out;
            }
        }
    }

    /// Moves past line breaks and the indentation after them, and gives their number.
    int SkipBreaks() {
        int breaks = 0;
        // The '\0' test is needed because AtLineEnd holds at the end of the text too, where the
        // loop would not stop.
        for (; AtLineEnd() && Peek() != '\0'; ++breaks) {
            NewLine();
            SkipSpaces();
        }
        return breaks;
    }
    /// Adds a line of text: one line break before it reads as a space, more as one break fewer.
    static void Fold(std::string& out, std::string_view part, int breaks) {
        if (part.empty()) return;
        // The first part gets no separator, whatever breaks came before it. After that, 1 break
        // gives a space and 3 give two line breaks.
        if (!out.empty()) out += breaks > 1 ? std::string(breaks - 1, '\n') : " ";
        out += part;
    }

    static std::string_view Trimmed(std::string_view part) {
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r'))
            part.remove_suffix(1);
        return part;
    }

    // The three belong together: with at alone put back, columns and error lines would be wrong.
    // Node count and anchors are not part of it, so a look ahead must not make nodes or record
    // anchors.
    struct Position {
        std::size_t at, lineStart;
        int line;
    };
    Position Save() const { return {at, lineStart, line}; }
    void Restore(Position position) {
        std::tie(at, lineStart, line) = std::tie(position.at, position.lineStart, position.line);
    }

    std::string_view text;
    const char* file;
    int firstLine;
    // Byte offsets into the text. The line below counts from 0, and firstLine is added when a node
    // or message is made.
    std::size_t at = 0, lineStart = 0;
    int line = 0, nodes = 0;
    // A name without a value is an anchor still being read. The std::less<> lets Alias search with
    // a view, without building a string.
    std::map<std::string, std::optional<Node>, std::less<>> anchors;
};

}  // namespace

// Sets text, number and isNumber together; writing the text alone would leave the other two stale.
void HoldText(Node& scalar, std::string written) {
    scalar.text = std::move(written);
    // The pointers are taken after the move, since a short string's characters may lie inside the
    // string object itself.
    const char* end = scalar.text.data() + scalar.text.size();
    // std::from_chars takes no leading plus, so it is stepped over: +5 reads as 5.
    const auto parsed = std::from_chars(scalar.text.data() + scalar.text.starts_with('+'), end, scalar.number);
    // The whole text must be the number, so 12px stays text, as do nan and a number out of range.
    scalar.isNumber = parsed.ec == std::errc() && parsed.ptr == end && !std::isnan(scalar.number);
}

bool IsNullText(std::string_view written) {
    // Compared letter by letter: nUll is ordinary text.
    return written.empty() || written == "~" || written == "null" || written == "Null" || written == "NULL";
}

std::string WithoutByteOrderMarks(std::string_view text) {
    std::string out;
    for (std::size_t mark; (mark = text.find(kByteOrderMark)) != text.npos;
         text.remove_prefix(mark + kByteOrderMark.size()))
        out += text.substr(0, mark);
    return out += text;
}

Node ParseYaml(const std::string& text, std::string_view file, int firstLine) {
    std::string_view body = text;
    // A firstLine of 1 means that the text starts at the top of its file, where a mark is dropped
    // without a warning.
    if (firstLine == 1 && body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    // The usual case, parsed without copying the text.
    if (body.find(kByteOrderMark) == body.npos) return Parser(body, Intern(file), firstLine).Document();
    int line = firstLine;
    for (std::size_t counted = 0, mark = 0; (mark = body.find(kByteOrderMark, mark)) != body.npos;
         counted = mark, mark += kByteOrderMark.size()) {
        line += static_cast<int>(std::count(body.begin() + counted, body.begin() + mark, '\n'));
        Log::Warning(file, ": a byte-order mark at line ", line, " is read as nothing; only a file's top may hold one");
    }
    // The parser views a temporary string, which lives until this statement ends. By then Document
    // has returned nodes that hold their own texts.
    return Parser(WithoutByteOrderMarks(body), Intern(file), firstLine).Document();
}

void Node::Fail(std::string_view cause) const { throw Error(Concat(file, ":", line, ": ", cause)); }

std::string Node::Shown() const {
    switch (kind) {
        case Kind::Empty: return "nothing";
        case Kind::List: return "a list";
        case Kind::Map: return "a map";
        case Kind::Scalar: break;
    }
    return Concat("'", text, "'");
}

const std::string& Node::Text() const {
    if (!IsScalar()) Fail(Concat("expected a single value, not ", Shown()));
    return text;
}

float Node::Float() const {
    if (!isNumber) Fail(Concat("expected a number, not ", Shown()));
    return static_cast<float>(number);
}

int Node::Int() const {
    // 3.0 passes as 3 and 3.5 fails. The range is tested before the cast, because converting a
    // value that does not fit an int is undefined; it also stops infinity, which equals its own
    // floor.
    if (!isNumber || number != std::floor(number) || std::abs(number) > std::numeric_limits<int>::max())
        Fail(Concat("expected a whole number, not ", Shown()));
    return static_cast<int>(number);
}

bool Node::Bool() const {
    // Other spellings, such as yes or True, are refused.
    if (!IsScalar() || (text != "true" && text != "false")) Fail(Concat("expected true or false, not ", Shown()));
    return text == "true";
}

const std::vector<Node>& Node::List() const {
    // A key with nothing after it reads as an empty list; Map treats an empty node likewise.
    if (!IsList() && !IsEmpty()) Fail("expected a list");
    return items;
}

const std::vector<Node>& Node::Map() const {
    if (!IsMap() && !IsEmpty()) Fail("expected a map");
    return items;
}

const Node* Node::Find(std::string_view wanted) const {
    // Walks the entries in order and throws, by way of Map, when the node is neither a map nor
    // empty. The pointer leads into items and holds until they change.
    const auto found = std::ranges::find(Map(), wanted, &Node::key);
    return found == items.end() ? nullptr : &*found;
}

Node* KeyIndex::Find(Node& map, std::string_view wanted) {
    // A short map is walked faster than it is indexed.
    constexpr std::size_t kWalked = 16;
    // Anything but a map gives null here, where Node::Find would throw for a list or a scalar.
    if (!map.IsMap()) return nullptr;
    if (map.items.size() <= kWalked) return const_cast<Node*>(map.Find(wanted));
    // Indexes just the entries added since the last call: the first search at 17 entries takes in
    // all 17, the next one the newcomers. Of equal keys the first is kept, as in the walk. The
    // index must stay with one map.
    for (; indexed < map.items.size(); ++indexed) places.try_emplace(map.items[indexed].key, indexed);
    const auto found = places.find(wanted);
    return found == places.end() ? nullptr : &map.items[found->second];
}

// Needed once entries are removed or moved, or before another map is searched, since the stored
// places would then name the wrong entries.
void KeyIndex::Forget() {
    places.clear();
    indexed = 0;
}

const Node& Node::At(std::string_view wanted) const {
    const Node* entry = Find(wanted);
    // Reported at the map's own line, as the missing entry has none.
    if (!entry) Fail(Concat("'", wanted, "' is missing"));
    return *entry;
}

}  // namespace cinder
