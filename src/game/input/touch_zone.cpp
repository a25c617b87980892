/*
 * Geometry for touch input: angles, edge tests, a rectangle projected from HUD objects, and a zone
 * that one finger holds at a time. Enter takes the hold and Leave gives it up.
 */
#include "game/input/touch_zone.h"

#include <cmath>

#include "game/names/scene_objects.h"
#include "platform/engine/camera.h"
#include "platform/engine/reader.h"

namespace cinder {

float ScreenAngle(Vector2 offset) { return std::atan2(offset.x, offset.y) * kDegreesPerRadian; }

bool IsBeyond(Rect zone, Vector2 point) {
    return point.x < zone.x || point.x > zone.x + zone.width || point.y < zone.y || point.y > zone.y + zone.height;
}

void MarkedArea::Read(Reader& reader) {
    reader.Field("top", top);
    reader.Field("bottomLeft", bottomLeft);
    reader.Field("right", right);
}

void MarkedArea::FindCamera() { camera = Require(tag::UiAnimationTag)->Get<Camera>(); }

Rect MarkedArea::OnScreen() const {
    // Without an earlier FindCamera, the camera is looked up on each call and not kept.
    const Ref<Camera> camera = this->camera ? this->camera : Require(tag::UiAnimationTag)->Get<Camera>();
    const Vector3 corner = camera->WorldToScreenPoint(bottomLeft->Position());
    return {corner.x, corner.y, camera->WorldToScreenPoint(right->Position()).x - corner.x,
            camera->WorldToScreenPoint(top->Position()).y - corner.y};
}

void TouchZone::Read(Reader& reader) { reader.Into(area); }

bool TouchZone::Enter(const Touch& touch) {
    if (!area.Contains(touch.position)) return false;
    // Read before the id is replaced: a second finger takes over the hold without firing, and from
    // then on the first one's leaving changes nothing.
    const bool fires = !IsHeld();
    fingerId = touch.fingerId;
    return fires;
}

void TouchZone::Leave(const Touch& touch) {
    if (touch.fingerId == fingerId && (touch.phase == TouchPhase::Ended || !area.Contains(touch.position))) Reset();
}

}  // namespace cinder
