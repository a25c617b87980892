/*
 * Holds the guide's script as a table of pages and answers lookups by step or by section. Pages
 * are linked by their `next` numbers rather than by their order, so a section's path may skip
 * steps: the first runs 1, 3, 5, 7, 10, 11, 12, 13, 16. A path ends either at a page with
 * `endsChapter` or at one whose `next` is 0. `kSectionStarts` lists where the sections begin and
 * has to be kept in step with the table.
 */
#include "game/hud/guide_steps.h"

#include <algorithm>

#include "game/names/battle.h"
#include "game/names/names.h"

namespace cinder {
namespace {

using enum GuideStep::Change;

constexpr GuidePointer At(Tag target, float angle = 0) { return {GuidePointer::AtTarget, target, {}, angle}; }
// The shift applies to the ring alone, so `kAtHealth` moves its ring by -0.0851298 in x while the
// arrow stays on the target.
constexpr GuidePointer At(ObjectName target, float angle = 0, float shiftX = 0) {
    return {GuidePointer::AtTarget, {}, target, angle, {shiftX, 0}};
}
// Here the shift carries the local position itself, as there is no target to measure from.
constexpr GuidePointer Pose(float x, float y, float angle) { return {GuidePointer::AtPose, {}, {}, angle, {x, y}}; }

// Not the same as leaving the pointer out: a default pointer is `Keep`, which lets the last one
// stand.
constexpr GuidePointer kNoPointer{GuidePointer::Hide};
constexpr GuidePointer kAtAttack = At(tag::ActionButtonTagA), kAtDodge = At(tag::ActionButtonTagB),
                       kAtSkill = At(tag::ActionButtonTagC);
constexpr GuidePointer kAtHealth = At(object::GuideTargetNameC, 234.5f, -0.0851298f);
constexpr GuidePointer kAtGauge = At(tag::GaugeIconTagA, 180);

// `kDone` is also what finishing chapter 1 sends. Sections 4 to 8 send it from their last page and
// show no end card.
constexpr Message kDone = msg::GuideDoneMessage, kCueA = msg::GuideCueMessageA, kCueB = msg::GuideCueMessageB;
constexpr ClipName kSwell = clip::IconClipA, kPop = clip::IconClipB;

// The short rows fill `GuideStep` by position: clip, next, pointer, marker. So `{10, 26, kAtGauge,
// Show}` plays clip 10, leads to step 26 and shows the marker. Reordering those fields would
// change what such rows mean.
struct Row {
    int step;
    GuideStep page;
};

// A step without a row only turns the page.
// clang-format off
constexpr Row kRows[] = {
    // The controls.
    {1, {.clip = 1, .next = 3, .chapter = 1}},
    {2, {1}},
    {3, {3, 5, At(tag::HudControlsTag)}},
    {4, {4, 0, Pose(1.374f, 0.12f, 0)}},
    {5, {5, 7, kAtAttack}},
    {7, {6, 10, kAtSkill}},
    {10, {7, 11, kAtDodge}},
    {11, {0, 12}},
    {12, {8, 13, At(object::GuideTargetNameA)}},
    {13, {2, 16, kNoPointer}},
    {14, {2, 0, kNoPointer}},
    {16, {.endsChapter = true}},

    // The bars and the gauge.
    // Only the prefab can make the third section a chapter.
    {17, {.clip = 1, .next = 19, .chapter = 2}},
    {18, {9, 0, kAtHealth}},
    {19, {9, 20, kAtHealth}},
    {20, {0, 25}},
    {24, {10, 0, kAtGauge, Show}},
    {25, {10, 26, kAtGauge, Show}},
    {26, {0, 28}},
    {28, {11, 30, At(object::GuideTargetNameD, 146.6f), Hide}},
    {29, {1, 0, kNoPointer}},
    {30, {.clip = 1, .pointer = kNoPointer, .endsChapter = true}},

    // Dodges, counters and finishers.
    {31, {.clip = 22, .next = 32, .iconPanel = Show, .icon = sprite::LessonDodge, .iconClip = kPop}},
    {32, {.clip = 25, .next = 33, .pointer = kAtDodge, .icon = sprite::LessonCounter, .iconClip = kPop}},
    {33, {.next = 34, .icon = sprite::LessonFinisher, .iconClip = kPop}},
    {34, {.icon = sprite::LessonEscape, .iconClip = kPop, .onAdvance = {kDone}}},
    {35, {15, 36, Pose(0.021f, 0.232f, 90)}},
    {36, {0, 37}},
    {37, {16, 38, Pose(-0.01f, 0.554f, 180)}},
    {38, {17, 39, Pose(-1.247f, 0.6f, 223)}},
    {39, {18, 40, Pose(1.29f, 0.6f, 137)}},
    {40, {.clip = 1, .pointer = kNoPointer, .endsChapter = true}},

    // The special move.
    {41, {21, 42, At(tag::GaugeIconTagA, 232)}},
    {42, {.onAdvance = {kDone}}},
    {44, {1, 0, kNoPointer}},

    // The second and third styles. Every lesson's picture is a fixed one, named as our art has it.
    {45, {.clip = 22, .next = 46, .iconPanel = Show, .icon = sprite::LessonStorm, .iconClip = kSwell,
          .onAdvance = {kCueA, kCueB}}},
    {46, {.clip = 23, .next = 47, .pointer = kAtSkill, .onAdvance = {kCueA}}},
    {47, {.clip = 22, .next = 48, .pointer = kNoPointer, .icon = sprite::LessonStormCharged, .iconClip = kSwell,
          .onAdvance = {kCueB}}},
    {48, {.clip = 12, .pointer = At(object::GuideTargetNameB), .iconPanel = Hide, .onAdvance = {kCueA, kDone}}},
    {50, {.clip = 22, .next = 51, .iconPanel = Show, .icon = sprite::LessonSpirit, .iconClip = kSwell,
          .onAdvance = {kCueB}}},
    {51, {.clip = 23, .next = 52, .pointer = kAtSkill, .onAdvance = {kCueA}}},
    {52, {.clip = 22, .pointer = kNoPointer, .icon = sprite::LessonSpiritCharged, .iconClip = kSwell,
          .onAdvance = {kDone}, .iconFirst = true}},

    // Other heroes.
    {53, {1, 54}},
    {54, {.clip = 13, .onAdvance = {kDone}}},
    {55, {.clip = 22, .next = 56, .iconPanel = Show, .icon = sprite::LessonHero, .iconClip = kPop,
          .onShow = msg::GuideNoticeMessage}},
    {56, {.clip = 22, .pointer = kNoPointer, .icon = sprite::LessonCompany, .iconClip = kPop,
          .onShow = msg::GuideNoticeMessage, .onAdvance = {kDone}, .iconFirst = true}},
};
// clang-format on

}  // namespace

// The first row with the number wins, so a duplicate further down would be ignored. A number
// without a row, such as 15, gives a default page: no clip, no messages, no next step, and
// pointer, marker and icon left as they are.
GuideStep GuideStepAt(int step) {
    for (const Row& row : kRows)
        if (row.step == step) return row.page;
    return {};
}

constexpr std::array kSectionStarts{1, 17, 31, 41, 45, 50, 53, 55};

// Sections count from 1, so section 4 begins at step 41. `at` throws for a section outside 1 to 8;
// 0 becomes a huge index and throws as well.
int FirstGuideStep(int section) { return kSectionStarts.at(section - 1); }

// True for the exact starts alone: 17 is one, 18 is not. `ShowStep` uses it to decide whether to
// restart the reading time.
bool StartsGuideSection(int step) { return std::ranges::find(kSectionStarts, step) != kSectionStarts.end(); }

}  // namespace cinder
