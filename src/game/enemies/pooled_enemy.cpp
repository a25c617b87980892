/*
 * Runs what pooled enemies share over repeated lives: joining a group, taking stage statistics,
 * dropping loot, choosing a target, walking and returning to the pool. `ResetLife` restores the
 * state one life leaves behind, and `LeaveGroup` undoes the slot and the alive count when the unit
 * despawns. `killCountPending` marks a unit that holds its group's turn to attack; `PassToken`
 * sends that turn on from a hit, a defeat or a change of target. For movement, `ChooseMode` and
 * the aiming methods write a direction into `moveVector`, and `Walk` turns it into the step for
 * this frame.
 */
#include "game/enemies/pooled_enemy.h"

#include "game/combat/common.h"
#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/effects.h"
#include "game/names/enemies.h"
#include "game/names/stages.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/figure.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

// Compared with a draw on each shown hit: only a draw above 0.8, about one hit in five, makes the
// unit give up its turn.
constexpr float kKeepsTokenChance = 0.8f;
constexpr float kMarkTolerance = 0.01f;
constexpr float kSmokeLife = 1;
// `kHeroDrops` is both the allowance for a life and, for the healing hero, the sign that nothing
// has dropped yet.
constexpr int kCoinHero = 7, kHealHero = 1, kHeroDrops = 2;

}  // namespace

void PooledEnemy::Describe(ScriptType<PooledEnemy>& type) {
    type.Include<Enemy>();
    type.Field("ranges", &PooledEnemy::roaming);
    type.On(msg::Awake, &PooledEnemy::Awake);
    type.On(msg::Start, &PooledEnemy::Start);
    type.On(msg::DespawnedMessage, &PooledEnemy::ReportKill);
    type.On(msg::PickedMessage, [](PooledEnemy& self) { self.killCountPending = self.member.takesPicks; });
    type.On(msg::SetTargetMessage, &PooledEnemy::RetargetTo);
    // Both requests only set a flag; the target changes in the next `UpdateTarget` that can serve
    // them.
    type.On(msg::RequestRetarget, [](PooledEnemy& self) { self.retargetPending = true; });
    type.On(msg::RequestRandomTarget, [](PooledEnemy& self) { self.randomTargetPending = true; });
    type.Field("variantSkin", &PooledEnemy::variantSkin);
    type.On(msg::EnemyVariantMessage, [](PooledEnemy& self) { self.bones->GetFigure()->SetSkin(self.variantSkin); });
}

void PooledEnemy::Awake() {
    Enemy::Awake();
    walker = Object();
    slots = Get<AttackSlotManager>();
    // Drawn once per object, not per life: `ResetLife` leaves the gait as it is.
    if (member.wanders && member.drawsGaitAsItWakes) roaming.running = CoinFlip();
}

void PooledEnemy::Start() {
    if (member.findsHero) FindHero();
    RequireOwnPrefabs();
    if (member.findsDebrisAtStart) RequirePrefab(pool::EffectPool, prefab::DebrisPrefab);
    if (member.attackPicksAtStart > 0) attackPick = Random::Range(0, member.attackPicksAtStart);
    if (member.wanders) roaming.PickWanderDirection();
}

// The drop allowances and the group's view of the unit belong to one life, so whatever a life can
// use up has to be refilled here. Routines stop first, so that none from the last life runs on
// into the new one.
void PooledEnemy::ResetLife() {
    StopAllRoutines();
    // A blow can arrive before the first `Start`, and needs a target to fly away from. Each life starts on the
    // hero, not on an ally that drew the last one off and may be gone, unless its kind keeps its target.
    if (member.findsHero && (!member.keepsTargetOverLives || !target)) FindHero();
    // Setting `retargetPending` makes the first `UpdateTarget` of the life check that its target
    // is an active player.
    retargetPending = alive = true;
    bonusDropsLeft = stage->upgradeProcLimit;
    heroDropsLeft = kHeroDrops;
    roaming.charging = false;
    // One that stands idle when an approach breaks off starts each life idle too; one that keeps its step keeps it.
    if (!member.keepsLastStep) moveVector = {};
    bar.Reset();
    status.Clear();
    bones->GetFigure()->SetSkin("");
    if (!member.keepsLayerOverLives) SetLayer(layer::kTarget);
}

// Each prefab must be required from the pool that later spawns it: `DropCoins` takes its pickups
// from `StagePool`, `LeaveRareItem` its item from `ItemPool`.
void PooledEnemy::RequireFamilyPrefabs() {
    for (const PrefabName each :
         {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC, prefab::DamageNumberPrefab,
          prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::HitSparkPrefab, prefab::EnemyPrefabHold,
          prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
        RequirePrefab(pool::StagePool, each);
    for (const PrefabName each : {prefab::ItemPickupPrefab, prefab::ScatterPrefab, prefab::ScatterBPrefab})
        RequirePrefab(pool::ItemPool, each);
    RequirePrefab(pool::UnitPool, prefab::EnemyPrefabDrop);
    for (const PrefabName each : {prefab::EnemyPrefabEffectE, prefab::EnemyPrefabEffectF})
        RequirePrefab(pool::StagePool, each);
}

void PooledEnemy::JoinGroup() {
    Register();
    RaiseGroupCounts();
}

// `counted` pairs this rise with the one fall in `LeaveGroup`. `spawnedCount` is not lowered
// there, so it keeps counting units that have gone.
void PooledEnemy::RaiseGroupCounts() {
    EnemyGroup& group = stage->Group(member.group);
    ++group.aliveCount;
    ++group.spawnedCount;
    counted = true;
}

// A unit may queue in another group's slots, while its alive count and its kills stay with
// `member.group`.
Slots& PooledEnemy::OwnSlots() const { return stage->Group(member.slotGroup.value_or(member.group)).slots; }

void PooledEnemy::Register() { OwnSlots().Register(Object(), member.slotReach); }

void PooledEnemy::Unregister() { OwnSlots().Unregister(Object(), member.slotReach); }

void PooledEnemy::LeaveGroup() {
    // Also for a unit the pool takes back alive: else its slot would stay taken and its group wait on it for good
    // (a plainly wrong result).
    Unregister();
    // Only a life that raised the alive count lowers it: else each relay's blot would drive it below zero (corrupted
    // data).
    if (counted) --stage->Group(member.group).aliveCount;
    // With both cleared, a second call neither lowers the count again nor leaves a turn to pass
    // on.
    counted = killCountPending = false;
}

void PooledEnemy::ReportKill() {
    LeaveGroup();
    if (member.reportsKill) stage->CountKill(member.group);
}

// Returns null when the level has no row, and then leaves attack power and hit points as they
// were; a caller must check before handing the row to `TakePaceFrom`.
const StageStats* PooledEnemy::ApplyStageStats() {
    const int level = stage->stageLevel;
    const StageStats* row = StageStatTable::Find(level);
    if (!row) return nullptr;
    attackPower = level == 1 ? row->attackPower : Random::Range(row->attackPower - 1, row->attackPower + 1);
    hp = row->hitPoints;
    if (member.statsGiveMaxHp) maxHp = hp;
    return row;
}

// The two waits are drawn apart, so they seldom match: a `timingC` of 1 gives each its own value
// between 1 and 1.5.
void PooledEnemy::TakePaceFrom(const StageStats& row) {
    roaming.restInterval = Random::Range(row.timingC, row.timingC + 0.5f);
    roaming.actionInterval = Random::Range(row.timingC, row.timingC + 0.5f);
}

// Any damage, even a tick, cancels the walk to a mark. Drops, the hit sound and the chance to lose
// the turn are kept for damage that is not a tick.
void PooledEnemy::ShowDamage(int amount, Shown shown) {
    Enemy::ShowDamage(amount, shown);
    toMark.reset();
    if (shown == Shown::Tick) return;
    if (member.dropsOnHits) SpawnBonusDrops();
    if (member.dropsForHeroes) SpawnHeroDrops();
    SoundShownHit();
    if (member.yieldsToken && killCountPending && Random::Value() > kKeepsTokenChance) {
        // The flag is cleared after the call, since `PassToken` sends nothing once it is down.
        PassToken();
        killCountPending = false;
    }
}

// The allowance falls by one per successful draw, however many coins that brings: at level 3 a
// drop of three coins still costs one.
void PooledEnemy::SpawnBonusDrops() {
    if (stage->upgradeLevelB < 1 || bonusDropsLeft < 1 || Random::Value() >= stage->upgradeBonusB) return;
    DropCoins(stage->upgradeLevelB < 3 ? 1 : Random::Value() < 0.5f ? 2 : 3);
    --bonusDropsLeft;
}

void PooledEnemy::SpawnHeroDrops() {
    const float kChance = stage->heroHitEffectChance;
    if (stage->heroIndex == kCoinHero && heroDropsLeft > 0 && Random::Value() < kChance) {
        DropCoins(Random::Value() >= 0.8f ? 2 : 1);
        // Up to two coin drops a life. The healing branch below asks for a full allowance, so its
        // first success, at half the chance, is also its last.
        --heroDropsLeft;
    } else if (stage->heroIndex == kHealHero && heroDropsLeft == kHeroDrops && Random::Value() < kChance / 2) {
        // Told the selected hero's word, which no pickup answers as yet.
        if (const Ref<GameObject> heal = Pool(pool::StagePool).Spawn(prefab::PickupPrefabC, Position()))
            heal->Send(Message(save::selectedHero));
        --heroDropsLeft;
    }
}

void PooledEnemy::DropCoins(int count) const {
    for (int i = 0; i < count; ++i)
        Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, Position() + kUp * Random::Range(0.f, 0.15f));
}

// Three pickups in every case: a roll of 0 or 1, one in six each, swaps one coin for a special
// pickup, and 2 to 5 leave three coins.
void PooledEnemy::LeaveThreePickups(Vector3 place) const {
    const int roll = Random::Range(0, 6);
    if (roll == 0) Pool(pool::StagePool).Spawn(prefab::PickupPrefabC, place);
    if (roll == 1) Pool(pool::StagePool).Spawn(prefab::PickupPrefabB, place);
    DropCoins(roll < 2 ? 2 : 3);
}

// `from` is the draw to beat, so a higher value makes the item rarer: 0.9 leaves about one in ten.
// Without `itemType` the kind is drawn from 1 to `kBladeKinds`.
void PooledEnemy::LeaveRareItem(Vector3 place, std::optional<int> itemType, float from) const {
    if (!stage->rareDropOpen || Random::Value() <= from) return;
    if (const Ref<GameObject> item = Pool(pool::ItemPool).Spawn(prefab::ItemPickupPrefab, place))
        item->Send(msg::ItemTypeMessage, itemType ? *itemType : Random::Range(1, kBladeKinds + 1));
}

void PooledEnemy::NotifyDefeat() {
    // Out of its slot as it falls: left there until its pool took it back, it could still be picked for the token, and
    // a fallen enemy would hold its group's turn to attack (a plainly wrong result).
    Unregister();
    Enemy::NotifyDefeat();
    PassToken();
}

// The place is read before the despawn, so callers can put effects where the unit stood whatever
// the pool does with it.
Vector3 PooledEnemy::GoBackToPool() {
    const Vector3 place = Position();
    Pool(pool::UnitPool).Despawn(*this);
    return place;
}

void PooledEnemy::LeaveSmoke(Vector3 place) const {
    SpawnFor(kSmokeLife, pool::StagePool, prefab::DefeatBurstPrefab, place + kBack * 0.02f);
}

Vector3 PooledEnemy::VanishInSmoke() {
    const Vector3 place = GoBackToPool();
    LeaveSmoke(place);
    return place;
}

void PooledEnemy::LeaveSmokeAndLoot(Vector3 place) const {
    LeaveSmoke(place);
    Pool(pool::StagePool).Spawn(PickOne(member.loot), place);
}

void PooledEnemy::Vanish() { LeaveSmokeAndLoot(GoBackToPool()); }

// A target without status is not taken for lost. An active player is kept even at no hit points,
// as only another or inactive target sends it to `FindHero`. The random request comes last and so
// wins; if the drawn slot is empty, it stays pending for the next call.
void PooledEnemy::UpdateTarget() {
    const bool targetLost = !target || (targetStatus && targetStatus->currentHitPoints < 1);
    if (retargetPending || targetLost || stage->targetCount < 1) {
        if (!target || target->GetTag() != tag::PlayerTag || !target->IsActive()) FindHero();
        retargetPending = false;
    }
    if (!randomTargetPending || stage->targetCount < 1) return;
    if (const Ref<GameObject> ally = stage->unitSlots[Random::Range(0, kFrontSlots)]) {
        SetTarget(ally);
        randomTargetPending = false;
    }
}

void PooledEnemy::FindHero() {
    // While the hero is switched off, the last target will do: else the unit would stop at every step while he rides
    // (a plainly wrong result).
    if (const Ref<GameObject> found = target ? FindWithTag(tag::PlayerTag) : Require(tag::PlayerTag)) SetTarget(found);
    if (!hero) hero = target->Get<HeroController>();
}

// `newTarget` must not be null. Target and status change together here, so that the status never
// describes an earlier target.
void PooledEnemy::SetTarget(Ref<GameObject> newTarget) {
    target = newTarget;
    targetStatus = target->Get<SavedLevelStats>();
}

void PooledEnemy::RetargetTo(Ref<GameObject> ally) {
    SetTarget(ally);
    // Out of its slot before the turn passes, so the unit is not a candidate for the turn it gives
    // up.
    if (killCountPending) Unregister();
    PassToken();
}

// Leaves `killCountPending` as it is; clearing it is up to the caller or to `LeaveGroup`.
void PooledEnemy::PassToken() {
    // Group C has a pick of its own.
    if (killCountPending) stage->Send(member.group == EnemyGroupId::C ? msg::KillCountMessageC : msg::KillCountMessage);
}

bool PooledEnemy::TargetWithin(float reachX, float reachZ) const {
    const Vector3 offset = ToTarget();
    return Abs(offset.x) <= reachX && Abs(offset.z) < reachZ;
}

void PooledEnemy::FaceTarget() {
    const float side = target->Position().x - Position().x;
    // It turns only from one side to the other: turned edge-on, it stays so.
    if (!clipBusy && side != 0 && model->LocalScale().x != 0) Face(side);
}

// The timers run first, as their callback and the mode choice settle what the rest reads. A
// pending mark holds back both an attack and roaming, while a charge throws the marks away.
// `closingInToCharge` tells `CloseIn` which of the two it serves.
void PooledEnemy::ChooseMode() {
    const float distance = ToTarget().Length();
    roaming.AdvanceTimers(killCountPending, !clipBusy, member.pace,
                          [this](Roaming::RanOut ranOut) { WaitsRanOut(ranOut); });
    roaming.ChooseMode(distance);
    const bool attacking = roaming.actionLocked && roaming.IsInReach(distance) && toMark.none();
    if (attacking) {
        closingInToCharge = false;
        CloseIn();
    }
    if (roaming.charging) {
        toMark.reset();
        closingInToCharge = true;
        CloseIn();
    } else if (toMark.none() && roaming.IsRoaming()) {
        moveVector = roaming.Aim(ToTarget());
        Walk();
    } else if (!attacking && !member.keepsLastStep) {
        moveVector = {};
    }
    if (roaming.mode != Roaming::Mode::Approach) WalkToMarks();
}

void PooledEnemy::WalkToMarks() {
    for (int i = 0; i < AttackSlotManager::kMarkCount; ++i) {
        if (!toMark[i]) continue;
        const Vector3 mark = slots->marks[i];
        moveVector = (mark - Position()).WithY(0);
        Walk();
        // Signed by the side of the mark, so overshooting counts as arrival. For a left mark at x
        // 1, a unit at 1.2 has 0.2 to go, while at 1.005 or 0.9 it has arrived. Depth is not
        // checked.
        const float toGo = (mark.x - Position().x) * (i < AttackSlotManager::kRightFar ? -1.f : 1.f);
        if (toGo > kMarkTolerance) continue;
        roaming.wandering = false;
        toMark.reset(i);
    }
}

// True means the target is in reach and can be acted on. Outside a stand-off, a target in the air
// is not aimed at anew, so the last direction stands, and one in reach but on another layer stops
// the unit on the floor plane.
bool PooledEnemy::AimApproach(const Approach& approach) {
    roaming.mode = approach.standOff ? Roaming::Mode::StandOff : Roaming::Mode::Approach;
    if (approach.standOff || targetStatus->grounded) AimBeside(target->Position(), approach.offset);
    if ((ToTarget().x == 0 && !approach.arrivesLevel) || !TargetWithin(approach.reachX, approach.reachZ)) return false;
    if (approach.standOff || target->Layer() == layer::kHero || target->Layer() == layer::kLinkedHero) return true;
    moveVector.x = moveVector.z = 0;
    return false;
}

// Aims at a point short of `place` on the unit's own side: with the target 1 to the right and an
// offset of 0.2, it has 0.8 to go. Straight in line there is no side, and `moveVector` stays as it
// was.
void PooledEnemy::AimBeside(Vector3 place, float offset) {
    const float side = ToTarget().x;
    if (side != 0) moveVector = (place - walker->Position() - kRight * (Sign(side) * offset)).WithY(0);
}

// Only the floor direction of `moveVector` counts on entry, not its length, so a far mark is not
// approached faster. It leaves as this frame's displacement, worked out even while a clip keeps
// the unit from moving.
void PooledEnemy::Walk() {
    const Vector3 direction = moveVector.WithY(0).Normalized();
    moveVector = (direction * moveSpeed).WithY(VerticalSpeed()) * Time::Delta();
    if (!clipBusy) walker->Translate(moveVector);
}

}  // namespace cinder
