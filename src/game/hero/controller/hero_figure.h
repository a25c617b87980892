#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

class BoneAnimation;

/// The model: its clips, what they say the hero is doing, and where the weapon is.
class HeroFigure : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroFigure> type);

    /// The speed of the clips in which a skill is charged.
    static constexpr float kChargeSpeed = 0.8f;

    void SetUp();
    BoneAnimation& Animator() const { return *animator; }
    /// Hides or shows the model, and its shadow with it.
    void SetShown(bool shown);
    void SetRendered(bool rendered);
    /// How hard the playing clip pushes the hero forward.
    float Lunge() const { return lungeScale->LocalScale().x; }
    void RunningEffects();

    void UpdateClipFlags();
    unsigned ClipFlags() const { return clipFlags; }
    void ClearClipFlag(unsigned flag) { clipFlags &= ~flag; }
    /// Settles after a blow.
    void StandOrFall(ClipName stand);

    /// The drawn or the sheathed weapon's bones; the sword hand keeps its art.
    void ShowDrawnLook() { ShowBones(true); }
    void ShowSheathedLook() { ShowBones(false); }
    /// The sword hand closes, as around the hilt, whether the weapon is out or not.
    void CloseSwordHand();
    /// Each takes effect at once. `Draw` also closes the sword hand and `Sheathe` opens it; `DrawAfresh` leaves it
    /// as it is and ends a `ShowOffWeapon`.
    void Draw();
    void DrawAfresh();
    void Sheathe();
    /// Restarts the wait after which a resting hero puts the weapon away.
    void KeepWeaponOut() { sheatheTimer = 0; }
    float SheatheTimer() const { return sheatheTimer; }
    void CancelPutAway();
    void SheatheWhenRested();
    Routine ShowOffWeapon();

private:
    static constexpr float kSheatheDelay = 5;

    void ShowBones(bool drawn);
    void OpenSwordHand();
    void TakeOut();
    Routine PutAway();

    Ref<BoneAnimation> animator;
    Ref<GameObject> lungeScale, footMarker;
    unsigned clipFlags = 0;
    // Five from the start, not none: with none the put-away would start on every frame of a scene's first combo and
    // wipe out its swings and their lunges, a plainly wrong result.
    float sheatheTimer = 0, sheatheDelay = kSheatheDelay;
    float runFxTimer = 0, runFxInterval = 0.19f;
    bool footUp = true;
};

}  // namespace cinder
