/*
 * Drops hail ahead of the hero at low levels, and from level 2 sets off bursts or a skill form
 * instead. SkillB and SkillBForm check the energy and choose by levelB; below level 2 both hand
 * over to FallingStrikeRoutine, which checks and pays for itself. The routines settle their side
 * once, so a hero who turns between two steps does not turn what has already begun.
 */
#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"
#include "game/names/skills.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kFormLevel = 2, kBurstingFormLevel = 3;
constexpr float kHailHeight = 0.8f, kHailPause = 0.12f, kHailSpacing = 0.14f;
// Hail drifts forward as it falls, so it starts about overhead.
constexpr float kHailStart = -0.01f, kFreeHailStart = 0.02f;
constexpr float kLowMarks = 0.04f, kHighMarks = 0.07f;

}  // namespace

void HeroSkillEffects::SkillB() {
    if (!CanPay(playerEnergy->costB)) return;
    if (levelB < kFormLevel) {
        // Nothing is spent here: the routine asks for costC and pays it, so this path needs enough
        // for either cost but pays only that one.
        StartRoutine(FallingStrikeRoutine());
        return;
    }
    // A tick damage of 7 gives 10.5 and so 10; the floor keeps a stat of 0 from hitting for
    // nothing.
    const int damage = Max(1, static_cast<int>(static_cast<float>(hero->skillTickDamage) * 1.5f));
    playerEnergy->SpendB();
    cameraController->Shake();
    StartRoutine(BigBurstRoutine(Side()));
    ScatterPieces();
    AreaHit(Position(), 2.5f, msg::DamageMessageE, damage);
}

void HeroSkillEffects::SkillBForm() {
    if (!CanPay(playerEnergy->costC)) return;
    CountUseB();
    if (levelB < kFormLevel) {
        StartRoutine(FallingStrikeRoutine());
        return;
    }
    hero->EnterSkillForm();
    cameraController->Shake();
    playerEnergy->SpendC();
    cameraController->Shake();
    if (hero->grounded)
        FormBurst(Side());
    else
        GroundMarks(kHighMarks);
    ScatterPieces();
}

void HeroSkillEffects::SkillFormFinish() {
    cameraController->Shake();
    ShowSpark();
    ScatterPieces();
    Handle(prefab::ScatterBPrefab);
    ScatterCrystals(Position());
    if (levelB < kBurstingFormLevel) return;
    StartRoutine(BigBurstRoutine(Side()));
    AreaHit(Position(), 2, msg::DamageMessageE, Max(1, hero->projectileDamage));
}

void HeroSkillEffects::FormBurstSmall() {
    const float side = Side();
    Blast(side, 1.4f * side);
    Mark(Position() + Vector3{0, kLowMarks, 0}, msg::GroundFxMessageD);
}

void HeroSkillEffects::FormBurst(float side) {
    Blast(side, 1.7f * side);
    GroundMarks(kLowMarks);
}

Routine HeroSkillEffects::BigBurstRoutine(float side) {
    Blast(side, 2 * side);
    GroundMarks(kLowMarks);
    co_yield Seconds{0.08f};
    // The negative scale mirrors the second blast. It is placed from where the hero stands by
    // then, but with the side given at the start.
    Blast(side, -2 * side);
}

void HeroSkillEffects::Blast(float side, float scaleX) const {
    const Vector3 place = Position() + Vector3{0.01f * side, -0.0258f, 0.0263539f};
    // The sign of scaleX does the mirroring, so the other axes take only its size: -2 gives a
    // scale of -2, 2, 2.
    SpawnPiece(prefab::BlastPrefab, place, side, 0.5f)->SetLocalScale({scaleX, Abs(scaleX), Abs(scaleX)});
}

void HeroSkillEffects::GroundMarks(float height) const {
    Mark(Position() + Vector3{-0.1f, height, 0}, msg::GroundFxMessageE);
    Mark(Position() + Vector3{0, height, 0}, msg::GroundFxMessageD);
    Mark(Position() + Vector3{0.1f, height, 0}, msg::GroundFxMessageE);
}

// Up to ten chips on a thin ring, each told to fly away from the hero.
void HeroSkillEffects::ScatterPieces() const {
    constexpr int kChips = 10, kAttempts = 1000;
    constexpr float kInnerRadius = 0.13f, kOuterRadius = 0.14f;
    // About one draw in seven passes the test below, so ten chips take some 70 tries; the limit
    // ends the loop even on a very unlucky run.
    for (int attempt = 0, placed = 0; attempt < kAttempts && placed < kChips; ++attempt) {
        const Vector2 point = Random::InsideUnitCircle() * kOuterRadius;
        const Vector3 offset{point.x, 0, point.y + 0.01f};
        // The drawn disc is shifted by 0.01, so the ring is thickest towards +z and thins to
        // nothing opposite. A draw of (0.95, 0) lands about 0.133 away and stays, while (0, -0.95)
        // lands 0.123 away and is dropped.
        if (offset.Length() <= kInnerRadius) continue;
        const float size = Random::Range(0.7f, 1.f);
        // Counted before the pool answers, so a pool that hands out nothing costs chips, not
        // further attempts.
        ++placed;
        if (const Ref<GameObject> chip =
                Pool(pool::ItemPool).Spawn(Handle(prefab::ScatterPrefab), Position() + offset)) {
            chip->SetLocalScale(kOne * size);
            chip->Send(msg::ScatterTargetMessage, Position());
        }
    }
}

void HeroSkillEffects::ShowSpark() const {
    constexpr float kScale = 0.00122f;
    const auto spark = Pool(pool::StagePool).Spawn(Handle(prefab::FormShatterPrefab), Position() + kUp * 0.095f, kTilt);
    if (!spark) return;
    spark->Send(msg::SpecialMoveB);
    spark->SetLocalScale({Random::Value() <= 0.5f ? -kScale : kScale, kScale, kScale});
}

Ref<GameObject> HeroSkillEffects::DropHail(PrefabName hail, float x, float side) const {
    const Ref<GameObject> stone = SpawnPiece(hail, OnGround(0, kHailHeight).WithX(x), side);
    stone->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage, kGroundY);
    return stone;
}

void HeroSkillEffects::DropStrike() {
    if (const float side = Facing(); side != 0)
        DropHail(prefab::DropStrikePrefab, Position().x + kFreeHailStart * side, side);
}

Routine HeroSkillEffects::FallingStrikeRoutine() {
    if (!CanPay(playerEnergy->costC)) co_return;
    CountUseB();
    playerEnergy->SpendC();
    const float side = Facing();
    if (side == 0) co_return;
    // Read once, so the stones keep an even row even if the hero moves on: from x = 1 facing right
    // they start at 0.99, 1.13 and, from level 1, 1.27.
    const float x = Position().x + kHailStart * side;
    DropHail(prefab::FallingStrikePrefab, x, side)->Send(msg::FirstStrikeMessage, kGroundY);
    co_yield Seconds{kHailPause};
    DropHail(prefab::FallingStrikePrefab, x + kHailSpacing * side, side);
    co_yield Seconds{kHailPause};
    if (levelB >= 1) DropHail(prefab::FallingStrikePrefab, x + 2 * kHailSpacing * side, side);
}

Routine HeroSkillEffects::FallingStrikeRoutineB() {
    const float side = Facing();
    if (side == 0) co_return;
    const float x = Position().x + kFreeHailStart * side;
    DropHail(prefab::DropStrikePrefab, x, side);
    co_yield Seconds{kHailPause};
    DropHail(prefab::DropStrikePrefab, x + kHailSpacing * side, side);
}

}  // namespace cinder
