/*
 * Carries the groundwork shared by the hero's skill effects. Waking reads the stored use counts,
 * award flags and upgrade levels and finds the helpers; starting then checks the pieces in table
 * order, and the spawning helpers refuse a piece that this check did not reach. Each frame the
 * hero's own flags decide whether the flame or the field ticks. Uses are counted in memory and
 * written when an award falls due and when the object is destroyed.
 */
#include "game/hero/hero_skill_effects.h"

#include <algorithm>

#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_energy.h"
#include "game/names/skills.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kEmberUpgrade = 13, kStormUpgrade = 14, kSpiritUpgrade = 15;
// The 150th use earns the award: a count of 149 becomes 150, which is no longer below the
// threshold.
constexpr int kAwardThreshold = 150;

// A prefab and the pool that must hold it. Handle searches by prefab alone, so a prefab listed
// twice would be judged by its first entry.
struct Piece {
    PoolName pool;
    PrefabName prefab;
};
/// Found in this order as the hero starts: a missing one leaves it and every later one unfound.
constexpr Piece kPieces[] = {
    {pool::StagePool, prefab::WavePiecePrefab},     {pool::StagePool, prefab::WavePieceBPrefab},
    {pool::StagePool, prefab::GroundFxPrefab},      {pool::StagePool, prefab::StrikePrefab},
    {pool::StagePool, prefab::AuraPrefab},          {pool::StagePool, prefab::FlashPrefab},
    {pool::StagePool, prefab::FallingStrikePrefab}, {pool::ItemPool, prefab::ObjectRainPrefab},
    {pool::StagePool, prefab::SkillABurstPrefab},   {pool::ItemPool, prefab::ScatterPrefab},
    {pool::ItemPool, prefab::ScatterBPrefab},       {pool::StagePool, prefab::DropStrikePrefab},
    {pool::StagePool, prefab::FormShatterPrefab},   {pool::StagePool, prefab::NoEnergyPrefab},
    {pool::StagePool, prefab::BlastPrefab},
};

}  // namespace

void HeroSkillEffects::Describe(ScriptType<HeroSkillEffects>& type) {
    type.Field("hitMask", &HeroSkillEffects::hitMask);
    type.Field("hitRadius", &HeroSkillEffects::hitRadius);
    type.On(msg::Awake, &HeroSkillEffects::Awake);
    type.On(msg::Start, &HeroSkillEffects::FindPieces);
    type.On(msg::Update, &HeroSkillEffects::Update);
    type.On(msg::OnDestroy, &HeroSkillEffects::SaveUses);
}

void HeroSkillEffects::Awake() {
    // The counts come first: the end of the scene saves them back, and would save 0 over the stored uses (lost data)
    // if a failed look-up had left them unread.
    const auto load = [](SaveKey key, int award) {
        // A count never stored reads as 0, and the award counts as given when its stored flag is
        // exactly 1.
        return SkillUses{key, award, SaveApi::LoadOr(key, 0), SaveApi::LoadOr(save::AwardOnceKey(award), 0) == 1};
    };
    ember = load(save::skillUseCountA, 18);
    storm = load(save::skillUseCountB, 19);
    spirit = load(save::skillUseCountC, 20);

    // The sounds go through the static player, but a scene without the effects controller fails here.
    Require<AudioController>(tag::AudioControllerTag2);
    model = FindChild(object::ModelChild);
    cameraController = Require<CameraController>(tag::CameraTag);
    stageState = StageState::Find();
    hero = Get<HeroController>();
    playerEnergy = Get<PlayerEnergy>();
    levelA = SaveApi::LoadOr(save::UpgradeLevel(kEmberUpgrade), 0);
    levelB = SaveApi::LoadOr(save::UpgradeLevel(kStormUpgrade), 0);
    levelC = SaveApi::LoadOr(save::UpgradeLevel(kSpiritUpgrade), 0);
}

// The count rises after each successful look-up. If the third piece is missing, the loop ends with
// piecesFound at 2, and Handle then accepts the first two pieces.
void HeroSkillEffects::FindPieces() {
    piecesFound = 0;
    for (const Piece& piece : kPieces) {
        RequirePrefab(piece.pool, piece.prefab);
        ++piecesFound;
    }
}

// Compares the piece's place in the table with piecesFound: place 2 needs at least 3 found. A
// piece that is not in the table gets place 15, the table's length, and so fails as well.
PrefabName HeroSkillEffects::Handle(PrefabName piece) const {
    const auto found = std::ranges::find(kPieces, piece, &Piece::prefab);
    if (found - std::begin(kPieces) >= piecesFound)
        throw Error(Concat("the skill effects were stopped short of the piece '", piece, "' as they started"));
    return piece;
}

void HeroSkillEffects::Mark(Vector3 position, Message look) const {
    // Called for its check alone; the glow is spawned without naming a piece.
    Handle(prefab::GroundFxPrefab);
    SpawnGlow(position, look);
}

void HeroSkillEffects::Update() {
    if (hero->damageTickOn) TickFlame();
    if (hero->specialTickOn) TickField();
}

void HeroSkillEffects::SaveUses() {
    SaveApi::SaveTogether([this] {
        for (const SkillUses& skill : {ember, storm, spirit}) SaveApi::Save(skill.key, skill.count);
    });
}

// The count goes up before either test, so uses are still counted once the award is given. The
// flag is set in memory and then stored in one batch with the count, so later uses, in this scene
// or the next, return early.
void HeroSkillEffects::CountUse(SkillUses& skill) {
    if (++skill.count < kAwardThreshold || skill.awarded) return;
    skill.awarded = true;
    SaveApi::SaveTogether([&] {
        SaveApi::Save(save::AwardOnceKey(skill.award), 1);
        SaveApi::Save(skill.key, skill.count);
    });
    stageState->ShowAward(skill.award);
}

// Tests without taking anything: energy equal to the cost is enough, and the caller still has to
// deduct it. A refusal also shows the fizzle, so call it once for each attempt.
bool HeroSkillEffects::CanPay(float cost) {
    if (playerEnergy->energy >= cost) return true;
    ShowNoEnergy();
    return false;
}

void HeroSkillEffects::ShowNoEnergy() {
    cameraController->Shake();
    AudioController::Play(sound::NoEnergySound);
    // Side() is never 0, so the offset always leans to one side: 0.17 to the right becomes -0.17
    // to the left.
    const Vector3 offset = hero->grounded ? Vector3{0.17f * Side(), 0.09f, 0} : Vector3{0.15f * Side(), -0.03f, 0};
    SpawnPiece(prefab::NoEnergyPrefab, Position() + offset, 0.0009f * Side(), 0.62f)->SetRotation(kTilt);
}

float HeroSkillEffects::Facing() const {
    const float width = model->LocalScale().x;
    // A width of 0 gets its own answer, which Side() then turns into -1.
    return width == 0 ? 0 : Sign(width);
}

// The hero's height is replaced by the ground's, so dy is measured from the ground and a jump does
// not lift the result.
Vector3 HeroSkillEffects::OnGround(float dx, float dy, float dz) const {
    return Position().WithY(kGroundY) + Vector3{dx, dy, dz};
}

// The side becomes the whole x scale, size included: ShowNoEnergy passes 0.0009 or -0.0009, not 1
// or -1. The pool is StagePool whatever pool the table names for the piece.
Ref<GameObject> HeroSkillEffects::SpawnPiece(PrefabName piece, Vector3 position, float side, float lifetime) const {
    SpawnPool& effects = Pool(pool::StagePool);
    const Ref<GameObject> spawned = effects.Spawn(Handle(piece), position);
    spawned->SetScaleX(side);
    if (lifetime > 0) effects.DespawnAfter(spawned, lifetime);
    return spawned;
}

// The reach is the factor times hitRadius: with the default 0.2, a factor of 2 gives 0.4.
// Colliders are told one by one, and nothing here merges two that belong to the same object.
void HeroSkillEffects::AreaHit(Vector3 center, float radiusFactor, Message damageKind, int damage, Message side) const {
    for (const Ref<Collider>& hit : Physics::OverlapSphere(center, radiusFactor * hitRadius, hitMask)) {
        // Sent ahead of the damage, so that the target knows the side when the blow arrives.
        if (side) hit->Send(side);
        hit->Send(damageKind, damage);
        hit->Send(msg::HitCountMessage, 1);
    }
}

}  // namespace cinder
