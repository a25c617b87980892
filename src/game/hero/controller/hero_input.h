#pragma once

#include <span>

#include "game/hero/controller/hero_part.h"

namespace cinder {

class CooldownButton;
class HeroButton;

/// Turns presses into attacks. A press too early in a combo step is queued until that step's window has passed.
class HeroInput : public HeroPart {
public:
    using HeroPart::HeroPart;

    void FindButtons();
    void Cheats();
    void PollButtons();
    void ShowCooldown(float seconds);

    void AttackPress();
    void TapAction();
    void FollowUp();
    void SkillPress();
    void SkillPressB();
    /// A frame under the player's control.
    void TakeControl();

    void ClearQueue() { queued = 0; }
    /// An attack begins: its windows count from now. Drawing the weapon leaves an upward press queued.
    void RestartCombo(bool keepsUpward = false);
    bool HasQueuedUpward() const;
    /// Is the playing attack too young to be cut short by a jump?
    bool IsTooEarlyToJump() const;

    float comboTimer = 0;

    /// What a press does during one attack.
    struct Window;

private:
    bool StickIsUp() const;
    bool StickIsDown() const;
    bool BeginPress();
    void Dispatch(std::span<const Window> windows, Message fromRest);
    void UpAttack();
    void DownAttack();
    void Go(Message step);
    void ComboAdvance();

    Ref<HeroButton> attackButton, skillButton;
    Ref<CooldownButton> dodgeButton;
    float buttonReleaseTimer = 0;
    unsigned queued = 0;
};

}  // namespace cinder
