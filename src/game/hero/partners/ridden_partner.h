#pragma once

#include <array>

#include "game/hero/hero_controller.h"
#include "game/hero/partners/partner_kit.h"
#include "game/names/layers.h"
#include "game/widgets/hud_interfaces.h"

namespace cinder {

class BoneAnimation;
class Collider;

using ClipList = std::initializer_list<ClipName>;

/// What differs between the machines in their looks and their walk.
struct PartnerBuild {
    Vector3 shadowScale;
    float shadowDepth;
    Vector3 markerOffset;  ///< Of the "jump in" sign, facing right.
    float locomotionFade;
};

/// A sphere swept forward from behind the machine. Sizes are multiples of the machine's own.
struct PartnerSweep {
    float backOffset, radius, distance;
    float leastDamage, mostDamage;  ///< Multiples of the hero's strength.
    Message damageKind;
};

/// A machine that the hero drops into and steers: the link, the walk, the dust, the sweeps and the blows it takes.
class RiddenPartner : public Script, public Partner {
public:
    static void Describe(ScriptType<RiddenPartner>& type);

    bool Busy() const final { return busy; }
    bool IsLinked() const { return linked; }

protected:
    /// Sweeps at a fixed pace while active. The remainder carries over from one attack to the next.
    struct Ticker {
        bool Fires(float interval);

        bool active = false;
        float timer = 0;
    };

    explicit RiddenPartner(const PartnerBuild& build) : build(build) {}

    /// Passes a blow on to the hero, whose health pays for it.
    virtual void HurtHero(int damage) = 0;
    virtual void HurtFlash() = 0;
    virtual void OnFirstHit(Collider& target) = 0;

    /// As it wakes, the pad and then the figure, unless a machine says otherwise.
    void FindPad();
    /// `required`: a missing figure stops the machine as it wakes, else only where it is first used.
    void FindFigure(bool required = true);
    /// The pools, the controls, the hero and the camera; then, once the machine has told the hero of itself, its
    /// shadow and its vacant marker.
    void FindCrew();
    void Place();
    void BeginLink();
    void EndLink();
    /// Attack, skill, exit and special, found as the machine wakes.
    std::array<Ref<HeroButton>, 4> buttons;
    void FollowWithShadow() const;

    /// Chooses the speed, and unless the machine is acting, its stride and its facing.
    void Steer(bool acting);
    /// Moves by the controls, or not at all while acting, or by the lunge; carries the hidden hero along.
    void Drive(bool acting, bool lunging);
    void FaceByInput();
    /// As an attack begins: right when the stick or the keys say right, else left when either says left.
    void FaceAtAttack();
    /// 1 for right, -1 for left.
    float Side() const { return model->LocalScale().x > 0 ? 1 : -1; }
    Vector3 Ahead(Vector3 offset) const { return Position() + offset.WithX(offset.x * Side()); }

    void RaiseRideDust() { RaiseDust(0.19f, 0.25f); }
    void RaiseDashDust() { RaiseDust(0.1f, 0.15f); }
    /// `extras` is what else each target is told.
    void Sweep(const PartnerSweep& sweep, void (*extras)(Collider& target, int attackPower) = nullptr);
    void ShakeForHit() const;
    bool Playing(ClipName clip) const;
    void StopClips(ClipList clips) const;

    bool busy = false;
    Ref<GameObject> model;
    Ref<BoneAnimation> figure;
    Ref<HeroController> hero;
    Ref<CameraController> cameraController;

private:
    friend struct PartnerSteering;

    void Face(float side) const;
    Vector3 WalkDirection();
    void RaiseDust(float shortestPause, float longestPause);
    void ShowVacantMarker();
    Routine HurtRoutine(int damage, bool fromLeft);
    void ShowDamageNumber(float amount) const;

    const PartnerBuild& build;
    float walkSpeed = 0.484f, diagonalSpeed = 0.462f;
    float sweepRadius = 0, sweepDistance = 0;
    /// Every layer but its own and its rider's. A plainly wrong result mended: its own collider would take its side
    /// messages and turn it.
    LayerMask sweepMask{kAllLayers.bits & ~LayerMask::Of(layer::kHero, layer::kLinkedHero).bits};
    Ref<GameObject> lungeMarker;  ///< Clips animate its x scale: the speed of a dash.

    bool linked = false;
    int attackPower = 0;
    float moveSpeed = 0, dustTimer = 0;
    PartnerSteering steering;
    Ref<GameObject> shadow, vacantMarker;
};

}  // namespace cinder
