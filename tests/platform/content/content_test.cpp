/*
 * Checks how YAML text becomes objects, catalog entries and pages of text, and what is told when
 * the content is faulty. Some tests add text in memory and instantiate it; others write a
 * temporary folder, set settings.contentPath to it and call Relaunch before asking for anything.
 * The catalog tests build a Catalog of their own outside the engine fixture. Where a fault may be
 * thrown, the loops log what they catch and then judge the log alone.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/catalog.h"
#include "platform/content/texts.h"
#include "platform/engine/files.h"
#include "platform/engine/probe.h"

namespace cinder {
namespace {

TEST_F(EngineTest, ExtendsMergesNestsOverridesAndRemoves) {
    AddContent("prefabs", R"(
Part: {Probe: {level: 1, notes: kept}, children: {Deep: {scale: 2}, Spare: {}}}
Whole:
  layer: 9
  children:
    Left: {extends: Part}
    Right: {extends: Part, Probe: {level: 2, other: Deep}}
)");
    // A key such as Right/Deep is a path to an inherited grandchild, laid over what the prefabs
    // give it, and the value remove drops an inherited child.
    const Ref<GameObject> made =
        Make("extends: Whole\nchildren: {Right/Deep: {position: [1, 0, 0]}, Left/Spare: remove}");
    const Ref<Probe> right = made->FindChild(ObjectName("Right"))->Get<Probe>();
    EXPECT_EQ(right->level, 2);
    EXPECT_EQ(right->notes, "kept");
    // Both Left and Right hold a Deep; the name given in Right has to find the one under Right.
    EXPECT_EQ(right->other, made->FindChild(ObjectName("Right/Deep")));
    // One sum checks two sources: x = 1 from the outermost text and scale 2 from Part. If either
    // were lost in the merge, the sum would not be 3.
    EXPECT_EQ(right->other->LocalPosition().x + right->other->LocalScale().x, 3);
    // The layer is given on Whole alone and reaches a grandchild that names none.
    EXPECT_EQ(right->other->Layer(), 9);
    EXPECT_FALSE(made->FindChild(ObjectName("Left/Spare")));
}

TEST_F(EngineTest, AWidePrefabIsLaidOverAsANarrowOneIs) {
    std::string wide = "Wide:\n  children:\n";
    for (int i = 0; i < 40; ++i) wide += Concat("    C", i, ": {Probe: {level: ", i, "}}\n");
    AddContent("prefabs", wide);
    // After a removal the later children have moved up, and are still found where they now are.
    const Ref<GameObject> made =
        Make("extends: Wide\nchildren: {C30: {Probe: {level: 99}}, C5: remove, C36/Deep: {}, C39: {}, C40: {}}");
    EXPECT_EQ(made->FindChild(ObjectName("C30"))->Get<Probe>()->level, 99);
    EXPECT_EQ(made->FindChild(ObjectName("C39"))->Get<Probe>()->level, 39);
    EXPECT_FALSE(made->FindChild(ObjectName("C5")));
    EXPECT_TRUE(made->FindChild(ObjectName("C36/Deep")));
    EXPECT_EQ(made->FindChild(ObjectName("C36"))->Get<Probe>()->level, 36);
    // 40 inherited children, less C5, plus the new C40 make 40 again. The added Deep counts under
    // C36, not here.
    EXPECT_EQ(made->Children().size(), 40u);
}

TEST_F(EngineTest, BadContentGetsFileLineAndCause) {
    const std::pair<const char*, const char*> cases[] = {
        {"position: [1, 2\n  tag: x", "fixture:4: "},
        {"Nonsense: {}", "fixture:3: unknown class 'Nonsense'"},
        {"Probe:\n    levle: 1", "fixture:4: unknown field 'levle' of Probe"},
        {"Probe: {level: high}", "fixture:3: expected a number"},
        {"Probe: [1]", "fixture:3: expected a map"},
        {"Probe: {other: Nobody}", "fixture:3: there is no object 'Nobody'"},
        {"Probe: {makes: Nothing}", "fixture:3: unknown prefab 'Nothing'"},
        {"tag: NoSuchTag", "fixture:3: unknown tag 'NoSuchTag'"},
        {"layer: 32", "fixture:3: layers run"},
        {"layer: 1\n  layer: 2", "fixture:4: 'layer' is given twice"},
        {"extends: Other", "fixture:2: 'Bad' extends itself"},
        {"children: {Self: {extends: Bad}}", "fixture:2: 'Bad' extends itself"},
        {"extends: Missing", "fixture:3: cannot extend 'Missing'"},
        {"children: {No/Child: {}}", "fixture:3: there is no inherited child 'No'"},
        {"children: &all {Again: *all}", "nested too deeply"},
        {"Animation: {clips: {A: {tracks: {position.q: [[0, 1]]}}}}", "fixture:3: unknown channel"},
    };
    for (const auto& [body, cause] : cases) {
        AddContent("prefabs", Concat("Other: {extends: Bad}\nBad:\n  ", body));
        try {
            Instantiate(PrefabName("Bad"));
        } catch (const Error& error) {
            // Logging a thrown error lets the one count below cover faults that are thrown and
            // faults that are logged, and a fault told both ways fails.
            Log::Error(error.what());
        }
        EXPECT_EQ(TakeErrors(cause), 1) << body;
    }
}

// Each row is a content folder of one file, what asks for it, and how the first error it logs begins.
TEST_F(EngineTest, FaultsOfContentFilesNameTheFileTheLineAndTheCause) {
    const auto prefab = [] { Instantiate(PrefabName("Bad")); };
    // Opening the catalog is enough to meet a fault in the outer shape of a file, whereas a fault
    // inside an entry shows once the prefab is made.
    const auto prefabs = [] { Catalog::Of("prefabs"); };
    const auto chapters = [] { Texts::Find("chapters", 1, 0); };
    // Captures this, so engine is looked up when the row asks, after Relaunch, and not when the
    // lambda is made.
    const auto title = [this] { engine->LoadScene(SceneName("TitleScene")); };
    const struct {
        const char* file;  ///< Under the content folder; null for none.
        const char* text;
        std::function<void()> ask;
        const char* told;
    } cases[] = {
        {"prefabs/bad.yaml", "Bad:\n  Sprite:\n    pixel: 1\n    sprite: Nowhere\n", prefab,
         "content/prefabs/bad.yaml:4: no drawing is named 'Nowhere'"},
        {"prefabs/bad.yaml", "Bad:\n  Probe:\n    level: [banana]\n", prefab,
         "content/prefabs/bad.yaml:3: expected a number, not a list"},
        {"prefabs/bad.yaml", "# the first\n\n- Bad: {}\n", prefabs,
         "content/prefabs/bad.yaml:3: a content file is a map of named entries, not a list"},
        {"prefabs/bad.yaml", "  Bad: {}\n", prefabs, "content/prefabs/bad.yaml:1: expected a named entry"},
        {"texts/chapters.yaml", "1: [One, Uno]\nfirst: [One, Uno]\n", chapters,
         "content/texts/chapters.yaml:2: 'first' is not a page number"},
        {"texts/chapters.yaml", "1: [One, Uno]\n2: [Two]\n", chapters,
         "content/texts/chapters.yaml:2: a page holds 2 texts, one for each language, not 1"},
        {"texts/chapters.yaml", "1: [One, Uno]\n2: Two\n", chapters,
         "content/texts/chapters.yaml:2: a page holds 2 texts, one for each language, not 'Two'"},
        {"texts/chapters.yaml", "1: [One, [Uno]]\n", chapters,
         "content/texts/chapters.yaml:1: expected a single value, not a list"},
        {"texts/chapters.yaml", "# to come\n", chapters, "content/texts/chapters.yaml:1: the table has no pages"},
        {nullptr, "", chapters, "content/texts/chapters.yaml: there is no such file"},
        {"scenes/title.yaml", "", title, "content/scenes/title.yaml:1: the file holds no entries"},
        {nullptr, "", title, "content/scenes: no file holds 'TitleScene'"},
    };
    for (const auto& [file, text, ask, told] : cases) {
        // Made anew in each round, so no row sees the file of another; it has to live until ask
        // has run, since content may be read only then.
        const TemporaryFolder content;
        if (file) {
            const std::filesystem::path path = std::filesystem::path(content.Path()) / file;
            std::filesystem::create_directories(path.parent_path());
            // The unnamed stream is closed at the end of this statement, so the text is on disk
            // before Relaunch.
            std::ofstream(path) << text;
        }
        settings.contentPath = content.Path();
        Relaunch();
        try {
            ask();
        } catch (const Error& error) {
            Log::Error(error.what());
        }
        // Has to be an ASSERT, because the next line reads the first error and an empty list has
        // none.
        ASSERT_FALSE(engine->Errors().empty()) << text;
        // Only the start of the first error is judged; later ones may follow from it and are
        // dropped by the clear below.
        EXPECT_TRUE(engine->Errors()[0].starts_with(told)) << text << "\n" << engine->Errors()[0];
        engine->Errors().clear();
    }
}

TEST_F(EngineTest, WhatCannotBeReadIsToldWithItsPlaceAndTheRestIsRead) {
    const TemporaryFolder content;
    const std::filesystem::path prefabs = std::filesystem::path(content.Path()) / "prefabs";
    // A folder whose name ends like that of a content file: it is reported under that name, and
    // the file inside it is read all the same.
    std::filesystem::create_directories(prefabs / "folder.yaml");
    std::ofstream(prefabs / "folder.yaml/inside.yaml") << "Inside: {}\n";
    // Opening a pipe for reading normally waits for a writer, so a reader that did not look at the
    // file type first would hang here.
    ASSERT_EQ(mkfifo((prefabs / "pipe.yaml").c_str(), 0600), 0);
    // The link points to itself, so following it ends in the system's error for too many links.
    std::filesystem::create_symlink("loop.yaml", prefabs / "loop.yaml");
    // The array holds a NUL inside the text and another at its end. Building the string with
    // sizeof kNul - 1 keeps the first and drops the second; built from the pointer alone, it would
    // stop at the first.
    constexpr char kNul[] = "Before: {}\nBad:\n  a: \0\nAfter: {}\n";
    std::ofstream(prefabs / "nul.yaml", std::ios::binary) << std::string(kNul, sizeof kNul - 1);
    std::ofstream(prefabs / "two.yaml") << "Two: {}\n";
    settings.contentPath = content.Path();
    Relaunch();
    Catalog& catalog = Catalog::Of("prefabs");
    // Before and After stand on either side of the entry with the NUL, so one bad entry does not
    // cost its neighbours.
    for (const char* name : {"Before", "After", "Inside", "Two"}) EXPECT_TRUE(catalog.Find(name)) << name;
    const std::vector<std::string> told = {
        "content/prefabs/folder.yaml: cannot be read: it is a folder",
        "content/prefabs/loop.yaml: cannot be read: Too many levels of symbolic links",
        "content/prefabs/nul.yaml:3: a NUL byte has no place in content",
        "content/prefabs/pipe.yaml: cannot be read: it is not a file",
    };
    // The whole list is compared, so order matters: the errors come sorted by file name, though
    // the pipe was made before the link and the NUL file.
    EXPECT_EQ(engine->Errors(), told);
    engine->Errors().clear();
}

TEST(CatalogTest, AByteOrderMarkAtTheTopOfAFileIsReadAsNothing) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const std::string path = testing::TempDir() + "catalog_marked.yaml", body = "First:\n  size: 3\nLast: {size: 4}\n";
    std::ofstream(path, std::ios::binary) << kMark << body;
    Catalog catalog("fixtures");
    catalog.AddFile(path, "fixture");
    catalog.AddText(Concat(kMark, "# made up\nThird: {size: 5}\n"), "text");
    EXPECT_EQ(catalog.Get("First").At("size").Int(), 3);
    // The mark neither sticks to the key, which is found as plain First, nor shifts the line
    // count.
    EXPECT_EQ(catalog.Get("First").line, 1);
    EXPECT_EQ(catalog.Get("Last").line, 3);
    EXPECT_EQ(catalog.Get("Third").At("size").Int(), 5);
    EXPECT_EQ(ParseYaml(Concat(kMark, body), "whole").At("First").At("size").Int(), 3);
}

// Files joined end to end, or an editor's slip: a mark further on hides in no name or key, and is told by its line.
TEST(CatalogTest, AByteOrderMarkPastTheTopIsLeftOutAndToldByItsLine) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const std::string body =
        Concat("First: {size: 3}\n# joined\n", kMark, "Second:\n  ", kMark, "size: 4\n  name: {", kMark, "a: b}\n");
    const std::string path = testing::TempDir() + "catalog_joined.yaml";
    std::ofstream(path, std::ios::binary) << body;
    Catalog onDisk("fixtures"), inText("fixtures");
    onDisk.AddFile(path, "fixture");
    inText.AddText(body, "fixture");
    for (Catalog* catalog : {&onDisk, &inText}) {
        // Capture begins after the text was added, so the marks have to be told when the entry is
        // read, not when the catalog takes the file.
        testing::internal::CaptureStderr();
        const Node& second = catalog->Get("Second");
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(second.line, 3);
        EXPECT_EQ(second.At("size").Int(), 4);
        EXPECT_EQ(second.At("name").At("a").Text(), "b");
        for (int line : {3, 4, 5})
            EXPECT_NE(told.find(Concat("fixture: a byte-order mark at line ", line, " ")), told.npos) << told;
        EXPECT_EQ(catalog->Get("First").At("size").Int(), 3);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseYaml(body, "whole").At("Second").At("size").Int(), 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("whole: a byte-order mark at line 4 "), std::string::npos);
}

TEST(CatalogTest, EntriesOfAFileAreReadFromItWhenFirstAskedForWithTheirLines) {
    const std::string path = testing::TempDir() + "catalog_entries.yaml";
    // The last line has no newline of its own.
    std::ofstream(path, std::ios::binary) << "# made up\nFirst:\n  size: 3\n\n  name: \"a b\"\nLast: {size: 4}";
    Catalog catalog("fixtures");
    catalog.AddFile(path, "fixture");
    // Adding a file reads no entry; each Get then reads just the one asked for, as the next check
    // on the names shows.
    EXPECT_TRUE(catalog.ReadNames().empty());
    const Node& first = catalog.Get("First");
    EXPECT_EQ(catalog.ReadNames(), std::vector<std::string>{"First"});
    EXPECT_EQ(first.At("size").Int(), 3);
    EXPECT_EQ(first.At("name").Text(), "a b");
    EXPECT_EQ(first.At("name").line, 5);
    EXPECT_EQ(catalog.Get("Last").At("size").Int(), 4);
    EXPECT_EQ(catalog.Get("Last").line, 6);

    // Edited after it was added: what lies at the old place is not the entry, so asking for one fails loudly.
    Catalog edited("fixtures");
    // Has to come before the rewrite below, so that the catalog holds places that belong to the
    // old text.
    edited.AddFile(path, "fixture");
    std::ofstream(path, std::ios::binary) << "# made up\nLast: {size: 9}\nFirst:\n  size: 3\n";
    EXPECT_THROW(edited.Get("First"), Error);
}

}  // namespace
}  // namespace cinder
