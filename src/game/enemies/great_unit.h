#pragma once

#include "game/enemies/health_bar.h"
#include "game/names/layers.h"

namespace cinder {

class Animation;
class BoneAnimation;
class CameraController;
class Renderer;
class StageState;

/// What sets one giant apart in the steps that they share.
struct GreatUnitTraits {
    SoundId hurtSound;  ///< Now and then as it is hit.
};

/// A fixed giant at the end of the skiff's stages, with the boss's bar. Called in by the stage, it hurts whatever
/// touches it; each hit takes one of its hit points, whatever the blow; at none it falls in seventeen blasts.
class GreatUnit : public Script {
public:
    static void Describe(ScriptType<GreatUnit>& type);

    int hp = 0, maxHp = 0;
    bool active = false;  ///< In the fight: it strikes, and its moves run.

protected:
    /// `traits` must be a constant with static storage.
    explicit GreatUnit(const GreatUnitTraits& traits) : traits(traits) {}

    /// Its body, the sound controller, the stage and its own clips, in that order.
    void Awake();
    void FindPartner();
    /// Its blows' two flashes and its blasts' glow.
    void RequireHitPrefabs() const;

    /// The whole fall, from the blow that took its last hit point.
    virtual Routine DefeatRoutine() = 0;

    void ContactHit() const;
    void TakeHit();
    /// Ends the fight for the unit and the partner it stood against.
    void LeaveTheFight();
    void Burst() const;
    /// The stage hears that the partner outlived it.
    void TellIfPartnerStands() const;

    Ref<GameObject> body;  ///< Where it strikes and bursts; its layer is the unit's.
    Ref<Renderer> bodyRenderer;
    Ref<BoneAnimation> bones;
    Ref<Animation> shell;  ///< The object clips on its own object.
    Ref<StageState> stage;
    Ref<CameraController> camera;
    Ref<GameObject> partner;
    HealthBar bar;
    /// It burns whatever touches it. Its own body answers no blow, so striking it costs nothing.
    LayerMask hitMask = kAllLayers;

private:
    const GreatUnitTraits& traits;
    /// Mends a plainly wrong result: a blow after the last would start a second fall, and the stage its close twice.
    bool falling = false;
};

/// On a giant's body: once its fall is over, it takes what is left of the giant out of the scene.
class GreatUnitRemains final : public Script {
public:
    static void Describe(ScriptType<GreatUnitRemains>& type);
};

/// Four hits in ten shake the camera, half of them hard.
void RandomUnitShake(CameraController& camera);
/// The two flashes of a blow on a unit, under `parent` if it is given.
void SpawnUnitHitEffects(Vector3 at, Ref<GameObject> parent = {});

}  // namespace cinder
