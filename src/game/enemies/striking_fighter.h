#pragma once

#include <optional>

#include "game/enemies/fighter.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

/// The sounds of a striker struck: a grunt (the first below `gruntBelow`, else the second), a cry from `cryFrom` up,
/// before the grunt or after it, and a last thud; each on a draw of its own.
struct StrikingHitSounds {
    SoundId gruntA = sound::EnemySoundHitA, gruntB = sound::EnemySoundHitB;
    float gruntBelow;
    SoundId cry;
    float cryFrom;
    bool criesFirst;
    SoundId thud = sound::EnemySoundHitC;
    bool quietOverkill = false;  ///< No cry from a blow that took its hit points below zero.
};

/// What one kind of striker adds to the traits that all of them share.
struct StrikerOwnTraits {
    bool soundsOnBodyHits = false;
    int attackPicksAtStart = 0;
    bool findsPrefabsAtStart = false;
    bool changesSides = true;
    bool keepsLastStep = false;
    std::span<const ClipName> busyClips;
    bool heldBarsDodge = false;
    bool dodgeStopsAttacks = true;
    HoldStyle hold;
    StatusLook status;
};

/// Every striker has extra loot for two of the heroes to knock out, leaves a C or (five times in six) a B where it
/// vanishes, can be juggled for 1.5 s, lands within 0.01, has three hurt clips, and neither jumps nor turns over.
constexpr FighterTraits StrikerTraits(StrikerOwnTraits own = {}) {
    return {
        .member = {.changesSides = own.changesSides,
                   .dropsForHeroes = true,
                   .attackPicksAtStart = own.attackPicksAtStart,
                   .findsPrefabsAtStart = own.findsPrefabsAtStart,
                   .keepsLastStep = own.keepsLastStep,
                   .loot = kSmallLoot,
                   .look = {.status = own.status}},
        .hold = own.hold,
        .outOfReachAfter = 1.5f,
        .groundTolerance = 0.01f,
        .hurtClips = 3,
        .jumps = false,
        .turnsOver = false,
        .heldBarsDodge = own.heldBarsDodge,
        .dodgeStopsAttacks = own.dodgeStopsAttacks,
        .soundsOnBodyHits = own.soundsOnBodyHits,
        .busyClips = own.busyClips,
    };
}

/// What sets one kind of striker apart: its traits and its voice.
struct StrikingKind {
    FighterTraits traits;
    SoundId strike;  ///< As the blow lands.
    SoundId defeat;
    StrikingHitSounds hit;
    std::optional<SoundId> windUp;
    /// It walks on as its entrance clip plays, with this sound and its strike.
    std::optional<SoundId> entrance;
    /// Now and then, while it is on its feet; a hit cuts it short.
    std::optional<SoundId> idle;
    /// A prop struck first by its blow hears of it.
    bool announcesBlow = false;
    /// It draws one of three ways to swing, all the same blow, as it starts its attack.
    bool drawsItsSwing = false;
    /// Its attack lasts a frame beyond the blow.
    bool lingersAfterBlow = false;
};

/// A fighter with one two-step attack, a wind-up and a blow, that rolls out of the way of a hero who attacks it face to
/// face. It is counted in the first group.
class StrikingFighter : public Fighter {
public:
    static void Describe(ScriptType<StrikingFighter>& type);

protected:
    /// `kind` must be a constant with static storage.
    explicit StrikingFighter(const StrikingKind& kind) : Fighter(kind.traits), kind(kind) {}

private:
    void Activate();
    Routine EntranceRoutine();
    void Update();
    void IdleVoice();
    void CloseIn() override;
    Routine AttackRoutine();
    void Defeat() override;
    void PlayHitSounds() override;

    const StrikingKind& kind;
    AudioObject voice;
    /// The idle voice's wait runs on from one life into the next.
    float voiceTimer = 0, voiceInterval = 5;
};

}  // namespace cinder
