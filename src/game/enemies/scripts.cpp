/*
 * Gathers the registration of the enemy scripts behind one function, which hands the same registry
 * to one register function after another. Three types are added directly through their headers;
 * the rest are reached through functions that are declared here by hand and defined in the source
 * files of the scripts themselves.
 */
#include "game/enemies/attack_slot_manager.h"
#include "game/enemies/drop_piece.h"
#include "game/enemies/enemy_fighter_c.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These declarations stand in for headers, so a script class can stay in an unnamed namespace of
// its own source file. Each must match its definition in name, parameter and namespace: a mismatch
// still compiles here, and shows up as an unresolved symbol when the program is linked. Their
// order has no effect; the order of registration is that of the calls below.
void RegisterBoss01(ScriptRegistry& registry);
void RegisterBoss03(ScriptRegistry& registry);
void RegisterEnemyFighterE(ScriptRegistry& registry);
void RegisterBoss02(ScriptRegistry& registry);
void RegisterBoss04(ScriptRegistry& registry);
void RegisterBoss06(ScriptRegistry& registry);
void RegisterBoss05(ScriptRegistry& registry);
void RegisterBoss07(ScriptRegistry& registry);
void RegisterBoss08(ScriptRegistry& registry);
void RegisterBoss10(ScriptRegistry& registry);
void RegisterBoss09(ScriptRegistry& registry);
void RegisterEnemyShots(ScriptRegistry& registry);
void RegisterEnemyEffect(ScriptRegistry& registry);
void RegisterEnemyFighterA(ScriptRegistry& registry);
void RegisterEnemyFighterB(ScriptRegistry& registry);
void RegisterEnemyFighterF(ScriptRegistry& registry);
void RegisterEnemyFighterG(ScriptRegistry& registry);
void RegisterEnemyFighterI(ScriptRegistry& registry);
void RegisterEnemyFighterK(ScriptRegistry& registry);
void RegisterEnemyFighterQ(ScriptRegistry& registry);
void RegisterEnemyFighterR(ScriptRegistry& registry);
void RegisterEnemyFighterS(ScriptRegistry& registry);
void RegisterEnemyFighterO(ScriptRegistry& registry);
void RegisterEnemyFighterW(ScriptRegistry& registry);
void RegisterEnemyFighterM(ScriptRegistry& registry);
void RegisterEnemyFighterN(ScriptRegistry& registry);
void RegisterEnemyFighterJ(ScriptRegistry& registry);
void RegisterEnemyFighterT(ScriptRegistry& registry);
void RegisterHoverFighters(ScriptRegistry& registry);
void RegisterEnemyUnitA(ScriptRegistry& registry);
void RegisterEnemyUnitE(ScriptRegistry& registry);
void RegisterEnemyUnitF(ScriptRegistry& registry);
void RegisterEnemyUnitG(ScriptRegistry& registry);
void RegisterEnemyUnit04(ScriptRegistry& registry);
void RegisterEnemyUnit06(ScriptRegistry& registry);
void RegisterEnemyUnit10(ScriptRegistry& registry);
void RegisterEnemyUnit12(ScriptRegistry& registry);
void RegisterEnemyUnit01(ScriptRegistry& registry);
void RegisterEnemyUnit02(ScriptRegistry& registry);
// Defined outside the unnamed namespace that holds its classes, since a function inside it could
// not be linked from here.
void RegisterRideUnits(ScriptRegistry& registry);
void RegisterEnemyUnit07(ScriptRegistry& registry);
void RegisterEnemyUnit09(ScriptRegistry& registry);
void RegisterEnemyUnit11(ScriptRegistry& registry);
void RegisterSpritePartAttacker(ScriptRegistry& registry);
void RegisterStageRelays(ScriptRegistry& registry);
void RegisterSpriteBoss(ScriptRegistry& registry);

// A new register function needs both a declaration above and a call here. With the declaration
// alone the program still builds, but this function leaves those scripts out of the registry, and
// nothing at compile time points to it.
void RegisterEnemyScripts(ScriptRegistry& registry) {
    // Naming the types as template arguments needs their declarations, which is why these three
    // have their headers included at the top.
    registry.Add<AttackSlotManager, DropPiece, EnemyFighterC>();
    RegisterBoss01(registry);
    RegisterBoss03(registry);
    RegisterEnemyFighterE(registry);
    RegisterBoss02(registry);
    RegisterBoss04(registry);
    RegisterBoss06(registry);
    RegisterBoss05(registry);
    RegisterBoss07(registry);
    RegisterBoss08(registry);
    RegisterBoss10(registry);
    RegisterBoss09(registry);
    RegisterEnemyShots(registry);
    RegisterEnemyEffect(registry);
    RegisterEnemyFighterA(registry);
    RegisterEnemyFighterB(registry);
    RegisterEnemyFighterF(registry);
    RegisterEnemyFighterG(registry);
    RegisterEnemyFighterI(registry);
    RegisterEnemyFighterK(registry);
    RegisterEnemyFighterQ(registry);
    RegisterEnemyFighterR(registry);
    RegisterEnemyFighterS(registry);
    RegisterEnemyFighterO(registry);
    RegisterEnemyFighterW(registry);
    RegisterEnemyFighterM(registry);
    RegisterEnemyFighterN(registry);
    RegisterEnemyFighterJ(registry);
    RegisterEnemyFighterT(registry);
    RegisterHoverFighters(registry);
    RegisterEnemyUnitA(registry);
    RegisterEnemyUnitE(registry);
    RegisterEnemyUnitF(registry);
    RegisterEnemyUnitG(registry);
    RegisterEnemyUnit04(registry);
    RegisterEnemyUnit06(registry);
    RegisterEnemyUnit10(registry);
    RegisterEnemyUnit12(registry);
    RegisterEnemyUnit01(registry);
    RegisterEnemyUnit02(registry);
    // One call may add several scripts: this one adds `EnemyUnit03` and `EnemyUnit05`. Their
    // shared base `RideUnit` is not added by itself; each of the two takes in its fields and
    // message handlers through `Include`.
    RegisterRideUnits(registry);
    RegisterEnemyUnit07(registry);
    RegisterEnemyUnit09(registry);
    RegisterEnemyUnit11(registry);
    RegisterSpritePartAttacker(registry);
    RegisterSpriteBoss(registry);
    // Runs last, after `RegisterSpriteBoss`, although the declarations name these two the other
    // way round.
    RegisterStageRelays(registry);
}

}  // namespace cinder
