/*
 * Gathers the registration of the combat scripts into one call that passes the same registry to
 * every function in turn. Four classes are added here by type, because their headers are included.
 * The others are reached through free functions, declared here and defined beside their scripts,
 * so their classes can stay in unnamed namespaces. Nothing registers itself at load, so a script
 * family whose function is not called here is not added by this code.
 */
#include "game/combat/character_shadow.h"
#include "game/combat/tint_controller.h"
#include "game/combat/volley_spawner.h"
#include "platform/engine/script_type.h"

namespace cinder {

// These stand in for headers, so the compiler cannot compare them with the definitions: a changed
// parameter list shows up only as a link error. A new family needs both a declaration here and a
// call below.
void RegisterAreaBlasts(ScriptRegistry& registry);
void RegisterAreaHits(ScriptRegistry& registry);
void RegisterBombs(ScriptRegistry& registry);
void RegisterBouncingBomb(ScriptRegistry& registry);
void RegisterCastProjectiles(ScriptRegistry& registry);
void RegisterExplosiveCharge(ScriptRegistry& registry);
void RegisterFallingProjectiles(ScriptRegistry& registry);
void RegisterHomingProjectile(ScriptRegistry& registry);
void RegisterSphereProjectiles(ScriptRegistry& registry);
void RegisterContactHazards(ScriptRegistry& registry);
void RegisterGroundUnit(ScriptRegistry& registry);
void RegisterRoadsideHazards(ScriptRegistry& registry);
void RegisterTraps(ScriptRegistry& registry);
void RegisterLasers(ScriptRegistry& registry);
void RegisterBlinkingSprites(ScriptRegistry& registry);
void RegisterClipEffects(ScriptRegistry& registry);
void RegisterClipPlayers(ScriptRegistry& registry);
void RegisterSceneProps(ScriptRegistry& registry);
void RegisterDamageNumber(ScriptRegistry& registry);
void RegisterFadingSprites(ScriptRegistry& registry);
void RegisterGlowsAndPuffs(ScriptRegistry& registry);
void RegisterMovers(ScriptRegistry& registry);
void RegisterSpinningEmitter(ScriptRegistry& registry);
void RegisterStageActors(ScriptRegistry& registry);
void RegisterShooterUnit(ScriptRegistry& registry);
void RegisterVoiceActor(ScriptRegistry& registry);
void RegisterBoneAnimRelays(ScriptRegistry& registry);
void RegisterSteppedTextures(ScriptRegistry& registry);
void RegisterStageEffects(ScriptRegistry& registry);
void RegisterDebris(ScriptRegistry& registry);
void RegisterBouncingDrops(ScriptRegistry& registry);
void RegisterFlyers(ScriptRegistry& registry);
void RegisterOffers(ScriptRegistry& registry);
void RegisterTouchTraps(ScriptRegistry& registry);
void RegisterBreakableProps(ScriptRegistry& registry);
void RegisterCrackingProp(ScriptRegistry& registry);
void RegisterHitCountProp(ScriptRegistry& registry);
void RegisterPooledBoneActor(ScriptRegistry& registry);
void RegisterChainTrigger(ScriptRegistry& registry);
void RegisterCollapsingStructure(ScriptRegistry& registry);
void RegisterFairPrize(ScriptRegistry& registry);
// Named after its source file; the class it adds is `BoneTimeScrubber`.
void RegisterSwingProp(ScriptRegistry& registry);
void RegisterCrackableProp(ScriptRegistry& registry);
void RegisterTreasureChest(ScriptRegistry& registry);
void RegisterZones(ScriptRegistry& registry);
void RegisterBursts(ScriptRegistry& registry);
void RegisterDelayedSpawners(ScriptRegistry& registry);
void RegisterHeroSpawners(ScriptRegistry& registry);
void RegisterStreamSpawners(ScriptRegistry& registry);
void RegisterUnitGate(ScriptRegistry& registry);

// The calls follow the order of the declarations above, so comparing the two lists shows a family
// that was declared but not called.
void RegisterCombatScripts(ScriptRegistry& registry) {
    // Adding by type needs the full class definition, which is why these four have includes and
    // the rest do not.
    registry.Add<CharacterShadowA, CharacterShadowB, TintController, VolleySpawner>();
    RegisterAreaBlasts(registry);
    RegisterAreaHits(registry);
    RegisterBombs(registry);
    RegisterBouncingBomb(registry);
    RegisterCastProjectiles(registry);
    RegisterExplosiveCharge(registry);
    RegisterFallingProjectiles(registry);
    RegisterHomingProjectile(registry);
    RegisterSphereProjectiles(registry);
    RegisterContactHazards(registry);
    RegisterGroundUnit(registry);
    RegisterRoadsideHazards(registry);
    RegisterTraps(registry);
    RegisterLasers(registry);
    RegisterBlinkingSprites(registry);
    RegisterClipEffects(registry);
    RegisterClipPlayers(registry);
    RegisterSceneProps(registry);
    RegisterDamageNumber(registry);
    RegisterFadingSprites(registry);
    RegisterGlowsAndPuffs(registry);
    RegisterMovers(registry);
    RegisterSpinningEmitter(registry);
    RegisterStageActors(registry);
    RegisterShooterUnit(registry);
    RegisterVoiceActor(registry);
    RegisterBoneAnimRelays(registry);
    RegisterSteppedTextures(registry);
    RegisterStageEffects(registry);
    RegisterDebris(registry);
    RegisterBouncingDrops(registry);
    RegisterFlyers(registry);
    RegisterOffers(registry);
    RegisterTouchTraps(registry);
    RegisterBreakableProps(registry);
    RegisterCrackingProp(registry);
    RegisterHitCountProp(registry);
    RegisterPooledBoneActor(registry);
    RegisterChainTrigger(registry);
    RegisterCollapsingStructure(registry);
    RegisterFairPrize(registry);
    RegisterSwingProp(registry);
    RegisterCrackableProp(registry);
    RegisterTreasureChest(registry);
    // One call can add several types: this one adds six, among them `TagTriggerZone` and the
    // `ZoneSettingsHolder` that it writes to.
    RegisterZones(registry);
    // Adds one class, `TimedBurst`, twice under different names, each with its own `BurstKind`.
    // The text names are what tell the two apart, so they must stay distinct.
    RegisterBursts(registry);
    RegisterDelayedSpawners(registry);
    RegisterHeroSpawners(registry);
    RegisterStreamSpawners(registry);
    RegisterUnitGate(registry);
}

}  // namespace cinder
