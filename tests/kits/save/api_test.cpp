/*
 * Puts values, raw bytes, images, sounds and tables into the save store by identifier and reads
 * them back, through the API or straight from the disk where the exact bytes matter. Expected file
 * contents are put together with EntryOf, which also lets a test plant a file behind the store's
 * back. Refusals show up in two ways, as exceptions of a given type or as logged errors that
 * TakeErrors counts by a piece of their text, and the tests pin down which of the two a call
 * gives. Order matters within a test, since later checks build on the files earlier steps left.
 */
#include <fstream>

#include "kits/save/save_spreadsheet.h"
#include "samples.h"
#include "save_test.h"

namespace cinder {
namespace {

using std::string;
using Names = std::vector<string>;
using SaveCalls = SaveTest;

// A folder is listed in no promised order, so a listing is sorted before it is compared with a
// fixed list.
Names Sorted(Names names) {
    std::ranges::sort(names);
    return names;
}

TEST_F(SaveCalls, TheGamesKeysOutliveALaunch) {
    const SaveKey key{"heroLevel"};
    // With nothing saved, LoadOr answers with the fallback while Load throws; the key is not
    // created by either look.
    EXPECT_EQ(SaveApi::LoadOr(key, 3), 3);
    EXPECT_THROW(SaveApi::Load<int>(key), SaveNotFoundException);
    SaveApi::Save(key, 1);
    SaveApi::Save(key, 5);
    SaveApi::Save("scene", "Stage2");
    SaveApi::Save("gauge", 0.1f);
    Relaunch();
    // The file is one entry holding 5, so the second save replaced the first instead of being
    // added after it.
    EXPECT_EQ(ReadFile(PathOf("heroLevel")), EntryOf(5));
    EXPECT_EQ(SaveApi::LoadOr("scene", "none"), "Stage2");
    SaveApi::Delete("scene");
    EXPECT_FALSE(SaveApi::Exists("scene"));
    EXPECT_EQ(SaveApi::LoadOr("gauge", 0.f), 0.1f);
}

// The part before the question mark is the path, and an empty path or a closing slash makes it a
// folder. Backslashes become slashes, the extension starts at the last dot (".c" for a.b.c), and
// parameter names match in any case while their values keep theirs, so TAG=T gives the tag T. A
// web address needs the slashes after its scheme: "http:" alone is a file.
TEST_F(SaveCalls, Identifiers) {
    using enum SavePathKind;
    const string base = saveFolder.Path();
    const struct {
        const char* identifier;
        SavePathKind kind;
        string fullPath, folderPath, extension, tag;
    } cases[] = {
        {"", Folder, base, base, "", ""},
        {"?note=1", File, base + "/", base, "", ""},  // Not the base folder, or deleting it would take every save.
        {"a?tag=", File, base + "/a", base, "", ""},
        {"x/y\\a.b.c?TAG=T&note=1", File, base + "/x/y/a.b.c", base + "/x/y", ".c", "T"},
        {"x/", Folder, base + "/x/", base + "/x", "", ""},
        {"http:", File, base + "/http:", base, "", ""},
        {"HTTPS://h/s?tag=t", WebAddress, "HTTPS://h/s", base + "/HTTPS://h", "", "t"},
    };
    for (const auto& c : cases) {
        const SavePath path = SaveSettings::FromIdentifier(c.identifier).path;
        EXPECT_EQ(std::tuple(path.kind, path.fullPath, path.FolderPath(), path.extension, path.tag),
                  std::tuple(c.kind, c.fullPath, c.folderPath, c.extension, c.tag));
    }
    // Two parameters are good and two are not: TRUE is no accepted value for encrypt, and colour
    // is no known name. The bad ones are logged by name and skipped, and the good ones still
    // count.
    const SaveSettings first = SaveSettings::FromIdentifier("a?tag=t&location=prefs&encrypt=TRUE&colour=red");
    EXPECT_EQ(TakeErrors("'encrypt'") + TakeErrors("'colour'"), 2);
    // The new identifier brings only a path, so the tag and the location carry over from the first
    // settings.
    const SaveSettings second = SaveSettings::WithIdentifier(first, "b");
    EXPECT_TRUE(second.path.tag == "t" && second.location == SaveLocation::Preferences && !second.encrypt);
    EXPECT_EQ(SaveSettings::FromIdentifier("a?cipher=Ocb").encryptionType, SaveEncryptionType::Gcm);
    EXPECT_EQ(TakeErrors("Ocb"), 0) << "a rejected cipher is named by its key alone";
    EXPECT_EQ(TakeErrors("'cipher'"), 1);

    // A null identifier must end in the store's own exception, not in a string built from a null
    // pointer.
    const char* none = nullptr;
    EXPECT_THROW(SaveApi::Exists(none), SaveException);
    EXPECT_THROW(SaveApi::Save(none, 1), SaveException);
    EXPECT_THROW(SaveApi::Delete(none), SaveException);
}

TEST_F(SaveCalls, KeysThatWouldLeaveTheFolderAreRefusedByName) {
    std::filesystem::create_directories(PathOf("sub/victim"));
    SaveApi::Save("inside", 1);
    // The keys climb out of the folder, start at a root or a drive, or carry control characters.
    // Backslashes count as slashes, so "\tmp\x" is as absolute as "/tmp/x". "sub/.." needs
    // refusing too: it comes out at the save folder itself, and deleting that would take every
    // save.
    for (const char* key : {"../escaped", "sub/../../x", "/tmp/x", "\\tmp\\x", "C:/x", "..", "sub/..", "../victim/",
                            "line\nbreak", "bell\a", "tab\tkey?tag=a"}) {
        SCOPED_TRACE(key);
        std::string refusal;
        try {
            SaveApi::Save(key, 2);
        } catch (const SaveException& error) {
            refusal = error.what();
        }
        EXPECT_TRUE(refusal.starts_with("Refused the save key '")) << refusal;
        EXPECT_THROW(SaveApi::Delete(key), SaveException);
        EXPECT_THROW(SaveApi::Exists(key), SaveException);
        // The source exists and is a good key, so the refusal can only be about the target.
        EXPECT_THROW(SaveApi::Rename("inside", key), SaveException);
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("sub/victim")));
    EXPECT_EQ(Sorted(SaveApi::ListFiles("")), Names{"inside"});
    SaveApi::Save("sub/./plain.name", 3);  // Folders inside the save folder are still fine.
    // Saved as sub/./plain.name and found here, so both spellings reach the same file.
    EXPECT_EQ(SaveApi::Load<int>("sub/plain.name"), 3);
}

// A save is written to key.writing and then takes the key's name. If the store opened that name
// through a link lying there, the bytes would land in the link's target.
TEST_F(SaveCalls, APlantedLinkDoesNotLeadASaveAway) {
    const std::string target = PathOf("sub/target");
    WriteFileAtomically(target, "kept");
    for (SaveWriteMode mode : {SaveWriteMode::InMemory, SaveWriteMode::TempFile}) {
        SaveStore::Current().defaults.writeMode = mode;
        // Creating the link fails if the name is taken, so the second round also relies on the
        // first having left no key.writing behind.
        std::filesystem::create_symlink(target, PathOf("key.writing"));
        SaveApi::Save("key", 5);
        EXPECT_EQ(ReadFile(target), "kept");
        EXPECT_EQ(SaveApi::Load<int>("key"), 5);
        EXPECT_FALSE(std::filesystem::is_symlink(PathOf("key.writing")));
    }
}

TEST_F(SaveCalls, ALinkedFolderInsideTheFolderIsNeverFollowed) {
    const TemporaryFolder outside;
    // The two values tell the outcomes apart. Were the list's "+sub/x" carried out through the
    // link, x.writing would land over x and x would hold 2; were "-deep/er/x" carried out, x would
    // be gone.
    WriteFileAtomically(outside.Path() + "/x", EntryOf(1));
    WriteFileAtomically(outside.Path() + "/x.writing", EntryOf(2));
    std::filesystem::create_directories(PathOf("deep"));
    std::filesystem::create_directory_symlink(outside.Path(), PathOf("sub"));
    // One link sits directly in the save folder and one a level down, so a check of the first
    // folder of a key alone would not do.
    std::filesystem::create_directory_symlink(outside.Path(), PathOf("deep/er"));
    for (const char* key : {"sub/x", "deep/er/x", "sub/", "deep/er/"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(SaveApi::Save(key, 2), SaveIoException);
        EXPECT_THROW(SaveApi::Load<int>(key), SaveIoException);
        EXPECT_THROW(SaveApi::Exists(key), SaveIoException);
        EXPECT_THROW(SaveApi::Delete(key), SaveIoException);
        if (!std::string_view(key).ends_with('/')) {
            EXPECT_THROW(SaveApi::LoadAudioClip(key), SaveIoException);
        }
        if (std::string_view(key).ends_with('/')) {
            EXPECT_THROW(SaveApi::ListFiles(key), SaveIoException);
        }
        // The refusal has to come out of the group as well, not be swallowed by it.
        EXPECT_THROW(SaveApi::SaveTogether([key] { SaveApi::Save(key, 3); }), SaveIoException);
    }
    SaveApi::Save("mine", 4);
    EXPECT_THROW(SaveApi::Rename("mine", "sub/y"), SaveIoException);
    // A launch that finds a list naming a file through the link leaves it be.
    WriteFileAtomically(PathOf(".saves-together"), "cinderlane saves together 1\n+sub/x\n-deep/er/x\nend\n");
    SaveApi::FinishInterruptedSaves();
    EXPECT_FALSE(OnDisk(".saves-together"));
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_EQ(ReadFile(outside.Path() + "/x"), EntryOf(1));
    EXPECT_EQ(ReadFile(outside.Path() + "/x.writing"), EntryOf(2));
    EXPECT_EQ(SaveApi::Load<int>("mine"), 4);
}

// The settings give back 07 and then seven options. Three bytes are too few and change nothing,
// four set the first four and leave the rest at 01, and seven set them all. Nine log an error, and
// the seventh option keeps its 01.
TEST_F(SaveCalls, MeshOptionsComeFromFourToSevenBytes) {
    const struct {
        const char* bytes;
        const char* options;  ///< As the settings then give them back.
        int errors;
    } cases[] = {
        {"00 00 00", "07 01 01 01 01 01 01 01", 0},
        {"00 01 00 01", "07 00 01 00 01 01 01 01", 0},
        {"00 00 00 00 00 00 00", "07 00 00 00 00 00 00 00", 0},
        {"00 00 00 00 00 00 00 00 00", "07 00 00 00 00 00 00 01", 1},
    };
    for (const auto& c : cases) {
        // Fresh settings for each row, or options set by one row would show through in the next.
        SaveSettings settings = SaveSettings::InMemory();
        settings.SetMeshOptions(Hex(c.bytes));
        EXPECT_EQ(settings.MeshOptionBytes(), Hex(c.options)) << c.bytes;
        EXPECT_EQ(TakeErrors("has 9 options"), c.errors) << c.bytes;
    }
}

TEST_F(SaveCalls, LostParametersChangeNothing) {
    SaveApi::Save("file?tag=a", 1);
    // A second question mark, or a parameter with no value, makes the whole identifier unusable.
    // Ignoring the broken part instead would turn "delete tag a" into some other change to the
    // file.
    for (const char* identifier : {"file?tag=a?password=hush", "file?tag"}) {
        EXPECT_THROW(SaveApi::Delete(identifier), SaveException);
        EXPECT_THROW(SaveApi::Save(identifier, 2), SaveException);
        EXPECT_THROW(SaveApi::Rename(identifier, "other"), SaveException);
        EXPECT_THROW(SaveApi::Rename("file?tag=a", identifier), SaveException);
    }
    // Asked before the errors are taken below: a parameter's value may be a password and must not
    // reach the log.
    EXPECT_EQ(TakeErrors("hush"), 0);
    // Two identifiers through four calls each make eight errors.
    EXPECT_EQ(TakeErrors("save identifier"), 8);
    EXPECT_EQ(SaveApi::LoadBytes("file"), EntryOf(1, "a"));
}

TEST_F(SaveCalls, TagsAndBytesWorkAlikeInEveryWritableLocation) {
    // Plain files, files written in another mode with a buffer smaller than a single int, and
    // another location. Bytes, tags and renames must come out the same in each.
    for (const char* defaults : {"{}", "{writeMode: 1, bufferSize: 3}", "{location: 0}"}) {
        SCOPED_TRACE(defaults);
        Make(Concat("SaveGlobalSettings: ", defaults));
        SaveApi::SaveBytes("deep/file", EntryOf(1, "a") + EntryOf(2, "b"));
        SaveApi::AppendBytes("deep/file", EntryOf(3, "c"));
        SaveApi::Save("deep/file?tag=b", 20);
        // Where the source names a tag, only the tag is renamed: the target's path is not used, so
        // no file called ignored comes of it. The next rename finds no tag called absent and must
        // leave b alone rather than replace it with nothing.
        SaveApi::Rename("deep/file?tag=a", "ignored?tag=abc");
        SaveApi::Rename("deep/file?tag=absent", "ignored?tag=b");
        // The file began as a, b, c. Saving b anew put its entry ahead of the others, which kept
        // their order, and the renamed tag stayed in its place: 20 under b, 1 under abc, 3 under
        // c.
        EXPECT_EQ(SaveApi::LoadBytes("deep/file"), EntryOf(20, "b") + EntryOf(1, "abc") + EntryOf(3, "c"));
        SaveApi::Delete("deep/file?tag=abc");
        SaveApi::Rename("deep/file", "other/moved");
        EXPECT_FALSE(SaveApi::Exists("deep/file") || SaveApi::Exists("other/moved?tag=abc"));
        EXPECT_EQ(SaveApi::ListTags("other/moved"), (Names{"b", "c"}));
        EXPECT_EQ(SaveApi::Load<int>("other/moved?tag=c"), 3);
        // The defaults in force tell whether this round keeps its saves as files; where they do
        // not, nothing may appear in the folder.
        EXPECT_EQ(OnDisk("other/moved"), SaveSettings().location == SaveLocation::File);
        EXPECT_FALSE(OnDisk("deep/file.writing"));
        SaveApi::DeleteDefaultFolder();
        EXPECT_FALSE(SaveApi::Exists("other/moved"));
    }
}

TEST_F(SaveCalls, AMissingTagOrHandlerYieldsNoOtherValue) {
    struct Unknown {};
    SaveApi::Save("file?tag=a", 1.f);
    EXPECT_THROW(SaveApi::Load<float>("file?tag=b"), SaveNotFoundException);
    EXPECT_EQ(TakeErrors("holds nothing"), 1);
    EXPECT_FALSE(SaveApi::LoadEntry("file?tag=b"));
    // A file that exists but is empty is told apart from one that is missing: reading it runs out
    // of data instead of not being found.
    SaveApi::SaveBytes("empty", "");
    EXPECT_THROW(SaveApi::Load<int>("empty"), SaveEndOfDataException);
    EXPECT_EQ(TakeErrors("holds nothing"), 1);

    SaveApi::Save("file?tag=a", Unknown{});
    EXPECT_EQ(TakeErrors("Unknown"), 1);
    EXPECT_EQ(TakeErrors("no type to name in its header"), 1);
    EXPECT_THROW(SaveApi::Save("file?tag=a", Ref<GameObject>()), SaveValueException);
    // 0x3F800000 is the bit pattern of 1.f. The float is still there, so neither of the two saves
    // above replaced it, and reading it as an int gives its raw bytes along with a logged
    // complaint.
    EXPECT_EQ(SaveApi::Load<int>("file?tag=a"), 0x3F800000);
    EXPECT_EQ(TakeErrors("not of type"), 1);

    // The ordering is there only so that std::map accepts the key; the store has no handler for
    // it.
    struct UnknownKey {
        bool operator<(const UnknownKey&) const { return false; }
    };
    SaveApi::Save("file?tag=empty", std::map<int, int>{});
    EXPECT_TRUE((SaveApi::Load<std::map<UnknownKey, int>>("file?tag=empty").empty()));
    EXPECT_EQ(TakeErrors("has no handler"), 1) << "the key's type is named even when no key is read";
}

TEST_F(SaveCalls, RenamingLosesNothing) {
    SaveApi::Save("a", 1);
    SaveApi::Save("b", 2);
    EXPECT_THROW(SaveApi::Rename("a", "b"), SaveIoException);
    // 1 + 10 * 2 = 21 holds only if both files kept their own value.
    EXPECT_EQ(SaveApi::Load<int>("a") + 10 * SaveApi::Load<int>("b"), 21);

    SaveApi::SaveBytes("kept?location=prefs", "abcd");
    SaveApi::Rename("kept?location=prefs", "kept?location=prefs");
    SaveApi::Rename("absent?location=prefs", "kept?location=prefs");
    // Preferences hold the bytes as Base64 text. Renaming a key onto itself, or a missing key onto
    // this one, must not clear it.
    EXPECT_EQ(Preferences::GetString("kept"), "YWJjZA==");
    // Padding in the middle is not valid Base64, so the load must fail rather than return part of
    // the bytes.
    Preferences::SetString("kept", "YW=j");
    EXPECT_THROW(SaveApi::LoadBytes("kept?location=prefs"), SaveInvalidDataException);
}

TEST_F(SaveCalls, TheTagIndexNeverOutlivesItsBytes) {
    // The entry for a now starts after another one, so an index made from the old bytes would
    // point into the wrong place.
    const string shifted = EntryOf(string("padding"), "first") + EntryOf(2, "a");
    // Four routes to new bytes: saving by tag, writing under another spelling of the path, and
    // moving the file or deleting its folder before a new file is written past the store.
    const std::function<void()> changes[] = {
        [] { SaveApi::Save("dir/file?tag=first", "padding"), SaveApi::Save("dir/file?tag=a", 2); },
        [&] { SaveApi::SaveBytes("dir/./file", shifted); },
        [&] { SaveApi::Rename("dir/file", "old"), WriteFileAtomically(PathOf("dir/file"), shifted); },
        [&] { SaveApi::Delete("dir/"), WriteFileAtomically(PathOf("dir/file"), shifted); },
    };
    for (const auto& change : changes) {
        SaveApi::SaveBytes("dir/file", EntryOf(0, "a") + EntryOf(1, "a"));
        SaveApi::CacheFile("dir/file");
        // The two entries under a hold 0 and 1. Getting 1 shows that the index answered, without
        // which the check after the change would prove nothing about it.
        EXPECT_EQ(SaveApi::Load<int>("dir/file?tag=a"), 1) << "the index keeps the later entry; a walk finds the first";
        change();
        EXPECT_EQ(SaveApi::Load<int>("dir/file?tag=a"), 2);
    }
}

TEST_F(SaveCalls, TagsAndAppendsOnNothingYet) {
    for (const string location : {"?location=file", "?location=prefs"}) {
        SCOPED_TRACE(location);
        // Deleting a tag from a file that is not there leaves an empty file behind, which exists
        // but holds no tags.
        SaveApi::Delete("never" + location + "&tag=a");
        EXPECT_TRUE(SaveApi::Exists("never" + location));
        EXPECT_FALSE(SaveApi::Exists("never" + location + "&tag=a") || SaveApi::Exists("never" + location + "&tag=b"));
        EXPECT_EQ(SaveApi::LoadBytes("never" + location), "");

        SaveApi::SaveBytes("bytes" + location, "1");
        SaveApi::AppendBytes("bytes" + location, "23");
        EXPECT_EQ(SaveApi::LoadBytes("bytes" + location), "123");
    }
    // A rename from nothing to a new key creates it empty; where the target already holds bytes it
    // leaves them as they are.
    SaveApi::Rename("absent?location=prefs", "created?location=prefs");
    EXPECT_TRUE(SaveApi::Exists("created?location=prefs"));
    EXPECT_EQ(SaveApi::LoadBytes("created?location=prefs"), "");
}

TEST_F(SaveCalls, AWebAddressNeverTouchesTheFolder) {
    // Where the address would lie if it were taken for a path inside the folder.
    std::filesystem::create_directories(PathOf("https:/host"));
    std::ofstream(PathOf("https:/host/file")) << "kept";
    // Once directly and once as a group, since a group gathers its changes before it carries them
    // out and must skip the address too.
    for (const bool together : {false, true}) {
        const auto change = [] {
            SaveApi::Save("https://host/file", 1);
            SaveApi::Delete("https://host/file");
            SaveApi::Rename("https://host/file", "moved");
        };
        together ? SaveApi::SaveTogether(change) : change();
        EXPECT_FALSE(SaveApi::Exists("https://host/file") || SaveApi::Exists("moved"));
        EXPECT_EQ(ReadFile(PathOf("https:/host/file")), "kept");
    }
}

TEST_F(SaveCalls, FoldersAndResources) {
    for (const char* name : {"dir/a.bytes", "dir/b.txt", "dir/sub/c"}) SaveApi::Save(name, 4);
    // Files in folders further down are not listed, so c is missing here.
    EXPECT_EQ(Sorted(SaveApi::ListFiles("dir/")), (Names{"a.bytes", "b.txt"}));
    EXPECT_EQ(SaveApi::ListFiles("dir/", "*.txt"), Names{"b.txt"});
    SaveApi::Rename("dir/sub/", "dir/moved/");
    EXPECT_EQ(SaveApi::ListFolders("dir/"), Names{"moved"});
    EXPECT_THROW(SaveApi::ListFiles("absent/"), SaveNotFoundException);

    // The resource a.bytes is now the file dir/a.bytes, which holds 4. The save and the delete
    // below are logged and not thrown, and that 4 must survive them.
    SaveStore::Current().resourceFolder = PathOf("dir");
    SaveApi::Save("a.bytes?location=resources", 9);
    EXPECT_EQ(TakeErrors("read-only"), 2) << "at the look for old data, and at the store";
    SaveApi::Delete("a.bytes?location=resources");
    EXPECT_EQ(TakeErrors("resources"), 1);
    EXPECT_EQ(SaveApi::Load<int>("a.bytes?location=resources"), 4);
    EXPECT_FALSE(SaveApi::Exists("z.bytes?location=resources"));
}

TEST_F(SaveCalls, WithoutABaseFolderNothingIsDeleted) {
    SaveApi::Save("dir/a", 1);
    SaveStore::Current().baseFolder = "";
    EXPECT_THROW(SaveApi::DeleteDefaultFolder(), SaveException);
    // With no base, a key is joined to an empty string and a slash. The folder's full path without
    // its first slash would therefore name the real folder again, and deleting it would take the
    // saves.
    EXPECT_THROW(SaveApi::Delete(PathOf("dir/").substr(1)), SaveException);
    EXPECT_TRUE(OnDisk("dir/a"));
}

TEST_F(SaveCalls, ImagesAndSounds) {
    SaveApi::SavePng("flag.PNG", *SampleTexture());
    EXPECT_EQ(SaveApi::LoadTexture("flag.PNG")->pixels, SampleTexture()->pixels);
    // The four data bytes are two 16-bit samples with the low byte first, 0x4000 and 0xC000.
    // Divided by 32768 they give 0.5 and -0.5, and shared between two channels they make one
    // sample per channel.
    SaveApi::SaveBytes("beep.wav", "RIFF" + BodyOf(40) + "WAVEfmt " + BodyOf(16) + Hex("01 00 02 00") + BodyOf(8000) +
                                       BodyOf(32000) + Hex("04 00 10 00") + "data" + BodyOf(4) + Hex("00 40 00 C0"));
    const auto clip = SaveApi::LoadAudioClip("beep.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::tuple(clip->samples, clip->channels, clip->frequency), std::tuple(1, 2, 8000));
    EXPECT_EQ(clip->data, (std::vector{0.5f, -0.5f}));
    EXPECT_EQ(clip->name, "beep");
    // A missing file and a file that is no sound both give null and one logged error, not an
    // exception.
    EXPECT_FALSE(SaveApi::LoadAudioClip("absent.wav") || SaveApi::LoadAudioClip("flag.PNG"));
    EXPECT_EQ(TakeErrors("absent.wav") + TakeErrors("sound 'flag'"), 2);
}

TEST_F(SaveCalls, Spreadsheet) {
    SaveSpreadsheet sheet;
    // The column comes first and then the row. Row 1 is never set, and row 2 starts at column 2.
    sheet.SetCell(0, 0, 7);
    sheet.SetCell(1, 0, "say \"hi\"");
    sheet.SetCell(2, 2, "a,b\nc");
    sheet.SetCell(3, 2, "x\"y,z");
    EXPECT_EQ(sheet.GetCell(0, 0), "7");
    // An unset cell is empty whether its row has other cells, has none, or lies past the last one.
    EXPECT_FALSE(sheet.GetCell(0, 1) || sheet.GetCell(1, 2) || sheet.GetCell(0, 3));
    sheet.Save("sheet.csv");
    // Saving again now adds the same rows after the first ones, which is why the file below holds
    // them twice. A cell is wrapped in quotes for a comma or a line break, and the empty row still
    // takes up its own line.
    sheet.append = true;
    sheet.Save("sheet.csv");
    // A quote alone is doubled, not wrapped.
    const string lines = "7,say \"\"hi\"\"\n\n,,\"a,b\nc\",\"x\"\"y,z\"\n";
    EXPECT_EQ(SaveApi::LoadBytes("sheet.csv"), lines + lines);
    EXPECT_EQ(sheet.ToText(), "[\"7\",\"say \"hi\"\"]\n-\n[\"\",\"\",\"a,b\nc\",\"x\"y,z\"]]");
}

}  // namespace
}  // namespace cinder
