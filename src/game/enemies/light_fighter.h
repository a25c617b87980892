#pragma once

#include "game/enemies/pooled_enemy.h"
#include "game/names/enemies.h"

namespace cinder {

class ParticleSystem;

/// What sets one kind of light fighter apart, besides its walk, its attack and its end.
struct LightTraits {
    MemberTraits member;
    int hurtClips = 1;  ///< `EnemyClipHurtA` and those after it; one is drawn.
    ClipName attack;    ///< While it plays, a flinch does not show unless `flinchesMidAttack`.
    bool flinchesMidAttack = true;
    SoundId burstCry{};          ///< With a thud, after each burst of damage; none for a quiet one.
    bool woundedByHolds = true;  ///< What holds others (the storm's burst, a partner's beam) wounds it as a blow.
};

/// An enemy that no blow launches: every damage message does the same, there are no critical hits, and its statuses
/// show as flames and sparks, never as a tint, though each puts the tint back as it ends. A member walks, attacks and
/// falls in its own way.
class LightFighter : public PooledEnemy {
public:
    static void Describe(ScriptType<LightFighter>& type);

protected:
    /// `traits` must be a constant with static storage.
    explicit LightFighter(const LightTraits& traits) : PooledEnemy(traits.member), traits(traits) {}

    void Awake();
    /// A fresh life in its group, with full hit points and a blow of 2 or 3.
    void Rise(int hitPoints);
    /// Burning, its tick, and the flames and sparks of either status.
    void UpdateStatus();
    /// The hit points have run out; it may already have been told.
    virtual void Fall() = 0;
    virtual void PlayHitSounds() = 0;
    /// The usual three: a first hit (mostly `EnemySoundHitA`, else `other`), now and then `cry`, then `last`.
    void PlayHitTrio(SoundId other, SoundId cry, float cryFrom, SoundId last = sound::EnemySoundHitC);
    /// Out of reach through its defeat clip, then gone.
    Routine DefeatClipRoutine(ClipName clip, float seconds);
    /// After the flinch: a member may stagger on from it.
    virtual void Reel() {}

private:
    void TakeBlow(int amount);
    /// The tick of burning, or of a burst (which always counts in the combo and does not extend it).
    void TakeTick(int amount, bool burst);
    void StartShock(int amount);
    /// A status already shown is not begun again.
    void StartOverlayStatus(float seconds);
    void Flinch(int amount);

    const LightTraits& traits;
    Ref<ParticleSystem> hitDust;
};

}  // namespace cinder
