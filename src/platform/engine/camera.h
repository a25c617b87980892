#pragma once

#include "platform/engine/script.h"

namespace cinder {

NAMES(tag, MainCameraTag);

/// Looks along its object's forward axis at the whole screen. Cameras draw in order of `depth`.
class Camera final : public Script {
public:
    static void Describe(ScriptType<Camera>& type);
    /// The enabled camera tagged `MainCameraTag`, if any.
    static Ref<Camera> Main();
    /// The enabled cameras, by depth.
    static std::vector<Ref<Camera>> Enabled();
    /// The last enabled camera that draws the object's layer, if any.
    static Ref<Camera> Showing(const GameObject& object);

    /// Pixels from the lower left; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The same for a point in the camera's own space (rotated and moved, never scaled).
    Vector3 ViewToScreenPoint(Vector3 view) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    /// How many pixels one unit covers at that distance.
    float PixelsPerUnit(float distance) const;

    bool orthographic = false;
    float orthographicSize = 1;  ///< Half the height of the view.
    float fieldOfView = 60;      ///< Vertical, in degrees.
    float nearClip = 0.01f, farClip = 1000;
    float depth = 0;
    LayerMask cullingMask = kAllLayers;
    Color backgroundColor = kClear;  ///< Clear: what earlier cameras drew shows through.

private:
    /// The tangent of half the field of view, for the angle it was last worked out at.
    mutable float slope = 0, slopeOf = 0;
    mutable bool sloped = false;
};

}  // namespace cinder
