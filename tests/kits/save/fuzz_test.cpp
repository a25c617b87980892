/*
 * Feeds randomly damaged saves to the store and checks that nothing but the store's own error
 * comes out. Valid entries or lists serve as seeds; a copy takes a few random changes and is then
 * read directly, put through the folder check, or used as the list of saves to carry out at
 * launch. Those loops run in several shards with different random streams, each until its budget
 * of inputs or time is spent. Afterwards they require that both outcomes came up often enough, so
 * a run that reaches just one of them fails.
 */
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "game/game.h"
#include "kits/save/scene/auto_save_manager.h"
#include "samples.h"
#include "save_test.h"

namespace cinder {
namespace {

using std::string;

#ifdef __SANITIZE_ADDRESS__
constexpr long kMostGrowthKilobytes = 900'000;  // The sanitizer holds on to freed memory.
constexpr double kDefaultSeconds = 60;
#else
constexpr long kMostGrowthKilobytes = 50'000;
constexpr double kDefaultSeconds = 5;
#endif

/// Each part runs as this many cases side by side, each with a seed of its own and its share of the budget.
constexpr int kShards = 4;

/// How long a part lasts: CINDERLANE_FUZZ_INPUTS inputs if that is set, else CINDERLANE_FUZZ_SECONDS or a default.
class FuzzBudget {
public:
    // A number of inputs wins over a time, because More looks at the clock only while limit is 0.
    // The division can also give 0, as with 2 inputs over 4 shards, so it is raised to 1;
    // otherwise a small request would become a timed run.
    FuzzBudget() {
        if (const char* inputs = std::getenv("CINDERLANE_FUZZ_INPUTS"))
            limit = std::max(1, std::atoi(inputs) / kShards);
        if (const char* asked = std::getenv("CINDERLANE_FUZZ_SECONDS")) seconds = std::atof(asked);
        seconds /= kShards;
    }
    /// Counts one more input, if there is time for it.
    bool More() {
        if (limit ? done >= limit : Seconds() >= seconds) return false;
        ++done;
        return true;
    }
    int Done() const { return done; }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point started = Clock::now();
    double seconds = kDefaultSeconds;
    int limit = 0, done = 0;
};

// On Linux ru_maxrss is the highest memory use of the process so far, in kilobytes, and it does
// not fall again. Callers compare two readings, and growth that stays below an earlier peak does
// not show.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class SaveFuzz : public SaveTest {
protected:
    // Puts the real stream back and closes the one opened on /dev/null, which exchange returns.
    ~SaveFuzz() override { std::fclose(std::exchange(stderr, realStderr)); }

    // Must run before Seeds and ReadEveryWay, which both use the manager. Its events are set to
    // never, so that loads and saves happen only when a test asks for them.
    void MakeScene() {
        Relaunch();
        manager = Make(R"(
AutoSaveManager: {loadEvent: never, saveEvent: never, sceneObjects: [A, A/B, C]}
children:
  A:
    SphereCollider: {}
    AutoSaveObject: {id: a, saveObject: true}
    children: {B: {AutoSaveObject: {id: b, prefabId: p, saveObject: true}, children: {D: {AutoSaveObject: {id: d}}}}}
  C:
    PolygonCollider2D: {paths: [[[1, 2], [3, 4]]]}
    AutoSaveObject:
      id: c
      saveObject: true
      componentEntries: [{name: PolygonCollider2D, selected: true, childIds: [points, offset]}]
      members: [{name: points, selected: true}, {name: offset, selected: true, childIds: [x]}, {name: x, selected: true}]
)")
                      ->Get<AutoSaveManager>();
        // Takes A and C out from under the manager. B, at index 1, stays a child of A.
        for (auto object : {manager->sceneObjects[0], manager->sceneObjects[2]}) object->Object()->SetParent({});
    }

    std::vector<string> Seeds() {
        std::vector<string> seeds = {EntryOf(std::map<string, Vector3>{{"a", kUp}, {"b", kOne}}),
                                     EntryOf(SaveArray2D<int>{{2, 2}, {1, 2, 3, 4}}),
                                     EntryOf(std::list<std::any>{1, string("a"), SampleMesh()}),
                                     EntryOf(1, "a") + EntryOf(std::vector{true, false})};
        // Seeds are drawn evenly by index, so ten copies make the manager's entry ten times as
        // likely as a seed that is listed once.
        seeds.insert(seeds.end(), 10, EntryOf(manager));
        for (const Sample& sample : Samples()) seeds.push_back(SampleEntry(sample));
        seeds.push_back(SampleEntry(Samples()[0], SaveSettings::FromIdentifier("a?encrypt=true&password=pw")));
        return seeds;
    }

    // The other string must not be empty, since its size is a divisor. The bytes may be: the + 1
    // keeps that divisor above zero and lets the position be the very end, where insert, erase and
    // replace are still valid.
    void Mutate(string& bytes, const string& other) {
        constexpr int kAwkward[] = {0, 1, 3, -1, -6, 255, 1 << 24, INT32_MAX, INT32_MAX - 1, INT32_MIN};
        const size_t at = random() % (bytes.size() + 1);
        const string byte(1, static_cast<char>(random()));
        // Of eight equal draws, two overwrite a whole int with an awkward value and three
        // overwrite one byte. The rest insert a byte, erase up to 7, or join the head of this
        // input to the tail of the other.
        switch (random() % 8) {
            case 0: bytes.insert(at, byte); break;
            case 1: bytes.erase(at, random() % 8); break;
            case 2: bytes.replace(at, string::npos, other.substr(random() % other.size())); break;
            case 3:
            case 4: bytes.replace(at, 4, BodyOf(kAwkward[random() % std::size(kAwkward)])); break;
            default: bytes.replace(at, 1, byte);
        }
    }

    /// The fuzz target: every way of reading, any of which may raise the store's own error and no other.
    void ReadEveryWay(const string& bytes) {
        const SaveSettings withPassword = SaveSettings::FromIdentifier("a?password=pw");
        // Each attempt gets a new reader, as the last one may have stopped anywhere. An exception
        // of another kind is not caught here and reaches the ASSERT_NO_THROW of the test.
        const auto attempt = [&](auto read) {
            try {
                SaveReader reader(bytes, withPassword);
                read(reader);
                ++accepted;
            } catch (const SaveException&) {
                ++refused;
            }
        };
        attempt([](SaveReader& in) { in.ReadAllEntries(); });
        // In an entry with an empty tag the marker is at 6, after 7E, 00 and four bytes of length.
        // Such an input gets the first attempt only.
        if (bytes.find('\x7F') == 6) return;  // Deciphering is slow on purpose.
        attempt([](SaveReader& in) { in.Read<SaveArray2D<int>>(""); });
        attempt([](SaveReader& in) { in.Read<std::map<string, Vector3>>(""); });
        attempt([&](SaveReader& in) { in.ReadInto("", manager); });
    }

    /// The image decoder complains aloud about every damaged image. Crash reports do not go through this stream.
    std::FILE* realStderr = std::exchange(stderr, std::fopen("/dev/null", "w"));
    std::mt19937 random{static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};  ///< Other inputs: --gtest_random_seed.
    Ref<AutoSaveManager> manager;
    // These count attempts and not inputs, and one input can make up to four.
    int accepted = 0, refused = 0;
};

class SaveFuzzShard : public SaveFuzz, public testing::WithParamInterface<int> {
protected:
    // Adding the shard number gives each shard a random stream of its own, which the same seed
    // brings back in another run.
    SaveFuzzShard() { random.seed(static_cast<unsigned>(GTEST_FLAG_GET(random_seed) + GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(, SaveFuzzShard, testing::Range(0, kShards));

TEST_P(SaveFuzzShard, DamagedDataRaisesOnlyTheStoresOwnError) {
    MakeScene();
    const std::vector<string> seeds = Seeds();
    const long peakBefore = PeakKilobytes();
    FuzzBudget budget;
    while (budget.More()) {
        // ReadInto changes the live objects, so the scene is rebuilt now and then to keep the
        // damage from piling up.
        if (budget.Done() % 3000 == 0) MakeScene();
        string bytes = seeds[random() % seeds.size()];
        for (int left = 1 + random() % 3; left > 0; --left) Mutate(bytes, seeds[random() % seeds.size()]);
        ASSERT_NO_THROW(ReadEveryWay(bytes)) << testing::PrintToString(bytes);
        TakeErrors("");
    }
    EXPECT_LT(PeakKilobytes() - peakBefore, kMostGrowthKilobytes);
    EXPECT_GT(std::min(accepted, refused), budget.Done() / 10) << "the inputs must reach past the frame";
}

TEST_P(SaveFuzzShard, WhatPassesTheLaunchCheckLoadsAndWhatFailsIsKept) {
    MakeScene();
    const struct {
        // Each key comes with a save that suits it and the load that must work once the check has
        // passed. The one for heroLevel has a tagged entry in front, so the value wanted is not
        // the first in the file.
        const char* key;
        string good;
        std::function<void()> load;
    } keys[] = {
        {"heroLevel", EntryOf(7, "other") + EntryOf(5), [] { SaveApi::LoadOr("heroLevel", 0); }},
        {"heroGauge", EntryOf(0.5f), [] { SaveApi::LoadOr("heroGauge", 0.f); }},
        {"nextSceneKey", EntryOf(string("Stage2")), [] { SaveApi::LoadOr("nextSceneKey", ""); }},
    };
    const std::vector<string> seeds = {
        EntryOf(5), EntryOf(0.5f), EntryOf(std::vector{5}),
        SampleEntry(Samples()[0], SaveSettings::FromIdentifier("a?encrypt=true&password=pw")), EntryOf(manager)};
    FuzzBudget budget;
    int passed = 0, setAside = 0;
    while (budget.More()) {
        const auto& [key, good, load] = keys[random() % std::size(keys)];
        // Half the inputs start from the good save and a quarter of those get no change, so about
        // one in eight is a good save left as it was, which is above the tenth required at the
        // end.
        string bytes = random() % 2 ? good : seeds[random() % seeds.size()];
        for (int left = random() % 4; left > 0; --left) Mutate(bytes, seeds[random() % seeds.size()]);
        SaveApi::SaveBytes(key, bytes);
        const int before = TakeErrors("");
        ASSERT_EQ(before, 0);
        // This is the one file in the folder, so a count of 0 is the verdict on it. After a pass
        // the load may neither throw nor log; otherwise the bytes must be found unaltered under
        // the .damaged name.
        if (SaveApi::CheckSaveFolder(GameSavedType).setAside == 0) {
            ++passed;
            ASSERT_NO_THROW(load()) << testing::PrintToString(bytes);
            ASSERT_EQ(TakeErrors(""), 0) << testing::PrintToString(bytes);
            SaveApi::Delete(key);
        } else {
            ++setAside;
            ASSERT_EQ(SaveApi::LoadBytes(Concat(key, ".damaged")), bytes);
            SaveApi::Delete(Concat(key, ".damaged"));
        }
        // Both branches delete the file they expect, so anything still listed here was left behind
        // by the check.
        ASSERT_EQ(SaveApi::ListFiles("").size(), 0u);
    }
    std::printf("%d inputs in %.1f s: %d passed the check and loaded, %d set aside and kept\n", budget.Done(),
                budget.Seconds(), passed, setAside);
    EXPECT_GT(std::min(passed, setAside), budget.Done() / 10);
}

TEST_P(SaveFuzzShard, ALaunchCarriesOutOrDropsAnyListOfSavesAndStaysInTheFolder) {
    namespace fs = std::filesystem;
    const TemporaryFolder outside;
    // These lie outside the save folder and are compared after each list. Two of the seeds below
    // name paths through the link or upwards, which would lead to them.
    const std::map<string, string> outsideFiles = {{"victim", EntryOf(1)}, {"victim.writing", EntryOf(2)}};
    for (const auto& [name, bytes] : outsideFiles) WriteFileAtomically(outside.Path() + '/' + name, bytes);
    const string keys[] = {"heroLevel", "statPoints", "skillPoints", "deep/level"};
    const std::vector<string> seeds = {
        "cinderlane saves together 1\n+heroLevel\n+deep/level\n-skillPoints\nend\n",
        "cinderlane saves together 1\n+statPoints\n-heroLevel\n+skillPoints\nend\n",
        "cinderlane saves together 1\n-link/victim\n+link/victim\n+../victim\n-/deep\n+deep\nend\n",
        "cinderlane saves together 1\n+./heroLevel\n+deep/../statPoints\n-.\n+\nend\nend\n"};
    FuzzBudget budget;
    int carriedOut = 0;
    while (budget.More()) {
        // Each round starts from an empty folder. For the link, remove_all takes away the link
        // itself and not what it points to, so the outside files survive.
        for (const fs::directory_entry& item : fs::directory_iterator(saveFolder.Path())) fs::remove_all(item.path());
        fs::create_directory_symlink(outside.Path(), PathOf("link"));
        for (const string& key : keys) {
            SaveApi::Save(key, 1);
            // The key holds 1 and its .writing file 2, so a later load tells which of them is in
            // place. On average one key in four goes without a .writing file.
            if (random() % 4) WriteFileAtomically(PathOf(key + ".writing"), EntryOf(2));
        }
        string list = seeds[random() % seeds.size()];
        for (int left = random() % 4; left > 0; --left) Mutate(list, seeds[random() % seeds.size()]);
        WriteFileAtomically(PathOf(".saves-together"), list);

        ASSERT_NO_THROW(SaveApi::CheckSaveFolder(GameSavedType)) << testing::PrintToString(list);
        ASSERT_EQ(TakeErrors(""), 0) << testing::PrintToString(list);
        bool changed = false;
        for (const string& key : keys) {
            ASSERT_FALSE(OnDisk(key + ".writing") || OnDisk(key + ".damaged")) << key << testing::PrintToString(list);
            if (SaveApi::Exists(key)) {
                // The load stands to the left of ||, so each key present is read even after a
                // change has been seen. A key that is gone is skipped and does not count as a
                // change.
                ASSERT_NO_THROW(changed = SaveApi::Load<int>(key) != 1 || changed) << testing::PrintToString(list);
            }
        }
        carriedOut += changed;
        ASSERT_FALSE(OnDisk(".saves-together")) << testing::PrintToString(list);
        for (const auto& [name, bytes] : outsideFiles)
            ASSERT_EQ(ReadFile(outside.Path() + '/' + name), bytes) << testing::PrintToString(list);
    }
    std::printf("%d lists in %.1f s: %d carried out, the rest dropped\n", budget.Done(), budget.Seconds(), carriedOut);
    EXPECT_GT(std::min(carriedOut, budget.Done() - carriedOut), budget.Done() / 10);
}

TEST_F(SaveFuzz, AnImageCannotClaimMorePixelsThanItCouldHold) {
    // A well-formed header for 20000 by 20000 pixels, and next to no data.
    const string png =
        Hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 4E 20 00 00 4E 20 08 06 00 00 00 "
            "E3 70 46 39 00 00 00 00 49 44 41 54 35 AF 06 1E");
    const long peakBefore = PeakKilobytes();
    // 20000 x 20000 is 400 million pixels, or 1.6 GB at four bytes each, well above the growth
    // allowed in either build. The claim has to be refused before room is made for it.
    EXPECT_FALSE(saved::Texture2D().LoadImage(png));
    EXPECT_LT(PeakKilobytes() - peakBefore, kMostGrowthKilobytes);
}

}  // namespace
}  // namespace cinder
