#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;
class StageState;
class TintController;

/// Where, around an enemy's pivot, its flames and smoke appear.
struct StatusLook {
    float flameSpread = 0.05f, flameLow = -0.04f, flameHigh = 0.04f;
    float smokeHeight = 0.05f, smokeDepth = 0.1f;  ///< The shock's smoke, above and behind its feet.
    bool flameRetries = true;  ///< A flame the pool cannot give is tried again next step, else after a new wait.
};

/// The two timed statuses: burning, which may deal a damage tick every second, and the overlay left by a shock.
/// Starting one ends the other, unless the kind lets a burn start under a running overlay: then both run on one
/// clock, each step counting it once for each.
class StatusEffects {
    // First, beside the end of the health bar that an enemy keeps before it: every step reads the status, and
    // seldom more.
    bool ticking = false, overlaid = false;
    float time = 0, duration = 0, tickTimer = 0;
    float flameTimer = 0, flameInterval = 0.3f;
    float smokeTimer = 0, smokeInterval = 0.06f;

public:
    void StartTickStatus(float seconds);
    void StartOverlayStatus(float seconds);
    void Clear();
    /// Ends both statuses but leaves the tint as it stands.
    void EndKeepingTint();
    void ClearTint() const;
    void ShowOverlay(bool shown) const;

    /// The damage that burning deals in this step. It never takes the last hit points.
    int DueTick(const StageState& stage, int hp);
    /// Mostly none runs: asking first spares working out the position.
    bool Running() const { return ticking || overlaid; }
    /// Runs the clock, the flames and the smoke.
    void Update(Vector3 position, const StatusLook& look);

    Ref<Renderer> overlay;
    Ref<TintController> tint;
    bool burnLeavesOverlay = false;  ///< A burn started under the overlay hides it but lets it run on.
    bool tintsAsItStarts = true;     ///< Else a status only puts the tint back as it ends.

private:
    void Begin(float seconds, bool overlayShown);
    void EmitFlame(Vector3 position, const StatusLook& look);
    void EmitSmoke(Vector3 position, const StatusLook& look);
};

}  // namespace cinder
