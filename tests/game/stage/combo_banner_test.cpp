/*
 * Checks the banner that spells a rating letter by letter: its seven words in two languages, what
 * becomes of a word when another starts over it, and the steps that can be called by message. The
 * cases use the banner of the Arena scene, except one that builds a bare banner of its own. What
 * is shown is read back from the letters' text meshes, where an alpha above zero counts as in
 * view.
 */
#include <set>
#include <utility>

#include "game/names/battle.h"
#include "game/stage/combo_banner.h"
#include "platform/engine/animation.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {
namespace {

class ComboBannerTest : public GameTest {
protected:
    void Enter() {
        Load("Arena");
        banner = Require(tag::ComboBannerTag);
    }
    /// The letters in view, in order.
    std::vector<std::string> Spelled() const {
        // The children have to stand in reading order. A letter with zero alpha is passed over,
        // which is how a five-letter word comes out as five strings though the banner has seven
        // letters.
        std::vector<std::string> letters;
        for (GameObject* letter : banner->Children())
            if (const Ref<TextMesh> text = letter->GetInChildren<TextMesh>(); text->color.a > 0)
                letters.push_back(text->Text());
        return letters;
    }
    void Show(int rating) const { banner->Get<BannerTextAnimator>()->ShowWord(rating); }

    // Empty until Enter; Show and Spelled both go through it, so Enter comes first, and again
    // after a relaunch.
    Ref<GameObject> banner;
};

TEST_F(ComboBannerTest, EachRatingIsSpelledInTheGamesLanguageWithItsLettersRepeatingWhereTheirPatternSays) {
    using Pairs = std::set<std::pair<int, int>>;
    // One row for each rating: how many letters its word has, and which places hold the same
    // letter. For rating 2, {1, 6} and {4, 7} say that the first letter returns as the sixth and
    // the fourth as the seventh. Both languages are held to the same rows, so a translated word
    // has to keep the length and the pattern.
    const struct {
        int letters;
        Pairs repeats;  ///< From letter 1.
    } words[] = {{6, {}}, {7, {{1, 6}, {4, 7}}}, {5, {{3, 4}}}, {7, {}}, {5, {{4, 5}}}, {7, {{1, 6}}}, {7, {{6, 7}}}};
    for (const auto& [language, first] : {std::pair{"en", "SHARP!"}, {"es", "¡BIEN!"}}) {
        SCOPED_TRACE(language);
        settings.language = language;
        Relaunch();
        Enter();
        std::vector<std::vector<std::string>> spelled;
        for (int rating = 1; rating <= std::ssize(words); ++rating) {
            SCOPED_TRACE(rating);
            Show(rating);
            // By now even a seven-letter word has to be in view whole, with no letter gone again.
            Wait(0.6f);
            const std::vector<std::string> letters = Spelled();
            ASSERT_EQ(std::ssize(letters), words[rating - 1].letters);
            Pairs repeats;
            // Takes each pair once, the lower place first, and counts from 1 as the table does.
            for (int i = 0; i < std::ssize(letters); ++i)
                for (int j = i + 1; j < std::ssize(letters); ++j)
                    if (letters[i] == letters[j]) repeats.insert({i + 1, j + 1});
            EXPECT_EQ(repeats, words[rating - 1].repeats);
            spelled.push_back(letters);
        }
        std::string word;
        for (const std::string& letter : spelled[0]) word += letter;
        EXPECT_EQ(word, first);
        // The third and the fifth begin alike.
        EXPECT_TRUE(std::equal(spelled[2].begin(), spelled[2].begin() + 3, spelled[4].begin()));
    }
}

TEST_F(ComboBannerTest, AWordStartedAgainRunsBesideItselfWhereAnotherWordStopsIt) {
    for (const auto& [second, firstFlashes] : {std::pair{1, true}, {2, false}}) {
        SCOPED_TRACE(second);
        Enter();
        Show(1);
        Step(18);
        Show(second);
        // With the 18 steps before, this makes 50 since the first word began, five past its flash,
        // but only 32 since the second, so a white letter can only be the first word's doing.
        Step(32);
        // The first word's flash, white in this scene, comes 45 steps after it starts; the second's comes later.
        const Ref<TextMesh> letter = banner->Children()[0]->GetInChildren<TextMesh>();
        EXPECT_EQ(letter->color == kWhite, firstFlashes);
    }
}

TEST_F(ComboBannerTest, LettersPopWithTheClipPlayersTheyHadAtStartUp) {
    std::string yaml =
        "BannerTextAnimator:\n  letterInterval: 0.05\n  holdTime: 0.8\n  palette: [white, white, "
        "white, white, white, white, white]\n  letterTransforms: [L1, L2, L3, L4, L5, L6, L7]\n"
        "  letterTexts: [L1/Text, L2/Text, L3/Text, L4/Text, L5/Text, L6/Text, L7/Text]\nchildren:\n";
    // The names have to be those that the two lists above point at, L1 to L7, each with its Text
    // beneath. No letter gets a clip player yet.
    for (int i = 1; i <= BannerTextAnimator::kLetters; ++i)
        yaml += Concat("  L", i, ": {children: {Text: {TextMesh: {}}}}\n");
    const Ref<GameObject> made = Make(yaml);
    Step();
    // The step above has let the banner start without clip players, so these come too late for it.
    for (GameObject* letter : made->Children()) letter->Children()[0]->Add<Animation>();
    made->Get<BannerTextAnimator>()->ShowWord(1);
    Step();
    EXPECT_EQ(made->Children()[0]->GetInChildren<TextMesh>()->color.a, 0) << "a clip player added later is not taken";
    EXPECT_EQ(TakeErrors(""), 1);
}

TEST_F(ComboBannerTest, ItsStepsByNameFlashAndRestoreOnlyAWordsLetters) {
    Enter();
    const auto colourOf = [&](int letter) { return banner->Children()[letter]->GetInChildren<TextMesh>()->color; };
    std::vector<Color> before;
    // Taken before any message, as the measure for every later check of what changed.
    for (int i = 0; i < BannerTextAnimator::kLetters; ++i) before.push_back(colourOf(i));
    for (const int ignored : {4, 9}) {
        banner->SendRequired(msg::FlashLetters, ignored);
        banner->SendRequired(msg::RestoreLetterColours, ignored);
    }
    for (int i = 0; i < BannerTextAnimator::kLetters; ++i) EXPECT_EQ(colourOf(i), before[i]) << "nothing for 4 or 9";
    banner->SendRequired(msg::FlashLetters, 6);
    // Indices count from 0: 5 is the sixth letter, the last that this flash reaches, and 6 is the
    // seventh.
    EXPECT_NE(colourOf(5), before[5]);
    EXPECT_EQ(colourOf(6), before[6]) << "a six-letter flash leaves the seventh";
    banner->SendRequired(msg::RestoreLetterColours, 8);
    EXPECT_EQ(colourOf(6).a, 1) << "the seventh word's own colours, whole";
    banner->SendRequired(msg::LetterRoutine3);
    // The message starts a routine for the third letter, so a step passes before its alpha is
    // read; the flash and the restoring above are read at once.
    Step();
    EXPECT_GT(colourOf(2).a, 0);
    banner->SendRequired(msg::StopLetterRoutines);
}

}  // namespace
}  // namespace cinder
