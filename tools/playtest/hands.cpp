#include "playtest/hands.h"

#include "game/names/keys.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"

namespace cinder::Hands {

void Tap(Vector2 pixel) {
    Shared<InputFeed>().TouchDown(0, pixel);
    Shared<InputFeed>().TouchUp(0, pixel);
}

bool Tap(const GameObject& target) {
    const Ref<Camera> camera = Camera::Showing(target);
    if (!camera || !target.IsActive()) return false;
    const Vector2 pixel = camera->WorldToScreenPoint(target.Position()).XY();
    const bool onScreen =
        Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}.Contains(pixel);
    if (onScreen) Tap(pixel);
    return onScreen;
}

void PutDown(Vector2 pixel) { Shared<InputFeed>().TouchDown(0, pixel); }
void Slide(Vector2 pixel) { Shared<InputFeed>().TouchMove(0, pixel); }
void Lift(Vector2 pixel) { Shared<InputFeed>().TouchUp(0, pixel); }

void Press(Key key) {
    Hold(key, true);
    Hold(key, false);
}

void Hold(Key key, bool down) { Shared<InputFeed>().SetKey(key, down); }

void Steer(float x, float depth) {
    Shared<InputFeed>().SetAxis(key::HorizontalAxis, x);
    Shared<InputFeed>().SetAxis(key::VerticalAxis, depth);
}

}  // namespace cinder::Hands
