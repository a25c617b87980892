#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// The main script of anything that fights: the hero, an enemy, an ally. A kind overrides what it has.
class Character {
public:
    virtual int HitPoints() const = 0;
    virtual bool IsKnockedDown() const { return false; }
    virtual bool IsGrounded() const { return false; }
    virtual Ref<GameObject> Model() const { return {}; }
    /// Multiplies the current and the maximum hit points, truncating. The hero and some enemies do not scale.
    virtual void ScaleHitPoints([[maybe_unused]] float factor) {}

protected:
    ~Character() = default;
};

/// Sits beside a `Character`: mirrors its state for its attackers, and toughens an enemy to the player's progress.
class SavedLevelStats final : public Script {
public:
    static void Describe(ScriptType<SavedLevelStats>& type);
    /// The hit-point factor for the player's two saved attack levels. A tougher enemy counts the higher band
    /// `stepsDown` bands lower, but never below none.
    static float LevelMultiplier(int levelA, int levelB, int stepsDown = 0);

    Ref<GameObject> modelTransform;  ///< The sign of its x scale is the facing.
    int currentHitPoints = 0;
    bool knockedDown = false;
    bool grounded = false;

private:
    void Awake() { character = Get<Character>(); }
    Routine Start();
    void Update();

    Ref<Character> character;
};

}  // namespace cinder
