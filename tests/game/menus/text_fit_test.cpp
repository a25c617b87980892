/*
 * Checks that menu and loading-screen texts stay inside their boxes or the screen, in English and
 * Spanish, on every listed screen shape. Measure puts a table's pages into a live mesh one after
 * another and compares drawn rectangles, while the caption test reads whatever texts the open
 * panel shows. The tests reach a mesh by tapping through the menu, so it is measured where the
 * layout really puts it. Settings are written before Relaunch, and saved values before the scene
 * that should find them is opened. Misfits are EXPECT failures, so one run can report many of
 * them.
 */
#include "support/text_fit.h"
#include "game/menus/carousel.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/localized_text.h"
#include "menu_test.h"
#include "platform/engine/camera.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Measures the menu's texts in every language and on every screen shape, as they are drawn.
class TextFitTest : public MenuTest {
protected:
    /// Shows each page of the table in the mesh and reports the pages that leave the box (or the screen).
    void Measure(std::string_view path, std::string_view table, int first, int last, std::string_view boxPath = "") {
        const Ref<TextMesh> mesh = Named(path)->Get<TextMesh>();
        // The mesh belongs to the running scene and the taps go on after the measuring, so its own
        // text is put back at the end.
        const std::string kept = mesh->Text();
        // The box is read once, before any text is swapped, so the pages are held to the same
        // rectangle. Without a box path the screen itself is the box.
        const Rect box =
            boxPath.empty() ? ScreenBox() : DrawnRect(Named(boxPath), Named(boxPath)->Get<SlicedSprite>()->Bounds());
        for (int page = first; page <= last; ++page) {
            // Gaps in the numbering are passed over. That is why "chapters" can be asked for 1 to
            // 1004 although its numbers jump from the ordinary chapters to those above 1000.
            const std::string* text = GlobalSettings::FindText(table, page);
            if (!text) continue;
            mesh->SetText(*text);
            const std::string overflow = Overflow(DrawnRect(mesh->Object(), mesh->Bounds()), box);
            EXPECT_EQ(overflow, "") << path << ", " << table << ' ' << page << ", " << settings.language << ", "
                                    << Screen::Width() << 'x' << Screen::Height();
        }
        mesh->SetText(kept);
    }
};

TEST_F(TextFitTest, EveryMenuTextFitsItsBoxInBothLanguagesOnEveryScreen) {
    // Numbers above 1000 are the trials, which have their own buttons on the map.
    constexpr int kChapters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1001, 1002, 1003, 1004};
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            Relaunch();
            // Saved before Visit, so the menu opens with these heroes already unlocked.
            for (int hero = 0; hero <= 12; ++hero) SaveApi::Save(save::HeroUnlockFlag(hero), 1);
            Visit();
            TapAll({"Chapter1"});
            Measure("StageSelect/Content/Page1/Title", "chapters", 1, 1004);
            // A panel is closed by its own Back before the next button on the map is tapped; the
            // steps below keep to that order.
            TapAll({"StageSelect/Back", "BladesButton"});
            Measure("Costumes/Body/Info/Story", "costume_details", 1, 45, "Costumes/Body/Info");
            TapAll({"Costumes/Back", "ShopButton"});
            for (const char* effect : {"Current", "Coming"}) {
                const std::string path = Concat("Upgrades/Body/", effect, "/Frame/Root/Effect");
                // The box is the half of the panel that holds the effect, so a text that runs from
                // Current into Coming counts as a misfit.
                Measure(path, "upgrade_effects", 0, 1503, Concat("Upgrades/Body/", effect));
            }
            TapAll({"Upgrades/Back", "HeroButton"});
            // The hero panel lays its info out by page; each text is measured where its page puts it.
            const std::string info = "HeroStatus/Body/Info";
            // Measured before any slot is tapped, while the panel still has the layout it opens
            // with.
            Measure(info + "/TextFrame/TextAnchor/Main", "hero_status", 0, 0, info);
            for (const std::string_view shown :
                 {"Strength", "Health", "Skill", "Luck", "Hero0", "Hero1", "Hero2", "Hero4", "Hero5", "Hero6", "Hero7",
                  "Hero8", "Hero9", "Hero10", "Hero11", "Hero12"}) {
                // Heroes are tapped by their place under Slots, the rest by bare name: "Hero4"
                // becomes "Slots/Hero4", "Luck" stays "Luck".
                TapAll({shown.starts_with("Hero") ? Concat("Slots/", shown) : std::string(shown)});
                for (const char* text :
                     {"/TextFrame/TextAnchor/Main", "/TextFrame/TextAnchor/Story", "/GiftFrame/GiftAnchor/Gift"}) {
                    const Ref<GameObject> label = Named(info + text);
                    // A page need not use all three labels. A disabled mesh is not drawn, so its
                    // bounds would say nothing about the page.
                    if (!label->Get<TextMesh>()->IsEnabled()) continue;
                    // Only the page the label shows now is measured, since another page would
                    // bring another layout with it.
                    const int page = label->Get<LocalizedPagedText>()->shownKey;
                    Measure(info + text, "hero_status", page, page, info);
                }
            }
            TapAll({"HeroStatus/Back", "AwardsButton"});
            // The list scrolls, so each award is measured against its own row.
            for (int award = 1; award <= 45; ++award) {
                const std::string row = Concat("Award", award);
                Measure(row + "/Title", "award_titles", award, award, row);
                Measure(row + "/How", "award_details", award, award, row);
            }
            TapAll({"Achievements/Back"});
            // On the map, a chapter's name is read where the camera rests as it goes to the chapter.
            for (const int chapter : kChapters) {
                // For example, 1003 gives "Trial3" and 7 gives "Chapter7".
                const std::string button =
                    chapter > 1000 ? Concat("Trial", chapter - 1000) : Concat("Chapter", chapter);
                // A chapter that has no button on the map has no title to measure there.
                if (!Find(ObjectName::From(button))) continue;
                Require(tag::MainCameraTag)->Send(msg::CameraMoveToMessage, Named(button)->Position());
                // The camera needs time to arrive. Measured sooner, the title would be compared
                // with a screen it is still moving across.
                Wait(2);
                // Held to two boxes: first its plate, then, with no box path, the screen. A title
                // can fit its plate and still be cut by the screen's edge.
                Measure(Concat(button, "/Title"), "chapters", chapter, chapter, Concat(button, "/Plate"));
                Measure(Concat(button, "/Title"), "chapters", chapter, chapter);
            }
        }
}

/// Each card's name against its face, wherever the strip has put the card.
std::vector<std::string> CardNamesThatSpill() {
    std::vector<std::string> spills;
    for (const Ref<CarouselCard>& card : FindAll<CarouselCard>()) {
        const Ref<GameObject> face = card->Object()->FindDescendant(ObjectName{"Face"});
        const Ref<TextMesh> name = face->FindDescendant(ObjectName{"Name"})->Get<TextMesh>();
        // Both rectangles are taken as drawn, so the strip's scrolling shifts them together and
        // does not affect the result.
        const std::string overflow =
            Overflow(DrawnRect(name->Object(), name->Bounds()), DrawnRect(face, face->Get<Sprite>()->Bounds()));
        if (!overflow.empty())
            spills.push_back(Concat(card->Object()->GetName(), " \"", name->Text(), "\": ", overflow));
    }
    return spills;
}

TEST_F(TextFitTest, EveryCaptionFitsItsPlateInEveryPanelLanguageAndScreen) {
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            Relaunch();
            SaveApi::Save(save::skillPoints, 9);
            for (int costume = 1; costume <= 45; ++costume) SaveApi::Save(save::CostumeUnlock(costume), 1);
            Visit();
            // Made anew in each pass because it captures that pass's language for the failure
            // message. It joins the general caption check with the one for card names.
            const auto expectNoSpill = [&](std::string_view where) {
                ExpectNoSpill(where, language, CaptionsThatSpill());
                ExpectNoSpill(where, language, CardNamesThatSpill());
            };
            expectNoSpill("map");
            for (const auto& [open, close] : {std::pair{"ShopButton", "Upgrades/Back"},
                                              {"OptionsButton", "Options/Back"},
                                              {"BladesButton", "Costumes/Back"},
                                              {"HeroButton", "HeroStatus/Back"},
                                              {"AwardsButton", "Achievements/Back"},
                                              {"Chapter1", "StageSelect/Back"}}) {
                TapAll({open});
                expectNoSpill(open);
                TapAll({close});
            }
            // The prompt is left open, because the scene that holds it is replaced next.
            TapAll({"ShopButton", "Upgrades/Reset"});
            expectNoSpill("reset prompt");
            Load("TitleScene");
            Wait(2);
            expectNoSpill("title");
        }
}

TEST_F(TextFitTest, EverySayingFitsTheLoadingScreen) {
    for (const ScreenShape shape : kEveryScreenShape)
        for (const char* language : {"en", "es"}) {
            settings.screen = shape;
            settings.language = language;
            Relaunch();
            // The loading scene is told where to go on to before it is loaded.
            SaveApi::Save(save::nextSceneKey, std::string("MenuScene"));
            Load("LoadingScene");
            // Measure waits for nothing between pages, so the sayings are tried one after another
            // at the point where the load left the scene.
            Measure("Camera/Saying", "sayings", 1, 60);
        }
}

}  // namespace
}  // namespace cinder
