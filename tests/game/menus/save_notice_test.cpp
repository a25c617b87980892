/*
 * Drives the title scene after launching on save folders that are damaged, unwritable, full,
 * closed to the user or not there yet, and checks what the save notice says and which answers it
 * offers. Launch brings the game up on a chosen folder, Shown and Named look inside the notice's
 * window, and StartsTheFirstStage proves that play and saving still work after the answer. Two
 * tests inject a disk fault, which has to be on before Launch and off again afterwards. The last
 * two tests work the title by keys instead of taps.
 */
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "game/game.h"
#include "kits/save/save_test.h"
#include "menu_test.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"
#include "support/by_keys.h"

namespace cinder {
namespace {

class TitleNotice : public MenuTest {
protected:
    // The order matters: the spoiling runs after the relaunch and before the folder check, so the
    // check meets the damage and the title loads with its outcome already known. Without a spoil
    // argument the folder is taken as it stands.
    void Launch(
        const std::string& folder, const std::function<void()>& spoil = [] {}) {
        settings.savePath = folder;
        Relaunch();
        spoil();
        SaveApi::CheckSaveFolder(GameSavedType);
        Load("TitleScene");
        Wait(6);
    }
    // A path that finds nothing reads as not shown, so renaming a part of the window needs the
    // same change in the negative checks.
    bool Shown(std::string_view part) { return !!Find(ObjectName::From(Concat("SaveNotice/Window/", part))); }
    /// The start works once the notice is answered, and what it saves is read back.
    void StartsTheFirstStage() {
        // The same point is tapped while the notice is still open in the damaged saves test, where
        // it must do nothing.
        Tap(Vector2{30, 30});
        EXPECT_TRUE(WaitUntil([] { return Scenes::Current().Text() == "1"; }, 3)) << Scenes::Current().Text();
        EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), "1");
    }
};

TEST_F(TitleNotice, DamagedSavesAreToldOnceAndTheTitleGoesOn) {
    const std::string folder = saveFolder.Path();
    const std::pair<const char*, std::function<void()>> spoils[] = {
        {"an enciphered-looking entry",
         [&] { WriteFileAtomically(folder + "/stageProgress", "\x7e\x00\x09\x00\x00\x00\x7f\x00\x00\x00\x00\x05"); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo((folder + "/stageProgress").c_str(), 0600), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(folder + "/stageProgress"); }},
    };
    for (const auto& [what, spoil] : spoils) {
        SCOPED_TRACE(what);
        // The rounds share one folder. mkfifo fails on a path that exists, and a set-aside entry
        // left from the round before would satisfy the check at the end of this one.
        std::filesystem::remove_all(folder + "/stageProgress");
        std::filesystem::remove_all(folder + "/stageProgress.damaged");
        Launch(folder, spoil);
        ASSERT_TRUE(Shown("SetAside") && Shown("GoOn"));
        EXPECT_FALSE(Shown("Unkept") || Shown("PlayAnyway"));
        Tap(Vector2{30, 30});  // The title waits for an answer.
        Wait(1);
        EXPECT_EQ(Scenes::Current(), scene::TitleScene);
        Tap(Named("SaveNotice/Window/GoOn"));
        Wait(0.5f);
        EXPECT_FALSE(Shown("GoOn"));
        StartsTheFirstStage();
        // symlink_status looks at the entry itself, so a file, a pipe or a folder set aside counts
        // alike.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder + "/stageProgress.damaged")));
        Load("TitleScene");  // Once a launch.
        Wait(6);
        EXPECT_FALSE(Shown("GoOn"));
    }
}

TEST_F(TitleNotice, AFolderThatCannotTakeSavesIsNamedAndPlayGoesOn) {
    WriteFileAtomically(saveFolder.Path() + "/afile", "");
    // Even the superuser cannot write in /proc.
    for (const std::string& folder : {saveFolder.Path() + "/afile", std::string("/proc")}) {
        SCOPED_TRACE(folder);
        Launch(folder);
        ASSERT_TRUE(Shown("Unkept") && Shown("PlayAnyway") && Shown("Quit"));
        EXPECT_EQ(Named("SaveNotice/Window/Unkept/Folder")->Get<TextMesh>()->Text(), folder);
        Press(key::SelectKey);  // Enter plays anyway.
        Wait(0.5f);
        EXPECT_FALSE(Shown("PlayAnyway"));
        EXPECT_EQ(Scenes::Current(), scene::TitleScene);
        StartsTheFirstStage();
    }
    // A folder that does not exist yet is no fault: no notice appears, and by the time the first
    // stage has started both levels have been made and hold the save.
    Launch(saveFolder.Path() + "/missing/parent");
    EXPECT_FALSE(Shown("Unkept") || Shown("SetAside"));
    StartsTheFirstStage();
    EXPECT_TRUE(std::filesystem::exists(saveFolder.Path() + "/missing/parent/nextSceneKey"));
}

TEST_F(TitleNotice, AFullDiskAtLaunchIsToldWithItsCause) {
    InjectDiskFault(DiskFault{DiskStep::Write, ENOSPC, 1, true});
    Launch(saveFolder.Path());
    // Cleared before the assertions, since a failed ASSERT leaves the test at once and would skip
    // it.
    InjectDiskFault(std::nullopt);
    ASSERT_TRUE(Shown("Unkept/Reason") && Shown("PlayAnyway"));
    // The reason takes the place of the general words; the two are not shown together.
    EXPECT_FALSE(Shown("Unkept/Words"));
    EXPECT_EQ(Named("SaveNotice/Window/Unkept/Reason")->Get<TextMesh>()->Text(),
              "This folder cannot take saves: the disk is full. Progress will not be kept:");
    EXPECT_EQ(Named("SaveNotice/Window/Unkept/Folder")->Get<TextMesh>()->Text(), saveFolder.Path());
}

TEST_F(TitleNotice, SavesThatAnotherOwnerKeepsShutAreToldWithTheirCauseAndNotAsSetAside) {
    SaveApi::Save(save::heroLevel, 3);
    std::filesystem::permissions(saveFolder.Path() + "/heroLevel", std::filesystem::perms(0600));
    // The statement runs in a child process, so the change of user does not touch the tests that
    // follow. The entry is saved and narrowed to its owner beforehand, while still the original
    // user. _exit ends the child without running destructors or the rest of the test, and its code
    // carries the verdict: 0 when told as expected, 4 otherwise.
    EXPECT_EXIT(
        {
            AsNobodyOn(saveFolder.Path());
            Launch(saveFolder.Path());
            const bool told = Shown("Unkept/Reason") && !Shown("SetAside") &&
                              Named("SaveNotice/Window/Unkept/Reason")->Get<TextMesh>()->Text() ==
                                  "Some saved progress cannot be read: the folder does not allow it. It is left as it "
                                  "is, and progress will not be kept:";
            _exit(told ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(TitleNotice, SavesSetAsideOnAFullDiskAreToldInOnePanelWhoseLinesDoNotMeet) {
    WriteFileAtomically(saveFolder.Path() + "/heroLevel", "damaged");
    InjectDiskFault(DiskFault{DiskStep::Write, ENOSPC, 1, true});
    Launch(saveFolder.Path());
    InjectDiskFault(std::nullopt);
    ASSERT_TRUE(Shown("SetAside") && Shown("Unkept/Reason") && Shown("Unkept/Folder"));
    // The lowest and highest point of each line, in the window's own units.
    const auto extent = [&](std::string_view part) {
        // Adds up the local heights from the text to just below the window, then applies the
        // text's bounds. With a text at 10 in a parent at -40, and bounds from -5 with height 12,
        // the line spans -35 to -23. Scales are not counted.
        const Ref<GameObject> window = Named("SaveNotice/Window"), object = Named(Concat("SaveNotice/Window/", part));
        const Rect bounds = object->Get<TextMesh>()->Bounds();
        float y = 0;
        for (Ref<GameObject> at = object; at != window; at = at->Parent()) y += at->LocalPosition().y;
        return std::pair{y + bounds.y, y + bounds.y + bounds.height};
    };
    // Listed from top to bottom, as each line is compared only with the one before it; a new line
    // belongs at its place in the window.
    const std::string_view lines[] = {"Heading", "SetAside", "Unkept/Reason", "Unkept/Folder"};
    for (std::size_t below = 1; below < std::size(lines); ++below)
        EXPECT_LT(extent(lines[below]).second, extent(lines[below - 1]).first)
            << lines[below] << " meets the line above";
}

TEST_F(TitleNotice, QuitLeavesTheGameFromTheNoticeOfAFolderThatCannotTakeSaves) {
    WriteFileAtomically(saveFolder.Path() + "/afile", "");
    Launch(saveFolder.Path() + "/afile");
    ASSERT_TRUE(Shown("Quit"));
    // Checked first, so that the request seen below can only come from the tap.
    EXPECT_FALSE(engine->QuitRequested());
    Tap(Named("SaveNotice/Window/Quit"));
    Wait(0.5f);
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(Scenes::Current(), scene::TitleScene);
}

using NoticeKeys = ByKeys<TitleNotice>;

TEST_F(NoticeKeys, EachAnswerIsReachedByTheArrowsAndEscGoesOn) {
    WriteFileAtomically(saveFolder.Path() + "/afile", "");
    Launch(saveFolder.Path() + "/afile");
    ShowFocus();
    EXPECT_EQ(Focused(), Named("SaveNotice/Window/PlayAnyway")) << "it opens on playing anyway";
    EXPECT_TRUE(Reach(Named("SaveNotice/Window/Quit")));
    EXPECT_TRUE(Reach(Named("SaveNotice/Window/PlayAnyway")));
    Press(key::PauseKey);
    Wait(0.5f);
    EXPECT_FALSE(Shown("PlayAnyway"));
    EXPECT_FALSE(engine->QuitRequested());
    StartsTheFirstStage();
}

TEST_F(NoticeKeys, EnterBeforeThePromptChangesNothingAndOnceItShowsStartsTheGame) {
    for (const int progress : {1, 2}) {
        Relaunch();
        SaveApi::Save(save::stageProgress, progress);
        // The first round leaves "1" here, which would fail the check that early presses save
        // nothing.
        SaveApi::Delete(save::nextSceneKey);
        Load("TitleScene");
        const Ref<TextMesh> prompt = Named("Title/Prompt")->Get<TextMesh>();
        int presses = 0;
        // Zero alpha means the prompt is still hidden; the cap of 100 ends the loop if it stays
        // so.
        for (; prompt->color.a == 0 && presses < 100; ++presses) {
            Press(key::SelectKey);
            Step(10);
        }
        // More than 20 rounds of 10 steps is at least 210 steps, so the presses did not cut the
        // opening short.
        ASSERT_GT(presses, 20) << "the splash and the entrance run their course";
        EXPECT_EQ(Scenes::Current(), scene::TitleScene);
        EXPECT_FALSE(SaveApi::Exists(save::nextSceneKey)) << progress;
        // More presses on the way out do not hold it back.
        for (int press = 0; press < 15 && Scenes::Current() == scene::TitleScene; ++press) {
            Press(key::SelectKey);
            Step(10);
        }
        EXPECT_NE(Scenes::Current(), scene::TitleScene) << progress;
        // Progress 1 goes straight into the first stage, while progress 2 goes to the menu.
        EXPECT_EQ(SaveApi::LoadOr(save::nextSceneKey, ""), progress == 1 ? "1" : "MenuScene");
    }
}

}  // namespace
}  // namespace cinder
