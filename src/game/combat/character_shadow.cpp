#include "game/combat/character_shadow.h"

#include "game/combat/effects.h"
#include "game/names/combat.h"
#include "game/names/hero.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Vector3 kOffset{-0.004f, 0, 0.008f};
constexpr float kShrinkHeight = 0.3f;
constexpr float kTurnRate = 10;
constexpr float kSecondHeight = 0.1797919f, kSecondDepth = 0.0338f, kSecondScale = 1.26f;

void Return(Ref<GameObject>& instance) {
    if (instance) ReturnToPool(instance);
    instance = {};
}

}  // namespace

void CharacterShadow::Describe(ScriptType<CharacterShadow>& type) {
    type.Field("groundHeight", &CharacterShadow::groundHeight);
    type.Field("shadowAngle", &CharacterShadow::shadowAngle);
    type.On(msg::DespawnedMessage, &CharacterShadow::HideShadow);
    type.On(msg::SpawnShadow, &CharacterShadow::SpawnShadow);
    type.On(msg::ShadowRendererOff, [](CharacterShadow& self) { self.SetShadowVisible(false); });
    type.On(msg::ShadowRendererOn, [](CharacterShadow& self) { self.SetShadowVisible(true); });
}

void CharacterShadow::Spawn() {
    // Mends a plainly wrong result: left where it was, the last one would lie on the floor as a stray shadow.
    Return(shadow);
    shadow = Pool(pool::StagePool).Spawn(prefab::GroundShadow, Position() + kOffset, kLyingFlat);
}

void CharacterShadow::SpawnShadow() {
    Spawn();
    SetShadowVisible(true);
}

void CharacterShadow::HideShadow() {
    shadowOn = false;
    // Mends a plainly wrong result: one put out and handed back so would come out of the pool unseen.
    SetShadowVisible(true);
    Return(shadow);
}

void CharacterShadow::SetShadowVisible(bool visible) {
    if (shadow) shadow->Get<Renderer>()->SetEnabled(visible);
}

void CharacterShadow::FollowOnGround(float base, float grounded) {
    const float nearness = (groundHeight + kShrinkHeight - Position().y) / kShrinkHeight;
    const float scale = base + grounded * nearness;
    shadow->SetPosition((Position() + kOffset).WithY(groundHeight));
    Resize(scale, scale);
    shadow->SetRotation(Slerp(shadow->Rotation(), lying({90, 0, shadowAngle}), Time::Delta() * kTurnRate));
}

void CharacterShadow::Resize(float x, float y) { shadow->SetLocalScale({x, y, shadow->LocalScale().z}); }

void CharacterShadowA::Describe(ScriptType<CharacterShadowA>& type) {
    type.Include<CharacterShadow>();
    type.Field("size", &CharacterShadowA::size);
    type.Field("fixedScale", &CharacterShadowA::fixedScale);
    type.Field("fixedDepth", &CharacterShadowA::fixedDepth);
    type.On(msg::SpawnedMessage, &CharacterShadowA::ShowShadow);
    type.On(msg::Start, &CharacterShadowA::ShowShadow);
    type.On(msg::ShowShadow, &CharacterShadowA::ShowShadow);
    type.On(msg::ShowShadowOn, &CharacterShadowA::ShowShadowOn);
    type.On(msg::HideShadow, &CharacterShadowA::HideShadow);
    // After the character has moved in this step, so that its shadow does not trail a step behind.
    type.On(msg::LateUpdate, &CharacterShadowA::Update);
}

void CharacterShadowA::ShowShadow() {
    if (shadowOn) return;
    SpawnShadow();
    PlaceOnGround();
}

void CharacterShadowA::ShowShadowOn() {
    shadowOn = true;
    Spawn();
    PlaceOnGround();
}

void CharacterShadowA::PlaceOnGround() {
    if (shadow && size != Size::Fixed) shadow->SetY(groundHeight);
}

void CharacterShadowA::Update() {
    if (!shadow) return;
    const Vector3 place = (Position() + kOffset).WithY(shadow->Position().y);
    switch (size) {
        case Size::Normal: return FollowOnGround(0.6f, 0.4f);
        case Size::Large: return FollowOnGround(0.7f, 0.6f);
        case Size::Huge: return FollowOnGround(0.9f, 0.5f);
        case Size::Level: {
            const float scale = 0.6f + 0.4f * (0.4f - Position().y) / 0.2f;
            shadow->SetPosition(place);
            return Resize(scale, scale);
        }
        case Size::Fixed:
            shadow->SetPosition(place.WithZ(Position().z + fixedDepth));
            return Resize(fixedScale.x, fixedScale.y);
    }
}

void CharacterShadowB::Describe(ScriptType<CharacterShadowB>& type) {
    type.Include<CharacterShadow>();
    type.On(msg::Start, &CharacterShadowB::ShowShadowIfAllowed);
    type.On(msg::ShowShadowIfAllowed, &CharacterShadowB::ShowShadowIfAllowed);
    type.On(msg::DespawnShadow, &CharacterShadowB::HideShadow);
    // It lets go of its shadow without handing it back, and of the hero: it then follows nothing.
    type.On(msg::ClearReferences, [](CharacterShadowB& self) {
        self.shadow = {};
        self.hero = {};
    });
    // After the hero has moved in this step, as an enemy's shadow does.
    type.On(msg::LateUpdate, &CharacterShadowB::Update);
    type.On(msg::ModelHiddenMessage, [](CharacterShadowB& self) { self.SetShadowVisible(false); });
    type.On(msg::IntroWalkMessage, [](CharacterShadowB& self) { self.SetShadowVisible(!self.aboard); });
    // Aboard a boat in an opening, the hero casts none until put ashore.
    for (bool aboard : {true, false})
        type.On(aboard ? msg::IntroHeroMessageA : msg::IntroHeroMessageB, [aboard](CharacterShadowB& self) {
            self.aboard = aboard;
            self.SetShadowVisible(!aboard);
        });
    for (const Message show : {msg::SkillFormStartMessage, msg::ShowSecondShadow})
        type.On(show, &CharacterShadowB::ShowSecondShadow);
    for (const Message hide : {msg::SkillFormEndMessage, msg::HideSecondShadow})
        type.On(hide, &CharacterShadowB::HideSecondShadow);
}

void CharacterShadowB::ShowShadowIfAllowed() {
    hero = Get<StageHero>();
    RequirePrefab(pool::StagePool, prefab::GroundShadow);
    if (StageState::Find()->showHeroShadow) SpawnShadow();
}

void CharacterShadowB::ShowSecondShadow() {
    // As with the first: the last one goes back rather than stay where the skill began.
    HideSecondShadow();
    secondShadow = Pool(pool::StagePool).Spawn(prefab::GroundShadow, SecondPlace(), kLyingFlat);
    if (secondShadow) secondShadow->SetLocalScale(kOne * kSecondScale);
}

void CharacterShadowB::HideSecondShadow() { Return(secondShadow); }

Vector3 CharacterShadowB::SecondPlace() const { return {Position().x, kSecondHeight, Position().z + kSecondDepth}; }

void CharacterShadowB::Update() {
    if (secondShadow) secondShadow->SetPosition(SecondPlace());
    if (!shadow) return;
    if (hero) {
        groundHeight = hero->GroundHeight();
        return FollowOnGround(0.6f, 0.4f);
    }
    const float scale = 0.6f + 0.4f * (0.5f - Position().y) / kShrinkHeight;
    shadow->SetPosition({Position().x + 0.003f, 0.2f, Position().z + kOffset.z});
    Resize(scale, scale);
}

}  // namespace cinder
