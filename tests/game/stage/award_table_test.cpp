/*
 * Ties each of the 45 awards to a proof that it can be earned: a named test case, or a named
 * playthrough. Nothing cited here is run; the test reads the playthrough list and the cited
 * sources from disk as text, and searches them for the stage or the case. A renamed case, a moved
 * file or a stage dropped from the playthroughs therefore fails here until its row follows. The
 * rows stand in award order, because the test finds a proof by its award number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/content/content_path.h"

namespace cinder {
namespace {

/// Where each award is earned: a test case that earns it, or a playthrough whose save ends up holding it.
struct AwardProof {
    // Equals the row's place in the table plus one, which the test checks before it reads the rest
    // of the row.
    int award;
    const char* file;  ///< under tests/game, with `test` its Suite.Case; empty when a run proves it
    const char* test;  ///< or the playthrough, when `file` is empty
};

// One case may prove several awards, as it does for 18 to 20. A new award takes the next number at
// the end, and the count of 45 in the test, in both the size check and the loop's bound, has to
// move with it.
constexpr AwardProof kProofs[] = {
    {1, "directors/director_test.cpp",
     "GasworksTest.ThirtySevenTapsByKeyOrTouchBreakTheHoldAndOnlyAnUnhurtRunEarnsTheAward"},
    {2, "hero/stats_test.cpp", "HeroTest.ThirtyDefeatsFromInsideEachPartnerEarnItsAwardOnce"},
    {3, "directors/director_test.cpp", "DirectorTest.TheFourthCageEarnsItsAwardAndTheDirectorOnlyTopsUp"},
    {4, "directors/ride_test.cpp", "RideTest.BothRoundsPlayOutAndTheCartLeavesTheStageCleared"},
    {5, "directors/dune_road_test.cpp", "DuneRoadTest.TheThirtiethBlowAtAMoleEarnsTheAwardOncePerSave"},
    {6, "hud/windows_test.cpp", "WindowsTest.TheCountdownRunsFastTurnsRedAndTimesOutOnce"},
    {7, "directors/kiln_yard_test.cpp", "KilnYardTest.TheAwardComesOnceAtTheWayOutUnlessCalledOff"},
    {8, "hero/stats_test.cpp", "HeroTest.ThirtyDefeatsFromInsideEachPartnerEarnItsAwardOnce"},
    {9, "directors/pass_run_test.cpp", "PassRunTest.AClearSavesTheNextStageAndTheAwardGoesOnlyToARunnerNeverHurt"},
    {10, "directors/clock_maze_test.cpp", "ClockMazeTest.TheFourthReturnIntoARoomAlreadySeenEarnsTheAwardOnce"},
    {11, "directors/sump_test.cpp", "SumpTest.TheThirtiethMireHandOfAPlayEarnsTheAwardOnce"},
    {12, "directors/hall_of_hours_test.cpp",
     "HallOfHoursTest.TheSecondBrokenArmEarnsAward12OnlyUnhealedAndTheLastAward43OnlyWithoutItems"},
    {13, "directors/fairground_test.cpp",
     "FairgroundTest.ATowerDownInTimeGivesAwardThirteenAndTheTimeLeftAndOnlyThenLeavesForTheMap"},
    {14, "directors/fairground_test.cpp",
     "FairgroundTest.PrizesFallWhileTheClockRunsAndNinetyFiveStruckGiveAwardFourteenOnce"},
    {15, "hero/progress_test.cpp", "Progress.ATakenBladeIsKeptAndTheOldOneCanBeTakenBack"},
    {16, "hero/progress_test.cpp", "Progress.TheLastCostumeUnlockedEarnsTheAwardForAll"},
    {17, "hero/stats_test.cpp", "HeroTest.MoneyIsCappedEarnsItsAwardsAndOutlivesTheScene"},
    {18, "hero/skill_effects_test.cpp", "SkillEffects.UsesAddUpAcrossStagesToAnAward"},
    {19, "hero/skill_effects_test.cpp", "SkillEffects.UsesAddUpAcrossStagesToAnAward"},
    {20, "hero/skill_effects_test.cpp", "SkillEffects.UsesAddUpAcrossStagesToAnAward"},
    {21, "stage/stage_state_test.cpp", "StageStateTest.TheThreeHundredthKillIsAwardedOnceAndTheTotalOutlivesTheScene"},
    {22, "hero/hurt_test.cpp", "HeroTest.LosingTheVictimAtAnyMomentOfAFinisherFreesTheHero"},
    {23, "stage/stage_state_test.cpp", "StageStateTest.CombosAreRatedByLengthAndTheWordGoesAway"},
    {24, "stage/stage_state_test.cpp", "StageStateTest.CombosAreRatedByLengthAndTheWordGoesAway"},
    {25, "hero/stats_test.cpp", "HeroTest.ASpinThroughACrowdAndASpecialThatFellsFourEarnTheirAwards"},
    {26, "hero/stats_test.cpp", "HeroTest.ASpinThroughACrowdAndASpecialThatFellsFourEarnTheirAwards"},
    {27, "stage/stage_state_test.cpp", "StageStateTest.CollectionAwardsIgnoreTheThirdEntry"},
    {28, "stage/stage_state_test.cpp", "StageStateTest.CollectionAwardsIgnoreTheThirdEntry"},
    {29, "hero/stats_test.cpp", "HeroTest.MoneyIsCappedEarnsItsAwardsAndOutlivesTheScene"},
    {30, "hero/stats_test.cpp", "HeroTest.MoneyIsCappedEarnsItsAwardsAndOutlivesTheScene"},
    {31, "hero/progress_test.cpp", "Progress.ExperienceTurnsIntoLevelsPointsAndAwards"},
    {32, "hero/progress_test.cpp", "Progress.ExperienceTurnsIntoLevelsPointsAndAwards"},
    // The bosses' first defeats, without an item used: the bot's clear of each boss stage earns them.
    {33, "", "stage_5_wide"},
    {34, "", "stage_9_wide"},
    {35, "", "stage_13_wide"},
    {36, "", "stage_14_wide"},
    {37, "enemies/ram_test.cpp", "RamTest.ItFallsOnceAtTheBlowThatEmptiesItWithItsCuesOnTheirBeats"},
    {38, "", "stage_19_wide"},
    {39, "", "stage_24_wide"},
    {40, "", "stage_28_wide"},
    {41, "", "stage_32_wide"},
    {42, "enemies/boss_10_test.cpp", "Boss10Test.ItFallsOnceWithItsCuesInOrderAndGivesItsAwardOnce"},
    {43, "directors/hall_of_hours_test.cpp",
     "HallOfHoursTest.TheSecondBrokenArmEarnsAward12OnlyUnhealedAndTheLastAward43OnlyWithoutItems"},
    {44, "", "stage_Ending_wide"},
    {45, "menus/flow_test.cpp", "MenuFlowTest.TheLastAwardShowsOnceAndIsReported"},
};

// A file that can't be opened gives an empty string and no error, so the callers assert that there
// is text before they search it.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The content folder's parent is taken for the root of the sources, so the test needs the source
// tree on disk where it runs.
std::filesystem::path SourceRoot() { return std::filesystem::path(DefaultContentPath()).parent_path(); }

// A malformed row or an unreadable file ends the test at once; a stage or a case that isn't found
// is only noted, so the later rows are still checked.
TEST(AwardTable, EveryAwardHasACaseOrARunThatEarnsIt) {
    // Settled first, because the loop indexes the table up to 44 without asking where it ends.
    ASSERT_EQ(std::size(kProofs), 45u);
    const std::string playthroughs = ReadFile(SourceRoot() / "cmake/playthroughs.cmake");
    ASSERT_FALSE(playthroughs.empty());
    for (int award = 1; award <= 45; ++award) {
        SCOPED_TRACE(award);
        const AwardProof& proof = kProofs[award - 1];
        ASSERT_EQ(proof.award, award);
        ASSERT_NE(std::string(proof.test), "") << "nothing earns it";
        if (std::string(proof.file).empty()) {
            // stage_N_device: the stage must be among those the playthroughs play.
            std::smatch run;
            // The match keeps iterators into this string, so it has to be a named one that
            // outlives them; the library refuses a temporary.
            const std::string name = proof.test;
            // The whole name has to match: stage_5_wide gives 5, and stage_Ending_wide gives
            // Ending.
            ASSERT_TRUE(std::regex_match(name, run, std::regex("stage_(\\w+?)_(wide|3x2|notch|tablet)")));
            const std::string stage = run[1];
            // A stage is played if a foreach list over stages names it or if it has an
            // add_playthrough call of its own. The word boundaries keep 5 from being found inside
            // 15, and [^)]* keeps the search within one list, across its line breaks too. The
            // device takes no part in the search.
            EXPECT_TRUE(std::regex_search(playthroughs, std::regex("foreach\\(stage [^)]*\\b" + stage + "\\b")) ||
                        std::regex_search(playthroughs, std::regex("add_playthrough\\(stage_" + stage + "_")))
                << name << " is not played";
            continue;
        }
        const std::string source = ReadFile(SourceRoot() / "tests/game" / proof.file);
        ASSERT_FALSE(source.empty()) << proof.file;
        const std::string test = proof.test;
        // Turns Suite.Case into the end of a test's heading:
        // Progress.TheLastCostumeUnlockedEarnsTheAwardForAll becomes "Progress,
        // TheLastCostumeUnlockedEarnsTheAwardForAll)". Leaving out the macro's name lets TEST,
        // TEST_F and TEST_P all match, and the closing bracket keeps a longer name that begins
        // alike from passing. The heading has to stand on one line in the source.
        const std::string head = test.substr(0, test.find('.')) + ", " + test.substr(test.find('.') + 1) + ")";
        EXPECT_NE(source.find(head), std::string::npos) << test << " is not in " << proof.file;
    }
}

}  // namespace
}  // namespace cinder
