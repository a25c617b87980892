#include "game/hero/partners/partner_kit.h"

#include "game/combat/effects.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kArrivalMargin = 0.01f;

}  // namespace

bool PartnerSteering::Diagonal() {
    return Pushed(Input::GetAxis(key::HorizontalAxis)) && Pushed(Input::GetAxis(key::VerticalAxis));
}

void PartnerSteering::SetUp() { joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>(); }

Vector3 PartnerSteering::KeyInput() const {
    if (!joystick->stickEnabled) return {};
    return {Input::GetAxis(key::HorizontalAxis), 0, Input::GetAxis(key::VerticalAxis)};
}

Vector3 PartnerSteering::Direction(const GameObject& self, float& face) {
    Vector3 direction = self.TransformDirection({joystick->dirX, 0, joystick->dirY}) + KeyInput();
    if (walkRight) direction.x += 1;
    if (walkToActive) {
        const Vector3 remaining = (walkTarget - self.Position()).WithY(0);
        direction += remaining;
        walkToActive = Abs(remaining.x) >= kArrivalMargin || Abs(remaining.z) >= kArrivalMargin;
        const bool left = walkToActive ? remaining.x <= 0 : faceLeftOnArrival;
        face = left ? -1 : 1;
    }
    return direction.Normalized();
}

void ShowPlayerDamage(const GameObject& character, const GameObject& model, float amount) {
    const Quaternion tilt = model.Rotation();
    const Vector3 overhead = character.Position() + tilt * Vector3{0, 0.22f, -0.01f};
    SpawnFor(0.7f, pool::StagePool, prefab::HeroDamageNumberPrefab, overhead, tilt)
        ->Get<TextMesh>()
        ->SetText(Concat(amount));
    SpawnFor(kHitRaysTime, pool::StagePool, prefab::HeroHitFxPrefab, character.Position() + kUp * 0.1f);
}

}  // namespace cinder
