/*
 * Parses small YAML texts with ParseYaml and checks what comes back. Texts that should be read are
 * turned into a one-line shape, so a whole tree is compared as one string. Texts that should be
 * refused are checked by the start of the error, which carries the file name and the line. The
 * last two tests build large inputs in a loop to reach the limit on the number of values, and one
 * also covers a NUL byte.
 */
#include <gtest/gtest.h>

#include "platform/content/node.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

/// A node as one line: texts in quotes with \n for a line break, numbers bare, `~` for nothing.
std::string Shape(const Node& node) {
    std::string text;
    // A line break becomes the two characters \n, so a block text still fits on one line of the
    // expected shape.
    for (char c : node.text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    switch (node.kind) {
        case Node::Kind::Empty: return "~";
        // A number is shown by its kept text, not by its value, so `+3` comes out as +3 and `-2.5`
        // as -2.5. Quotes in a shape therefore tell a text from a number.
        case Node::Kind::Scalar: return node.isNumber ? text : Concat('"', text, '"');
        case Node::Kind::List:
        case Node::Kind::Map: {
            std::string out = node.IsMap() ? "{" : "[";
            // Once an item has been added, `out` is longer than its opening bracket, and that is
            // what puts the comma before the second item and later ones.
            for (const Node& item : node.items)
                out += Concat(out.size() > 1 ? ", " : "", node.IsMap() ? item.key + ": " : "", Shape(item));
            return out + (node.IsMap() ? "}" : "]");
        }
    }
    // Reached just if `kind` holds none of the four values; each case above returns by itself.
    return "";
}

TEST(Yaml, ReadsWhatTheContentWrites) {
    const std::pair<const char*, const char*> cases[] = {
        {"a: 1\nb: [x, -2.5, +3]\nc: {d: , e}", R"({a: 1, b: ["x", -2.5, +3], c: {d: ~, e: ~}})"},
        {"a: ~\nb: null\nc:\nd: 'null'", R"({a: ~, b: ~, c: ~, d: "null"})"},
        {"a:\n  - 1\n  - - 2\n    - k: v\n      w: 3\nb:\n- same indent",
         R"({a: [1, [2, {k: "v", w: 3}]], b: ["same indent"]})"},
        {"a: one\n  two\n\n  three # note\nb: x#y, z:w", R"({a: "one two\nthree", b: "x#y, z:w"})"},
        {"keys: [0 Port, 0.3 Mop\n    torso=-30,\n  1 End]", R"({keys: ["0 Port", "0.3 Mop torso=-30", "1 End"]})"},
        {R"(a: "tab\tq\" \u00e9 \x41"
b: 'it''s'
c: "two
  lines

  and\
  joined")",
         R"({a: "tab	q" é A", b: "it's", c: "two lines\nandjoined"})"},
        {"a: |\n  <path/>\n    <deeper/>\n\n  <last/>\n\nb: x", R"({a: "<path/>\n  <deeper/>\n\n<last/>\n", b: "x"})"},
        {"a: |-\n  kept\n  lines\nb: >\n  folded\n  text\n\n  para\n    indented\n  end",
         R"({a: "kept\nlines", b: "folded text\npara\n  indented\nend"})"},
        {"base: &b {x: 1, y: [2]}\nuse: *b\nlist: [*b, &n 4, *n]",
         R"({base: {x: 1, y: [2]}, use: {x: 1, y: [2]}, list: [{x: 1, y: [2]}, 4, 4]})"},
        {"\"4\": [\"? ? ?\", '# no'] # after", R"({4: ["? ? ?", "# no"]})"},
        {"a: |\n  \tx\n  y\nb: [1,\t2]", "{a: \"\tx\\ny\\n\", b: [1, 2]}"},
    };
    for (const auto& [yaml, shape] : cases) {
        try {
            // The error is caught within the loop, so a text that fails to parse is reported with
            // its cause and the remaining cases still run.
            EXPECT_EQ(Shape(ParseYaml(yaml, "f")), shape) << yaml;
        } catch (const Error& error) {
            ADD_FAILURE() << yaml << ": " << error.what();
        }
    }
}

TEST(Yaml, EachEntryKnowsItsLine) {
    const Node root = ParseYaml("# top\nA:\n  b: 1\n\n  c:\n    - x\n    - {d: [1,\n        2], e: 3}\n", "f", 10);
    const Node& a = root.At("A");
    EXPECT_EQ(a.line, 11);
    EXPECT_EQ(a.At("b").line, 12);
    EXPECT_EQ(a.At("c").List()[1].line, 16);
    EXPECT_EQ(a.At("c").List()[1].At("e").line, 17);
    EXPECT_EQ(a.At("c").List()[1].At("d").List()[1].line, 17);
    EXPECT_STREQ(a.file, "f");
}

TEST(Yaml, RefusesWhatItCannotReadWithItsLine) {
    // Past a few keys a map's keys are found by an index rather than by a walk, and a key given twice is still seen.
    std::string wide, wideFlow;
    for (int i = 0; i < 40; ++i) {
        wide += Concat("k", i, ": ", i, "\n");
        wideFlow += Concat("k", i, ": ", i, ", ");
    }
    const std::string wideTwice = wide + "k7: 1", wideFlowTwice = Concat("a:\n  b: {", wideFlow, "k39: 2}");
    // The first two cases borrow the characters of `wideTwice` and `wideFlowTwice`, so those
    // strings must stay alive and unchanged while the table is used.
    const std::pair<const char*, const char*> cases[] = {
        {wideTwice.c_str(), "f:41: 'k7' is given twice"},
        {wideFlowTwice.c_str(), "f:2: 'k39' is given twice"},
        {"a: 1\nb: \"open\n\nc: 2", "f:2: a quoted text is not closed"},
        {"a: [1, 2\nb: 3", "f:2: expected ',' or ']'"},
        {"a: {b: 1}\nc: {b: 1, b: 2}", "f:2: 'b' is given twice"},
        {"a: 1\na: 2", "f:2: 'a' is given twice"},
        {"a: b: c", "f:1: a value cannot hold ': ' unquoted"},
        {"a:\n  b: 1\n    c: 2", "f:3: a value cannot hold ': ' unquoted"},
        {"a:\n  b: [1]\n    c: 2", "f:3: a key is indented more"},
        {"a:\n  b: 1\n  oops\n", "f:3: expected a key"},
        {"\"long\n key\": 1", "f:1: a key keeps to one line"},
        {"a: *missing", "f:1: there is no anchor 'missing'"},
        {"a: &self [*self]", "f:1: nested too deeply"},
        {"a: !tag x", "f:1: '!' is not used in content"},
        {"a: 1\n\xff\xfe: 2", "f:2: a key must be UTF-8 text"},
        {"a: {\"b\xc3\": 1}", "f:1: a key must be UTF-8 text"},
        {"a:\n  \xed\xa0\x80: 1", "f:2: a key must be UTF-8 text"},
        {"a: ]x", "f:1: unexpected ']'"},
        {"a: \"\\q\"", "f:1: unknown escape"},
        {"a: 1\n- b", "f:2: expected the end of the text"},
        {"a:\n\tb: 1", "f:2: a tab cannot indent"},
        {"a:\n  - 1\n \t- 2", "f:3: a tab cannot indent"},
        {"a: [1,\n\t2]", "f:2: a tab cannot indent"},
        {"a: one\n\ttwo", "f:2: a tab cannot indent"},
        {"a: |\n\tx", "f:2: a tab cannot indent"},
    };
    for (const auto& [yaml, cause] : cases) {
        try {
            ParseYaml(yaml, "f");
            // Getting here means that nothing was thrown, which is a failure for each text in this
            // table.
            ADD_FAILURE() << yaml << " was read";
        } catch (const Error& error) {
            // Just the beginning is compared, so a message may go on after the cause given here.
            EXPECT_TRUE(std::string_view(error.what()).starts_with(cause)) << yaml << ": " << error.what();
        }
    }
}

TEST(Yaml, AnAliasCannotMultiplyWithoutEnd) {
    std::string yaml = "a0: &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    // Each list holds ten aliases of the list before it. a0 has 10 numbers, a1 stands for 100, and
    // a7 would stand for 100,000,000, from a text of eight lines.
    for (int i = 1; i < 8; ++i)
        yaml += Concat("a", i, ": &a", i, " [*a", i - 1, ", *a", i - 1, ", *a", i - 1, ", *a", i - 1, ", *a", i - 1,
                       ", *a", i - 1, ", *a", i - 1, ", *a", i - 1, ", *a", i - 1, ", *a", i - 1, "]\n");
    try {
        ParseYaml(yaml, "f");
        ADD_FAILURE() << "ten to the eighth nodes were made";
    } catch (const Error& error) {
        EXPECT_NE(std::string_view(error.what()).find("more than a million values"), std::string_view::npos)
            << error.what();
    }
}

TEST(Yaml, ANulByteOrTooManyValuesAreToldAsWhatTheyAre) {
    try {
        // The length is passed by hand because a string made from the bare pointer would end at
        // the NUL inside. Taking 1 from sizeof leaves out the terminator that the literal adds.
        constexpr char kNul[] = "a: 1\nb: x\0y\nc: 3\n";
        ParseYaml(std::string(kNul, sizeof kNul - 1), "f");
        ADD_FAILURE() << "a NUL byte was read";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "f:2: a NUL byte has no place in content");
    }
    std::string flat = "a:\n";
    // The bound is inclusive, so 1,000,001 entries are written, one more than a million, all at a
    // single depth.
    for (int i = 0; i <= 1'000'000; ++i) flat += Concat("  k", i, ": 1\n");
    try {
        ParseYaml(flat, "f");
        ADD_FAILURE() << "a million values were read";
    } catch (const Error& error) {
        // This text is wide but flat, so the message must blame the number of values and not the
        // nesting.
        EXPECT_EQ(std::string_view(error.what()).find("nested"), std::string_view::npos) << error.what();
        EXPECT_NE(std::string_view(error.what()).find("more than a million values"), std::string_view::npos);
    }
}

}  // namespace
}  // namespace cinder
