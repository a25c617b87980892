/*
 * Feeds SDL's keyboard, mouse and finger events to the engine's shared InputFeed as roles, axes
 * and touches. Constant tables tie each role to one or two physical keys. SetKey records which
 * keys are down and compares each binding before and after, so a role changes only with the first
 * of its keys to go down or the last to come up. The left mouse button acts as one more finger,
 * and touch places are flipped so that y grows upward.
 */
#include "host/controls.h"

#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/keys.h"
#include "game/names/panels.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"

namespace cinder {
namespace {

/// Keys go by their place on the keyboard, whatever its layout.
struct Keys {
    // An absent second key is the unknown code, whose bit in `held` is never set, so it never
    // counts as pressed.
    SDL_Scancode first, second = SDL_SCANCODE_UNKNOWN;
};

// A `debug` binding is skipped unless the Controls were made with debug keys on.
struct Binding {
    Key role;
    Keys keys;
    bool debug = false;
};

struct AxisBinding {
    Key role;
    Keys negative, positive;
};

constexpr Keys kLeftKeys{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, kRightKeys{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT},
    kUpKeys{SDL_SCANCODE_W, SDL_SCANCODE_UP}, kDownKeys{SDL_SCANCODE_S, SDL_SCANCODE_DOWN};

// Down is the negative side, as y grows upward. These keys also have roles in kBindings, so
// pressing A alone both sets the horizontal axis to -1 and puts DirectionKeyA down.
constexpr AxisBinding kAxes[] = {{key::HorizontalAxis, kLeftKeys, kRightKeys}, {key::VerticalAxis, kDownKeys, kUpKeys}};

constexpr Binding kBindings[] = {
    {key::DirectionKeyA, kLeftKeys},
    {key::DirectionKeyB, kRightKeys},
    {key::UpAttackKey, kUpKeys},
    {key::DownAttackKey, kDownKeys},
    {key::AttackKey, {SDL_SCANCODE_J}},
    {key::DashButtonKey, {SDL_SCANCODE_K, SDL_SCANCODE_SPACE}},
    {key::SkillKey, {SDL_SCANCODE_L}},
    {key::ActionKeyC, {SDL_SCANCODE_I}},
    {key::SpecialKey, {SDL_SCANCODE_U}},
    {key::SwitchKey, {SDL_SCANCODE_O}},
    {key::ItemKey, {SDL_SCANCODE_H}},
    {key::SelectKey, {SDL_SCANCODE_E, SDL_SCANCODE_RETURN}},
    {key::PauseKey, {SDL_SCANCODE_ESCAPE}},
    {key::FillGaugeKey, {SDL_SCANCODE_F1}, true},
    {key::ExperienceKey, {SDL_SCANCODE_F2}, true},
    {key::SpawnShortcutKey, {SDL_SCANCODE_F3}, true},
    {key::RandomCrossFadeKey, {SDL_SCANCODE_F4}, true},
    {key::DebugHopKey, {SDL_SCANCODE_F5}, true},
    {key::EffectKey, {SDL_SCANCODE_F6}, true},
    {key::ReplayKey, {SDL_SCANCODE_F7}, true},
    {key::Digit0Key, {SDL_SCANCODE_0}, true},
    {key::Digit1Key, {SDL_SCANCODE_1}, true},
    {key::Digit2Key, {SDL_SCANCODE_2}, true},
    {key::Digit3Key, {SDL_SCANCODE_3}, true},
    {key::Digit4Key, {SDL_SCANCODE_4}, true},
    {key::Digit5Key, {SDL_SCANCODE_5}, true},
    {key::Digit6Key, {SDL_SCANCODE_6}, true},
    {key::Digit7Key, {SDL_SCANCODE_7}, true},
    {key::Digit8Key, {SDL_SCANCODE_8}, true},
    {key::Digit9Key, {SDL_SCANCODE_9}, true},
    {key::DebugKeyA, {SDL_SCANCODE_MINUS}, true},
    {key::DebugKeyB, {SDL_SCANCODE_EQUALS}, true},
};

// Passed where fingers pass their own id, so it must not equal one of theirs.
constexpr long kMousePointer = -1;

// Takes whole pixel rows, hence the 1: on a screen 720 high, row 0 becomes 719 and row 719 becomes
// 0.
Vector2 FromTopLeft(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::Height() - 1 - y)}; }

}  // namespace

// The letterbox's bars are part of the window, and not of the screen.
Vector2 Controls::PlaceOf(const SDL_TouchFingerEvent& finger) const {
    // This place is a point on a continuous scale and not a row's number, so the flip below takes
    // no 1 away.
    const Vector2 place = fingerPlace(finger.x, finger.y);
    return {place.x, static_cast<float>(Screen::Height()) - place.y};
}

// Written by hand, so a change to the keys in kBindings has to be made here too.
const char* const kControlsHelp =
    "Move: arrows or WASD   Attack: J   Jump: K or Space   Dodge: L   Skill: I   Special: U\n"
    "Change style: O   Heal: H   Buy or take: E or Enter   Pause: Esc   Full screen: F11   The mouse is a finger.";

void Controls::Handle(const SDL_Event& event) {
    InputFeed& feed = Shared<InputFeed>();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeats, which carry no change of state.
            if (!event.key.repeat) SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                feed.TouchDown(kMousePointer, FromTopLeft(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Without the left button the mouse is merely hovering, and no touch is under way to
            // be moved.
            if (event.motion.state & SDL_BUTTON_LMASK)
                feed.TouchMove(kMousePointer, FromTopLeft(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                feed.TouchUp(kMousePointer, FromTopLeft(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN: return feed.TouchDown(event.tfinger.fingerId, PlaceOf(event.tfinger));
        case SDL_FINGERMOTION: return feed.TouchMove(event.tfinger.fingerId, PlaceOf(event.tfinger));
        case SDL_FINGERUP: return feed.TouchUp(event.tfinger.fingerId, PlaceOf(event.tfinger));
    }
}

void Controls::SetKey(SDL_Scancode code, bool down) {
    // Keeps the unknown code's bit clear, which bindings with a single key rely on.
    if (code == SDL_SCANCODE_UNKNOWN) return;
    // A copy of the whole state, since a binding's other key decides whether this change matters.
    const auto wasHeld = held;
    held[code] = down;
    const auto any = [](const auto& state, Keys keys) { return state[keys.first] || state[keys.second]; };
    // With K held, pressing Space changes nothing for the jump, and neither does letting go of K;
    // only letting go of Space then sends the release. When a binding does change, this key caused
    // it, so `down` is the role's new state.
    for (const Binding& binding : kBindings)
        if ((debugKeys || !binding.debug) && any(held, binding.keys) != any(wasHeld, binding.keys))
            Shared<InputFeed>().SetKey(binding.role, down);
    // Worked out afresh from all held keys on every change, so opposite keys cancel: A and D
    // together give 1 - 1 = 0, and letting go of A then gives 1.
    for (const AxisBinding& axis : kAxes)
        Shared<InputFeed>().SetAxis(axis.role, static_cast<float>(any(held, axis.positive) - any(held, axis.negative)));
}

}  // namespace cinder
