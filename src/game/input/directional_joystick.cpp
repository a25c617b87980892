#include "game/input/directional_joystick.h"

#include "game/names/hud.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kZoneWidthDivisor = 2.58f, kZoneHeightShare = 0.75f;
/// Where one of the eight sectors gives way to the next, on either side of straight up.
constexpr float kUpEnds = 22.5f, kSidewaysBegins = 67.5f, kSidewaysEnds = 112.5f, kDownBegins = 157.5f;

}  // namespace

void DirectionalJoystick::Describe(ScriptType<DirectionalJoystick>& type) {
    type.Field("useMouse", &DirectionalJoystick::useMouse);
    type.Field("horizontalOnly", &DirectionalJoystick::horizontalOnly);
    type.Field("knobTurnRate", &DirectionalJoystick::knobTurnRate);
    type.Field("stickEnabled", &DirectionalJoystick::stickEnabled);
    type.Field("markers", &DirectionalJoystick::markers);
    type.On(msg::Start, &DirectionalJoystick::Start);
    type.On(msg::Update, &DirectionalJoystick::ReadTouch);
    // A step of its own, so that the knob still turns when a missing marker stops the reading.
    type.On(msg::AfterUpdate, &DirectionalJoystick::TurnKnob);
    type.On(msg::ShowControlsMessage, &DirectionalJoystick::Enable);
    type.On(msg::HideControlsMessage, &DirectionalJoystick::Disable);
}

void DirectionalJoystick::Disable() {
    stickEnabled = false;
    ResetDirection();
    // A scene without a hero has nobody to tell; sending would go through a null object and crash.
    if (heroObject) heroObject->Send(msg::ControlsOffMessage);
}

void DirectionalJoystick::ResetDirection() {
    dirX = dirY = 0;
    fingerId = kNoFinger;
}

void DirectionalJoystick::Start() {
    markers.FindCamera();
    // A scene without a hero still has a stick to hide.
    heroObject = FindWithTag(tag::PlayerTag);
    touchZone = {0, 0, Screen::Width() / kZoneWidthDivisor, Screen::Height() * kZoneHeightShare};
}

void DirectionalJoystick::ReadTouch() {
    // Also while the stick is off, so that a scene short of a marker fails from its first step.
    stickRect = markers.OnScreen();
    if (!stickEnabled) return;
    ReadTouches();
    if (useMouse) ReadMouse();
}

void DirectionalJoystick::TurnKnob() {
    const Quaternion turned = Quaternion::Euler(0, angle, 0);
    Object()->SetLocalRotation(Slerp(Object()->LocalRotation(), turned, Time::Delta() * knobTurnRate));
}

void DirectionalJoystick::ReadTouches() {
    for (const Touch& touch : Input::Touches()) {
        if (touchZone.Contains(touch.position)) {
            fingerId = touch.fingerId;
            PointAt(touch.position);
        }
        if (touch.fingerId == fingerId && (touch.phase == TouchPhase::Ended || IsBeyond(touchZone, touch.position)))
            ResetDirection();
    }
    if (Input::Touches().empty()) ResetDirection();
}

void DirectionalJoystick::ReadMouse() {
    const bool held = Input::GetMouseButton(0);
    if (held && touchZone.Contains(Input::MousePosition())) PointAt(Input::MousePosition());
    if (!held || IsBeyond(touchZone, Input::MousePosition())) ResetDirection();
}

void DirectionalJoystick::PointAt(Vector2 position) {
    angle = ScreenAngle(position - stickRect.Center());
    const float turn = Abs(angle);
    const bool upright = (angle >= -kUpEnds && angle < kUpEnds) || turn >= kDownBegins;
    const bool level = turn >= kSidewaysBegins && turn < kSidewaysEnds;
    dirX = upright && !horizontalOnly ? 0 : Sign(angle);
    dirY = level || horizontalOnly ? 0 : turn < kSidewaysBegins ? 1 : -1;
}

}  // namespace cinder
