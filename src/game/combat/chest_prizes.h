#pragma once

#include <span>

namespace cinder {

/// The prize of a special chest, by the flag that picks it: half of the time its own blade, else one of the others.
struct ChestPrize {
    const char* field;
    std::span<const int> others;
    int blade;
    int hero;  ///< Freed unless owned already; 0 is none.
};

namespace chest_prizes {
inline constexpr int kOthersA[] = {3, 4, 6, 7, 9, 11, 12}, kOthersB[] = {10, 15, 16, 18}, kOthersC[] = {14, 15, 16, 18},
                     kOthersD[] = {19, 21, 24, 40, 45}, kOthersE[] = {29, 32, 43}, kOthersF[] = {26, 31, 33},
                     kOthersG[] = {21, 23, 40, 42};
}  // namespace chest_prizes

/// In the order a chest tries its flags, after `hintOnly`, which frees `kHintOnlyHero` and drops no blade.
inline constexpr ChestPrize kChestPrizes[] = {
    {"dropA", chest_prizes::kOthersA, 13, 0}, {"dropB", chest_prizes::kOthersB, 17, 11},
    {"dropC", chest_prizes::kOthersC, 38, 2}, {"dropD", chest_prizes::kOthersD, 41, 9},
    {"dropE", chest_prizes::kOthersE, 39, 8}, {"dropF", chest_prizes::kOthersF, 22, 6},
    {"dropG", chest_prizes::kOthersG, 35, 4},
};
inline constexpr int kHintOnlyHero = 1;

}  // namespace cinder
