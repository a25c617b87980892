#pragma once

#include "platform/engine/game_object.h"

// All that the bot can do to the game: touch the screen and press keys.
namespace cinder::Hands {

/// With keys alone, as a player without a mouse: a tap on an object moves the key focus a step towards it, and
/// presses Enter once the focus is there; a tap anywhere presses the attack key, as the game's prompts ask; a touch
/// is a fault.
void UseKeysOnly(bool keysOnly);
bool KeysOnly();

void Tap(Vector2 pixel);
/// Taps where the object is shown. Says whether it is on screen; with keys alone, whether Enter went to it.
bool Tap(const GameObject& target);
/// The parts of a drag, each for a step of its own.
void PutDown(Vector2 pixel);
void Slide(Vector2 pixel);
void Lift(Vector2 pixel);
void Press(Key key);
void Hold(Key key, bool down);
/// Holds the arrows as a keyboard does, the left or right key with the axis. Each is -1, 0 or 1; up the screen is
/// deeper into the stage.
void Steer(float x, float depth);
/// Holds an arrow down for that many steps, as a player who lets the key repeat.
void HoldArrow(Vector2 way, int steps);

}  // namespace cinder::Hands
