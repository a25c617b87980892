/*
 * Makes the flames of skill A: a single burst, a timed row along the ground, or, from `kRainLevel`
 * up, a burst at the hand with a rain object sent ahead. `SkillA` chooses between row and rain.
 * `WaveBurst` does the work of both single bursts and `WaveRow` that of both row routines. The
 * single bursts and `GroundWaveRoutineB` neither ask for energy nor spend it, which lets
 * `Striker::SkillProc` set off `AirBurst` for free.
 */
#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"
#include "game/names/skills.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kRainLevel = 2;
constexpr float kFlameLifetime = 0.88f;
// From a flame's foot to its pivot, and to its glow.
constexpr Vector3 kFlameOffset{0, -0.015f, 0.09f}, kGlowOffset{0, 0.14f, -0.05f};

}  // namespace

void HeroSkillEffects::SkillA() {
    if (!CanPay(playerEnergy->costA)) return;
    CountUseA();
    if (levelA < kRainLevel) {
        // The routine spends the energy itself, so this branch does not. In the air no row starts.
        if (hero->grounded) StartRoutine(GroundWaveRoutine());
        return;
    }
    playerEnergy->SpendA();
    objectRainActive = true;
    AudioController::Play(sound::SkillASoundA);
    AudioController::Play(sound::SkillASoundB);
    const float side = Facing();
    if (side == 0) return;

    // Facing left on the ground, with a side of -1, the hand lies 0.17 to the left and 0.045 up.
    const Vector3 palm =
        Position() + (hero->grounded ? Vector3{0.17f * side, 0.045f, 0} : Vector3{0.15f * side, -0.03f, 0});
    const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(Handle(prefab::SkillABurstPrefab), palm);
    // The range leaves out its upper end, so 1 and 2 are equally likely and about half the bursts
    // come mirrored.
    burst->SetLocalScale({Random::Range(1, 3) == 1 ? 1.1f : -1.1f, 1.1f, 1.1f});
    Mark(palm + Vector3{0, 0.11f, -0.056f}, msg::SpawnSetupMessage);
    AreaHit(palm, 0.7f, msg::DamageMessage, hero->tickDamageStat,
            side < 0 ? msg::HitSideAMessage : msg::HitSideBMessage);
    // Where the pool gives no rain object, the burst and its area hit still stand.
    if (const auto rain =
            Pool(pool::ItemPool).Spawn(Handle(prefab::ObjectRainPrefab), Position() + Vector3{0.28f * side, 0, 0.09f}))
        rain->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
}

void HeroSkillEffects::AirBurst() {
    const float side = Facing();
    WaveBurst(Position() + Vector3{side > 0 ? 0.25f : -0.23f, 0, 0}, side);
}

void HeroSkillEffects::GroundBurst() { WaveBurst(OnGround(0.06f * Facing()), Facing()); }

void HeroSkillEffects::WaveBurst(Vector3 foot, float side) {
    CountUseA();
    cameraController->Shake();
    // Without a facing there is no flame or glow, though the use is counted and the camera shaken.
    if (side == 0) return;
    SpawnPiece(prefab::WavePiecePrefab, foot + kFlameOffset, side, kFlameLifetime);
    Mark(foot + kGlowOffset + kLeft * (0.01f * side), msg::SpawnSetupMessage);
}

Routine HeroSkillEffects::GroundWaveRoutine() {
    if (!CanPay(playerEnergy->costA)) co_return;
    CountUseA();
    playerEnergy->SpendA();
    AudioController::Play(sound::WaveSound);
    co_yield WaveRow(prefab::WavePiecePrefab, 0.23f, 0.17f, false);
}

Routine HeroSkillEffects::GroundWaveRoutineB() { return WaveRow(prefab::WavePieceBPrefab, 0.24f, 0.13f, true); }

// The row follows the hero in depth, but not sideways; the Ember level for a third flame is asked as it comes.
Routine HeroSkillEffects::WaveRow(PrefabName piece, float firstOffset, float pause, bool alwaysThird) {
    cameraController->Shake();
    const float side = Facing();
    if (side == 0) co_return;
    // Taken once, like the side, so a hero who turns between flames does not turn the row. From x
    // = 2, facing left, a first offset of 0.23 puts the flames at 1.77, 1.65 and 1.46.
    const float startX = Position().x;
    const auto flame = [&](float reach, float glowReach, float flip) {
        SpawnPiece(piece, OnGround(0).WithX(startX + reach * side) + kFlameOffset, flip, kFlameLifetime);
        Mark(OnGround(0).WithX(startX + glowReach * side) + kGlowOffset, msg::SpawnSetupMessage);
    };
    flame(firstOffset, 0.22f, side);
    co_yield Seconds{pause};
    // The middle flame gets the opposite flip to its neighbours.
    flame(0.35f, 0.35f, -side);
    co_yield Seconds{pause};
    if (alwaysThird || levelA >= 1) flame(0.54f, 0.54f, side);
}

}  // namespace cinder
