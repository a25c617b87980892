/*
 * Keeps a shared list of the enabled cameras and converts points between world, view and screen
 * pixels. A camera joins the list on OnEnable and leaves it on OnDisable, and the static lookups
 * read that list. The conversions rest on PixelsPerUnit, which gives the scale at a depth, so
 * perspective and orthographic cameras share the same code.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/active_list.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

ActiveList<Camera>& Cameras() { return Shared<ActiveList<Camera>>(); }

Vector2 ScreenCenter() {
    return Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / 2;
}

}  // namespace

void Camera::Describe(ScriptType<Camera>& type) {
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClip", &Camera::nearClip);
    type.Field("farClip", &Camera::farClip);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.On(msg::OnEnable, [](Camera& self) { Cameras().Add(&self); });
    type.On(msg::OnDisable, [](Camera& self) { Cameras().Remove(&self); });
    type.Order(-1000);  // Listed before any script looks for one.
}

Ref<Camera> Camera::Main() {
    for (Camera* camera : Cameras().All())
        if (camera->Object()->GetTag() == tag::MainCameraTag) return camera;
    return {};
}

std::vector<Ref<Camera>> Camera::Enabled() {
    std::vector<Ref<Camera>> cameras(Cameras().All().begin(), Cameras().All().end());
    // The object's id settles ties, so cameras of equal depth don't depend on the order in which
    // they were enabled.
    std::ranges::sort(cameras, {}, [](Ref<Camera> camera) { return std::pair(camera->depth, camera->Object()->Id()); });
    return cameras;
}

Ref<Camera> Camera::Showing(const GameObject& object) {
    Ref<Camera> last;
    for (const Ref<Camera> camera : Enabled())
        if (camera->cullingMask.Has(object.Layer())) last = camera;
    return last;
}

float Camera::PixelsPerUnit(float distance) const {
    // Asked once or twice a step for every enemy, of a field of view that seldom changes.
    if (!orthographic &&
        (!sloped || std::bit_cast<std::uint32_t>(fieldOfView) != std::bit_cast<std::uint32_t>(slopeOf))) {
        // Worked out again only when the angle's bits differ from the cached ones; sloped covers
        // the first call, when slopeOf holds no result yet.
        slope = std::tan(fieldOfView * kRadiansPerDegree / 2);
        slopeOf = fieldOfView;
        sloped = true;
    }
    const float halfHeight = orthographic ? orthographicSize : distance * slope;
    // At 60 degrees, distance 10 and a screen 640 high, half the view is 10 * 0.577 = 5.77 units,
    // so one unit covers 320 / 5.77, about 55 pixels. A half height of 0 gives 0 instead of a
    // division by zero.
    return halfHeight != 0 ? ScreenCenter().y / halfHeight : 0;
}

Vector3 Camera::ViewToScreenPoint(Vector3 view) const {
    const Vector2 pixel = ScreenCenter() + view.XY() * PixelsPerUnit(view.z);
    return {pixel.x, pixel.y, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewToScreenPoint(Rotation().Inverse() * (world - Position()));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float scale = PixelsPerUnit(screen.z);
    // With a scale of 0 there is nothing to divide by, so the point falls on the camera's axis.
    const Vector2 view = scale != 0 ? (screen.XY() - ScreenCenter()) / scale : Vector2{};
    return Position() + Rotation() * Vector3{view.x, view.y, screen.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Two points under the same pixel give the direction, which holds for both projections:
    // parallel rays when orthographic, spreading ones in perspective.
    const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    return {origin, (ScreenToWorldPoint({screen.x, screen.y, farClip}) - origin).Normalized()};
}

}  // namespace cinder
