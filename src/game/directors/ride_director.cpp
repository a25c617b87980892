/*
 * Puts a partner on a moving ride in the hero's place and plays a timed table of enemy waves
 * around it. Awake builds the cast first, and the other methods rely on the references it leaves.
 * The stage class then walks its schedule: each step goes through StartWave, which either acts at
 * once or launches a routine that runs beside the schedule. Those routines draw units and effects
 * from two pools and place them by the spawn points or by the ride itself. Handles to the latest
 * spawns are shared members, so a new spawn of a kind replaces the one before.
 */
#include "game/directors/ride_director.h"

#include "game/directors/prelude.h"
#include "game/hero/partners/partner_f.h"
#include "game/hud/options_panel.h"
#include "game/names/battle.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/menus.h"
#include "game/names/messages.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "game/names/units.h"
#include "kits/save/save_api.h"

namespace cinder {
namespace {

// Holds only until Awake has put the cast under the ride and moved it to its seat.
constexpr Vector3 kCastStart{0.04070023f, kGroundY, -0.1638511f};
constexpr float kTileMargin = 0.7f, kNotchWallShift = 0.05f;
constexpr float kLaneY = 0.2826085f, kRowY = 0.2710632f, kRowZ = -0.6649823f, kRowStep = 0.25f;
constexpr Vector3 kRideDropOffset{0.9639488f, 0.06943876f, 0};
// Depths of the dropped units, 0.25 apart; the drop of two uses the middle two of the four.
constexpr float kDropFour[] = {0.41f, 0.16f, -0.09f, -0.34f}, kDropTwo[] = {0.16f, -0.09f};
// All four are waits in seconds between one spawn and the next.
constexpr float kDropGap = 0.1f, kGroupGap = 0.3f, kHazardGap = 4, kVolleyGap = 0.7f;
constexpr float kLaneEffectShift = 0.1f, kRowPiecePause = 1.35f;
constexpr float kLeftTarget = 0.25f, kFinalRightTarget = 3.31f, kRightTarget = 7.05f;
constexpr int kGroupSize = 5, kHazardRun = 5, kVolleySize = 5;
constexpr LaneUnit kMixedWave[] = {LaneUnit::NearWithEffect, LaneUnit::Far,  LaneUnit::Near,
                                   LaneUnit::FarWithEffect,  LaneUnit::Near, LaneUnit::FarWithEffect};

}  // namespace

void RideDirector::Describe(ScriptType<RideDirector>& type) {
    using Self = RideDirector;
    type.Include<StageDirector>();
    type.Field("ride", &Self::ride);
    type.Field("eventActor", &Self::eventActor);
    type.Field("cameraTargetA", &Self::cameraTargetA);
    // The array sits inside the ScrollingTiles member, so an accessor reaches it; returning a
    // reference binds the array itself, not a copy.
    type.Field(
        "backgroundTiles", [](Self & self) -> auto& { return self.backgroundTiles.tiles; });
    type.Field("groupCueTargets", &Self::groupCueTargets);
    type.On(msg::Awake, &Self::Awake);
}

void RideDirector::Awake() {
    // Comes first because the cast's name is built from stageState's hero index.
    FindState();
    // Without F's cast for the chosen hero nothing of the ride is made, not even the hidden hero.
    const PrefabName cast = prefab::SkiffCastPrefab.Numbered(stageState->heroIndex);
    if (!PrefabExists(cast)) throw Error(Concat("the ride has no cast '", cast, "'"));
    MakeHero();
    partnerObject = Instantiate(cast, kCastStart);
    // The seat is an offset in the ride's own space, so the parent has to be set before the local
    // position.
    partnerObject->SetParent(ride);
    partnerObject->SetLocalPosition(rideFacts.seat);
    partner = partnerObject->Get<PartnerControllerF>();
    LookFor(rideFacts.wakeSeated);
    FindRig();
}

void RideDirector::ReadyPartner() const {
    partnerObject->Send(msg::SuspendControl);
    OptionsPanel::Find()->hasPartnerF = true;
}

// Shifts the walls from wherever they stand, so calls add up: two would widen each side by 0.1.
// The screen is not tested here; that is left to the caller.
void RideDirector::WidenWallsForNotch() const {
    arena.leftWall->Translate(kLeft * kNotchWallShift, Space::World);
    arena.rightWall->Translate(kRight * kNotchWallShift, Space::World);
}

void RideDirector::TakeOverFromHero() const {
    for (const Message cue : {msg::CameraCueMessageA, msg::CameraCueMessageB, msg::CameraCueMessageC})
        cameraController->Send(cue);
    // Switched off with its children rather than destroyed, so the hero reference still stands.
    hero->SetActiveRecursively(false);
    eventActor->Send(msg::ActorCueMessage);
    // From here the attack button fires her lamp-gun.
    Require(tag::ActionButtonTagA)->SendRequired(msg::FindPartnerF);
    CueRide();
}

void RideDirector::CueRide() const { ride->Send(msg::StartMoving); }

void RideDirector::CueRideB() const { ride->Send(msg::RideCueMessageB); }

void RideDirector::SendGroupCues() const {
    for (const Ref<GameObject>& target : groupCueTargets) target->Send(msg::GroupCueMessage);
}

// The ride's x is the anchor: with a tile at 10, the other jumps once the ride is past 10.7.
// Repeating the call without movement changes nothing more.
void RideDirector::LeapfrogTiles() const {
    backgroundTiles.Leapfrog(ride->Position().x, rideFacts.tileSpacing, kTileMargin);
}

void RideDirector::SaveFinalClear(SceneName next) {
    // The flag and the next scene are written inside one save call; the scene is captured by
    // value, so the lambda needs nothing from the director.
    SaveTogetherOrLog([next] {
        // The menu may store 0 under it; whatever it holds, it stays.
        if (!SaveApi::Exists(save::firstClearFlagFinal)) SaveOrLog(save::firstClearFlagFinal, 1);
        SaveNextScene(next);
    });
}

Routine RideDirector::FinalClearRoutine() {
    ended = true;
    FadeOut();
    // Saved before the scene is left. The leave itself goes to the loading scene, and nextScene is
    // used only for the save.
    SaveFinalClear(nextScene);
    co_yield LeaveRoutine(scene::LoadingScene);
}

void RideStageDirector::Describe(ScriptType<RideStageDirector>& type) {
    using Self = RideStageDirector;
    type.Include<RideDirector>();
    type.Field("spawnPointA", &Self::spawnPointA);
    type.Field("spawnPointB", &Self::spawnPointB);
    type.Field("bossPanel", &Self::bossPanel);
    type.Field("finish", &Self::finish);
    type.On(msg::StartFinish, [](Self& self) { return self.finish.FinishRoutine({}, self.stageState->deviceClass); });
    type.On(msg::HideBossPanel, [](Self& self) { HideBossPanel(*self.bossPanel); });
    // What the boss tells the stage as it falls, and what F tells it as she does.
    type.On(msg::StageCueMessageA, &Self::PlayUiClipB);
    // Starts the finish by its message, so it ends up in the same handler as a StartFinish sent
    // from outside.
    type.On(msg::StageCueMessageB, [](Self& self) { self.StartRoutine(msg::StartFinish); });
    type.On(msg::StageCueMessageC, [](Self& self) { HideBossPanel(*self.bossPanel); });
    type.On(msg::PlayerCharacterDownMessage, &Self::FailForTheFallen);
    type.On(msg::HideControlsMessage, &Self::HideControls);
    type.On(msg::ShowControlsMessage, &Self::ShowControls);
    // The stage's layout for a cleared section, kept for scenes that ask for it: the ride never stops for one.
    type.On(msg::SectionClearedFinal, [](Self& self) { self.OpenWayOn(kFinalRightTarget); });
    type.On(msg::SectionCleared, [](Self& self) { self.OpenWayOn(kRightTarget); });
    // These two messages give the pairings the schedule has no step for: StartWave sends group C
    // from point A and group D from point B.
    type.On(msg::StartGroupCAtB, [](Self& self) { return self.GroupRoutine(prefab::GroupUnitPrefabC, true); });
    type.On(msg::StartGroupDAtA, [](Self& self) { return self.GroupRoutine(prefab::GroupUnitPrefabD, false); });
    type.On(msg::SpawnLaneEffect, &Self::SpawnLaneEffect);
    type.On(msg::SpawnRowPiece, &Self::SpawnRowPiece);
}

void RideStageDirector::OpenWayOn(float rightTarget) {
    // The sign is shown on every screen, before the device test below can return.
    ShowWayOn(goSignB);
    // A notched screen, or an unknown one, keeps its walls and limits.
    if (stageState->deviceClass == DeviceClass::PhoneNotch) return;
    arena.Open(WallsAround({kLeftTarget, rightTarget}, {kLeftTarget, rightTarget}));
}

void RideStageDirector::FindSpawns(std::initializer_list<PrefabName> more) {
    RequirePrefabs(pool::UnitPool, {prefab::RideUnitPrefab, prefab::RideLaneUnitPrefab, prefab::GroupUnitPrefabC,
                                    prefab::GroupUnitPrefabD});
    RequirePrefabs(pool::EffectPool, {prefab::VolleyPrefab, prefab::LaneEffectPrefab, prefab::GroundHazardPrefab,
                                      prefab::RowPiecePrefab});
    // The extra names are looked for in the effect pool alone, so a further unit prefab cannot be
    // asked for this way.
    RequirePrefabs(pool::EffectPool, more);
}

// Waits count from a wave's start, not its end. A ground hazard run spawns for 16 seconds, so a
// step with a wait of 5 lets the next wave begin while hazards still come.
Routine RideStageDirector::WaveScheduleRoutine() {
    for (const RideStep& step : waves.schedule) {
        StartWave(step.wave);
        // With a wait of zero the routine does not yield, and the next step starts in the same
        // frame.
        if (step.wait > 0) co_yield Seconds{step.wait};
    }
}

// There is no default case: a new RideWave value without a case of its own would start nothing.
// None is useful as a pure pause, since the schedule still waits out its time.
void RideStageDirector::StartWave(RideWave wave) {
    switch (wave) {
        case RideWave::None: return;
        case RideWave::RideDropFour: StartRoutine(RideDropRoutine(kDropFour)); return;
        case RideWave::RideDropTwo: StartRoutine(RideDropRoutine(kDropTwo)); return;
        case RideWave::GroupCAtA: StartRoutine(GroupRoutine(prefab::GroupUnitPrefabC, false)); return;
        case RideWave::GroupDAtB: StartRoutine(GroupRoutine(prefab::GroupUnitPrefabD, true)); return;
        case RideWave::GroundHazardRun: StartRoutine(GroundHazardRunRoutine()); return;
        case RideWave::VolleyA: StartRoutine(VolleyRoutine(false)); return;
        case RideWave::VolleyB: StartRoutine(VolleyRoutine(true)); return;
        case RideWave::MixedWave: StartRoutine(MixedWaveRoutine()); return;
        case RideWave::AlternatingWave: StartRoutine(AlternatingWaveRoutine()); return;
        case RideWave::HazardRow: SpawnHazardRow(); return;
        case RideWave::Boss: StartBoss(); return;
    }
}

void RideStageDirector::PlaceBossPanel() const { ShowBossPanel(*bossPanel, stageState->deviceClass); }

// Any prefab other than group C's shares the D slot, so a third group would need a slot of its
// own.
Ref<GameObject>& RideStageDirector::LastOf(PrefabName prefab) {
    return prefab == prefab::GroupUnitPrefabC ? lastGroupUnitC : lastGroupUnitD;
}

void RideStageDirector::SpawnLaneUnit(LaneUnit kind) {
    const bool near = kind == LaneUnit::Near || kind == LaneUnit::NearWithEffect;
    // The lanes meet at -0.25: near units stand between there and 0, far ones between there and
    // -0.5.
    const float z = near ? Random::Range(-0.25f, 0.f) : Random::Range(-0.5f, -0.25f);
    const Vector3 at{spawnPointA->Position().x, kLaneY, z};
    lastLaneUnit = Pool(pool::UnitPool).Spawn(prefab::RideLaneUnitPrefab, at);
    // The effect reuses the unit's position, random depth included, so the two appear together.
    // Plain units leave the last effect's handle as it was.
    if (kind == LaneUnit::NearWithEffect || kind == LaneUnit::FarWithEffect)
        lastLaneEffect = Pool(pool::EffectPool).Spawn(prefab::LaneEffectPrefab, at);
}

void RideStageDirector::SpawnGroupUnit(PrefabName prefab, bool atB) {
    const Ref<GameObject>& point = atB ? spawnPointB : spawnPointA;
    // A reference, so the assignment below writes the member that GroupRoutine later reads.
    Ref<GameObject>& last = LastOf(prefab);
    last = Pool(pool::UnitPool).Spawn(prefab, point->Position());
    last->Send(atB ? msg::FromPointBMessage : msg::FromPointAMessage);
}

void RideStageDirector::SpawnGroundHazard() {
    const Vector3 at{spawnPointA->Position().x + waves.groundHazardShift, kLaneY, Random::Range(-0.4f, -0.1f)};
    lastGroundHazard = Pool(pool::EffectPool).Spawn(prefab::GroundHazardPrefab, at);
}

void RideStageDirector::SpawnVolleyShot(bool atB) const {
    const Ref<GameObject>& point = atB ? spawnPointB : spawnPointA;
    // A volley shot is a roadside trap, which starts its run by the name of its own clip.
    Pool(pool::EffectPool)
        .Spawn(prefab::VolleyPrefab, point->Position())
        ->Send(atB ? msg::PlayMoveClipB : msg::PlayMoveClipA);
}

// Makes the effect without a unit, but records it in the same handle as SpawnLaneUnit does.
void RideStageDirector::SpawnLaneEffect() {
    const Vector3 at{spawnPointA->Position().x + kLaneEffectShift, kLaneY, Random::Range(-0.4f, -0.1f)};
    lastLaneEffect = Pool(pool::EffectPool).Spawn(prefab::LaneEffectPrefab, at);
}

// A single piece at the row's start; unlike those of SpawnHazardRow it is neither kept in
// rowPieces nor sent an idle time.
void RideStageDirector::SpawnRowPiece() const {
    Pool(pool::EffectPool).Spawn(prefab::RowPiecePrefab, {spawnPointA->Position().x, kRowY, kRowZ});
}

void RideStageDirector::SpawnHazardRow() {
    for (int i = 0; i < std::ssize(rowPieces); ++i) {
        // Seven pieces 0.25 apart: the first at the spawn point's x, the last 1.5 beyond it.
        const Vector3 at{spawnPointA->Position().x + kRowStep * static_cast<float>(i), kRowY, kRowZ};
        rowPieces[i] = Pool(pool::EffectPool).Spawn(prefab::RowPiecePrefab, at);
        // Every other piece waits before it fires, so that the row shoots in two beats; the others are told a
        // whole zero, which the pieces read as seconds all the same.
        rowPieces[i]->Send(msg::SetIdleTimer, i % 2 == 0 ? Value(0) : Value(kRowPiecePause));
    }
}

// The span is read again after each wait, so the array behind it must outlive the routine, as the
// constants kDropFour and kDropTwo do.
Routine RideStageDirector::RideDropRoutine(std::span<const float> depths) {
    for (int i = 0; i < std::ssize(depths); ++i) {
        if (i > 0) co_yield Seconds{kDropGap};
        // The ride's position is read anew for each unit because it moves during the gaps. The
        // offset's own z is 0 and gives way to the unit's depth.
        const Vector3 at = ride->Position() + kRideDropOffset.WithZ(depths[i]);
        lastRideUnit = Pool(pool::UnitPool).SpawnUnder(prefab::RideUnitPrefab, at, {}, ride);
    }
}

// Four units come from the loop, each followed by a wait, and the fifth after it, so the spawns
// fall at 0, 0.3, 0.6, 0.9 and 1.2 seconds.
Routine RideStageDirector::GroupRoutine(PrefabName prefab, bool atB) {
    for (int i = 1; i < kGroupSize; ++i) {
        SpawnGroupUnit(prefab, atB);
        co_yield Seconds{kGroupGap};
    }
    SpawnGroupUnit(prefab, atB);
    // Nothing yields between the last spawn and this line, so the slot still holds this group's
    // fifth unit even when another group of the same prefab is under way.
    LastOf(prefab)->Send(msg::GroupTailMessage);
}

Routine RideStageDirector::GroundHazardRunRoutine() {
    for (int i = 0; i < kHazardRun; ++i) {
        // Waiting before all but the first puts the hazards at 0, 4, 8, 12 and 16 seconds, with no
        // idle wait after the last.
        if (i > 0) co_yield Seconds{kHazardGap};
        SpawnGroundHazard();
    }
}

// Five shots in 2.8 seconds, all from the one point chosen at the start.
Routine RideStageDirector::VolleyRoutine(bool atB) const {
    for (int i = 0; i < kVolleySize; ++i) {
        if (i > 0) co_yield Seconds{kVolleyGap};
        SpawnVolleyShot(atB);
    }
}

// Six units two seconds apart, the last ten seconds after the first.
Routine RideStageDirector::MixedWaveRoutine() { return LaneRoutine(kMixedWave, 2); }

Routine RideStageDirector::AlternatingWaveRoutine() { return LaneRoutine(waves.alternating, 1); }

// As with the drops, the order is only a view and must stay alive across the waits. An empty order
// spawns nothing.
Routine RideStageDirector::LaneRoutine(std::span<const LaneUnit> order, float gap) {
    for (int i = 0; i < std::ssize(order); ++i) {
        if (i > 0) co_yield Seconds{gap};
        SpawnLaneUnit(order[i]);
    }
}

}  // namespace cinder
