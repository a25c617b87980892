/*
 * Holds the stat bonuses of the 45 costumes and looks up display text in the language the
 * application runs in. Text lookups go through `FindText`, which asks for the language at each
 * call and gives null for a missing page. `Text` turns that null into an empty string, and
 * `CostumeName` is `Text` on the costumes table.
 */
#include "game/widgets/global_settings.h"

#include "platform/content/texts.h"
#include "platform/engine/application.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

// Row n - 1 holds costume n. Each row has at least one zero, so the three slots of `RowKinds` can
// hold every kind that a costume changes.
constexpr CostumeStats kCostumeStats[GlobalSettings::kCostumeCount] = {
    {1, 0, 0, 0},   {2, 0, 1, 0},  {3, 1, -1, 0},   {2, 2, 1, 0},   {1, 3, 2, 0},     // 1 to 5
    {2, 1, 3, 0},   {3, -1, 3, 0}, {2, -2, 0, 5},   {3, 2, 3, 0},   {4, 2, 2, 0},     // 6 to 10
    {3, 1, 0, 5},   {4, 4, 0, 0},  {3, -2, 6, 0},   {4, 4, 4, 0},   {7, 2, -1, 0},    // 11 to 15
    {4, 3, 5, 0},   {3, 0, 7, 3},  {6, 3, 0, 4},    {9, 6, 0, 0},   {5, 2, 0, 8},     // 16 to 20
    {6, -3, 0, 11}, {6, 6, 4, 0},  {7, 0, 6, 3},    {5, 0, 6, 0},   {0, 15, 0, 0},    // 21 to 25
    {7, -2, 9, 0},  {8, 8, 4, 0},  {10, 2, 0, 7},   {10, 0, 7, 0},  {9, 5, 7, 0},     // 26 to 30
    {11, 4, 5, 0},  {7, 3, 11, 0}, {8, 10, 8, 0},   {11, 5, 8, 0},  {13, -3, 7, 0},   // 31 to 35
    {10, 0, 8, 10}, {8, 0, 14, 6}, {15, 6, 5, 0},   {14, 5, 9, 0},  {12, 0, 12, 10},  // 36 to 40
    {15, 8, 12, 0}, {10, 9, 0, 0}, {14, 10, 15, 0}, {16, 9, 16, 0}, {18, 12, 18, 0},  // 41 to 45
};

}  // namespace

std::array<int, 3> CostumeStats::RowKinds() const {
    std::array<int, 3> kinds{};
    std::size_t row = 0;
    // Costume 17, {3, 0, 7, 3}, gives {1, 3, 4}. The test on `row` keeps the write inside the
    // array: a fourth nonzero kind would be dropped.
    for (int kind = 1; kind <= 4 && row < kinds.size(); ++kind)
        if ((*this)[kind] != 0) kinds[row++] = kind;
    return kinds;
}

namespace GlobalSettings {

// Chosen at launch from the locale or `--language`, where a fixed table would always play the first language.
Language CurrentLanguage() { return Application::Language() == "es" ? Language::Spanish : Language::English; }

const std::string* FindText(std::string_view table, int page) {
    return Texts::Find(table, page, static_cast<int>(CurrentLanguage()));
}

std::string Text(std::string_view table, int page) {
    const std::string* text = FindText(table, page);
    return text ? *text : std::string();
}

std::string CostumeName(int number) { return Text("costumes", number); }

const CostumeStats& EntryStats(int number) {
    // Must come before the lookup, since number 0 would index the table at -1.
    if (!IsCostume(number)) throw Error(Concat("there is no costume ", number));
    return kCostumeStats[number - 1];
}

}  // namespace GlobalSettings

}  // namespace cinder
