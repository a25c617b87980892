#pragma once

#include <string>

#include "platform/engine/game_object.h"

namespace cinder {

class HeroController;

/// Plays battles. It may read the world, but acts only through `Hands`.
class Bot {
public:
    /// Looks at the scene and decides this step's input.
    void Act();
    /// Says what the bot is waiting for, if nothing has moved on for a long while.
    std::string Obstacle() const;
    int Deaths() const { return deaths; }

    bool walksOn = true;  ///< With nothing to fight, heads for the exit.

private:
    bool Every(int steps) const { return step % steps == 0; }
    void WatchProgress(const HeroController* hero);
    void DismissPopups();
    void Retry();
    void Play(const HeroController& hero);
    void Fight(const HeroController& hero, const GameObject& target);
    void WalkTo(const HeroController& hero, Vector3 place);

    int step = 0, lastProgressStep = 0, deaths = 0;
    bool wasDead = false;
    std::string milestone, doing;
    float farthestX = 0;
};

}  // namespace cinder
