#pragma once

#include <bitset>
#include <optional>

#include "game/enemies/attack_slot_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/roaming.h"
#include "game/names/names.h"
#include "game/stage/enemy_groups.h"

namespace cinder {

class HeroController;
struct StageStats;

/// What sets one kind of pooled enemy apart.
struct MemberTraits {
    EnemyGroupId group = EnemyGroupId::A;   ///< Counts it, and holds its slot.
    std::optional<EnemyGroupId> slotGroup;  ///< If another group holds the slot.
    int slotReach = kFrontSlots;
    bool changesSides = true;     ///< The stage state may walk it round the hero when its side is crowded.
    bool dropsForHeroes = false;  ///< Two of the heroes knock extra loot out of it.
    bool dropsOnHits = true;      ///< The shop's bonus coins fly out of it as it is struck.
    bool yieldsToken = true;      ///< Now and then a hit makes it hand the attack token back.
    bool reportsKill = true;      ///< Its return to the pool counts a kill; a boss's fragment counts with the boss.
    bool statsGiveMaxHp = true;   ///< The stage's row sets its full hit points too, not only its hit points.
    Pace pace;
    /// Its start draws which of this many attacks to pick, which the first wait to run out draws again before
    /// anything reads it; 0 draws none.
    int attackPicksAtStart = 0;
    /// It draws how it roams as it wakes and starts; one that never walks, or walks its own way, does not.
    bool wanders = true;
    bool drawsGaitAsItWakes = true;     ///< Of one that wanders: whether it first runs or walks is drawn as it wakes.
    bool findsPrefabsAtStart = false;   ///< Its start looks up all that the family spawns for it.
    bool findsDebrisAtStart = false;    ///< Its start looks up the pieces that it may break into.
    bool findsHero = true;              ///< It looks for the hero as it starts and as each life begins.
    bool keepsTargetOverLives = false;  ///< Of one that finds the hero: a new life keeps the target the last one had.
    bool takesPicks = true;             ///< It holds the attack token its group's pick hands it, and passes it on.
    /// An approach broken off leaves its last step, which it treads on the spot, rather than standing it idle; and a
    /// new life starts with the step the last one left.
    bool keepsLastStep = false;
    /// A new life comes on whatever layer the last one left it on; only its own steps move it.
    bool keepsLayerOverLives = false;
    /// One of these is left where it vanishes.
    std::array<PrefabName, 6> loot{prefab::PickupPrefabC, prefab::PickupPrefabB, prefab::PickupPrefabA,
                                   prefab::PickupPrefabA, prefab::PickupPrefabA, prefab::PickupPrefabA};
    HitLook look;
};

/// Five times in six the middle drop, else a heal: the loot of the small fry.
inline constexpr std::array<PrefabName, 6> kSmallLoot{prefab::PickupPrefabC, prefab::PickupPrefabB,
                                                      prefab::PickupPrefabB, prefab::PickupPrefabB,
                                                      prefab::PickupPrefabB, prefab::PickupPrefabB};

/// Blades are numbered from 1.
inline constexpr int kBladeKinds = 44;

/// The walk to a point beside the target, from which an attack starts.
struct Approach {
    float offset, reachX, reachZ;
    /// A stand-off attack does not wait for the target to be on the ground and open to attack.
    bool standOff = false;
    /// Level with the target it has arrived too; otherwise it waits until it stands to one side.
    bool arrivesLevel = false;
};
inline constexpr Approach kCloseApproach{0.22f, 0.23f, 0.02f};

/// An enemy that directors spawn from the unit pool: it is counted in a group, takes turns by the attack token, roams
/// about a target and leaves loot.
class PooledEnemy : public Enemy {
public:
    static void Describe(ScriptType<PooledEnemy>& type);

    Ref<GameObject> Target() const { return target; }
    bool HasToken() const { return killCountPending; }
    bool ChangesSides() const { return member.changesSides; }
    /// The attack it picked last, as it started or as a wait ran out.
    int AttackPick() const { return attackPick; }
    void WalkToMark(AttackSlotManager::Mark mark) { toMark.set(mark); }

protected:
    /// `member` must be a constant with static storage.
    explicit PooledEnemy(const MemberTraits& member) : Enemy(member.look), member(member) {}

    void Awake();
    /// The hero, then `RequireOwnPrefabs`, then the draws of how it roams.
    void Start();
    /// What this kind alone shows and leaves, so that a scene short of one stops as it starts, before any draw.
    virtual void RequireOwnPrefabs() const {}

    // One life.
    /// Forgets the last life and stops its routines.
    void ResetLife();
    /// Takes a slot and raises the group's counts.
    void JoinGroup();
    /// Raises the group's alive and spawned counts, for a kind that takes its slot first.
    void RaiseGroupCounts();
    /// Its loot, numbers, stars, sparks, marks and pieces, so that a scene short of one stops where it looks.
    static void RequireFamilyPrefabs();
    void Register();
    void Unregister();
    /// Lowers the alive count, if this life raised it, and gives up slot and token.
    virtual void LeaveGroup();
    void ReportKill();
    /// Takes attack power and hit points from the stage's row, and returns the row. A level without one
    /// leaves them as they were and returns none.
    const StageStats* ApplyStageStats();
    /// Draws the two waits between attacks from the row.
    void TakePaceFrom(const StageStats& row);
    void ShowDamage(int amount, Shown shown) override;
    void NotifyDefeat() override;
    /// Returns to the pool in a puff of smoke and leaves its loot.
    virtual void Vanish();
    /// Returns to the pool in a puff of smoke; gives back where it stood, for the loot.
    Vector3 VanishInSmoke();
    /// Returns to the pool and gives back where it stood.
    Vector3 GoBackToPool();
    void LeaveSmoke(Vector3 place) const;
    /// The smoke, then one of `member.loot`.
    void LeaveSmokeAndLoot(Vector3 place) const;
    void DropCoins(int count) const;
    /// The rarer drop and two coins, a piece and two coins, or three coins.
    void LeaveThreePickups(Vector3 place) const;
    /// Now and then, while the stage still gives them, a blade of this type is left behind: on a draw above `from`.
    /// Without a type, any blade: its type is drawn only once the draw has fallen its way.
    void LeaveRareItem(Vector3 place, std::optional<int> itemType, float from = 0.95f) const;

    // The target.
    void UpdateTarget();
    void SetTarget(Ref<GameObject> newTarget);
    /// An ally has drawn its attention.
    void RetargetTo(Ref<GameObject> ally);
    void PassToken();
    Vector3 ToTarget() const { return target->Position() - walker->Position(); }
    bool TargetWithin(float reachX, float reachZ) const;
    void FaceTarget();

    // Walking.
    /// Roams, changes sides or goes in to attack.
    void ChooseMode();
    /// This step of the walk that ends in an attack.
    virtual void CloseIn() = 0;
    /// The sounds of a blow that shows its number, after what it knocks loose and before it may pass the token on.
    virtual void SoundShownHit() {}
    /// A wait between attacks ran out in this step, before any walk of it: once for each, straight after its own draws.
    virtual void WaitsRanOut([[maybe_unused]] Roaming::RanOut ranOut) {}
    /// Aims `moveVector` and says whether the attack may start; `Walk` comes after.
    bool AimApproach(const Approach& approach);
    /// Aims `moveVector` at the point beside `place` on this enemy's side of the target.
    void AimBeside(Vector3 place, float offset);
    /// One step along `moveVector`, unless a clip holds the enemy in place.
    void Walk();
    virtual float VerticalSpeed() const { return 0; }
    /// The layer on which it stands while it can be hit.
    virtual int LivingLayer() const { return layer::kTarget; }

    Ref<HeroController> hero;
    Ref<GameObject> walker;  ///< What takes the steps: the enemy itself, or a mover that it trails.
    Ref<GameObject> target;
    Ref<SavedLevelStats> targetStatus;
    Roaming roaming;
    std::bitset<AttackSlotManager::kMarkCount> toMark;  ///< The side changes asked for.
    Vector3 moveVector;                                 ///< The last step, or the aim of the next.
    /// Walking pace from the start: at none, a kind with no run to set a pace would never take a step.
    float moveSpeed = 0.078f;
    bool clipBusy = false;           ///< An action or a reaction is playing.
    bool closingInToCharge = false;  ///< `CloseIn` runs for the token holder's run-in, not for an attack made ready.
    bool counted = false;            ///< This life is in its group's alive count.
    int attackPick = 0;              ///< Which attack it goes in for, for a kind whose waits draw one.

private:
    void FindHero();
    Slots& OwnSlots() const;
    void SpawnBonusDrops();
    void SpawnHeroDrops();
    void WalkToMarks();

    const MemberTraits& member;
    Ref<AttackSlotManager> slots;
    bool killCountPending = false;  ///< It holds the attack token.
    bool retargetPending = false, randomTargetPending = false;
    int bonusDropsLeft = 0, heroDropsLeft = 0;
    std::string variantSkin;  ///< The figure that it wears, for one life, once a director marks it out.
};

}  // namespace cinder
