/*
 * Makes the disk refuse a step of saving and checks that the game tells the player why, goes on
 * with the values it holds in memory, and writes them all once a save succeeds. SaveApi answers
 * from memory as well as from disk, so the tests read the save files themselves to tell the two
 * apart. A fault is set only after the launch and its save check, and it stays until it is
 * cleared. The remaining tests damage or contradict saved values and check what CheckGameSaves
 * makes of them at the next launch.
 */
#include <cerrno>
#include <filesystem>

#include "game/game.h"
#include "game/hero/experience_counter.h"
#include "game/hero/hero_controller.h"
#include "game/names/hud.h"
#include "game/names/skills.h"
#include "kits/save/save_files.h"
#include "kits/save/save_store.h"
#include "platform/sprites/text_mesh.h"
#include "support/stage_test.h"

// The title, the pause panel and the stage on a disk that refuses saves, once or for good.

namespace cinder {
namespace {

struct Refusal {
    DiskStep step;
    int error;
    bool forGood;
    // Part of the message the player should see, not the whole of it.
    const char* cause;
};

// Even rows refuse once and the odd row after each refuses for good. Tests below pick rows by
// index, so a new row belongs at the end.
const Refusal kRefusals[] = {
    {DiskStep::Write, ENOSPC, false, "the disk is full"},  {DiskStep::Write, ENOSPC, true, "the disk is full"},
    {DiskStep::Write, EIO, false, "could not write"},      {DiskStep::Write, EIO, true, "could not write"},
    {DiskStep::Sync, ENOSPC, false, "the disk is full"},   {DiskStep::Sync, ENOSPC, true, "the disk is full"},
    {DiskStep::Sync, EIO, false, "could not write"},       {DiskStep::Sync, EIO, true, "could not write"},
    {DiskStep::Rename, ENOSPC, false, "the disk is full"}, {DiskStep::Rename, ENOSPC, true, "the disk is full"},
    {DiskStep::Rename, EIO, false, "could not write"},     {DiskStep::Rename, EIO, true, "could not write"},
};

class FailingDisk : public StageTest {
protected:
    // The fault outlives the fixture object, so it is cleared here lest the next test inherit it.
    ~FailingDisk() override { InjectDiskFault(std::nullopt); }

    void Launch(const Refusal& refusal) {
        // The fault has to go before the relaunch, or the values still in memory could not land.
        // The new one comes last, so that the launch and the save check do not meet it.
        InjectDiskFault(std::nullopt);
        Relaunch();
        // What the last launch kept in memory landed as it quit.
        std::filesystem::remove_all(saveFolder.Path() + "/nextSceneKey");
        CheckGameSaves();
        InjectDiskFault(DiskFault{refusal.step, refusal.error, 1, refusal.forGood});
    }
    static bool Shown(std::string_view path) {
        const Ref<GameObject> object = Find(ObjectName::From(path));
        return object && object->IsActive();
    }
    // The path must end in a null character, as literals do, because data() drops the length.
    static std::string TextAt(std::string_view path) { return Named(path.data())->Get<TextMesh>()->Text(); }
    static bool ToldUnkept(const char* cause) {
        // The visibility test comes first and spares TextAt a pill that is not there.
        return Shown("SceneFader/Unkept/Pill") &&
               TextAt("SceneFader/Unkept/Pill/Words").find(cause) != std::string::npos;
    }
    /// A tap skips the speech of a cut-scene, which the notice waits for.
    bool ToldOnceTheSpeechEnds(const char* cause) {
        return WaitUntil([&] {
            Tap(Vector2{float(Screen::Width()) / 2, float(Screen::Height()) / 2});
            Step(30);
            return ToldUnkept(cause);
        });
    }
    // Reads the file itself, past anything held in memory. A missing file and an empty one both
    // give an empty string.
    std::string OnDisk(SaveKey key) const {
        const std::string path = saveFolder.Path() + '/' + std::string(key.Text());
        return std::filesystem::exists(path) ? ReadFile(path) : "";
    }
    void TapPart(std::string_view parent, std::string_view part) {
        Tap(Require(ObjectName::From(parent))->FindDescendant(ObjectName::From(part)));
        Step(30);
    }
};

TEST_F(FailingDisk, TheTitleSaysWhyItCouldNotSaveAndTheNextPressStarts) {
    // The first tap is refused and leaves the title up with the reason. The second one starts the
    // game whether or not its save lands.
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(refusal.step) << ", errno " << refusal.error
                                        << (refusal.forGood ? ", for good" : ", once"));
        Launch(refusal);
        Load("TitleScene");
        Wait(6);
        Tap(Vector2{30, 30});
        Wait(1.5f);

        ASSERT_EQ(Scenes::Current(), scene::TitleScene);
        ASSERT_TRUE(Shown("Title/Refused"));
        EXPECT_NE(TextAt("Title/Refused/Words").find(refusal.cause), std::string::npos)
            << TextAt("Title/Refused/Words");
        // Even a refusal at the sync or the rename, after the write itself, must leave no file
        // under the final name.
        EXPECT_EQ(OnDisk(save::nextSceneKey), "");

        Tap(Vector2{30, 30});
        EXPECT_TRUE(WaitUntil([] { return Scenes::Current().Text() == "1"; }, 3)) << Scenes::Current().Text();
        EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), "1");
        // Where the disk refused only once, the second tap's save lands. Where it refuses for
        // good, the "1" read above exists in memory alone.
        EXPECT_EQ(OnDisk(save::nextSceneKey).empty(), refusal.forGood);
        // Told once more in play where the disk still refuses, after the opening's speech.
        Step(2);
        EXPECT_FALSE(Shown("SceneFader/Unkept/Pill"));
        EXPECT_EQ(SaveApi::SaveFolderState().refused.empty(), !refusal.forGood);
        if (refusal.forGood) {
            EXPECT_TRUE(ToldOnceTheSpeechEnds(refusal.cause));
        }
    }
}

TEST_F(FailingDisk, PlayGoesOnInMemoryAndTheNextSaveThatWorksKeepsItAll) {
    // Three rows that refuse for good, one for each step, and one rename that fails a single time.
    for (const Refusal& refusal : {kRefusals[1], kRefusals[7], kRefusals[8], kRefusals[11]}) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(refusal.step) << ", errno " << refusal.error
                                        << (refusal.forGood ? ", for good" : ", once"));
        std::filesystem::remove_all(saveFolder.Path());
        std::filesystem::create_directories(saveFolder.Path());
        InjectDiskFault(std::nullopt);
        Relaunch();
        CheckGameSaves();
        SaveApi::Save(save::stageProgress, 1);
        // Progress and the entry into the stage are saved while the disk still works, so the first
        // refusal falls on what happens in play.
        Enter("1", 0);
        InjectDiskFault(DiskFault{refusal.step, refusal.error, 1, refusal.forGood});

        // Experience goes on counting.
        const Ref<HeroController> hero = Hero()->Get<HeroController>();
        // Level 2 costs 200, so 250 reaches it with 50 over. A hero has 2 stat points per level,
        // hence 4.
        hero->experience->exp = 250;
        Step(3);
        EXPECT_EQ(hero->experience->level, 2);
        EXPECT_EQ(TextAt("LevelTextObject"), "2");
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0), 4);
        EXPECT_TRUE(ToldOnceTheSpeechEnds(refusal.cause));
        Wait(8);
        EXPECT_FALSE(ToldUnkept(refusal.cause));  // Where the disk took a save since, that is told in its place.

        // The clear leads on, as if saved.
        Stage()->Send(msg::StageClear);
        ASSERT_TRUE(Reaches(scene::LoadingScene, 3));
        ASSERT_TRUE(WaitUntil([] { return Scenes::Current() != scene::LoadingScene; }, 5));
        EXPECT_EQ(Scenes::Current().Text(), "2");
        EXPECT_EQ(SaveApi::Load<int>(save::stageProgress), 2);

        // Nothing on disk is half-changed meanwhile, and the next save that lands takes the rest along.
        if (refusal.forGood) {
            // Only a lasting refusal proves this. After a single one the later saves have already
            // put the level on disk.
            EXPECT_EQ(OnDisk(save::heroLevel), "");
        }
        InjectDiskFault(std::nullopt);
        // The key does not matter: any save that succeeds brings the held-back ones with it.
        SaveApi::Save(save::musicEnabled, 1);
        EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
        Relaunch();
        CheckGameSaves();
        EXPECT_EQ(SaveApi::LoadOr(save::heroLevel, 0), 2);
        // Level 2 stands for 4 stat points and 4 skill points, 8 together.
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0) + SaveApi::LoadOr(save::skillPoints, 0), 8);
        EXPECT_EQ(SaveApi::LoadOr(save::stageProgress, 0), 2);
        EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), "2");
    }
}

TEST_F(FailingDisk, LeaveInThePausePanelLeavesWhateverTheDiskRefuses) {
    CheckGameSaves();
    for (const Refusal& refusal : {kRefusals[1], kRefusals[6], kRefusals[9]}) {
        // What the last row kept in memory lands first.
        InjectDiskFault(std::nullopt);
        SaveApi::Save(save::musicEnabled, 1);
        // Without this the scene saved by the last row could pass for one saved by this row.
        std::filesystem::remove_all(saveFolder.Path() + "/nextSceneKey");
        InjectDiskFault(DiskFault{refusal.step, refusal.error, 1, refusal.forGood});
        Load("Arena");
        Wait(0.5f);
        TapPart("Actions", "Pause");
        Tap(Require(tag::PauseMenuTag));
        Step(30);
        Tap(Require(ObjectName{"QuitDialog"})->FindDescendant(ObjectName{"Leave"}));
        EXPECT_TRUE(Reaches(scene::LoadingScene, 1));
        EXPECT_EQ(SaveApi::Load<std::string>(save::nextSceneKey), scene::MenuScene.Text());
        // The scene change goes ahead in both cases; only after a single refusal does the key
        // reach the disk.
        EXPECT_EQ(OnDisk(save::nextSceneKey).empty(), refusal.forGood);
    }
}

TEST_F(FailingDisk, AFolderWhereTheStartIsWrittenIsSetAsideAndTheGameStarts) {
    // The folder takes the name under which the new file is first written. The folder inside it
    // shows later that its contents were moved and not deleted.
    std::filesystem::create_directories(saveFolder.Path() + "/nextSceneKey.writing/notes");
    Relaunch();
    EXPECT_EQ(CheckGameSaves().setAside, 1);
    Load("TitleScene");
    Wait(6);
    // The save notice stands over the title and has to be dismissed before a tap can start the
    // game.
    Tap(Named("SaveNotice/Window/GoOn"));
    Wait(0.5f);
    Tap(Vector2{30, 30});
    EXPECT_TRUE(WaitUntil([] { return Scenes::Current().Text() == "1"; }, 3)) << Scenes::Current().Text();
    EXPECT_EQ(OnDisk(save::nextSceneKey), ReadFile(saveFolder.Path() + "/nextSceneKey"));
    EXPECT_TRUE(std::filesystem::is_directory(saveFolder.Path() + "/nextSceneKey.writing.damaged/notes"));
}

TEST_F(FailingDisk, ALostLevelIsRebuiltFromTheExperienceOrElseFromThePoints) {
    // Both kinds of points come at 2 per level, spent ones included. Experience of 680 is past 200
    // + 380, so level 3, which means 6 stat points: 4 in strength and 2 free. In the last row 50
    // experience would mean level 1, but 9 points of strength need level 5, whose 10 leave 1 free.
    const struct {
        int expTotal;  ///< Below 0: none saved.
        int statPoints, skillPoints, strength;
        int level, statAfter, skillAfter;
    } rows[] = {
        {200 + 380 + 100, 2, 6, 4, 3, 2, 6},  // Level 3 from the experience; the points were right.
        {200 + 380 + 100, 0, 0, 4, 3, 2, 6},  // Points lost with it come back.
        {-1, 4, 10, 6, 5, 4, 10},             // Level 5 from the points.
        {-1, 2, 2, 0, 1, 2, 2},               // A fresh save is left as it is.
        {50, 0, 2, 9, 5, 1, 10},              // What was bought was earned.
    };
    for (const auto& row : rows) {
        std::filesystem::remove_all(saveFolder.Path());
        std::filesystem::create_directories(saveFolder.Path());
        Relaunch();
        // Leaving the key out differs from saving 0, because then the points alone have to give
        // the level.
        if (row.expTotal >= 0) SaveApi::Save(save::heroExpTotal, row.expTotal);
        SaveApi::Save(save::statPoints, row.statPoints);
        SaveApi::Save(save::skillPoints, row.skillPoints);
        SaveApi::Save(save::savedLevelA, row.strength);
        // Bytes that do not read as a number stand for a level that is lost, not merely wrong.
        SaveApi::SaveBytes(save::heroLevel, "damaged");
        Relaunch();
        CheckGameSaves();
        EXPECT_EQ(SaveApi::LoadOr(save::heroLevel, 1), row.level) << row.expTotal;
        // The fallbacks 1, 2 and 2 are the values of a fresh hero, so the untouched row passes
        // whether or not its keys were written.
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 2), row.statAfter) << row.expTotal;
        EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 2), row.skillAfter) << row.expTotal;
        EXPECT_EQ(TakeErrors(""), 0);
    }
}

TEST_F(FailingDisk, ThePlayerIsToldWhichFolderRefusesAndOnceThatItTakesSavesAgain) {
    CheckGameSaves();
    Enter("1", 0);
    InjectDiskFault(DiskFault{DiskStep::Write, ENOSPC, 1, true});
    SaveApi::Save(save::killTotal, 1);
    ASSERT_TRUE(ToldOnceTheSpeechEnds("the disk is full"));
    EXPECT_EQ(TextAt("SceneFader/Unkept/Pill/Folder"), saveFolder.Path());
    InjectDiskFault(std::nullopt);
    SaveApi::Save(save::killTotal, 2);
    // The state clears with the first save that lands, while the notice on screen still follows
    // its own timing.
    EXPECT_TRUE(SaveApi::SaveFolderState().refused.empty());
    // Once the refusal has been up long enough to read, the good news takes its place.
    Wait(2);
    // The refusal is still up after 2 seconds, and by 3.5 seconds the good news has replaced it.
    EXPECT_TRUE(ToldUnkept("the disk is full"));
    Wait(1.5f);
    ASSERT_TRUE(Shown("SceneFader/Unkept/Pill"));
    EXPECT_EQ(TextAt("SceneFader/Unkept/Pill/Words"), "The disk takes saves again: all your progress is kept.");
    EXPECT_TRUE(WaitUntil([&] { return !Shown("SceneFader/Unkept/Pill"); }, 10));
    // Another save that works must not bring the notice back.
    SaveApi::Save(save::killTotal, 3);
    Wait(2);
    EXPECT_FALSE(Shown("SceneFader/Unkept/Pill"));
}

TEST_F(FailingDisk, AnImpossibleLevelIsMendedAndTheRebuildBelievesEachValueOnlyAsFarAsTheOthersAllow) {
    // Marks a level that is not saved at all. It has to differ from 0 and -5, which are saved as
    // impossible levels.
    constexpr int kNone = -1000;
    // Level 4 with 20 into it, 4 stat points spent on strength and 4 free, 8 skill points free.
    const struct {
        // The fixed values agree on level 4: 1150 is 20 past the 1130 it costs, 4 spent and 4 free
        // stat points make 8, and so do the 8 skill points. Each row breaks one or two values and
        // must come back to these. Strength 40 with 4 free would need level 22, so it falls to 8 -
        // 4 = 4.
        int level, expTotal, strength;
    } rows[] = {
        {0, 1150, 4},          {-5, 1150, 4},          {1000, 1150, 4},
        {2147483647, 1150, 4}, {kNone, 2147483647, 4},  // Neither the experience in the level nor the points allow it.
        {kNone, 1150, 40},                              // The level and the free points allow 4.
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.level << ", " << row.expTotal << ", " << row.strength);
        std::filesystem::remove_all(saveFolder.Path());
        std::filesystem::create_directories(saveFolder.Path());
        Relaunch();
        if (row.level != kNone) SaveApi::Save(save::heroLevel, row.level);
        SaveApi::Save(save::heroExp, 20);
        SaveApi::Save(save::heroExpTotal, row.expTotal);
        SaveApi::Save(save::statPoints, 4);
        SaveApi::Save(save::savedLevelA, row.strength);
        SaveApi::Save(save::skillPoints, 8);
        Relaunch();
        CheckGameSaves();
        // The second launch and check must find nothing more to change, or the repair would drift
        // from one start to the next.
        Relaunch();
        CheckGameSaves();
        EXPECT_EQ(SaveApi::LoadOr(save::heroLevel, 1), 4);
        EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), 1150);
        EXPECT_EQ(SaveApi::LoadOr(save::savedLevelA, 0), 4);
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0), 4);
        EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 0), 8);
    }
}

}  // namespace
}  // namespace cinder
