#pragma once

#include "game/enemies/fighter_traits.h"
#include "game/names/enemies.h"

namespace cinder {

class ParticleSystem;

/// An enemy on its feet that can be launched, bounced, held, stunned and thrown. A member is a `FighterTraits` table,
/// its `CloseIn`, and its attacks, bound to `EnemyAttackRoutine` so that hits can stop them.
///
/// `fighter.cpp` has its life and movement, `fighter_reactions.cpp` what hits do to it.
class Fighter : public PooledEnemy {
public:
    static void Describe(ScriptType<Fighter>& type);

    bool IsKnockedDown() const override { return busy; }
    bool IsGrounded() const override { return body.grounded; }
    bool IsHeld() const;
    bool IsFlinching() const { return flinching; }

protected:
    /// The ways in which damage arrives.
    enum class Hit { Light, Heavy, Body, Air, Throw, Tick, Burst, Stun };

    /// `traits` must be a constant with static storage.
    explicit Fighter(const FighterTraits& traits) : PooledEnemy(traits.member), traits(traits) {}

    void Awake();
    void Start();
    void ResetLife();
    void LeaveGroup() override;
    /// As `Facing`, but turned edge-on it counts as facing right: so it rolls, and so a blow knocks it forwards.
    float FacingOrRight() const { return model->LocalScale().x >= 0 ? 1.f : -1.f; }
    bool IsEdgeOn() const;
    /// It and the hero face opposite ways, whether towards each other or apart.
    bool FacesAgainstHero() const;
    void Update();
    void DecideAction();

    // What a member may change.
    /// Asked before a hit lands; true swallows it.
    virtual bool Blocks([[maybe_unused]] Hit hit, [[maybe_unused]] int amount) { return false; }
    /// Whether a stun that lands now stuns it and nothing more: no hit points lost, no number, no combo.
    virtual bool FeelsNoStunDamage() const { return false; }
    /// Whether a hit of this kind, taken on its feet, goes to `ReactOnFeet` rather than to the launch of its blows.
    virtual bool StaysOnFeet(Hit hit) { return hit == Hit::Light; }
    /// Whether `StaysOnFeet` is asked only when it is grounded and free; otherwise such a hit always launches it.
    virtual bool NeedsFooting([[maybe_unused]] Hit hit) { return true; }
    /// A hit taken on its feet: a flinch where it stands, unless the kind knocks it back in a way of its own.
    virtual void ReactOnFeet();
    /// Down from a flight that it survives, as it begins to get up.
    virtual void Landed() {}
    /// Just before it can act again after getting up.
    virtual void WakeUp() {}
    /// Back on its feet after a flight: it may be struck and act again.
    virtual void StandUp();
    /// A defeat by the hero's own blade; the others are only `NotifyDefeat`.
    virtual void Defeat() { NotifyDefeat(); }
    /// As it starts to blink out, after its defeat's final landing.
    virtual void BeginBlinkOut() {}
    /// As a flight on the layer of the defeated carries it out of reach.
    virtual void LeaveReachDefeated() {}
    /// The first step of a stun.
    virtual void EnterStun() {}
    /// The first step of a hold.
    virtual void EnterHold() {}
    /// As an ordered hop's clip starts; `lifted` for the one that takes off at its next decision step.
    virtual void BeginHop([[maybe_unused]] bool lifted) {}
    virtual void PlayHitSounds();
    virtual void StopAttacks();
    virtual void BeginLaunch(const Launch& launch, int amount = 0);
    /// The ground was reached or kept in this step.
    virtual void TouchGround();
    /// The member is steering by itself: no gait, no roaming, no dodging.
    virtual bool IsPursuing() const { return false; }
    virtual float RunSpeed() const { return 0.204f; }
    /// How far a busy clip's keyed motion carries it on the ground; 0 holds it still.
    virtual float RootMotionShare() const { return 0.7f; }

    void TakeBlow(Hit hit, int amount);

    // Steps for a member's attacks and defeat.
    /// Plays the wind-up and gives the wait until the blow.
    Seconds WindUp(ClipName windUp);
    /// Plays the blow, sweeps, and goes back to wandering.
    void Land(ClipName blow, const Strike& strike);
    /// `drift` is applied at a fifth of its value per second while the jump clip plays.
    void Jump(Vector3 drift, float clipSpeed, float gravity);
    bool CanJump() const;
    void Flinch();
    /// The first of its hurt clips that plays, and the recovery after it.
    void StopFlinch();
    /// Ends every flight, hold, stun and attack, and stands it on the ground.
    void ResetActions();
    void Relaunch(const Launch& launch, int amount = 0);
    /// One step of a last flight, on what the last launch drew: lying with no bounce left, it is down for good.
    void StepLastFlight();
    /// Loses the head; the last flight is then longer.
    void Break();
    void DropHead();
    /// On a draw above `odds` it breaks, and then its head drops (four times in ten, with one of the two sounds) or its
    /// defeat objects fly.
    void BreakOnDefeat(float odds, SoundId dropA = sound::EnemySoundDropA, SoundId dropB = sound::EnemySoundDropB);
    /// Its moods show at its front; turned edge-on it has none, and shows nothing.
    void SpawnEffectE();
    void SpawnEffectF();
    Routine EffectChoiceRoutine();
    Routine EffectDelayRoutine();
    void TakeTickDamageB(int amount);
    /// Thrown, with no combo; its body knocks over what its sweep meets.
    void TakeThrow(int amount);
    void StopClipsOf(ClipName clip);
    bool PlaysClipOf(ClipName clip) const;
    /// The clip to play for `clip` in the current stance.
    ClipName Stance(ClipName clip) const;
    /// Runs a gait backwards while it walks away from the way it faces.
    void MatchGaitDirection(ClipName gait, float speed);
    /// Both gaits at their pace, turned with the step.
    void MatchGaitsDirection();

    void ShowDamage(int amount, Shown shown) override;
    bool IsBroken() const { return knockedOut; }
    const Launches& launches() const { return traits.launches; }
    float VerticalSpeed() const override { return body.verticalSpeed; }

    FighterBody body;
    Vector3 jumpDrift;
    bool busy = false;  ///< Launched, or not yet on its feet again.
    bool aiEnabled = true;
    bool secondStance = false;
    bool flinching = false;  ///< While a flinch lasts, or set by name; nothing in the game reads it yet.

    /// A roll the way it faces, out of reach of the hero's side.
    Routine DodgeRoutine();
    /// Turns it to face `direction` and holds that until its next step finds no clip that keeps it busy.
    void TurnToBlow(float direction);
    /// Low, and at once: it takes off at its next decision step, on the ground or not.
    Routine HopRoutine(Vector3 drift);

private:
    ClipName SecondOf(ClipName clip) const;
    bool PlaysBusyClip() const;
    void ChooseGait();
    void MoveWithClips();
    void RootMotionStep();
    void DodgeCheck();
    Routine DashRoutine();
    void PlayJump(Vector3 drift, float clipSpeed);
    void JumpBack(Vector3 drift, float clipSpeed, float gravity);

    static void DescribeReactions(ScriptType<Fighter>& type);
    void TakeAirBlow(int amount);
    void TakeBodyHit(int amount);
    void TakeTickDamage(int amount);
    void TakeStunHit(int amount);
    void TakeHoldHit(int amount);
    void TakeShockwave();
    void DefeatQuietly();
    void StopReactions();
    void UpdateStun();
    void FlightStep();
    Routine LandingRoutine(bool defeated);
    Routine OutOfReachRoutine();
    Routine KnockBackRoutine();
    Routine GetUpRoutine();
    /// A flinch on its feet, `flinching` while it lasts.
    Routine FlinchRoutine();
    Routine VanishRoutine();
    Routine GrabbedRoutine(int amount);
    Routine HoldRoutine();
    Routine HoldGuardRoutine();
    void EndHold();
    void StopHeldClips();
    void ReleaseHoldEffect(bool sounded = true);

    const FighterTraits& traits;
    Ref<GameObject> rootMotion, leftBound, rightBound, holdEffect;
    Ref<ParticleSystem> hitDust, bounceDust;
    LayerMask sweepMask = LayerMask::Of(layer::kTarget);  ///< Whom its thrown body knocks over.
    SpriteName dropSpriteName;
    bool dropFlag = false;  ///< The head is metal.
    bool counterEnabled = false;
    float counterInterval = 0, counterChance = 0, counterRiseChance = 0, counterTimer = 0;
    float dashDirection = 0;  ///< 0 while it does not dash.
    float stunTimer = 0;
    bool stunned = false, stunEntry = true;
    bool floored = false;            ///< Flying or lying; it has not begun to get up.
    bool knockedOut = false;         ///< It broke at its defeat.
    bool sweepPending = false;       ///< It has been thrown.
    bool flightMarksDefeat = false;  ///< Its last flight is on the layer of the defeated.
    bool holdGuard = false;          ///< A hold has only just begun.
};

}  // namespace cinder
