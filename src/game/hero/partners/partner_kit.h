#pragma once

#include "game/names/hero_cues.h"
#include "game/names/messages.h"
#include "platform/engine/script_type.h"

namespace cinder {

class BoneAnimation;
class DirectionalJoystick;

/// How a character played in the hero's place is steered: by the stick, by the keys while the stick is
/// enabled, and by the directors' walk to the right and walk to a mark.
struct PartnerSteering {
    static constexpr float kDeadZone = 0.001f;
    static bool Pushed(float axis) { return Abs(axis) > kDeadZone; }
    /// Both keyboard axes held: the walk is a little slower.
    static bool Diagonal();

    /// The walks and turns that directors ask of the hero, for a character `T` that is a friend with a member
    /// `steering` and a `Face(side)`.
    template <class T>
    static void DescribeWalks(ScriptType<T>& type) {
        type.On(msg::PlaceHeroMessage, [](T& self, Vector3 place) { self.SetPosition(place); });
        type.On(msg::FaceRightMessage, [](T& self) { self.Face(1); });
        type.On(msg::FaceLeftMessage, [](T& self) { self.Face(-1); });
        type.On(msg::AutoRunRightOn, [](T& self) {
            self.steering.walkRight = true;
            self.Face(1);
        });
        type.On(msg::AutoRunRightOff, [](T& self) { self.steering.walkRight = false; });
        type.On(msg::WalkToMessage, [](T& self, Vector3 target) { self.steering.WalkTo(target); });
        type.On(msg::FaceOnArrivalMessage, [](T& self, bool left) { self.steering.faceLeftOnArrival = left; });
    }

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

/// The walls and depth limits of a section, which keep the lead point that a runner or a vehicle follows.
struct LeadLimits {
    void Find();
    void Keep(GameObject& lead) const;

    Ref<GameObject> wallLeft, wallRight, depthFar, depthNear;
};

/// Moves a body toward its lead point in x and z, at 8 a second; its height is its own.
void FollowLead(GameObject& body, const GameObject& lead);

/// The two looks of a character played in the hero's place, and its two-clip action. The routines run on the
/// character, which answers their names.
struct FormChanger {
    Routine NormalFormRoutine();
    Routine AltFormRoutine();
    Routine DelayedAltForm();
    Routine ActionRoutine();
    void ShowForm(bool normal) const;
    /// A leap ends a change of form half done, either way, in the normal form.
    void Cancel(Script& owner) const;

    Ref<BoneAnimation> figure;
};

/// An effect that a clip asks for, under the character and on the side it faces; none for an empty prefab.
void SpawnHookEffect(GameObject& character, float facingScale, PrefabName effect, Vector3 offsetFacingRight,
                     bool mirrored, float seconds);

/// The red number and the star of a blow that a player character takes. The number leans with the figure.
void ShowPlayerDamage(const GameObject& character, const GameObject& model, float amount);
/// Flinches back from a blow in front, or forward from one behind; a model at x scale 0 faces neither way, so it
/// does not flinch. The blow's number is the caller's to show.
void Flinch(BoneAnimation& figure, const GameObject& model, bool fromBehind);

}  // namespace cinder
