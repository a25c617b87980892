#pragma once

#include "platform/engine/script.h"

namespace cinder {

class DirectionalJoystick;

/// How a character played in the hero's place is steered: by the stick, by the keys while the stick is
/// enabled, and by the directors' walk to the right and walk to a mark.
struct PartnerSteering {
    static constexpr float kDeadZone = 0.001f;
    static bool Pushed(float axis) { return Abs(axis) > kDeadZone; }
    /// Both keyboard axes held: the walk is a little slower.
    static bool Diagonal();

    void SetUp();
    Vector3 KeyInput() const;
    /// The unit direction of this step for a character standing at `self`. A walk to a mark turns it toward the
    /// mark, and on arrival the way it was told: `face` becomes 1 or -1, or stays as it was.
    Vector3 Direction(const GameObject& self, float& face);
    void WalkTo(Vector3 target) {
        walkToActive = true;
        walkTarget = target;
    }

    bool walkRight = false, walkToActive = false, faceLeftOnArrival = false;
    Vector3 walkTarget;
    Ref<DirectionalJoystick> joystick;
};

/// The red number and the star of a blow that a player character takes. The number leans with the figure.
void ShowPlayerDamage(const GameObject& character, const GameObject& model, float amount);

}  // namespace cinder
