/*
 * Runs a stage as a row of wall-bound fights driven by a table of sections. Each frame the camera
 * widens first, then each section may be triggered by the hero's position, close its walls, spawn
 * on its turns and end once beaten. Ending a section opens the arena again and may arm the exit.
 * Each section's progress is held in two flags: active while it runs, and setupPending until its
 * walls have closed, which also keeps a finished section from starting again. Scene messages can
 * enter the same path from outside, by starting section C, spawning or clearing.
 */
#include "game/directors/arena_director.h"

#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {

void ArenaDirector::Describe(ScriptType<ArenaDirector>& type) {
    using Self = ArenaDirector;
    type.Include<StageDirector>();
    type.Field("enemyPrefabA", &Self::enemyPrefabA);
    type.Field("enemyPrefabB", &Self::enemyPrefabB);
    type.Field("cameraTargetA", &Self::cameraTargetA);
    type.Field("cameraTargetB", &Self::cameraTargetB);
    type.Field(
        "sectionActiveA", [](Self & self) -> auto& { return self.sections[kSectionA].active; });
    type.Field("outroPending", &Self::exitArmed);

    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Update, &Self::Update);
    // A stage of waves has no sections and no wall enemies to spawn.
    type.On(msg::SpawnA, [](Self& self) {
        if (!self.stage.sections.empty()) self.Spawn(self.stage.sections.front().commonShare);
    });
    for (Message even : {msg::SpawnB, msg::SpawnC})
        type.On(even, [](Self& self) {
            if (!self.stage.sections.empty()) self.Spawn(0.5f);
        });
    type.On(msg::SectionCleared, [](Self& self) { self.SectionCleared(self.stage.cleared); });
    type.On(msg::SectionClearedFinal, [](Self& self) { self.SectionCleared(self.stage.clearedFinal); });
    // Skips the checks in Trigger, so C starts wherever the hero stands and whatever else runs.
    type.On(msg::ActivateSectionC, [](Self& self) { self.sections[kSectionC].active = true; });
    type.On(msg::StartOutro, &Self::OutroRoutine);
    type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, kTargetFollowSpeed); });
    type.On(msg::FollowTargetB, [](Self& self) { self.FollowTarget(self.cameraTargetB, kTargetFollowSpeed); });
    type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
    type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
    type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
    // Every stage answers these, even one whose own script never shows or hides the controls: the pop-ups do it
    // through the stage.
    type.On(msg::ShowControlsMessage, &Self::ShowControls);
    type.On(msg::HideControlsMessage, &Self::HideControls);
}

void ArenaDirector::Awake() {
    StageDirector::Awake();
    // A rig short of a wall fails where the walls are first used, not here.
    if (arena.leftWall && arena.rightWall) middleX = arena.MiddleX();
}

void ArenaDirector::FindBeforeHero() {
    // The checked at() refuses a table with more sections than the four anchors.
    for (std::size_t i = 0; i < stage.sections.size(); ++i) anchors.at(i) = LookUp(stage.sections[i].anchor);
}

void ArenaDirector::OpenArena() {
    arena.Set(stage.opening);
    if (stageState->deviceClass == DeviceClass::PhoneNotch)
        cameraController->Translate(kRight * stage.notchCameraShift, Space::World);
}

void ArenaDirector::Update() {
    WidenCamera();
    RunSections();
}

void ArenaDirector::RunSections() {
    RunSection(kSectionA);
    // A is not triggered here; it runs once its active flag is set from elsewhere. As A was
    // stepped just above, B can start in the very frame A ends. B and C are triggered without a
    // size check, so the table needs at least three sections.
    if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
    RunSection(kSectionB);
    if (!sections[kSectionB].active) Trigger(kSectionC);
    RunSection(kSectionC);
    if (stage.sections.size() > kSectionD) {
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionD);
        RunSection(kSectionD);
    }
    WatchExit(stage.outroX);
}

void ArenaDirector::Trigger(Section section) {
    SectionState& state = sections[section];
    // A hero exactly level with the anchor starts the section. While D runs, nothing else can be
    // triggered.
    if (state.active || !state.setupPending || sections[kSectionD].active || HeroX() < anchors[section]->Position().x)
        return;
    state.active = true;
}

void ArenaDirector::RunSectionsAB() {
    // Unlike RunSections, this starts A by the hero's position too, and it leaves the exit and the
    // camera's widening to the caller.
    if (!sections[kSectionB].active) Trigger(kSectionA);
    RunSection(kSectionA);
    if (!sections[kSectionA].active) Trigger(kSectionB);
    RunSection(kSectionB);
}

void ArenaDirector::RunSectionsABC() {
    if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionA);
    RunSection(kSectionA);
    if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
    RunSection(kSectionB);
    if (!sections[kSectionB].active) Trigger(kSectionC);
    RunSection(kSectionC);
}

void ArenaDirector::RunSection(Section section) {
    SectionState& state = sections[section];
    if (!state.active) return;
    const ArenaSection& plan = stage.sections[section];
    if (!plan.closedByItsStage) {
        // A widening left on would pull the limits back out to its old targets after the walls
        // close.
        if (stage.holdsViewWhileFighting || state.setupPending) arena.StopWidening();
        // Closing comes before spawning, so the first enemies already use the new walls and
        // middle. A section with closedByItsStage needs its stage to call CloseWalls, as that is
        // what clears setupPending; otherwise it could be triggered again after its end.
        if (state.setupPending) CloseWalls(section);
    }
    SpawnTurn(section, plan);
    if (HeldBack(section) || !Beaten(section)) return;

    using End = ArenaSection::End;
    state.active = false;
    // Both ClearedFinal and Exit open the clearedFinal layout; Exit also arms the exit.
    if (plan.end != End::Nothing) SectionCleared(plan.end == End::Cleared ? stage.cleared : stage.clearedFinal);
    if (plan.end == End::Exit) exitArmed = true;
}

bool ArenaDirector::Beaten(Section section) const {
    const ArenaSection& plan = stage.sections[section];
    return IsBeaten(plan.wave) && IsBeaten(plan.alongside);
}

void ArenaDirector::SpawnTurn(Section section, const ArenaSection& plan) {
    // SpawnTick is called first so that the clock runs even while the section is held back. Both
    // waves share this clock, set by the main wave's interval.
    if (!SpawnTick(plan.wave.interval) || HeldBack(section)) return;
    if (HasRoom(plan.wave)) SpawnFor(plan);
    if (HasRoom(plan.alongside)) SpawnAlongside(plan);
}

void ArenaDirector::CloseWalls(Section section) {
    const ArenaSection& plan = stage.sections[section];
    arena.Enclose(*anchors[section], plan.reach, Arena::kNotchLeftInset, plan.narrowWalls);
    // Must follow Enclose, which moves the walls. With kUsualReach the middle lies about 0.262
    // right of the anchor, so a hero who has just reached the anchor meets the first enemies at
    // the right wall.
    middleX = arena.MiddleX();
    sections[section].setupPending = false;
    if (plan.startSound) AudioController::Play(plan.startSound);
    OnSectionClosed(section);
}

void ArenaDirector::RequireStagePrefabs() const {
    RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB});
    RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
}

void ArenaDirector::Spawn(float commonShare) const { Spawn(commonShare, enemyPrefabA, enemyPrefabB); }

Ref<GameObject> ArenaDirector::Spawn(float commonShare, PrefabName common, PrefabName rare) const {
    // With a share of 0.7, a draw of 0.69 gives the common enemy and 0.7 the rare one. A share of
    // 1 skips the draw, so the rare one cannot come up.
    const bool isCommon = commonShare >= 1 || Random::Value() < commonShare;
    const PrefabName enemy = isCommon ? common : rare;
    CheckAtSpawn(pool::UnitPool, enemy);
    return arena.SpawnAtFarWall(enemy, HeroX(), middleX);
}

void ArenaDirector::SectionCleared(const ArenaLayouts& layouts) {
    holdFlags[0] = false;
    ShowWayOn(goSignB);
    // The walls move now, but the limits start to follow in a later WidenCamera, since Update
    // widens before it runs the sections.
    arena.Open(layouts);
}

}  // namespace cinder
