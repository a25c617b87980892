#include "game/stage/combo_banner.h"
#include "game/names/battle.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {
namespace {

using ComboBannerTest = GameTest;

TEST_F(ComboBannerTest, TheRatingIsSpelledInTheGamesLanguage) {
    for (const auto& [language, sharp, swell] :
         {std::tuple{"en", "SHARP!", "SWELL"}, std::tuple{"es", "¡BIEN!", "¡OLÉ!"}}) {
        settings.language = language;
        Relaunch();
        Load("Arena");
        const Ref<GameObject> banner = Require(tag::ComboBannerTag);
        const auto spelled = [&] {
            std::string word;
            for (GameObject* letter : banner->Children())
                if (const Ref<TextMesh> text = letter->GetInChildren<TextMesh>(); text->color.a > 0)
                    word += text->Text();
            return word;
        };
        for (const auto& [rating, word] : {std::pair{1, sharp}, {5, swell}}) {
            banner->Get<BannerTextAnimator>()->ShowWord(rating);
            Wait(0.6f);
            EXPECT_EQ(spelled(), word) << language;
        }
    }
}

}  // namespace
}  // namespace cinder
