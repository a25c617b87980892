#pragma once

#include "game/enemies/fighter.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

struct StageStats;

/// A brawler's walk in to attack: level with its target, it has arrived too.
inline constexpr Approach kBrawlApproach{.offset = kCloseApproach.offset,
                                         .reachX = kCloseApproach.reachX,
                                         .reachZ = kCloseApproach.reachZ,
                                         .arrivesLevel = true};

/// What sets one brawler apart from another, besides its fighter traits.
struct BrawlerTraits {
    FighterTraits fighter;
    float chaseOdds;   ///< A due sprint starts when a draw is above this.
    ClipName advance;  ///< Its sprint.
    SoundId leapSound;
    SoundId leapSwing{};             ///< A whoosh as it takes off, for one that swings into its leap.
    SoundId rushSound{};             ///< Now and then, as a sprint starts.
    float landPace = 0;              ///< A jump ends in its landing clip at this pace, whatever a roll left; none at 0.
    SoundId landSound{};             ///< As a jump ends in its landing clip.
    bool settlesAfterChase = false;  ///< A sprint ends in idling, or in a run if one at the target ran out of time.
    bool sprintStopsAll = false;     ///< Each step of a sprint plays it over every other clip, not only its own layer.
    bool dustAhead = false;          ///< Its sprint kicks up its dust in front of it, not behind.
    bool scatterTaunts = false;      ///< A scatter sets off its idle taunt, not only its anger.
    Message streakAttack;            ///< Started, most times, when the stage calls on its fighters.
    Vector3 streakOffset;
    float jeerChance = 0;  ///< Of an idle taunt that goes on, that it ends in a jeer rather than a volley.
    ClipName jeer{};
    SoundId jeerSound{};
};

/// A fighter that now and then sprints at its target, or at where the target stood, leaps on it from close by and
/// strikes as it lands, and answers the stage's call with a volley of streaks. `StrikeOnLanding` is the member's.
class Brawler : public Fighter {
public:
    static void Describe(ScriptType<Brawler>& type);

protected:
    /// `traits` must be a constant with static storage.
    /// It stands from the start: only a chase sets the pace of its first steps.
    explicit Brawler(const BrawlerTraits& traits) : Fighter(traits.fighter), brawl(traits) {}

    /// A new life: it draws how long its sprint and leap timers have run, joins its group, then takes the stage's
    /// row, which also gives the timers their intervals and the waits between attacks.
    void BeginBrawl();
    void Update();
    void DecideAction();
    /// A leap is no pursuit: it goes on choosing how to walk, and where to, as it flies.
    bool IsPursuing() const override { return chase != Chase::None; }
    void TouchGround() override;
    /// A sprint at the target breaks off; one at a mark runs its course.
    void EnterHold() override;
    /// A hit breaks off a sprint and a leap's strike.
    void BreakOff();
    /// Ends a sprint under way.
    void EndChase();
    /// Ends a sprint, and the second of one that has already arrived, which would end in its own clip.
    void CancelChase();
    virtual void StrikeOnLanding() = 0;
    /// Its own work of a decision step, after its sprint's step and before it falls, turns and chooses its way.
    virtual void AfterSprintStep() {}
    /// Four streaks, flung 0.22 s apart.
    Routine VolleyRoutine();
    void Jeer();

    bool leapStrikePending = false;
    AudioObject rushAudio;  ///< Its last rush, which a blow may cut short.

private:
    enum class Chase { None, Target, Mark };

    void ConsiderChase();
    Routine ChaseRoutine(Chase kind);
    void ChaseStep();
    void ConsiderLeap();
    void Leap();
    void BroadcastTick();
    /// A scowl or a start now and then, and sometimes a jeer or a volley after it; an idle stage runs it by name.
    Routine IdleTauntRoutine();

    const BrawlerTraits& brawl;
    Chase chase = Chase::None;
    Vector3 chaseMark;
    float dustTimer = 0, broadcastTimer = 0;
    float routineTimer = 0, routineInterval = 1, leapTimer = 0, leapInterval = 5;
};

}  // namespace cinder
