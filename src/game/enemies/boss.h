#pragma once

#include <initializer_list>
#include <utility>

#include "game/enemies/enemy.h"
#include "game/names/messages.h"

namespace cinder {

class Renderer;
class StageResultPanel;

/// The cues of most bosses' fall.
inline constexpr Message kFallCues[] = {msg::BossDefeatMessageA, msg::BossDefeatMessageB, msg::BossDefeatMessageC,
                                        msg::BossDefeatMessageD, msg::HideControlsMessage};

inline constexpr Message kStilledCues[] = {msg::BossDefeatMessageE};

/// How blows show on a boss whose critical number stays put and whose flame, when the pool has none, waits a new
/// while before the next.
inline constexpr HitLook kSteadyHitLook{.criticalLeaps = false,
                                        .criticalToModel = true,
                                        .status = {.flameSpread = 0.08f, .flameLow = -0.08f, .flameRetries = false}};

/// What sets one boss apart, besides its attacks and the end of its defeat.
struct BossTraits {
    int number = 0;  ///< 1 to 10; chooses the award.
    HitLook look{.criticalLeaps = false, .criticalToModel = true, .status = {.flameSpread = 0.08f, .flameLow = -0.08f}};
    bool takesStatuses = true;
    bool hiddenTillItAppears = true;  ///< Out of sight from its start until its entrance shows it.
    /// Its stage's result panel is looked up strictly as it wakes: without one it stops there, before it hides.
    bool wakesWithResultPanel = false;
    bool soundsOnBodyHits = false;
    bool bodyHitsCombo = false;           ///< A body thrown at it counts in the hero's combo.
    bool plainHitsSound = true;           ///< Blows that cannot be critical still make it cry out.
    bool airHitsPlain = false;            ///< The hero's blows from the air are never critical and make no sound.
    bool stillsHero = true;               ///< As it falls, the hero leaves the living layer.
    bool tellsHeroSide = true;            ///< Two seconds after its fall, the hero hears on which side it lies.
    bool flinches = true;                 ///< Side blows and blows that cannot be critical jolt it.
    bool notifiesDefeat = true;           ///< The killing blow tells its own object, and shakes the camera.
    std::span<const ClipName> busyClips;  ///< While one plays it neither turns, flinches nor chooses.
    /// Its fall starts with the blow that empties its hit points, rather than at its next step; but not while one of
    /// `steadyClips` plays: then the attack under way brings it down.
    bool fallsAtTheBlow = false;
    std::span<const ClipName> steadyClips;
    bool blastsAtModel = false;  ///< The blasts of its defeat centre on its figure rather than its feet.
    /// What the director hears as the boss falls, in order; then `stilledCues`, once its bones have stopped.
    std::span<const Message> fallCues = kFallCues;
    int cuesBeforeScore = 0;  ///< How many of `fallCues` go out before the result panel counts the score.
    /// The score is counted by the boss's own defeat, at a step of its own, and not by `BeginDefeat`.
    bool countsScoreItself = false;
    std::span<const Message> stilledCues = kStilledCues;
    float blastSpread = 0.2f;  ///< Its defeat's blasts go off up to this far to either side of it.
    bool blastsSound = true;   ///< Its defeat's blasts make the blast sound.
    bool turnsAtStart = true;  ///< It turns to the hero as it starts, even from edge-on.
};

/// An attack that becomes ready after so much free time.
struct Readiness {
    /// Says whether it has just become ready.
    bool Ripen() {
        if (timer < interval) return false;
        timer = 0;
        return ready = true;
    }
    void Clear() {
        ready = false;
        timer = 0;
    }

    float interval, timer = 0;
    bool ready = false;
};

/// A boss waits hidden in its scene until the director calls it in. It is in no group and holds no token; no hit
/// launches it or breaks off an attack. A member is a `BossTraits` table, `Act`, its attacks and its `DefeatRoutine`.
class Boss : public Enemy {
public:
    static void Describe(ScriptType<Boss>& type);

    bool IsFighting() const { return active; }

protected:
    /// `traits` must be a constant with static storage.
    explicit Boss(const BossTraits& traits) : Enemy(traits.look), traits(traits) {}

    void Awake();
    void Start();

    /// One step of the fight.
    virtual void Act() = 0;
    /// Runs once, from the step after the hit points ran out, or from the blow that emptied them.
    virtual Routine DefeatRoutine() = 0;
    /// One convulsion of the defeat.
    virtual void DefeatShudder() = 0;
    virtual void PlayHitSounds() = 0;
    virtual void Flinch();

    Vector3 ToHero() const { return hero->Position() - Position(); }
    /// Idle, or walking if the last step went anywhere; walking sets its speed to `walkSpeed`. Backing away plays
    /// the walk backwards; edge-on, the walk keeps the way it had.
    void AnimateWalk(float walkSpeed);
    /// Aims its pace at a spot just beside the hero, on its own side, unless it stands in reach there already.
    /// Level with the hero, it keeps its aim.
    void AimBesideHero();
    /// Moves along its pace, whose direction then holds the step taken.
    void Step(bool evenWhileBusy);
    float LeftWall() const { return leftWall->Position().x; }
    float RightWall() const { return rightWall->Position().x; }
    /// 1 facing right or edge-on, -1 facing left.
    float FacingOrRight() const { return Heading() < 0 ? -1.f : 1.f; }
    bool InsideWalls() const { return LeftWall() < Position().x && Position().x < RightWall(); }
    /// At the end of a charge's pass: it turns, just outside the wall it ran at, and lines up with the hero. Edge-on,
    /// it ran at no wall and stays as it is.
    void TurnPastWall(float beyond);
    /// The sweep ahead of a charging body. Its own side, on the living layer, takes `targetBlow` at half power.
    void RamAhead(float side, Message targetBlow, bool countsTargets) const;
    /// Out of reach, it leaps for the place where the hero stands now, to come down there after `flight` seconds.
    void TakeOff(float flight);
    /// While it is in the air, a step towards where it comes down; says what step it took.
    Vector3 FlightStep();
    /// The two cracks of its landing, then back into the fight after `settle` seconds. `crackOffset` is for a boss
    /// facing right, and edge-on too unless `edgeOnLeft`.
    Routine SettleRoutine(Vector3 crackOffset, float settle, bool edgeOnLeft = false);
    void TurnToHero();
    /// Turns to the hero only when it faces away from him: edge-on, it turns neither way.
    void TurnFromAway();
    void RefreshBusy();
    void UpdateStatus();
    /// The figure and `extraRenderers`.
    void SetVisible(bool visible) const;
    /// Shows the boss, which roars and starts to fight; the director hears `roarCue`, if there is one.
    Routine AppearRoutine(Message roarCue);

    // The steps of a defeat, in their order.
    /// Ends the fight for the boss, the hero and the director, and sees to the award. The shared defeat sound comes
    /// first, then `ownSounds`.
    void BeginDefeat(std::initializer_list<SoundId> ownSounds = {});
    /// Seventeen blasts and shudders in 3.7 seconds.
    Routine ConvulseRoutine();
    virtual void DefeatBlast() const;
    /// For a boss whose start looks up what it spawns: its blows' number, stars and spark, and its defeat's blast.
    void RequireHitAndBlastPrefabs() const;
    /// Three more blasts, after the one in which the boss vanished.
    Routine AftershockRoutine() const;
    static ClipName PickDefeatClip();
    /// Two seconds on, tells the hero on which side of him the boss lies.
    Routine HeroSideRoutine() const;
    /// While it leaps or charges, the hero passes through it and it through the walls.
    void SetUntouchable(bool untouchable);
    /// A boss that rises again may go down once more.
    void RiseAgain() { defeatStarted = false; }
    /// Says whether the defeat is the caller's to start: true once a life.
    bool ClaimDefeat() { return !std::exchange(defeatStarted, true); }
    bool DefeatStarted() const { return defeatStarted; }
    /// Gives the boss's award, 1.5 s on, unless an item was used.
    Routine DeathAchievement() const;

    Ref<GameObject> hero, leftWall, rightWall;
    Ref<StageResultPanel> resultPanel;
    std::vector<Ref<Renderer>> extraRenderers;
    bool active = false;
    bool busy = false;  ///< One of `busyClips` was playing at the last `RefreshBusy`.
    bool heroUntouchable = false;
    bool leaping = false;
    /// How a boss that walks beside the hero goes.
    struct Pace {
        Vector3 direction;  ///< Where it means to go; after a step, the step.
        float speed = 0;
        float drift = 0;  ///< Added to each step's height, before the frame time.
    } pace;

    /// How one kind of damage lands.
    struct Hit {
        bool combo = true;
        bool mayBeCritical = true;  ///< Otherwise it makes the boss flinch.
        bool sounds = true;
    };

    void TakeDamage(Hit hit, int amount);
    /// The bar, the defeat's start and, while fighting, `Act`.
    void Update();

private:
    void SpawnCrack(Vector3 offset, bool flipped, bool edgeOnLeft) const;

    const BossTraits& traits;
    bool defeatStarted = false;
    Vector3 leapTarget;
    float leapSpeed = 0;
};

}  // namespace cinder
