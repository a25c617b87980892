#pragma once

#include "game/input/key_focus.h"
#include "game/menus/drag_follower.h"

namespace cinder {

class Camera;

/// The camera over the map: it follows a drag with inertia, travels to a point, and zooms behind the panels.
class GestureCamera final : public DragFollower, public FocusFollower {
public:
    static void Describe(ScriptType<GestureCamera>& type);

    void ZoomNear();
    void ZoomFar();
    /// Eases the zoom for three seconds; a new request starts the window again.
    Routine ZoomWindowRoutine();
    void FocusOn(Vector3 position) { Travel(position, 5); }
    void JumpTo(Vector3 position) { Travel(position, 100); }
    void Follow(Vector3 position) override { FocusOn(position); }

private:
    struct View {
        float minX, maxX, minY, maxY, size;
    };

    void Start();
    void StepPanAndZoom();
    void OnDragStart(const DragRecord& drag) override;
    void OnDrag(const DragRecord& drag) override;
    void Zoom(float target, float rate);
    bool OnTablet() const;
    void Travel(Vector3 position, float speed);

    float pixelScale = 1;     ///< How far ahead a drag over the screen's height puts the camera's goal.
    float worldPerPixel = 0;  ///< From the screen's height at the start.
    float panSpeed = 5;
    Ref<Camera> mapCamera;
    View view{};  ///< All 0 on a screen of no known family.
    Vector2 velocity, autoTarget;
    bool autoMove = false;
    float zoomTarget = 1, zoomRate = 0;
    bool zoomActive = false;
};

}  // namespace cinder
