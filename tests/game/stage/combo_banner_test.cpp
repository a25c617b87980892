#include <set>
#include <utility>

#include "game/names/battle.h"
#include "game/stage/combo_banner.h"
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
        std::vector<std::string> letters;
        for (GameObject* letter : banner->Children())
            if (const Ref<TextMesh> text = letter->GetInChildren<TextMesh>(); text->color.a > 0)
                letters.push_back(text->Text());
        return letters;
    }
    void Show(int rating) const { banner->Get<BannerTextAnimator>()->ShowWord(rating); }

    Ref<GameObject> banner;
};

TEST_F(ComboBannerTest, EachRatingIsSpelledInTheGamesLanguageWithItsLettersRepeatingWhereTheirPatternSays) {
    using Pairs = std::set<std::pair<int, int>>;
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
            Wait(0.6f);
            const std::vector<std::string> letters = Spelled();
            ASSERT_EQ(std::ssize(letters), words[rating - 1].letters);
            Pairs repeats;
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
        Step(32);
        // The first word's flash, white in this scene, comes 45 steps after it starts; the second's comes later.
        const Ref<TextMesh> letter = banner->Children()[0]->GetInChildren<TextMesh>();
        EXPECT_EQ(letter->color == kWhite, firstFlashes);
    }
}

}  // namespace
}  // namespace cinder
