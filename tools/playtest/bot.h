#pragma once

#include <deque>
#include <map>
#include <string>

#include "platform/engine/game_object.h"
#include "playtest/sight.h"

namespace cinder {

class HeroController;
class PartnerControllerD;
class PartnerControllerE;
class PartnerControllerF;

/// Plays battles. It may read the world, but acts only through `Hands`.
class Bot {
public:
    Bot() = default;
    /// A novice sees everything 300 ms late, and only walks towards the nearest enemy and attacks it.
    explicit Bot(bool novice, bool losesFirstFight = false) : novice(novice), losesFirstFight(losesFirstFight) {}

    /// Looks at the scene and decides this step's input.
    void Act();
    /// Takes its hands off the controls, as it stops playing: what it held would carry the hero on.
    void LetGo();
    /// Says what the bot is waiting for, if nothing has moved on for a long while.
    std::string Obstacle() const;
    int Deaths() const { return deaths; }
    /// Deaths and lost runs by the scene they happened in.
    const std::map<std::string, int>& DeathsByScene() const { return deathsByScene; }

    bool walksOn = true;  ///< With nothing to fight, heads for the exit.

private:
    /// What a novice meant to do, carried out after its reaction time.
    struct Intent {
        float x = 0, depth = 0;
        bool attack = false;
    };

    bool Every(int steps) const { return step % steps == 0; }
    void WatchProgress(const HeroController* hero);
    void DismissPopups();
    void Retry();
    void Play(const HeroController& hero);
    /// Taps an armed tapping challenge.
    void BreakFree();
    /// Steers D along her run.
    void Ride(const PartnerControllerD& courier);
    /// Drives the gun cart: out of the rows about to be swept, else in line with a runner, firing.
    void Drive(const GameObject& cart);
    /// Runs the pass: ducks the bar, leaps the hurdle and what rolls down her lane, and takes the lane that is free.
    void Run(const PartnerControllerE& runner);
    /// Flies F's skiff: firing all the while, out of the way of what stands or flies at her, else level with what
    /// she can shoot.
    void Fly(const PartnerControllerF& skiff);
    void HoldFire(bool down);
    void Fight(const HeroController& hero, const GameObject& target);
    /// Strikes a prize of the fair as it comes down.
    void Gather(const HeroController& hero, const GameObject& prize);
    /// Takes up a blade that lies on the ground, in place of the one the hero holds.
    void TakeUp(const HeroController& hero, const GameObject& blade);
    void WalkTo(const HeroController& hero, Vector3 place);
    /// Of a room's two open doors, the one it did not take from there last time; none while no door is open.
    Ref<GameObject> ChooseDoor();
    void PlayAsNovice(const HeroController& hero);
    /// Walks into the nearest enemy and never strikes, to see the defeat panel; past stage 1, whose first enemy
    /// waits to be struck.
    void LoseOnPurpose(const HeroController& hero);

    bool novice = false, losesFirstFight = false;
    Sight sight;
    std::deque<Intent> intents;

    int step = 0, lastProgressStep = 0, deaths = 0;
    std::map<std::string, int> deathsByScene;
    bool breakingOut = false;  ///< Stopped by a shut wall, it goes back for what can be struck.
    bool wasDead = false, wasDown = false, skiffWasDown = false, firing = false;
    std::string milestone, doing;
    float farthestX = 0;
    Vector2 firePixel;
    float shellDepth = 1;  ///< Which way it crosses the floor under the shells.
    std::string doorRoom;  ///< The room whose doors it chose between last.
    bool takesRightDoor = true;
    int doorWait = 0, doorStepOff = 0;  ///< Steps stood on a door that has not taken it, and steps still to step off.
    int wallWait = 0;  ///< Steps waited at a wall for an enemy past it; a long wait sends him in to draw it after him.
    std::map<std::string, bool> tookRightDoor;
};

}  // namespace cinder
