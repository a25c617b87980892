/*
 * Checks a hand-written table of where each hero and blade is obtained against the game's own
 * scene and prefab data. The fixture's constructor walks the numbered scenes and the fighter
 * prefabs and collects, for each item, the set of places that give it. The test first makes sure
 * that the table has exactly one row per item, then looks up each row in that set and compares the
 * heroes with the slots of the hero select. Place names are matched as plain text, so the wording
 * in the table and in the collecting code has to stay the same.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/combat/chest_prizes.h"
#include "game/names/hud.h"
#include "platform/content/catalog.h"
#include "support/game_test.h"

namespace cinder {
namespace {

enum class Item { Hero, Blade };

/// Where a player gets each hero and each blade: "start", "stage N chest", "stage N stand", "<fighter> drop", or
/// "nowhere" for a number that names no one.
struct Row {
    Item item;
    int number;
    const char* where;
};

// A row names one place, though an item may have more; the others are not reported as errors. The
// order matters, since the test compares the numbers with a counted list.
constexpr Row kTable[] = {
    {Item::Hero, 0, "start"},
    {Item::Hero, 1, "stage 2 chest"},
    {Item::Hero, 2, "stage 13 chest"},
    {Item::Hero, 3, "nowhere"},
    {Item::Hero, 4, "stage 16 chest"},
    {Item::Hero, 5, "stage 8 stand"},
    {Item::Hero, 6, "stage 20 chest"},
    {Item::Hero, 7, "stage 18 stand"},
    {Item::Hero, 8, "stage 22 chest"},
    {Item::Hero, 9, "stage 25 chest"},
    {Item::Hero, 10, "stage 26 stand"},
    {Item::Hero, 11, "stage 30 chest"},
    {Item::Hero, 12, "stage 34 stand"},
    {Item::Blade, 1, "start"},
    {Item::Blade, 2, "stage 11 stand"},
    {Item::Blade, 3, "stage 10 chest"},
    {Item::Blade, 4, "stage 10 chest"},
    {Item::Blade, 5, "stage 4 stand"},
    {Item::Blade, 6, "stage 10 chest"},
    {Item::Blade, 7, "stage 10 chest"},
    {Item::Blade, 8, "stage 7 stand"},
    {Item::Blade, 9, "EnemyFighterA drop"},
    {Item::Blade, 10, "EnemyFighterT drop"},
    {Item::Blade, 11, "EnemyFighterN drop"},
    {Item::Blade, 12, "stage 10 chest"},
    {Item::Blade, 13, "stage 10 chest"},
    {Item::Blade, 14, "stage 13 chest"},
    {Item::Blade, 15, "stage 30 chest"},
    {Item::Blade, 16, "stage 30 chest"},
    {Item::Blade, 17, "stage 30 chest"},
    {Item::Blade, 18, "stage 13 chest"},
    {Item::Blade, 19, "stage 25 chest"},
    {Item::Blade, 20, "stage 9 stand"},
    {Item::Blade, 21, "stage 16 chest"},
    {Item::Blade, 22, "stage 20 chest"},
    {Item::Blade, 23, "stage 16 chest"},
    {Item::Blade, 24, "stage 25 chest"},
    {Item::Blade, 25, "stage 21 stand"},
    {Item::Blade, 26, "stage 20 chest"},
    {Item::Blade, 27, "stage 23 stand"},
    {Item::Blade, 28, "stage 24 stand"},
    {Item::Blade, 29, "stage 22 chest"},
    {Item::Blade, 30, "stage 29 stand"},
    {Item::Blade, 31, "stage 20 chest"},
    {Item::Blade, 32, "stage 22 chest"},
    {Item::Blade, 33, "stage 20 chest"},
    {Item::Blade, 34, "stage 33 stand"},
    {Item::Blade, 35, "stage 16 chest"},
    {Item::Blade, 36, "stage 35 stand"},
    {Item::Blade, 37, "stage 37 stand"},
    {Item::Blade, 38, "stage 13 chest"},
    {Item::Blade, 39, "stage 22 chest"},
    {Item::Blade, 40, "stage 25 chest"},
    {Item::Blade, 41, "stage 25 chest"},
    {Item::Blade, 42, "stage 16 chest"},
    {Item::Blade, 43, "stage 22 chest"},
    {Item::Blade, 44, "stage 39 stand"},
    {Item::Blade, 45, "stage 25 chest"},
};
// These are also the highest pictures that a stand is searched for, so a new hero or blade needs
// its bound raised as well as a row added.
constexpr int kLastHero = 12, kBlades = 45;

using Sources = std::map<std::pair<Item, int>, std::set<std::string>>;

// Tells numbered scenes from named ones: "12" passes and "12b" does not. The empty text needs its
// own check, because all_of is true when there is nothing to test.
bool IsNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool IsSet(const Node& fields, std::string_view flag) {
    // A flag that is not written in the data counts as off.
    const Node* value = fields.Find(flag);
    return value && value->Bool();
}

/// The number that a stand's picture shows, or 0.
int StandKind(const Node& stand, SpriteName stem, int kinds) {
    // Follows the keys down to the picture's name one level at a time. The pointer turns null as
    // soon as a level is missing or is not a map, and the loop below then does not run.
    const Node* sprite = &stand;
    for (std::string_view key : {"children", "Wares", "Sprite", "sprite"})
        sprite = sprite && sprite->IsMap() ? sprite->Find(key) : nullptr;
    // Compares the picture with each numbered name from 1 up. As 0 means no match, a stand can
    // never be read as giving hero 0.
    for (int kind = 1; sprite && kind <= kinds; ++kind)
        if (sprite->Text() == stem.Numbered(kind).Text()) return kind;
    return 0;
}

/// What the special chests and the stands of one scene, and of everything in it, give.
void CollectScene(const Node& node, const std::string& where, Sources& into) {
    // Lists carry no chest or trigger of their own, so they are only passed through. Plain values
    // end the descent at the next line.
    if (node.IsList())
        for (const Node& child : node.items) CollectScene(child, where, into);
    if (!node.IsMap()) return;
    // Both flags are needed for a chest to count here; others are skipped, but their contents are
    // still searched further down.
    if (const Node* chest = node.Find("TreasureChest");
        chest && chest->IsMap() && IsSet(*chest, "isSpecial") && IsSet(*chest, "countsHits")) {
        // Tested before the prize table, so a chest with this flag gives its one hero and no
        // blades, whatever prize fields it also has.
        if (IsSet(*chest, "hintOnly")) {
            into[{Item::Hero, kHintOnlyHero}].insert(where + " chest");
        } else if (const auto prize =
                       std::ranges::find_if(kChestPrizes, [&](const ChestPrize& p) { return IsSet(*chest, p.field); });
                   prize != std::end(kChestPrizes)) {
            // Only the first entry whose field is set counts. Its hero may be 0, which means that
            // it gives none, while its main blade and the others are added in any case.
            if (prize->hero != 0) into[{Item::Hero, prize->hero}].insert(where + " chest");
            into[{Item::Blade, prize->blade}].insert(where + " chest");
            for (int blade : prize->others) into[{Item::Blade, blade}].insert(where + " chest");
        }
    }
    // The two triggers tell the stands apart: C shows a hero and D a blade. A result of 0 is
    // false, so a stand with an unknown picture adds nothing.
    if (node.Find("ProximityTriggerC"))
        if (const int hero = StandKind(node, sprite::HeroIcon, kLastHero))
            into[{Item::Hero, hero}].insert(where + " stand");
    if (node.Find("ProximityTriggerD"))
        if (const int blade = StandKind(node, sprite::Costume, kBlades))
            into[{Item::Blade, blade}].insert(where + " stand");
    // The place is handed down unchanged, so a chest nested deep inside scene 10 still reads
    // "stage 10 chest".
    for (const Node& child : node.items) CollectScene(child, where, into);
}

class ItemTable : public GameTest {
protected:
    ItemTable() {
        // Only the numbered scenes: stages and side stages, which the map reaches.
        Catalog& scenes = Catalog::Of("scenes");
        for (const std::string& name : scenes.Names())
            if (IsNumber(name)) CollectScene(scenes.Get(name), "stage " + name, sources);
        // A fighter's own blade, which it now and then leaves where it falls.
        Catalog& prefabs = Catalog::Of("prefabs");
        // The fighter's settings sit under a key with the prefab's own name. An itemType of 9 in
        // EnemyFighterA, for example, adds "EnemyFighterA drop" to blade 9.
        for (const std::string& name : prefabs.Names())
            if (const Node& entry = prefabs.Get(name); entry.IsMap() && name.starts_with("EnemyFighter"))
                if (const Node* fighter = entry.Find(name); fighter && fighter->IsMap())
                    if (const Node* blade = fighter->Find("itemType"))
                        sources[{Item::Blade, blade->Int()}].insert(name + " drop");
        // The first hero and the first blade are the player's from the start.
        sources[{Item::Hero, 0}].insert("start");
        sources[{Item::Blade, 1}].insert("start");
    }

    /// The heroes that the hero select has a slot for.
    static std::set<int> Slots() {
        std::set<int> slots;
        // The lambda takes itself as an argument because it cannot call itself by name. It goes
        // down through maps and notes each slot that has a hero number; the set drops repeats.
        const auto collect = [&](const auto& self, const Node& node) -> void {
            if (!node.IsMap()) return;
            if (const Node* slot = node.Find("HeroSlotButton"); slot && slot->IsMap() && slot->Find("hero"))
                slots.insert(slot->At("hero").Int());
            for (const Node& child : node.items) self(self, child);
        };
        for (const std::string& name : Catalog::Of("prefabs").Names("hero_panel"))
            collect(collect, Catalog::Of("prefabs").Get(name));
        return slots;
    }

    Sources sources;
};

TEST_F(ItemTable, EveryHeroAndBladeIsObtainedWhereTheTableSaysAndShownInTheMenu) {
    // One row per hero 0 to 12 and per blade 1 to 45, in order.
    std::vector<std::pair<Item, int>> rows, expected;
    for (const Row& row : kTable) rows.emplace_back(row.item, row.number);
    for (int hero = 0; hero <= kLastHero; ++hero) expected.emplace_back(Item::Hero, hero);
    for (int blade = 1; blade <= kBlades; ++blade) expected.emplace_back(Item::Blade, blade);
    // Thirteen heroes and 45 blades make 58 rows. The test stops here if one is missing, doubled
    // or out of order, since a missing item would otherwise go unchecked without a word.
    ASSERT_EQ(rows, expected);

    const std::set<int> slots = Slots();
    for (const Row& row : kTable) {
        // Looking up an item that was never collected makes an empty set, which is just what a
        // "nowhere" row expects.
        const std::set<std::string>& found = sources[{row.item, row.number}];
        std::string list;
        for (const std::string& where : found) list += where + "; ";
        SCOPED_TRACE(testing::Message() << (row.item == Item::Hero ? "hero " : "blade ") << row.number << " comes from "
                                        << (list.empty() ? "nowhere" : list));
        // Such a number must have no source and, for a hero, no slot either, or the menu would
        // offer someone who cannot be had.
        if (std::string_view(row.where) == "nowhere") {
            EXPECT_TRUE(found.empty());
            EXPECT_FALSE(row.item == Item::Hero && slots.contains(row.number)) << "a slot for no one";
        } else {
            EXPECT_TRUE(found.contains(row.where)) << "not from " << row.where;
            // Blades pass at once, as the slots are gathered for heroes only.
            EXPECT_TRUE(row.item != Item::Hero || slots.contains(row.number)) << "the hero select has no slot for it";
        }
    }
}

}  // namespace
}  // namespace cinder
