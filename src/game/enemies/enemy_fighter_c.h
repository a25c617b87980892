#pragma once

#include "game/enemies/fighter.h"

namespace cinder {

/// The blot: the ink spirit that is left when a bigger enemy breaks. It comes with no stats, uncounted, and does
/// nothing until it has been knocked down once.
class EnemyFighterC final : public Fighter {
public:
    static void Describe(ScriptType<EnemyFighterC>& type);
    EnemyFighterC();

    /// Takes the place, in group B's alive count, of the enemy that released it.
    void TakeOver(int hitPoints);

private:
    void Start();
    void Activate();
    void Update();
    void WaitsRanOut(Roaming::RanOut ranOut) override;
    void CloseIn() override;
    Routine AttackRoutine();
    void ReactOnFeet() override;
    void PlayHitSounds() override;
};

}  // namespace cinder
