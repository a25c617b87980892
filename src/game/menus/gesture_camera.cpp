/*
 * Moves the map camera a fraction of the way to a goal each frame. The goal is either a point set
 * by a travel request or the camera's own place plus a velocity that drags set and damping wears
 * down. A new drag ends a travel. Zooming runs beside this, and only while a timed window is open.
 */
#include "game/menus/gesture_camera.h"

#include "game/menus/map_buttons.h"
#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kDamping = 6, kZoomTime = 3, kCameraZ = -1;

}  // namespace

void GestureCamera::Describe(ScriptType<GestureCamera>& type) {
    type.Include<DragFollower>();
    type.Field("pixelScale", &GestureCamera::pixelScale);
    type.Field("panSpeed", &GestureCamera::panSpeed);
    type.On(msg::Awake, [](GestureCamera& self) {
        // The base must run too: it finds screenFlow, which Start and the drag handlers read.
        self.DragFollower::Awake();
        if (!SaveApi::Exists(save::cameraOptionFlag)) SaveApi::Save(save::cameraOptionFlag, 1);
    });
    type.On(msg::Start, &GestureCamera::Start);
    type.On(msg::Update, &GestureCamera::StepPanAndZoom);
    type.On(msg::CameraMoveToMessage, &GestureCamera::FocusOn);
    type.On(msg::CameraJumpToMessage, &GestureCamera::JumpTo);
    type.On(msg::ZoomWindowRoutine, &GestureCamera::ZoomWindowRoutine);
}

void GestureCamera::Start() {
    // With a pixelScale of 4 on a screen 2000 pixels high, a pixel is worth 0.002 units, so a drag
    // step of 100 pixels sets a velocity of 0.2.
    worldPerPixel = pixelScale / static_cast<float>(Screen::Height());
    static constexpr PerDevice<View> kViews{.phone3x2 = {-2.39f, 2.22f, -0.87f, 2.77f, 1},
                                            .phoneWide = {-2.11f, 1.93f, -0.87f, 2.77f, 1},
                                            .phoneNotch = {-1.71f, 1.55f, -0.87f, 2.77f, 1},
                                            .tablet = {-1.90f, 1.71f, -0.375f, 2.265f, 1.5f}};
    mapCamera = Get<Camera>();
    if (const View* known = kViews.Find(screenFlow->deviceClass)) {
        view = *known;
        mapCamera->orthographicSize = view.size;
    }
    // Starts equal to the present size, so there is nothing to ease until a zoom is asked for.
    zoomTarget = mapCamera->orthographicSize;

    // On the spot itself, even beyond the bounds, which the first frames then slide it back inside.
    if (const auto button = ChapterButton::Find(SaveApi::LoadOr(save::cameraOptionFlag, 1)))
        SetPosition(button->Position().WithZ(kCameraZ));
}

void GestureCamera::StepPanAndZoom() {
    const float dt = Time::Delta();
    const Vector3 here = Position();
    const Vector2 goal = autoMove ? autoTarget : here.XY() + velocity;
    // Clamps the goal, not the position, so a camera out of bounds glides back. At speed 5 and a
    // frame of 0.02 seconds it covers a tenth of the gap.
    SetPosition({Lerp(here.x, Clamp(goal.x, view.minX, view.maxX), dt * panSpeed),
                 Lerp(here.y, Clamp(goal.y, view.minY, view.maxY), dt * panSpeed), here.z});
    // A frame of 0.02 seconds keeps 0.88 of the velocity, which gives the glide after a drag.
    velocity = velocity * (1 - kDamping * dt);
    if (zoomActive) mapCamera->orthographicSize = Lerp(mapCamera->orthographicSize, zoomTarget, dt * zoomRate);
}

void GestureCamera::OnDragStart(const DragRecord&) {
    autoMove = false;
    // Every button of the main menu, the dock's five and the lanterns, lets go of its press.
    for (const Ref<MapControl>& button : FindAll<MapControl>()) button->CancelPress();
}

void GestureCamera::OnDrag(const DragRecord& drag) {
    // Negative, so that the map goes with the finger. Each step replaces the velocity; the steps
    // do not add up.
    if (screenFlow->mainMenuIdle) velocity = drag.delta * -worldPerPixel;
}

bool GestureCamera::OnTablet() const { return screenFlow->deviceClass == DeviceClass::Tablet; }

void GestureCamera::ZoomNear() { Zoom(OnTablet() ? 1.2f : 0.8f, 2); }

// The targets match the sizes that Start sets for the known families, so this undoes ZoomNear.
void GestureCamera::ZoomFar() { Zoom(OnTablet() ? 1.5f : 1, 5); }

void GestureCamera::Zoom(float target, float rate) {
    zoomTarget = target;
    zoomRate = rate;
    // Restarted, not added, so that an older window cannot close the new one early.
    RestartRoutine(msg::ZoomWindowRoutine);
}

Routine GestureCamera::ZoomWindowRoutine() {
    zoomActive = true;
    co_yield Seconds{kZoomTime};
    zoomActive = false;
}

void GestureCamera::Travel(Vector3 position, float speed) {
    panSpeed = speed;
    // Stays set after arrival, holding the camera there until a drag begins.
    autoMove = true;
    autoTarget = position.XY();
}

}  // namespace cinder
