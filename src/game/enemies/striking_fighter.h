#pragma once

#include "game/enemies/fighter.h"

namespace cinder {

/// What sets one kind of striker apart: its traits and its voice.
struct StrikingKind {
    FighterTraits traits;
    SoundId strike;  ///< As the blow lands; also its cry at the defeat, and one hit in five.
    SoundId entrance;
};

/// A fighter with one two-step attack, a wind-up and a blow, that rolls out of the way of a hero who attacks it face to
/// face. It walks on as its entrance clip plays, and is counted in the first group.
class StrikingFighter : public Fighter {
public:
    static void Describe(ScriptType<StrikingFighter>& type);

protected:
    /// `kind` must be a constant with static storage.
    explicit StrikingFighter(const StrikingKind& kind) : Fighter(kind.traits), kind(kind) {}

private:
    void Activate();
    Routine EntranceRoutine();
    void CloseIn() override;
    Routine AttackRoutine();
    void Defeat() override;
    void PlayHitSounds() override;

    const StrikingKind& kind;
};

}  // namespace cinder
