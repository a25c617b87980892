#pragma once

#include "platform/engine/game_object.h"

// What the stage needs of the hero and the HUD, which are built on it.
namespace cinder {

/// The hero, as the camera and the walkable area see it.
class StageHero {
public:
    /// The sign of its x scale is the facing.
    virtual Ref<GameObject> Model() const = 0;
    virtual float GroundHeight() const = 0;
    /// True while caught, when the camera lags.
    virtual bool WantsSlowCamera() const = 0;
    virtual bool CollidesWithObstacles() const = 0;
    /// True while the action timer is below the ready time.
    virtual bool IsMidAction() const = 0;

protected:
    ~StageHero() = default;
};

/// A player character's health, as the stage's result reads it.
class HealthGauge {
public:
    /// The bar's value: health over the most it can be, 0 to 1.
    virtual float BarValue() const = 0;

protected:
    ~HealthGauge() = default;
};

/// The button that cycles the special move, on the parent of the `SpecialIconTag` object.
class SpecialSwitch {
public:
    bool active = false;  ///< Shown and answering.
    bool locked = false;  ///< Set by stages that allow only the first special.

protected:
    virtual ~SpecialSwitch() = default;
};

/// The defeat panel's script, on the `SlidePanelTag` object or below it.
class SlidePanelScript {
public:
    /// Called whenever the panel comes in.
    virtual void Refresh() = 0;

protected:
    ~SlidePanelScript() = default;
};

/// The options panel, which shows and saves the choice of special move.
class SpecialMenu {
public:
    virtual void ChooseSpecial(int special) = 0;
    virtual void RefreshSpecialButtons() = 0;
    virtual void PlaySpecialSound() = 0;

protected:
    ~SpecialMenu() = default;
};

}  // namespace cinder
