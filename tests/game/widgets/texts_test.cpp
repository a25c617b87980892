/*
 * Checks the text tables and the scripts that put them on screen, in English and Spanish. Some
 * tests read the tables directly for completeness and for the kinds of bonus on each costume.
 * Others build a small label from an inline description, let it start with a step, send it page
 * numbers and compare what its TextMesh shows. The last two measure hints, guide pages and notices
 * against the bubble or sheet behind them. Where the language matters, Speak comes first and the
 * objects are made afterwards.
 */
#include <algorithm>
#include <tuple>

#include "game/names/battle.h"
#include "game/names/names.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/localized_text.h"
#include "platform/content/texts.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

class TextsTest : public GameTest {
protected:
    // The language is set before the relaunch, so the game comes up with it. Callers make their
    // objects after this call.
    void Speak(const char* language) {
        settings.language = language;
        Relaunch();
    }
};

// Both ends of a range are included, and columns 0 and 1 hold the two languages. Find yields a
// pointer that is null for a missing entry, so an entry that exists but is empty would pass.
TEST_F(TextsTest, TheTablesAreCompleteInBothLanguages) {
    const struct {
        const char* table;
        int first, last;
    } rows[] = {{"costumes", 1, 45}, {"costume_details", 1, 45}, {"sayings", 1, 60},
                {"heroes", 0, 12},   {"labels", 1, 2},           {"hints", 1, 106}};
    for (const auto& row : rows)
        for (int page = row.first; page <= row.last; ++page)
            for (int column : {0, 1}) EXPECT_TRUE(Texts::Find(row.table, page, column)) << row.table << ' ' << page;
}

TEST_F(TextsTest, EachCostumeCarriesItsOwnKindsOfBonus) {
    // The exceptions, grouped by their three kinds; a costume not listed here is expected to have
    // {1, 2, 3}.
    const std::pair<std::array<int, 3>, std::vector<int>> unusual[] = {{{1, 0, 0}, {1}},
                                                                       {{2, 0, 0}, {25}},
                                                                       {{1, 3, 0}, {2, 24, 29}},
                                                                       {{1, 2, 0}, {12, 19, 42}},
                                                                       {{1, 2, 4}, {8, 11, 18, 20, 21, 28}},
                                                                       {{1, 3, 4}, {17, 23, 36, 37, 40}}};
    // One slot more than there are costumes, so that a costume's number is its index; slot 0 goes
    // unused. Numbers in the table above must not exceed kCostumeCount, as the indexing is
    // unchecked.
    std::vector<std::array<int, 3>> expected(GlobalSettings::kCostumeCount + 1, {1, 2, 3});
    for (const auto& [kinds, costumes] : unusual)
        for (int costume : costumes) expected[costume] = kinds;
    for (int costume = 1; costume <= GlobalSettings::kCostumeCount; ++costume)
        EXPECT_EQ(GlobalSettings::EntryStats(costume).RowKinds(), expected[costume]) << costume;
}

// One character shows at once, then English adds one per step and Spanish one per two steps: 1 + 8
// = 9 for "It has sp", 1 + 24 / 2 = 13 for "Ha partido má". The accented letter is two bytes in
// UTF-8, yet arrives whole and counts as one.
TEST_F(TextsTest, PagesAreTypedByCharacterEvenWhilePaused) {
    const struct {
        const char* language;
        int steps;
        const char* typed;
    } rows[] = {{"en", 8, "It has sp"}, {"es", 26, "Ha partido más"}, {"es", 24, "Ha partido má"}};
    for (const auto& row : rows) {
        Speak(row.language);
        const Ref<GameObject> label = Make("{TextMesh: {}, LocalizedPagedTextJ: {}}");
        // Stopped before the label's first step, so both its start and its typing happen in a
        // paused game.
        Time::SetScale(0);
        Step();
        label->Get<LocalizedPagedText>()->Restart(3);
        Step(row.steps);
        EXPECT_EQ(label->Get<TextMesh>()->Text(), row.typed);
    }
}

// The rows share one label and their order matters. Page 99 does not exist: at first it leaves the
// scene's own text, and once page 1 has been typed it ends with page 1 again.
TEST_F(TextsTest, AnUnknownPageRetypesTheLastOneOrNothing) {
    const Ref<GameObject> label = Make("{TextMesh: {text: Before}, LocalizedPagedTextJ: {}}");
    const std::pair<int, std::string> rows[] = {{99, "Before"},
                                                {1, GlobalSettings::Text("costume_details", 1)},
                                                {99, GlobalSettings::Text("costume_details", 1)}};
    for (const auto& [page, shown] : rows) {
        label->Get<LocalizedPagedText>()->Restart(page);
        // Long enough for the whole page to be typed, since the comparison is with the full text.
        Wait(2);
        EXPECT_EQ(label->Get<TextMesh>()->Text(), shown);
    }
}

/// The keys of every paged member, as ranges; anything else names no page.
TEST_F(TextsTest, EachPagedTextKnowsExactlyItsOwnKeys) {
    using Ranges = std::vector<std::pair<int, int>>;
    Ranges upgrades{{0, 0}}, heroStatus{{0, 4}};
    // Upgrade 1 gives keys 101 to 103 and upgrade 15 gives 1501 to 1503; the keys between those
    // blocks name no page.
    for (int upgrade = 1; upgrade <= 15; ++upgrade) upgrades.push_back({100 * upgrade + 1, 100 * upgrade + 3});
    // Base 100 gives 100 to 102 and 104 to 112, which leaves 103 out on purpose of the test: it
    // must type nothing.
    for (int base : {100, 200, 300}) heroStatus.insert(heroStatus.end(), {{base, base + 2}, {base + 4, base + 12}});
    const Ranges stages{{1, 42}, {1001, 1004}};
    const struct {
        const char *member, *table;
        Ranges keys;
    } rows[] = {{"LocalizedPagedTextA", "notices", {{1, 7}}},
                {"LocalizedPagedTextB", "item_titles", {{1, 9}}},
                {"LocalizedPagedTextC", "item_details", {{1, 9}}},
                {"LocalizedPagedTextD", "stage_titles", stages},
                {"LocalizedPagedTextE", "stage_details", stages},
                {"LocalizedPagedTextF", "upgrade_effects", upgrades},
                {"LocalizedPagedTextG", "upgrade_effects", upgrades},
                {"LocalizedPagedTextH", "hero_status", heroStatus},
                {"LocalizedPagedTextI",
                 "guide",
                 {{1, 1},
                  {3, 3},
                  {5, 5},
                  {7, 7},
                  {10, 13},
                  {16, 17},
                  {19, 20},
                  {25, 26},
                  {28, 28},
                  {30, 34},
                  {41, 42},
                  {45, 48},
                  {50, 56}}},
                {"LocalizedPagedTextJ", "costume_details", {{1, 45}}}};
    for (const auto& row : rows) {
        // Both ends belong to the range, so {1, 1} stands for a single key.
        const auto isKey = [&](int key) {
            return std::ranges::any_of(row.keys, [&](auto range) { return key >= range.first && key <= range.second; });
        };
        // The tilde marks a text that has not been touched; a key that wrongly names a page would
        // replace it.
        const Ref<GameObject> label = Make(Concat("{TextMesh: {text: '~'}, ", row.member, ": {}}"));
        Step();
        const Ref<LocalizedPagedText> text = label->Get<LocalizedPagedText>();
        // Before any page, a key that names none types nothing.
        for (int key = -1; key <= 1600; ++key) {
            // The keys without a page must come first, on a label that has typed nothing yet.
            // After a real page, an unknown key would bring that page back and the tilde would be
            // gone. The loop runs to 1600 to pass the highest key, 1503.
            if (isKey(key)) continue;
            text->Restart(key);
            ASSERT_EQ(label->Get<TextMesh>()->Text(), "~") << row.member << " has a page " << key;
        }
        for (const auto& [first, last] : row.keys)
            for (int key = first; key <= last; ++key) {
                text->Restart(key);
                const std::string* page = Texts::Find(row.table, key, 0);
                // An assertion that ends the test, because the pointer is followed on the next
                // line.
                ASSERT_TRUE(page) << row.member << " has no page " << key;
                // No step has passed since Restart, so just the first character is there. substr
                // counts bytes, so a page in column 0 has to begin with a one-byte character.
                EXPECT_EQ(label->Get<TextMesh>()->Text(), page->substr(0, 1)) << row.member << ' ' << key;
            }
    }
}

// The Spanish caption comes from the layout's es entry. No English text is given, so in English
// the mesh keeps its own "Back" and only the scale changes.
TEST_F(TextsTest, ACaptionIsLaidOutForItsLanguageAsItStarts) {
    for (const auto& [language, text, scale] : {std::tuple{"en", "Back", 1.2f}, {"es", "Volver", 1.5f}}) {
        Speak(language);
        const Ref<GameObject> caption = Make(
            "{TextMesh: {text: Back}, LanguageTextLayoutB: {es: Volver, english: {scale: 1.2}, spanish: {scale: "
            "1.5}}}");
        const Ref<TextMesh> mesh = caption->Get<TextMesh>();
        EXPECT_EQ(mesh->Text(), "Back") << "what wakes beside it still finds the scene's text";
        EXPECT_EQ(caption->LocalScale().x, 1);
        // The layout happens on this first step; up to here both text and scale are the scene's.
        Step();
        EXPECT_EQ(mesh->Text(), text);
        EXPECT_EQ(caption->LocalScale().x, scale);
    }
}

// A number shows the entry one below it, so 61 gives entry 60, the last. 0, 62 and -5 fall outside
// and repeat the latest valid choice: the starting one for the first two rows, entry 60 for the
// last.
TEST_F(TextsTest, ASayingNumberOutsideTheTableShowsTheSayingChosenBefore) {
    const Ref<GameObject> label = Make("{TextMesh: {}, LocalizedLabelB: {}}");
    Step();
    const Ref<TextMesh> mesh = label->Get<TextMesh>();
    const std::string first = mesh->Text();
    // An empty start would make the comparisons with it say nothing.
    ASSERT_FALSE(first.empty());
    const std::pair<int, std::string> rows[] = {
        {0, first}, {62, first}, {61, GlobalSettings::Text("sayings", 60)}, {-5, GlobalSettings::Text("sayings", 60)}};
    for (const auto& [number, shown] : rows) {
        // Wiping the text first proves that the label writes the saying again, rather than just
        // leaving it there.
        mesh->SetText("scribbled over");
        label->Send(msg::ShowText, number);
        EXPECT_EQ(mesh->Text(), shown) << number;
    }
}

TEST_F(TextsTest, AHintOfOneLineIsCentredOnABoxOfItsWidthAndOfMoreLinesFlushLeftOnAFixedBox) {
    const struct {
        const char* language;
        int number;
        // Factor turns the measured text width into box width; it is 0 where the box is fixed and
        // the factor goes unread.
        float x, factor;
        TextAnchor anchor;
        Vector2 box;  ///< Zero width: the measured one.
    } rows[] = {{"en", 106, -0.043f, 62.5f, TextAnchor::LowerCenter, {0, 47}},
                {"es", 106, -0.043f, 67, TextAnchor::LowerCenter, {0, 47}},
                {"en", 105, -1.094f, 0, TextAnchor::LowerLeft, {247.69f, 66.4f}},
                {"en", 0, -1.094f, 0, TextAnchor::LowerLeft, {247.69f, 66.4f}}};  // the hint before, again
    Ref<GameObject> hint;
    for (const auto& row : rows) {
        // Number 0 keeps the hint made for the row before, so it must follow a row with a real
        // number. It then expects the layout of hint 105 once more.
        if (row.number != 0) {
            Speak(row.language);
            hint = Make(
                "{position: [5, 2, 0], TextMesh: {}, LocalizedMultilineText: {background: Box}, children: "
                "{Box: {SlicedSprite: {sprite: SpeechBubble, width: 60, height: 30}}}}");
        }
        Step();
        const Ref<Script> text = hint->GetByClassName("LocalizedMultilineText");
        // Position and anchor are checked right after this call, with no step between, while the
        // box is checked one step later. Of the position just x is replaced; y and z stay as made.
        text->StartRoutine(msg::ShowText, row.number);
        const Ref<TextMesh> mesh = hint->Get<TextMesh>();
        const Ref<SlicedSprite> box = hint->FindChild(ObjectName("Box"))->Get<SlicedSprite>();
        EXPECT_EQ(hint->LocalPosition(), (Vector3{row.x, 2, 0})) << row.number;
        EXPECT_EQ(mesh->anchor, row.anchor) << row.number;
        EXPECT_EQ(text->GetField("textNumber").As<int>(), row.number);
        Step();
        // A single line measuring 2 units would need 2 * 62.5 + 15 = 140 in English and 2 * 67 +
        // 15 = 149 in Spanish.
        const float width = row.box.x ? row.box.x : mesh->MeasureString(mesh->Text()).x * row.factor + 15;
        EXPECT_FLOAT_EQ(box->width, width) << row.language << row.number;
        EXPECT_FLOAT_EQ(box->height, row.box.y) << row.language << row.number;
    }
}

TEST_F(TextsTest, EveryHintFitsItsBubble) {
    for (const char* language : {"en", "es"}) {
        Speak(language);
        const Ref<GameObject> bubble = Instantiate(prefab::HintPrefab);
        const Ref<TextMesh> words = bubble->GetInChildren<TextMesh>();
        const Ref<SlicedSprite> box = bubble->GetInChildren<SlicedSprite>();
        // One bubble takes the hints one after another, so each must also come out right from the
        // layout its predecessor left.
        for (int hint = 0; hint <= 106; ++hint) {
            bubble->Send(msg::SpawnParamMessage, hint);
            Step(2);
            const Rect text = words->Bounds();
            const float scale = words->LocalScale().x, boxScale = box->LocalScale().x;
            // Text and box have scales of their own, so both sides are brought to the bubble's
            // units first. The right edge is held against half the box's width and the top against
            // its full height: the box is taken as centred across and standing on its lower edge.
            EXPECT_LT(words->LocalPosition().x + (text.x + text.width) * scale, box->width / 2 * boxScale) << hint;
            EXPECT_LT(words->LocalPosition().y + text.height * scale, box->height * boxScale) << hint;
        }
    }
}

TEST_F(TextsTest, EveryGuidePageAndNoticeFitsItsSheet) {
    // The notice's window is scaled open apart from its text, but both sit at the same scale and centre.
    const struct {
        PrefabName popup;
        // Paths from the popup's root: the mesh to fill, the object in whose coordinates the
        // corners are judged, and the sprite that gives the limits. Then comes the table the pages
        // are read from.
        const char *text, *space, *box, *table;
        // Highest page number tried. It may lie beyond the table's end, as numbers without a text
        // are skipped.
        int last;
    } rows[] = {{prefab::PopupPrefabB, "Sheet/Page/Text", "Sheet/Page", "Sheet/Page", "guide", 100},
                {prefab::PopupPrefabA, "Content/Pixels/Text", "Content/Pixels", "Frame/Pixels", "notices", 20}};
    for (const char* language : {"en", "es"}) {
        Speak(language);
        for (const auto& row : rows) {
            const Ref<GameObject> popup = Instantiate(row.popup);
            TakeErrors("StageStateTag");  // The guide's animator wants a stage; its sheet does not.
            const Ref<TextMesh> words = popup->FindChild(ObjectName::From(row.text))->Get<TextMesh>();
            const Ref<GameObject> space = popup->FindChild(ObjectName::From(row.space));
            const Rect box = popup->FindChild(ObjectName::From(row.box))->Get<SlicedSprite>()->Bounds();
            for (int page = 0; page <= row.last; ++page) {
                const std::string* text = GlobalSettings::FindText(row.table, page);
                if (!text) continue;
                words->SetText(*text);
                for (const Vector3 world : WorldCorners(*words)) {
                    // The corners come in world coordinates and the box's bounds are local, so
                    // each corner is carried back before comparing. A corner exactly on the edge
                    // still fits.
                    const Vector3 at = space->InverseTransformPoint(world);
                    EXPECT_TRUE(at.x >= box.x && at.x <= box.x + box.width && at.y >= box.y &&
                                at.y <= box.y + box.height)
                        << row.table << ' ' << page << ' ' << language << ": " << at.x << ", " << at.y;
                }
            }
            popup->Destroy();
        }
    }
}

}  // namespace
}  // namespace cinder
