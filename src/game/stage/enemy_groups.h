#pragma once

#include <vector>

#include "platform/engine/script.h"

namespace cinder {

/// Picks, pokes and most members use only the first five entries of a registry.
inline constexpr int kFrontSlots = 5;

/// A registry of fixed length. An entry whose object is destroyed counts as free.
class Slots {
public:
    explicit Slots(int size) : entries(size) {}

    /// Takes the first free entry among the first `reach`, if there is one.
    void Register(Ref<GameObject> member, int reach = kFrontSlots);
    /// Clears the first of the first `reach` entries that holds it.
    void Unregister(Ref<GameObject> member, int reach = kFrontSlots);
    /// Sends to every live entry, in order.
    void Send(Message message) const;
    Ref<GameObject> operator[](int index) const { return entries.at(index); }
    int Size() const { return static_cast<int>(entries.size()); }

private:
    std::vector<Ref<GameObject>> entries;
};

enum class EnemyGroupId { A, B, C };

/// Members raise and lower the counts themselves; directors reset them between sections.
struct EnemyGroup {
    Slots slots;
    int aliveCount = 0, spawnedCount = 0, killedCount = 0;
};

/// The permission to attack: once requested, it goes to a random registered enemy.
struct AttackToken {
    /// Keeps the pick open for at most three seconds.
    Routine WindowRoutine();

    bool requested = false;
    bool active = false;  ///< A pick is tried every step.
};

/// Keeps about as many enemies on either side of the hero, by asking some to cross.
class SideBalance {
public:
    void Update();

    float sideCheckTimer = 0, sideCheckPeriod = 1.5f;

private:
    struct Side {
        std::vector<Ref<GameObject>> units;
        bool rebalance = false;
    };

    void AskToCross(Side& side, Message message);
    void CountPooled();

    Side left, right;
    int rebalanceCount = 0;  ///< Crossings still to ask for; both sides share it.
};

}  // namespace cinder
