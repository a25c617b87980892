/*
 * Supplies the shared steps from which a stage's director is built, from waking to leaving the
 * scene. Waking reads the stage state and saved progress, finds the rig and makes the hero; the
 * intro, camera and wave helpers then work on those references. Wave checks read the enemy counts
 * in the stage state and share one spawn timer. Leaving is driven by cues: the exit watch starts
 * the outro, the outro starts the clear, and a clear or a loss ends in a scene load. A flag in the
 * stage's facts decides whether a missing object stops the stage at once or is left empty until
 * used.
 */
#include "game/directors/stage_director.h"

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kPlayFollowSpeed = 5, kFarRight = 99;
/// From the fade's start to the last look at the scene; the screen is dark by then.
constexpr float kFadeWait = 0.3f;

// Catches what derives from std::exception and logs it, so a clear whose save fails still goes on
// to load the next scene. Anything else thrown passes through.
void TrySave(const std::function<void()>& save) {
    try {
        save();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

}  // namespace

void StageDirector::Describe(ScriptType<StageDirector>& type) {
    type.Field("nextScene", &StageDirector::nextScene);
    type.Field("goSignA", &StageDirector::goSignA);
    type.Field("goSignB", &StageDirector::goSignB);
    type.Field("sceneExitTarget", &StageDirector::sceneExitTarget);
    type.Field("cutscene", &StageDirector::cutscene);
    type.On(msg::Awake, &StageDirector::Awake);
    type.On(msg::StageClear, &StageDirector::ClearRoutine);
    type.On(msg::StageFail, &StageDirector::FailRoutine);
    type.On(msg::PlacePlayer, &StageDirector::PlacePlayer);
    type.Field("eventFlag", &StageDirector::eventFlag);
    type.Field("ended", &StageDirector::ended);
}

// The order matters: FindRig reads the device class and MakeHero the chosen hero's index, both
// from the stage state found first. The hero comes last, so a failed lookup stops the wake before
// he is in the scene.
void StageDirector::Awake() {
    FindState();
    FindRig();
    FindBeforeHero();
    MakeHero();
}

void StageDirector::FindState() {
    stageState = StageState::Find();
    // Read as the scene wakes, before anything in it can have saved. A missing key reads as no progress: a save that
    // lacks it, as a first launch's does, would otherwise stop the intro and the stage would never start.
    progress = SaveApi::LoadOr(save::stageProgress, 0);
    if (facts.leavesMissingEmpty) audioController = FindWithTag<AudioController>(tag::AudioControllerTag);
    LookFor(facts.wake);
}

void StageDirector::FindRig() {
    const bool required = !facts.leavesMissingEmpty;
    cameraController = required ? CameraController::Find() : FindWithTag<CameraController>(tag::CameraTag);
    controls = required ? Require(tag::HudControlsTag) : FindWithTag(tag::HudControlsTag);
    if (facts.hasArena) arena.FindParts(stageState->deviceClass, required);
}

Ref<GameObject> StageDirector::LookUp(ObjectName name) const {
    return facts.leavesMissingEmpty ? Find(name) : Require(name);
}

// Kept as made rather than found again by tag as the intro begins: it is the same object, and nothing else tagged
// as the player can stand in for it.
void StageDirector::MakeHero() {
    hero = Instantiate(HeroPrefabName(), facts.heroEntry);
    player = hero->Get<HeroController>();
}

// A stage that does not play the chosen hero gets number 0, whatever the stage state says.
PrefabName StageDirector::HeroPrefabName() const {
    return prefab::HeroPrefab.Numbered(facts.playsChosenHero ? stageState->heroIndex : 0);
}

// Index 0 gives the plain name and index 2 the name numbered 2, unlike HeroPrefabName, which
// numbers the first hero too.
PrefabName StageDirector::ForChosenHero(PlainForFirstHero extra) const {
    const int index = stageState->heroIndex;
    return index == 0 ? extra.prefab : extra.prefab.Numbered(index);
}

void StageDirector::RequireHeroPrefab() const {
    if (!PrefabExists(HeroPrefabName())) throw Error(Concat("there is no prefab '", HeroPrefabName(), "'"));
}

// One generic lambda serves the four kinds a lookup may hold. Prefabs are checked for existence
// and objects are looked up, but nothing found is kept. The hero's own prefab is singled out
// because it follows playsChosenHero: with hero 2 chosen and that fact off, it is checked under
// number 0, while other prefabs are checked under number 2.
void StageDirector::LookFor(std::span<const WakeLookup> lookups) const {
    const auto find = [this]<typename Name>(Name name) {
        if constexpr (std::is_same_v<Name, PrefabName> || std::is_same_v<Name, PlainForFirstHero>) {
            PrefabName made;
            if constexpr (std::is_same_v<Name, PlainForFirstHero>)
                made = ForChosenHero(name);
            else
                made = name == kHeroPrefab ? HeroPrefabName() : name.Numbered(stageState->heroIndex);
            if (!PrefabExists(made)) throw Error(Concat("there is no prefab '", made, "'"));
        } else {
            Require(name);
        }
    };
    for (const WakeLookup& lookup : lookups) std::visit(find, lookup);
}

// The setting is tested before the audio, so a stage whose audio was left empty still runs with
// its music off. UnlessPlaying lets a track already under way continue instead of starting over.
void StageDirector::PlayMusic(SoundId music, Restart restart) const {
    if (stageState->musicSetting != 1) return;
    CheckAudio();
    if (restart == Restart::Always || !AudioController::IsPlaying(music)) AudioController::PlayMusic(music);
}

// The audio calls are static and would not notice an empty reference, so it is thrown here by
// hand. The fact is tested too because stages that require their objects never fill
// audioController.
void StageDirector::CheckAudio() const {
    if (facts.leavesMissingEmpty && !audioController) ThrowEmptyRef(typeid(AudioController*));
}

// The music setting is read afresh for each of the two tracks, so a change during the 31 s decides
// whether the second one plays.
Routine StageDirector::ThemeThenMusicRoutine(SoundId music, SoundId theme) const {
    PlayMusic(theme);
    co_yield Seconds{31};
    PlayMusic(music);
}

void StageDirector::PlayAmbience(SoundId ambience, Restart restart) const {
    if (stageState->soundSetting != 1) return;
    CheckAudio();
    if (restart == Restart::Always || !AudioController::IsPlaying(ambience)) AudioController::PlayAmbience(ambience);
}

// The pool is looked up for the check alone, and so even when the list of prefabs is empty.
void StageDirector::RequirePrefabs(PoolName pool, std::initializer_list<PrefabName> prefabs) {
    Pool(pool);
    for (PrefabName name : prefabs) RequirePrefab(pool, name);
}

void StageDirector::FindPools(std::initializer_list<PoolName> pools) {
    for (PoolName pool : pools) Pool(pool);
}

void StageDirector::CheckAtSpawn(PoolName pool, PrefabName prefab) const {
    if (facts.leavesMissingEmpty) RequirePrefab(pool, prefab);
}

void StageDirector::PlacePlayer() const {
    hero->Send(msg::WalkToMessage, facts.firstStop);
    hero->Send(msg::FaceOnArrivalMessage, false);
}

// The sense is reversed: off means the layout component is disabled.
void StageDirector::KeepHeroOffTheFloor(bool off) const { hero->Get<StageLayout>()->SetEnabled(!off); }

Routine StageDirector::StepOnRoutine() const {
    PlayUiClipB();
    co_yield Seconds{0.4f};
    PlacePlayer();
    hero->Send(msg::IntroWalkMessage);
}

Routine StageDirector::HandOverRoutine() const {
    hero->Send(msg::IntroWalkEndMessage);
    hero->Send(msg::UnlockInputMessage);
    cameraController->follow = true;
    PlayUiClipA();
    co_yield Seconds{0.5f};
    ShowControls();
}

// Ends 0.8 s after it starts, with the hero's input still locked and the controls not shown; the
// stage must hand these over itself, for instance through GiveControl.
Routine StageDirector::WalkInRoutine() const {
    co_yield StepOnRoutine();
    co_yield Seconds{0.4f};
    hero->Send(msg::IntroWalkEndMessage);
    PlayUiClipA();
}

// The exchange clears the flag as it reads it, so this can be called each frame and acts once.
// HandOverRoutine does not touch the flag, so a later first call here still returns true.
bool StageDirector::GiveControl() {
    if (!std::exchange(controlPending, false)) return false;
    hero->Send(msg::UnlockInputMessage);
    ShowControls();
    return true;
}

void StageDirector::ShowControls() const { controls->Send(msg::ShowControlsMessage); }
void StageDirector::HideControls() const { controls->Send(msg::HideControlsMessage); }
void StageDirector::ShowControlsRequired() const { controls->SendRequired(msg::ShowControlsMessage); }
void StageDirector::HideControlsRequired() const { controls->SendRequired(msg::HideControlsMessage); }
void StageDirector::PlayUiClipA() const { cameraController->PlayUiClipA(); }
void StageDirector::PlayUiClipB() const { cameraController->PlayUiClipB(); }
void StageDirector::PlayCutscene() const { Replay(*cutscene); }
void StageDirector::StopCutscene() const { cutscene->Stop(); }

void StageDirector::Replay(CutsceneSequence& sequence) {
    sequence.Stop();
    sequence.Play();
}

namespace {

/// Halts an actor whose run was cut short.
class HaltUnlessDone {
public:
    explicit HaltUnlessDone(Ref<CutsceneSequence> actor) : actor(std::move(actor)) {}
    HaltUnlessDone(const HaltUnlessDone&) = delete;
    HaltUnlessDone& operator=(const HaltUnlessDone&) = delete;
    // Runs when the routine's frame is destroyed, whether it finished or was cut short. After a
    // normal finish the actor is no longer playing and nothing happens.
    ~HaltUnlessDone() {
        if (actor && actor->IsPlaying()) actor->Pause();
    }

private:
    Ref<CutsceneSequence> actor;
};

}  // namespace

RunHandle StageDirector::PlayHere(Ref<CutsceneSequence> actor) { return StartRoutine(ActorRoutine(actor)); }

Routine StageDirector::ActorRoutine(Ref<CutsceneSequence> actor) {
    // Must stand before the replay, so that the guard is in place from the first frame the actor
    // plays.
    const HaltUnlessDone halt{actor};
    Replay(*actor);
    while (actor->IsPlaying()) co_yield kNextFrame;
}

void StageDirector::FollowTarget(Ref<GameObject> target, std::optional<float> speed) const {
    cameraController->clampToLimits = cameraController->lookAheadOn = false;
    if (speed) cameraController->followSpeed = *speed;
    cameraController->target = target;
}

// Undoes FollowTarget in two steps. The camera turns back to the hero at the speed it had, and a
// second later takes the play speed: after a shot at speed 2 it returns at 2, then follows at 5.
Routine StageDirector::CameraReleaseRoutine() const {
    cameraController->target = hero;
    cameraController->clampToLimits = cameraController->lookAheadOn = true;
    co_yield Seconds{1};
    cameraController->followSpeed = kPlayFollowSpeed;
}

EnemyGroup& StageDirector::Enemies() const { return stageState->groupA; }

bool StageDirector::SpawnTick(float interval) {
    spawnTimer += Time::Delta();
    if (spawnTimer < interval) return false;
    spawnTimer = 0;
    return true;
}

// The tick must come first: it advances the timer even while the wave is full. The other way
// round, the clock would stand still until there was room.
bool StageDirector::SpawnDue(const Wave& wave) { return SpawnTick(wave.interval) && HasRoom(wave); }

// With a quota of 10, an alive limit of 3 and a top-up from 2: one spawned gives false, five
// spawned with two alive gives true, ten spawned gives false. The counts are read here, not
// raised.
bool StageDirector::HasRoom(const Wave& wave) const {
    const EnemyGroup& enemies = stageState->Group(wave.group);
    return enemies.spawnedCount >= wave.topUpFrom && enemies.spawnedCount < wave.quota &&
           enemies.aliveCount < wave.aliveLimit;
}

// Spawned is tested as well as killed, and a quota of 0 is beaten at once. ShowWayOn zeroes these
// counts, so ask before calling it.
bool StageDirector::IsBeaten(const Wave& wave) const {
    const EnemyGroup& enemies = stageState->Group(wave.group);
    return enemies.spawnedCount >= wave.quota && enemies.killedCount >= wave.quota;
}

void StageDirector::WidenCamera() { arena.Widen(player->moveVector.x != 0); }

void StageDirector::ShowWayOn(Ref<GameObject> beckoning) const {
    beckoning->Get<Renderer>()->SetEnabled(true);
    (beckoning == goSignA ? goSignB : goSignA)->Get<Renderer>()->SetEnabled(true);
    beckoning->Send(msg::GoSignMessage);
    // The next section's wave checks must start from zero, or the old kills would count towards
    // its quota. The alive count is left alone.
    Enemies().spawnedCount = Enemies().killedCount = 0;
    if (!facts.clearsBothGroups) return;
    for (EnemyGroup* group : {&stageState->groupA, &stageState->groupB}) group->spawnedCount = group->killedCount = 0;
}

// Meant for repeated calls: disarming after the start keeps a hero who stays past the exit from
// starting a second outro. The stage must arm it again for another.
void StageDirector::WatchExit(float x) {
    if (!exitArmed || HeroX() < arena.Reachable(x)) return;
    StartRoutine(msg::StartOutro);
    exitArmed = false;
}

// The clear follows after walkOutTime whether or not the hero has arrived. The default target at x
// 99 serves as a direction to walk in, not a place he must reach within the second.
Routine StageDirector::OutroRoutine() {
    if (facts.walkOutHideRequired)
        HideControlsRequired();
    else
        HideControls();
    if (facts.outroCue) hero->Send(facts.outroCue);
    hero->Send(msg::LockInputMessage);
    hero->Send(msg::WalkToMessage, facts.walkOutTo.value_or(Vector3{kFarRight, kGroundY, hero->Position().z}));
    if (facts.walkOutKeepsFacing) hero->Send(msg::FaceOnArrivalMessage, false);
    if (facts.exitRuns) hero->Send(msg::ExitWalkMessage);
    co_yield Seconds{facts.walkOutTime};
    StartRoutine(msg::StageClear);
}

void StageDirector::SaveOrLog(SaveKey key, int value) {
    TrySave([&] { SaveApi::Save(key, value); });
}

void StageDirector::SaveNextScene(SceneName scene) {
    TrySave([&] { SaveApi::Save(save::nextSceneKey, std::string(scene.Text())); });
}

void StageDirector::SaveTogetherOrLog(const std::function<void()>& change) {
    TrySave([&] { SaveApi::SaveTogether(change); });
}

// Progress never goes backwards: clearing stage 41 with 41 saved writes 42, while replaying it
// with 45 saved writes nothing. The comparison uses the value read at waking.
void StageDirector::SaveProgress() const {
    if (facts.savesProgress && progress <= facts.number) SaveOrLog(save::stageProgress, facts.number + 1);
}

void StageDirector::FadeOut() const { sceneExitTarget->Send(msg::SceneExitMessage); }

// The stage pool is emptied after the fade's wait, so its objects do not vanish in plain sight.
Routine StageDirector::LeaveRoutine(SceneName scene) const {
    co_yield Seconds{kFadeWait};
    if (facts.emptiesStagePool) Pool(pool::StagePool).DespawnAll();
    co_yield Seconds{0.1f};
    Scenes::Load(scene);
}

// The next scene is not loaded directly: its name is saved and the loading scene is opened.
// Progress and name go into one grouped save, so they belong to the same change. No wait lies
// between the save and the fade; savesBeforeFade only settles which goes first.
Routine StageDirector::ClearRoutine() {
    ended = true;
    if (facts.clearPause > 0) co_yield Seconds{facts.clearPause};
    if (facts.clearMusicFade > 0 && stageState->musicSetting == 1) AudioController::StopMusic(facts.clearMusicFade);
    if (!facts.savesBeforeFade) FadeOut();
    SaveTogetherOrLog([this] {
        SaveProgress();
        SaveNextScene(nextScene);
    });
    if (facts.savesBeforeFade) FadeOut();
    co_yield LeaveRoutine(scene::LoadingScene);
}

// A loss saves nothing and skips the loading scene: it opens restartScene if one is given, or else
// the current scene again.
Routine StageDirector::FailRoutine() {
    ended = true;
    if (facts.failPause > 0) co_yield Seconds{facts.failPause};
    FadeOut();
    co_yield LeaveRoutine(facts.restartScene ? facts.restartScene : Scenes::Current());
}

void StageDirector::FailForTheFallen() { StartRoutine(msg::StageFail); }

}  // namespace cinder
