#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class Renderer;
class StageHero;
class StageState;

/// The battle camera's rig: follows a target inside limits, leads the hero's facing, zooms, shakes and flashes.
class CameraController final : public Script {
public:
    static void Describe(ScriptType<CameraController>& type);
    /// The scene's rig; throws if there is none.
    static Ref<CameraController> Find();

    /// One step of following and zooming. It runs by itself; a director may call it to catch up.
    void LateFollow();
    void AdaptFollowSpeed();
    void SetLookAhead(float distance) { lookAhead = distance; }
    void FollowAltTarget();
    Routine AltTargetRoutine();

    /// A kick shows only while the limit is widened.
    void KickZoom10() { zoomVelocity = 10; }
    void KickZoom15() { zoomVelocity = 15; }
    void KickZoom20() { zoomVelocity = 20; }
    void WidenZoomMax();
    void ResetZoomMax() { zoomMax = kZoomFloor; }

    /// The ordinary shake and four larger ones. All give way to `StrongShake`, which loops until `StopShake`.
    void Shake();
    void ShakeClipA();
    void ShakeClipB();
    void ShakeClipC();
    void ShakeClipD();
    /// A long, heavy shake that cuts off any other.
    void ShakeClipE();
    /// The floor gives way: cuts off any other shake.
    void ShakeClipF();
    void StrongShake();
    void StopShake();
    /// Scripted move 1 to 8, in place of any shake.
    void PlayCameraMove(int number);

    /// A: the punch-in of a cut-in or a hard hit. B: the slow push of a special move. C and D: a swing left and right.
    void PlayEffectClipA();
    void PlayEffectClipASlow();
    void StopEffectClipA();
    void PlayEffectClipB();
    void PlayEffectClipC();
    void PlayEffectClipD();
    /// These two run on the caller.
    Routine PulseRoutine();
    Routine FlashRoutine();
    /// Speed lines across the view.
    void SpawnCameraEffect();

    /// A brings the HUD in; B takes it out, for a cut-scene.
    void PlayUiClipA();
    void PlayUiClipB();

    bool follow = true;
    float followSpeed = 1;
    Ref<GameObject> target;
    Vector3 offset{0, 0, -10};
    /// The lowest and highest place of the rig: x is along the stage, y holds the depth.
    Vector2 leftLimit{-3, -3}, rightLimit{10, 10};
    bool lookAheadOn = true, clampToLimits = true;
    bool useGroundHeight = true;  ///< Ignore the target's jumps.
    bool shakeBlocked = false;

private:
    static constexpr float kZoomFloor = 4;

    void Awake();
    void Start();
    void Follow();
    void UpdateLookAhead();
    void FadeFlash();
    void Zoom();
    bool MayShake() const;
    void ShakeAtRandomSpeed(ClipName shake);
    void PlayShake(ClipName shake);
    void PlayEffect(ClipName effect, float speed);
    void PlaySwing(ClipName swing);

    Ref<Animation> shakeAnimation, cameraAnimation, uiAnimation;
    Ref<GameObject> cameraTransform, altTarget;
    /// Its alpha is the flash's strength. Named by content: the glare lies on the overlay camera, not on the lens.
    Ref<Renderer> flashEffect;
    Ref<StageHero> hero;
    Ref<StageState> stageState;
    bool useAltTarget = false, flashFading = false;
    float zoomSize = 3, zoomVelocity = 0, zoomMax = kZoomFloor;
    float lookAhead = 0.09f;
    float extraReach = 0;  ///< Beyond the limits, for the screen's shape.
};

}  // namespace cinder
