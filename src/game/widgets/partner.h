#pragma once

namespace cinder {

/// A character that the player controls in the hero's place. Each overrides what it answers.
/// B and C hand themselves to the buttons; the buttons look D to G up by tag when told to (`FindPartnerE`, ...).
class Partner {
public:
    virtual void AttackPressed() {}
    virtual void SkillPressed() {}
    virtual void SpecialPressed() {}
    /// The jump button: the hero leaves B and C, while D and E jump.
    virtual void ExitPressed() {}
    virtual void Heal(int /*amount*/) {}
    /// While an action of the partner plays, the stick does not turn it.
    virtual bool Busy() const { return false; }

    bool periodicEnabled = false;  ///< F fires for as long as the attack button holds this.
    bool untouched = true;         ///< G has not been hurt on this run.

protected:
    ~Partner() = default;
};

}  // namespace cinder
