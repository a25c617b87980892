#pragma once

#include "platform/engine/script.h"
#include "platform/tween/tween.h"

namespace cinder {

class Renderer;
class VolleySpawner;

/// Colours a fighting figure: flashes that fade back to a rest colour, which a status effect can replace.
/// It tints `figure`, or else the renderer of the model child, which an object tagged as a figure must have, or else
/// the object's own.
class TintController final : public Script {
public:
    static void Describe(ScriptType<TintController>& type);

    /// These change the colour on which the next flash ends.
    void SetStatusTint() { SetRestColor(statusColor); }
    void ClearStatusTint() { SetRestColor(kGrey); }

    /// The flash of a blow taken.
    void FlashA();
    void FlashAttackBoostShort();
    Routine FlashCSequence();

private:
    /// Each kind of flash keeps the tint applied for its own time.
    enum HoldKind { kA, kBShort, kBLong, kC, kAttackBoost, kAttackBoostShort, kEnergyBoost, kHoldKinds };

    void Awake();
    void Update();
    void PulseBoosts();
    void SetRestColor(Color color);
    void Flash(HoldKind hold, Color from, float seconds);
    void RestartHold(HoldKind hold, float seconds);
    Routine Hold(float seconds);
    void FadeToRest(Color from, float seconds);
    void FlashRed();
    Routine BlinkRed();

    // Every figure wears the same colours and pace, so they stand here rather than on each prefab.
    Color restColor = kGrey;
    Color flashColorA{1, 0.85f, 0.8f}, flashColorB{0.55f, 1, 0.6f}, flashColorC{1, 1, 1};
    Color statusColor{0.62f, 0.38f, 0.36f};
    Color attackBoostColor{1, 0.6f, 0.3f}, energyBoostColor{0.4f, 0.7f, 1};
    Color currentColor;
    Ease easeType = Ease::QuadIn;
    float tintTime = 0.2f;
    Ref<Renderer> figure;
    Ref<VolleySpawner> volleySpawner;
    RunHandle holds[kHoldKinds];
    bool applying = false;
    float attackBoostTimer = 0, energyBoostTimer = 0;
};

}  // namespace cinder
