/*
 * Pins down the save format byte by byte: values are written through the store, compared with
 * bytes spelled out in hex and read back. An entry is 7E, a tag with its length in front, a
 * four-byte length, a type header, the body and a closing 7B, with numbers lowest byte first.
 * Later cases feed handmade or damaged bytes to a reader and expect a particular exception, or a
 * null or default value. The tests look handlers up in the current store's table, which remembers
 * the last one found, so the order of lookups matters in some of them.
 */
#include "kits/save/scene/saved_components.h"
#include "samples.h"
#include "save_test.h"

namespace cinder {
namespace harbour {
enum class Tide { Ebb, Flood = 7 };
}  // namespace harbour
namespace {

using SaveFormat = SaveTest;
using std::string;

// FF announces a type named by its hash, and the next four bytes are that hash: 0xE2A80856 for
// System.Int32, lowest byte first.
const string kInt = "FF 56 08 A8 E2 ";
const string k123 = "01 00 00 00 02 00 00 00 03 00 00 00 ";

string HashOf(std::u16string_view name) { return BodyOf(SaveType::NameHash(name)); }

TEST_F(SaveFormat, NameHashes) {
    const std::pair<std::u16string_view, uint32_t> cases[] = {
        {u"", 0}, {u"a", 0xCAFAE02C}, {u"abc", 0x7AAF7D48}, {u"System.Int32", 0xE2A80856}};
    for (const auto& [text, hash] : cases) EXPECT_EQ(static_cast<uint32_t>(SaveType::NameHash(text)), hash);
}

TEST_F(SaveFormat, EntriesAreExactlyTheseBytesAndComeBack) {
    // The encrypted save replaces the plain entry under the same tag. The load after it gives a
    // password but no encrypt option, so the entry itself has to show that it is encrypted.
    const auto check = []<class T>(const string& tag, const T& value, const string& bytes) {
        const string entry = "file?tag=" + tag;
        // Saving one tag keeps the other entries of a file, so without this the entry of an
        // earlier tag would turn up in the bytes compared below.
        SaveApi::Delete("file");
        SaveApi::Save(entry, value);
        EXPECT_EQ(SaveApi::LoadBytes("file"), bytes) << typeid(T).name();
        EXPECT_TRUE(SaveApi::Load<T>(entry) == value) << typeid(T).name();

        SaveApi::Save(entry + "&encrypt=true&password=pw", value);
        EXPECT_TRUE(SaveApi::Load<T>(entry + "&password=pw") == value) << typeid(T).name();
    };
    const std::deque items{1, 2, 3};
    // The length counts what follows it, closing byte included: FF, 4 bytes of hash, 4 of value
    // and 7B make 10, or 0A.
    check("", 5, Hex("7E 00 0A 00 00 00 " + kInt + "05 00 00 00 7B"));
    check("ab", 5, Hex("7E 02 61 62 0A 00 00 00 " + kInt + "05 00 00 00 7B"));
    // A collection puts a kind byte before its element type. An array goes straight on to its
    // count, while lists, sets, queues and stacks have a 00 in between, so the empty list below
    // takes 1 + 5 + 1 + 4 + 1 = 12 bytes, or 0C.
    check("", std::vector{1, 2, 3}, Hex("7E 00 17 00 00 00 51 " + kInt + "03 00 00 00 " + k123 + "7B"));
    check("", std::list<int>{}, Hex("7E 00 0C 00 00 00 53 " + kInt + "00 00 00 00 00 7B"));
    const auto sequence = [](const char* kind) {
        return Hex(Concat("7E 00 18 00 00 00 ", kind, " ", kInt, "00 03 00 00 00 ", k123, "7B"));
    };
    check("", std::list{1, 2, 3}, sequence("53"));
    check("", std::set{1, 2, 3}, sequence("54"));
    check("", std::queue(items), sequence("55"));
    check("", std::stack(items), sequence("56"));
    // After the rank come the highest indexes, not the sizes, so 1 by 3 is stored as 0 and 2. In
    // the 3D case the sizes 2, 0, 1 become 1, -1, 0, and no elements follow.
    check("", SaveArray2D<int>{{1, 3}, {1, 2, 3}},
          Hex("7E 00 1F 00 00 00 51 " + kInt + "02 00 00 00 00 00 00 00 02 00 00 00 " + k123 + "7B"));
    check("", SaveArray3D<int>{{2, 0, 1}, {}},
          Hex("7E 00 17 00 00 00 51 " + kInt + "03 00 00 00 01 00 00 00 FF FF FF FF 00 00 00 00 7B"));
    // The header names the value type before the key type, yet each pair in the body has its key
    // first: 01 61 is "a", then comes the 1.
    check(
        "", std::map<string, int>{{"a", 1}},
        Hex("7E 00 17 00 00 00 52 " + kInt) + HashOf(u"System.String") + Hex("00 00 01 00 00 00 01 61 01 00 00 00 7B"));
}

TEST_F(SaveFormat, AnEnumHasAHandlerOfItsOwnNamedAfterItAndInNoTable) {
    using harbour::Tide;
    // The hash is taken over the namespaces and the name joined with dots. The value is stored as
    // its number, so Flood is written as 7 and not as its position.
    const int32_t hash = SaveType::NameHash(u"cinder.harbour.Tide");
    SaveApi::Save("tides", std::map<Tide, Tide>{{Tide::Ebb, Tide::Flood}});
    SaveApi::Save("tide", Tide::Flood);
    EXPECT_EQ(SaveApi::LoadBytes("tide"), Hex("7E 00 0A 00 00 00 FF") + BodyOf(hash) + Hex("07 00 00 00 7B"));
    EXPECT_EQ(SaveApi::Load<Tide>("tide"), Tide::Flood);
    EXPECT_EQ((SaveApi::Load<std::map<Tide, Tide>>("tides")), (std::map<Tide, Tide>{{Tide::Ebb, Tide::Flood}}));

    SaveTypeManager& types = SaveStore::Current().types;
    // Puts another handler in the shortcut. Key 32 answers with this one while it is the last
    // found, so getting System.Enum further down proves that the shortcut was emptied.
    types.Get(typeid(int8_t));
    const SaveType* own = types.Get(typeid(Tide));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->hash, hash);
    EXPECT_EQ(own, types.Get(typeid(Tide)));
    // Nothing in the table carries its hash, and the shortcut was left empty by the table's miss.
    EXPECT_FALSE(types.GetByHash(hash));
    EXPECT_EQ(types.GetByKey(32)->name, "System.Enum");
    // With no declared type the reader has just the hash to go by, and finds no handler. The typed
    // loads above succeed because they start from the C++ type.
    EXPECT_FALSE(SaveApi::LoadAllEntries("tide").Load<std::any>("").has_value());
    EXPECT_EQ(TakeErrors("no handler"), 1);
}

TEST_F(SaveFormat, EveryHandlerWritesItsLayoutAndReadsItBack) {
    std::set<const SaveType*> covered;
    for (Sample sample : Samples()) {
        const SaveType* handler = SaveStore::Current().types.Get(sample.declaredType);
        ASSERT_TRUE(handler) << ReadableTypeName(sample.declaredType);
        SCOPED_TRACE(handler->name);
        covered.insert(handler);
        const string entry = SampleEntry(sample);
        // The first six bytes are 7E, the 00 of the empty tag and the four-byte length. A sample
        // without hex gets the round trip alone.
        if (!sample.hexBody.empty()) {
            EXPECT_EQ(entry.substr(6), '\xFF' + BodyOf(handler->hash) + Hex(sample.hexBody + " 7B"));
        }

        SaveReader reader(entry);
        ASSERT_TRUE(reader.NextEntry());
        // The value is read by the hash in the entry, then written again and compared as bytes, so
        // the sample types need no == of their own.
        sample.value = reader.ReadUntyped().value().elements.at(0);
        EXPECT_EQ(reader.ReadAllBytes(), "\x7B");
        // Read this way an enum comes back as a bare int. Unless it is wrapped again, the second
        // entry would name the int type and differ.
        if (sample.declaredType == typeid(SaveEnum)) sample.value = SaveEnum{std::any_cast<int>(sample.value)};
        EXPECT_EQ(SampleEntry(sample), entry);
    }
    // A handler added without a sample breaks these counts. Samples that share a handler count
    // once, since the set holds handler addresses.
    EXPECT_EQ(SaveStore::Current().types.Handlers().size(), 43u);
    EXPECT_EQ(covered.size(), 42u) << "the scene's handler has its own tests";
}

TEST_F(SaveFormat, ImagesSurviveInTexturesMaterialsAndSprites) {
    const auto texture = SampleTexture();
    const string png = texture->EncodeToPng();
    const string body =
        Hex("06") + BodyOf(static_cast<int>(png.size())) + png + Hex("02 00 00 00 04 00 00 00 01 00 00 00 00 00 00 3F");
    EXPECT_EQ(BodyOf(texture), body);
    EXPECT_EQ(SaveReader(body).Read<std::shared_ptr<saved::Texture2D>>()->pixels, texture->pixels);

    const auto material = std::make_shared<saved::Material>();
    // The names mask and unlisted do not occur in the expected bytes, while main is written with
    // its image and two vectors. The cutoff of 1 is the final 00 00 80 3F, without its name.
    material->textures = {{"main", {texture}}, {"mask", {std::make_shared<saved::Texture>()}}, {"unlisted", {texture}}};
    material->floats["cutoff"] = 1;
    EXPECT_EQ(BodyOf(material), "\4flat" + Hex("03 00 01 00 00 00") + "\4main" + body + BodyOf(Vector2{0, 0}) +
                                    BodyOf(Vector2{1, 1}) + Hex("00 00 00 00 00 01 00 00 80 3F"));

    // The bounds are not written as such. They agree with the point and the number that are:
    // centre (1, 0.5) less half the size (2, 1) is (0, 0), and a rectangle 4 wide over bounds 2
    // wide gives 2.
    const saved::Sprite corner{texture, {0, 0, 4, 2}, {{1, 0.5f, 0}, {2, 1, 0}}, "a"};
    EXPECT_EQ(BodyOf(std::make_shared<saved::Sprite>(corner)),
              body + BodyOf(corner.rect) + BodyOf(Vector2{0, 0}) + BodyOf(2.f) + "\1a");
}

TEST_F(SaveFormat, ShortCountsAndMeshOptions) {
    const Ref<BoxCollider> box = Make("BoxCollider: {isTrigger: true}")->Get<BoxCollider>();
    // The leading byte says how many properties are stored. With 2 the reader stops after centre
    // and size, so the 00 behind them is not taken for the trigger flag.
    SaveReader(Hex("02") + BodyOf(kUp) + BodyOf(kBack) + Hex("00")).ReadInto(box);
    EXPECT_TRUE(box->center == kUp && box->size == kBack && box->isTrigger);
    EXPECT_FALSE(SaveReader(Hex("04 00 " + k123)).Read<std::shared_ptr<saved::AudioClip>>());
    // The clip's own numbers ask for 2 x 2 = 4 floats whatever the array holds: a single float is
    // filled up with zeros, and the fifth of five is dropped.
    for (const auto& [stored, read] :
         {std::pair{std::vector{1.f}, std::vector{1.f, 0.f, 0.f, 0.f}},
          std::pair{std::vector{1.f, 2.f, 3.f, 4.f, 5.f}, std::vector{1.f, 2.f, 3.f, 4.f}}}) {
        const string clip = Hex("05 01") + "a" + BodyOf(2) + BodyOf(2) + BodyOf(8) + BodyOf(stored);
        EXPECT_EQ(SaveReader(clip).Read<std::shared_ptr<saved::AudioClip>>()->data, read);
    }
    // The product is now about 4.3 billion, more than an int can hold, against one stored float.
    // It must be refused, not turned into an allocation.
    const string huge = Hex("05 01") + "a" + BodyOf(INT32_MAX) + BodyOf(2) + BodyOf(8) + BodyOf(std::vector{1.f});
    EXPECT_THROW(SaveReader(huge).Read<std::shared_ptr<saved::AudioClip>>(), SaveInvalidDataException);

    // Normals left out of the entry are filled in again on loading, whereas uv2 stays empty.
    SaveApi::Save("mesh?normals=false&uv2=false", SampleMesh());
    const auto mesh = SaveApi::Load<std::shared_ptr<saved::Mesh>>("mesh");
    EXPECT_EQ(mesh->normals, std::vector(3, kForward));
    EXPECT_TRUE(mesh->uv2.empty());
    EXPECT_EQ(mesh->tangents, SampleMesh()->tangents);

    // Two boxes are saved and only one is offered to read into. The error comes after the first
    // element has been loaded, so the target is left changed.
    SaveApi::Save("boxes", std::vector{box, box});
    const Ref<BoxCollider> other = Make("BoxCollider: {}")->Get<BoxCollider>();
    EXPECT_THROW(SaveApi::LoadInto("boxes", std::vector{other}), SaveValueException);
    EXPECT_EQ(other->size, kBack);
}

TEST_F(SaveFormat, AComponentCutShortKeepsEachPropertyReadBeforeTheCut) {
    const Ref<GameObject> object = Make("CapsuleCollider: {}\nMeshCollider: {}");
    // Each body claims more properties than it holds. The first, for instance, says 4 and ends
    // after position, rotation and scale.
    const auto cutShort = [](const string& body, const auto& target) {
        EXPECT_THROW(SaveReader(body).ReadInto(target), SaveEndOfDataException);
    };
    cutShort(Hex("04") + BodyOf(kUp) + BodyOf(Quaternion{0, 1, 0, 0}) + BodyOf(kOne * 2), object);
    EXPECT_TRUE(object->LocalPosition() == kUp && object->LocalScale() == kOne * 2);

    const Ref<CapsuleCollider> capsule = object->Get<CapsuleCollider>();
    cutShort(Hex("05") + BodyOf(kUp) + BodyOf(1.f) + BodyOf(2.f) + BodyOf(0), capsule);
    EXPECT_EQ(capsule->direction, 0);
    // Whatever the axis number, it is taken as it stands and the trigger flag after it is read.
    SaveReader(Hex("05") + BodyOf(kUp) + BodyOf(1.f) + BodyOf(2.f) + BodyOf(3) + Hex("01")).ReadInto(capsule);
    EXPECT_TRUE(capsule->direction == 3 && capsule->isTrigger);

    const Ref<MeshCollider> collider = object->Get<MeshCollider>();
    // Set beforehand, so that its absence afterwards shows that the broken read cleared it.
    collider->sharedMesh = SampleMesh();
    cutShort(Hex("04 07 01"), collider);
    EXPECT_FALSE(collider->sharedMesh);

    // A new one cut short stays in the scene as far as it was read.
    EXPECT_THROW(SaveReader(Hex("05") + BodyOf(kUp) + BodyOf(1.f)).Read<Ref<CapsuleCollider>>(),
                 SaveEndOfDataException);
    // A frame passes before the search, so the object has to outlast the failed read. Its name
    // tells it from the capsule made at the start, which is in the scene too.
    Step();
    const std::vector<Ref<CapsuleCollider>> capsules = FindAll<CapsuleCollider>();
    const auto loaded = std::ranges::find_if(capsules, [](const Ref<CapsuleCollider>& found) {
        return found->Object()->GetName() == ObjectName("LoadedObject");
    });
    ASSERT_NE(loaded, capsules.end());
    EXPECT_TRUE((*loaded)->center == kUp && (*loaded)->radius == 1);
}

TEST_F(SaveFormat, ATextureOfAnUnknownTypeIsNamedAsATextureWhetherReadOrReadInto) {
    const string unknown = BodyOf(0);
    EXPECT_FALSE(SaveReader(unknown).Read<std::shared_ptr<saved::Texture>>());
    const std::shared_ptr<saved::Texture> texture = SampleTexture();
    SaveReader(unknown).ReadInto(texture);
    EXPECT_EQ(TakeErrors("The texture class 'Texture' has no save handler"), 2);
    const std::vector<std::shared_ptr<saved::Texture>> plain{std::make_shared<saved::Texture>()};
    EXPECT_EQ(BodyOf(plain), BodyOf(1)) << "its count, and nothing for a texture of no class with a handler";
    EXPECT_EQ(TakeErrors("The texture class 'Texture' has no save handler"), 1) << "the same words on saving";
    EXPECT_EQ(std::dynamic_pointer_cast<saved::Texture2D>(texture)->pixels, SampleTexture()->pixels);
}

TEST_F(SaveFormat, Texts) {
    // Lengths are written seven bits at a time, low bits first, with the top bit set while more
    // follow: 200 is 72 + 1 x 128, hence C8 01.
    EXPECT_EQ(BodyOf(string(200, 'x')), Hex("C8 01") + string(200, 'x'));
    // The bytes after 61 encode a lone surrogate, which is not valid UTF-8, and writing puts the
    // replacement character in their place. Reading drops bad bytes instead, which leaves "ab" of
    // the five below.
    EXPECT_EQ(BodyOf(Hex("61 ED A0 80")), Hex("04 61 EF BF BD"));
    EXPECT_EQ(SaveReader(Hex("05 61 FF C0 80 62")).Read<string>(), "ab");
    for (char16_t letter : {u'a', u'ñ', u'€'}) EXPECT_TRUE(SaveReader(BodyOf(letter)).Read<char16_t>() == letter);
}

TEST_F(SaveFormat, OlderHeadersNameHandlersByKey) {
    const int intHash = SaveType::NameHash(u"System.Int32"), textHash = SaveType::NameHash(u"System.String");
    // Here a type can be named by a one-byte key in place of FF and a hash, and a header may mix
    // both. A map gives its value type first, so 52 02 01 maps text to int. Without a collection
    // the kind comes out as 124.
    const struct {
        string hex;
        int kind, valueHash, keyHash;
    } cases[] = {{"02", 124, intHash, 0},
                 {"7B " + kInt, 124, intHash, 0},
                 {"53 01", 83, textHash, 0},
                 {"52 02 01", 82, intHash, textHash},
                 {"52 01 " + kInt, 82, textHash, intHash},
                 {"15", 124, 0x0CB825B1, 0},  // Shared: the sphere was added before the polygon.
                 {"20", 124, SaveType::NameHash(u"System.Enum"), 0}};
    for (const auto& expected : cases) {
        const SaveHeader header = SaveReader(Hex(expected.hex)).ReadHeader();
        EXPECT_EQ(std::tuple(static_cast<int>(header.collectionKind), header.valueTypeHash, header.keyTypeHash),
                  std::tuple(expected.kind, expected.valueHash, expected.keyHash))
            << expected.hex;
    }
    SaveTypeManager& types = SaveStore::Current().types;
    // Key 32 gave System.Enum in the cases above. Right after this lookup it gives the int8_t
    // handler, because the shortcut answers before the table does.
    const SaveType* lastHit = types.Get(typeid(int8_t));
    EXPECT_EQ(types.GetByKey(32), lastHit);

    // A replaced handler no longer answers, not even from the shortcut.
    SaveTypeManager table;
    const SaveType first = *types.Get(typeid(int32_t));
    // The copy has the same hash, so adding it replaces the first. The table hands back the
    // addresses it was given, so a handler must live as long as lookups may return it.
    const SaveType second = first;
    table.Add(first);
    EXPECT_EQ(table.GetByHash(first.hash), &first);
    table.Add(second);
    EXPECT_EQ(table.GetByHash(first.hash), &second);
}

TEST_F(SaveFormat, DamageRaisesTheRightError) {
    const string list = "7E 00 0C 00 00 00 53 " + kInt + "00 ";
    // Values that cannot be right, such as a missing 7E, a length of -6, a count of -1, or a tag
    // length past 32 bits: 10 in its fifth byte stands for 16 x 2^28.
    for (const string& hex : {string("41"), string("7E 00 FA FF FF FF"), string("7E 80 80 80 80 80 00"),
                              string("7E 80 80 80 80 10 00 00 00 00"), string("7E 00 01 00 00 00 65"),
                              string("7E 00 01 00 00 00 12"), list + "FF FF FF FF 7B"})
        EXPECT_THROW(SaveReader(Hex(hex)).ReadAllEntries(), SaveInvalidDataException) << hex;
    // These numbers are possible but have too little data behind them, so the reader runs into the
    // end. The last one is a list that claims 2147483647 elements.
    for (const string& hex : {string("7E"), string("7E FF FF FF FF 07"), list + "FF FF FF 7F 7B"})
        EXPECT_THROW(SaveReader(Hex(hex)).ReadAllEntries(), SaveEndOfDataException) << hex;
    // Both highest indexes are 2147483646, which makes about 4.6 x 10^18 elements. The end of the
    // data has to be noticed without reserving room for them.
    EXPECT_THROW(SaveReader(Hex("02 00 00 00 FE FF FF 7F FE FF FF 7F")).Read<SaveArray2D<int>>(),
                 SaveEndOfDataException);
    // Two pairs with the key true: a repeated key is refused, not merged.
    EXPECT_THROW((SaveReader(Hex("00 00 02 00 00 00 01 01 01 00")).Read<std::map<bool, bool>>()),
                 SaveInvalidDataException);
    // Listing tags is more lenient than reading entries: it ends quietly at a byte that is not 7E.
    EXPECT_TRUE(SaveReader(Hex("00 41")).ListTags().empty());

    string endless;
    // Each hash says that an object follows whose own type comes next, so the nesting is 100,000
    // deep. The reader has to give up before the call stack runs out.
    for (int i = 0; i < 100'000; ++i) endless += HashOf(u"System.Object");
    EXPECT_THROW(SaveReader(endless).Read<std::any>(), SaveInvalidDataException);
}

TEST_F(SaveFormat, AnEntryWhoseLengthPointsPastTheEndIsTheLastAndItsValueRunsOut) {
    const string cut = EntryOf(2, "b");
    // The two bytes removed are the closing 7B and the last byte of the value. The tag stands
    // before the damage, so it is still listed.
    const string file = EntryOf(1, "a") + cut.substr(0, cut.size() - 2);
    EXPECT_EQ(SaveReader(file).ListTags(), (std::vector<string>{"a", "b"}));
    EXPECT_EQ(SaveReader(file).Read<int>("a"), 1);
    EXPECT_THROW(SaveReader(file).Read<int>("b"), SaveEndOfDataException);
    // Past the end by a byte, yet its value is whole: it reads.
    EXPECT_EQ(SaveReader(Hex("7E 00 0B 00 00 00 " + kInt + "05 00 00 00 7B")).Read<int>(""), 5);
}

TEST_F(SaveFormat, AFailedFramedReadSkipsOnlyItsFrame) {
    SaveWriter writer(SaveSettings::InMemory());
    writer.WriteFramed(-1);
    writer.WriteFramed(7);
    EXPECT_EQ(writer.GetBytes(), Hex("08 00 00 00 FF FF FF FF 08 00 00 00 07 00 00 00"));
    SaveReader reader(writer.GetBytes());
    // The -1 is read here as an element count and refused. The reader returns an empty vector and
    // moves to the end of the frame, which is 8 bytes long because its length counts itself, and
    // there the 7 begins.
    EXPECT_TRUE(reader.ReadFramed<std::vector<int>>().empty());
    EXPECT_EQ(reader.ReadFramed<int>(), 7);

    // The length matters only once the body has failed: a whole value reads whatever its frame says.
    for (const char* length : {"02 00 00 00 ", "FF 00 00 00 "})
        EXPECT_EQ(SaveReader(Hex(string(length) + "07 00 00 00")).ReadFramed<int>(), 7) << length;
    SaveReader pastTheEnd(Hex("FF 00 00 00 FF FF FF FF"));
    EXPECT_TRUE(pastTheEnd.ReadFramed<std::vector<int>>().empty());
    EXPECT_THROW(pastTheEnd.ReadInt32(), SaveEndOfDataException);
    // A frame of 2 would end inside its own length field, so there is nowhere to skip to and the
    // error is passed on.
    EXPECT_THROW(SaveReader(Hex("02 00 00 00 FF FF FF FF")).ReadFramed<std::vector<int>>(), SaveInvalidDataException);
}

TEST_F(SaveFormat, ALoadedArrayKeepsItsRank) {
    const SaveArray2D<int> grid{{2, 3}, {1, 2, 3, 4, 5, 6}};
    SaveEntrySet entries;
    entries.Add("grid", ToSaveValue(grid));
    EXPECT_EQ(entries.Load<SaveArray2D<int>>("grid"), grid);
    EXPECT_THROW(entries.Load<std::vector<int>>("grid"), SaveValueException);
    EXPECT_THROW(entries.Load<SaveArray3D<int>>("grid"), SaveValueException);
}

TEST_F(SaveFormat, WhatCouldNotBeReadIsNullInALoadedSetAndOnlyAnObjectCanBeNull) {
    const SaveEntrySet entries =
        SaveReader(Hex("7E 04 6C 6F 73 74 0A 00 00 00 FF 01 02 03 04 00 00 00 00 7B")).ReadAllEntries();
    // The entry stays in the set under its tag, with a null value that a pointer can show and an
    // int or a list cannot. A tag that is absent is another matter: it gives the default and logs
    // an error.
    EXPECT_EQ(TakeErrors("no handler"), 1);
    EXPECT_FALSE(entries.Load<std::shared_ptr<saved::Mesh>>("lost"));
    EXPECT_THROW(entries.Load<int>("lost"), SaveValueException);
    EXPECT_THROW(entries.Load<std::list<int>>("lost"), SaveValueException);
    EXPECT_EQ(entries.Load<int>("absent"), 0);
    EXPECT_EQ(TakeErrors("nothing under 'absent'"), 1);
}

TEST_F(SaveFormat, AnEncryptedEntryIsReadInTheReadersOwnMode) {
    SaveApi::Save("file?tag=plain", 1);
    const std::pair<const char*, char> modes[] = {{"gcm", '\x7F'}, {"ocb", '\x79'}};
    for (const auto& [mode, marker] : modes) {
        const string entry = Concat("file?tag=", mode, "&encrypt=true&password=pw&cipher=", mode);
        SaveApi::Save(entry, "the secret");
        const string first = SaveApi::LoadBytes("file");
        // 7E, 03 and three letters take 5 bytes and the length takes 4, which puts the marker at
        // 9. It is found there because a new entry is written in front of the older ones.
        EXPECT_EQ(first[9], marker);
        // The length is the size stored at 15 plus 11: the marker, five bytes after it, the four
        // bytes of that size and the closing 7B.
        EXPECT_EQ(first.substr(5, 4), BodyOf(SaveReader(first.substr(15)).ReadInt32() + 11));
        EXPECT_EQ(first.find("secret"), string::npos);
        SaveApi::Save(entry, "the secret");
        EXPECT_NE(SaveApi::LoadBytes("file"), first) << "the IV must be fresh";
        EXPECT_THROW(SaveApi::Load<string>(Concat("file?password=wrong&cipher=", mode, "&tag=", mode)),
                     SaveInvalidDataException);
    }
    // A rewrite carries the other entries over as they are, whatever mode each was written in.
    SaveApi::Save("file?tag=plain", 2);
    for (const auto& [mode, marker] : modes) {
        // The mode comes from the identifier and not from the marker in the entry, so the right
        // password with the other mode still fails.
        const char* other = mode == string("gcm") ? "ocb" : "gcm";
        const string key = Concat("file?password=pw&tag=", mode, "&cipher=");
        EXPECT_EQ(SaveApi::Load<string>(key + mode), "the secret") << mode;
        EXPECT_THROW(SaveApi::Load<string>(key + other), SaveInvalidDataException) << mode;
        EXPECT_THROW(SaveApi::LoadEntry(key + other), SaveInvalidDataException) << mode;
        EXPECT_EQ(std::any_cast<string>(SaveApi::LoadEntry(key + mode).value().elements.at(0)), "the secret");
    }
    // One mode serves the whole call and the file holds an entry in each, so one of them fails
    // whichever mode is the default. Once the gcm entry is gone, naming ocb reads everything, the
    // plain entry included.
    EXPECT_THROW(SaveApi::LoadAllEntries("file?encrypt=true&password=pw"), SaveInvalidDataException);
    SaveApi::Delete("file?tag=gcm");
    const SaveEntrySet all = SaveApi::LoadAllEntries("file?encrypt=true&password=pw&cipher=ocb");
    EXPECT_EQ(all.Load<string>("ocb"), "the secret");
    EXPECT_EQ(all.Load<int>("plain"), 2);
    EXPECT_THROW(all.Load<float>("plain"), SaveValueException);
    EXPECT_THROW(all.Load<std::list<int>>("plain"), SaveValueException);

    // Encryption without a password is refused before a file is created.
    EXPECT_THROW(SaveApi::Save("other?encrypt=true", 1), SaveException);
    EXPECT_FALSE(OnDisk("other"));
}

}  // namespace
}  // namespace cinder
