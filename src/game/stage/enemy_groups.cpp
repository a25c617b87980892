/*
 * Keeps registries of enemies, times the window for picking an attacker, and evens out the numbers
 * on the two sides of the hero. A side update first spends crossings left from the last count, at
 * most one per flagged side, and only then recounts if the period has run out, so a new count is
 * acted on from the next update.
 */
#include "game/stage/enemy_groups.h"

#include <algorithm>

#include "game/names/names.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kPickWindow = 3;
constexpr int kSideCheckSeconds = 2;

}  // namespace

void Slots::Register(Ref<GameObject> member, int reach) {
    // The clamp keeps the search inside a registry shorter than `reach`: with 3 entries and a
    // reach of 5 it stops after 3. When nothing is free there, the member is silently left out.
    // Duplicates are not looked for, so registering twice takes two entries.
    const auto end = entries.begin() + Min(reach, Size());
    const auto free = std::find(entries.begin(), end, Ref<GameObject>());
    if (free != end) *free = member;
}

void Slots::Unregister(Ref<GameObject> member, int reach) {
    const auto end = entries.begin() + Min(reach, Size());
    if (const auto held = std::find(entries.begin(), end, member); held != end) *held = {};
}

void Slots::Send(Message message) const {
    for (Ref<GameObject> member : entries)
        if (member) member->Send(message);
}

Routine AttackToken::WindowRoutine() {
    active = true;
    co_yield Seconds{kPickWindow};
    active = false;
}

void SideBalance::Update() {
    AskToCross(left, msg::CrossToRightMessage);
    AskToCross(right, msg::CrossToLeftMessage);

    sideCheckTimer += Time::Delta();
    if (sideCheckTimer < sideCheckPeriod) return;
    left.units = FindAllWithTag(tag::LeftOfHeroTag);
    right.units = FindAllWithTag(tag::RightOfHeroTag);
    CountPooled();
    sideCheckTimer = 0;
    // Always 2, but the draw takes its turn of the generator.
    sideCheckPeriod = static_cast<float>(Random::Range(kSideCheckSeconds, kSideCheckSeconds + 1));
}

void SideBalance::AskToCross(Side& side, Message message) {
    if (!side.rebalance) return;
    // A side found empty has no unit to ask: the draw would index past its end (a crash).
    if (rebalanceCount >= 1 && !side.units.empty()) {
        if (const Ref<GameObject> unit = side.units[Random::Range(0, static_cast<int>(side.units.size()))]) {
            unit->Send(message);
            // Spent only when a live unit was asked; an empty draw leaves the count alone and the
            // next update draws again.
            --rebalanceCount;
        }
    }
    if (rebalanceCount < 1) side.rebalance = false;
}

void SideBalance::CountPooled() {
    const Ref<SpawnPool> units = FindPool(pool::UnitPool);
    if (!units) return;
    const int leftCount = static_cast<int>(left.units.size()), rightCount = static_cast<int>(right.units.size());
    // An odd crowd may be one heavier on either side.
    if (std::abs(leftCount - rightCount) <= units->Count() % 2) return;
    // The shortfall of the lighter side against half the pool. With 7 pooled, 5 left and 2 right,
    // 7 / 2 - 2 asks for one crossing, which leaves 4 and 3.
    rebalanceCount = units->Count() / 2 - Min(leftCount, rightCount);
    (leftCount > rightCount ? left : right).rebalance = true;
}

}  // namespace cinder
