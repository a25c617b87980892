#pragma once

#include "game/stage/stage_interfaces.h"
#include "platform/engine/script.h"

namespace cinder {

class Sprite;
class UiProgressBar;

/// A player character's hit points and their display. Others add to and take from `health`; it is clamped every step.
class PlayerHealth final : public Script, public HealthGauge {
public:
    static void Describe(ScriptType<PlayerHealth>& type);

    /// After a hurt: flashes the bar and holds its trail for a moment.
    void Refresh();
    /// After a heal: surrounds the character with sparkles.
    void StartHealEffect();
    /// Carries the health into the next stage; the defeated start again at full health.
    void SaveHealth() const;
    void FullHeal() { health = maxHealth; }
    float BarValue() const override;

    int health = 0;
    int maxHealth = 0;
    Ref<UiProgressBar> healthBar;

private:
    struct HealStream {
        float timer = 0, lastOffset = 0;
    };

    void Awake();
    void Start();
    void Update();
    void ShowHealth();
    Routine HurtFlashRoutine();
    Routine HealEffectRoutine();
    void SpawnHealEffects();
    bool IsDue(HealStream& stream, float longestPause);
    void SpawnHealEffect(PrefabName effect, float offset, float height) const;

    bool healEffectShiftLeft = false;
    int shownHealth = 0;
    Ref<UiProgressBar> delayedBar, mirrorBar;
    Ref<Sprite> hurtFlashSprite;
    bool delayedBarReleased = false;
    bool healEffectsOn = false;
    HealStream streamA, streamB;
};

}  // namespace cinder
