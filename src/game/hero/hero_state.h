#pragma once

#include "platform/engine/game_object.h"

namespace cinder {

/// What the parts of the hero, and the rest of the game, share about it. What only one part needs lives in that part.
struct HeroState {
    int heroType = 0;
    int costume = 0;

    /// The figure. The sign of its x scale is the facing: above 0 is right.
    Ref<GameObject> modelTransform;
    bool modelVisible = true;      ///< Running and striking raise dust.
    bool strikeMessageOn = false;  ///< Grounded strikes tell the hero's own object instead.
    bool weaponDrawn = false;
    // No flag marks a sweep done: sweeps, jumps and damage numbers would set it, but nothing ever reads it.
    bool anyClipFlag = false;  ///< An attack or a skill is playing.
    bool idleClipPlaying = false;

    // Movement.
    Vector3 moveVector;  ///< This frame's step over the ground.
    float speedScale = 1;
    float groundY = 0.198f;
    bool grounded = false;
    bool verticalFrozen = false;  ///< No movement of its own, no gravity and no landing.
    bool toggleFlag = true;       ///< The stage's obstacles block the hero.
    bool noLunge = false;

    // What the player holds down: A is the attack button, B a skill button.
    bool holdA = false, holdB = false;
    float holdTimeA = 0, holdTimeB = 0;

    // What keeps the hero from acting, or from being hurt.
    bool actionLock = false;
    bool knockBackA = false;  ///< Flying back, to get up again.
    bool knockBackB = false;  ///< Flying back, to stay down.
    bool grabbed = false;
    bool grabMashOn = false;  ///< Presses count towards the escape; stays set while breaking free.
    bool captured = false;    ///< In a snare, which alone can let go.
    bool dashBlock = false;   ///< Just hit: no jump and no dodge.
    bool tapLock = false;     ///< The first moment of a dodge.
    bool grabImmune = false, skillImmune = false;
    bool actionGate = true;  ///< A blow may set off the slow-motion flash.

    // The dodge.
    float skillTimer = 1;  ///< Seconds since it began, counted up to its cooldown.
    float hitGuardTime = 0.7f;
    bool skillStrikeOn = false;   ///< Its first part, in which it can counter.
    bool followUpWindow = false;  ///< An enemy is open to a finisher: attacks turn into the dodge.

    // Skills and special moves.
    bool damageTickOn = false;    ///< The channelled aura burns.
    bool releasePending = false;  ///< The aura ends once the hero has landed and the button is up.
    bool specialTickOn = false;   ///< The third special's field burns.
    bool specialActive = false;
    bool skillFormActive = false;

    bool inPartnerB = false, inPartnerC = false;
    Ref<GameObject> hideout;  ///< Dropping onto it tells the stage.
    bool atHideout = false;

    // Damage, derived from the saved levels and the costume.
    int sweepDamage = 0, specialStrikeDamage = 0;
    int hitRelayDamage = 0, tickDamageStat = 0, attackStatC = 0, skillTickDamage = 0, projectileDamage = 0;

    // Upgrades bought in the shop, 0 to 3.
    int chainLevel = 0;  ///< The spin's length.
    int skillLevel = 0;  ///< The dodge's cooldown.
    int healLevel = 0, gaugeLevel = 0;
    int procLevel = 0;                                          ///< The chance that a strike sets off a skill.
    int upgradeLevelG = 0, energyLevel = 0, upgradeLevelI = 0;  ///< Skills A, B and C.

    static constexpr int kMostMoney = 99999;
    int heroRecordValue = 0;  ///< Money, at most `kMostMoney`.
    void EarnMoney(int amount) { heroRecordValue = Min(heroRecordValue + amount, kMostMoney); }
    float gauge = 0;
    float gaugeMax = 500;
};

}  // namespace cinder
