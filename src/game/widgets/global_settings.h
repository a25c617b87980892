#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cinder {

enum class Language { English, Spanish };

/// What a costume adds to the hero.
struct CostumeStats {
    /// Indexed by stat kind: 1 strength, 2 vigour, 3 skill, 4 luck. Element 0 is unused.
    int operator[](int kind) const { return kind >= 1 && kind <= 4 ? bonuses[kind - 1] : 0; }
    /// The kinds that are not zero, ascending, padded with 0.
    std::array<int, 3> RowKinds() const;

    std::array<int, 4> bonuses;
};

/// What every scene shares.
namespace GlobalSettings {

inline constexpr int kCostumeCount = 45;
/// Shows the common overlay in every scene.
inline constexpr bool staticFlag = false;
/// Moves the battle HUD out of view, for taking pictures.
inline constexpr bool hideHudFlag = false;

Language CurrentLanguage();
/// A page of `content/texts/<table>.yaml` in the current language; null if the table has no such page.
const std::string* FindText(std::string_view table, int page);
/// The same, but empty for a missing page.
std::string Text(std::string_view table, int page);

constexpr bool IsCostume(int number) { return number >= 1 && number <= kCostumeCount; }
std::string CostumeName(int number);
/// Throws unless the number is a costume's.
const CostumeStats& EntryStats(int number);

}  // namespace GlobalSettings

}  // namespace cinder
