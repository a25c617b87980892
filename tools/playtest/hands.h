#pragma once

#include "platform/engine/game_object.h"

// All that the bot can do to the game: touch the screen and press keys.
namespace cinder::Hands {

void Tap(Vector2 pixel);
/// Taps where the object is shown. Says whether it is on screen.
bool Tap(const GameObject& target);
/// The parts of a drag, each for a step of its own.
void PutDown(Vector2 pixel);
void Slide(Vector2 pixel);
void Lift(Vector2 pixel);
void Press(Key key);
void Hold(Key key, bool down);
/// Each is -1, 0 or 1; up the screen is deeper into the stage.
void Steer(float x, float depth);

}  // namespace cinder::Hands
