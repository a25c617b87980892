#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

#include <optional>
#include <span>
#include <variant>

#include "game/directors/arena.h"
#include "game/names/ground.h"
#include "game/names/scene_objects.h"
#include "game/names/stages.h"
#include "game/stage/enemy_groups.h"
#include "platform/engine/script.h"

namespace cinder {

class AudioController;
class CutsceneSequence;
class HeroController;
class StageState;

/// A prefab made for the chosen hero that the first hero has under its plain name.
struct PlainForFirstHero {
    PrefabName prefab;
};

/// Something a stage looks for as it wakes: a tagged object, one found by name, or a prefab made for the chosen hero
/// and numbered by him; `kHeroPrefab` is his own, made as the wake ends.
using WakeLookup = std::variant<Tag, ObjectName, PrefabName, PlainForFirstHero>;
inline constexpr PrefabName kHeroPrefab = prefab::HeroPrefab;

/// `lists`, one after the other: a stage's own wake order built from the pieces below.
template <std::size_t... N>
constexpr std::array<WakeLookup, (N + ...)> Join(const std::array<WakeLookup, N>&... lists) {
    std::array<WakeLookup, (N + ...)> all{};
    std::size_t at = 0;
    ((std::ranges::copy(lists, all.begin() + at), at += N), ...);
    return all;
}
/// The camera, the controls and the HUD's clips, looked for together by nearly every stage.
inline constexpr auto kControlsWake =
    std::to_array<WakeLookup>({tag::CameraTag, tag::HudControlsTag, tag::UiAnimationTag});
/// The rig's walls and depth limits.
inline constexpr auto kRigLimitsWake = std::to_array<WakeLookup>(
    {object::LeftWallMarker, object::RightWallMarker, object::BackLimitMarker, object::FrontLimitMarker});
/// The rig's two spare markers.
inline constexpr auto kRigSparesWake = std::to_array<WakeLookup>({object::AuxMarkerNameA, object::AuxMarkerNameB});
/// The rig's four section anchors, used or not.
inline constexpr auto kRigAnchorsWake = std::to_array<WakeLookup>(
    {object::SectionAnchorNameA, object::SectionAnchorNameB, object::SectionAnchorNameC, object::SectionAnchorNameD});
/// The rig whole: its limits, its spares and its anchors.
inline constexpr auto kRigWake = Join(kRigLimitsWake, kRigSparesWake, kRigAnchorsWake);

/// What most stages look for as they wake, in this order: the audio, the hero's prefab, the camera, the controls, the
/// HUD's clips, then the rig.
inline constexpr auto kUsualWake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigWake);
/// The usual, then the result panel, for the bosses' stages that end on it.
inline constexpr auto kUsualWakeThenResultPanel = Join(kUsualWake, std::to_array<WakeLookup>({tag::ResultPanelTag}));

/// What differs in how stages begin and end.
struct StageFacts {
    int number;  ///< Clearing it opens the next.
    Vector3 heroEntry{-0.6370365f, kGroundY, -0.2959051f};
    Vector3 firstStop{0.07369385f, kGroundY, -0.2959051f};
    bool emptiesStagePool = true;        ///< On the way out.
    bool savesBeforeFade = false;        ///< A clear saves before the screen starts to darken, not after.
    bool exitRuns = true;                ///< The walk-out also sets the hero running right.
    Message outroCue{};                  ///< Told to the hero as the walk-out begins.
    bool clearsBothGroups = false;       ///< A section's clear starts the counts of groups A and B again.
    std::optional<Vector3> walkOutTo{};  ///< Where the walk-out ends; far right at the hero's depth if not given.
    bool walkOutKeepsFacing = false;     ///< The hero is told not to turn as he arrives.
    bool walkOutHideRequired = true;     ///< So are controls that do not answer the walk-out's hide.
    float walkOutTime = 1;               ///< From the walk-out's start to the clear.
    float clearMusicFade = 0;            ///< A clear first fades the music out over so many seconds; 0 leaves it.
    bool savesProgress = true;           ///< A stage off the campaign's road opens nothing.
    bool playsChosenHero = true;         ///< Otherwise the first hero, whoever was chosen.
    SceneName restartScene{};            ///< Where a loss leads; the stage itself if not given.
    float clearPause = 0;                ///< How long a clear waits before the screen darkens,
    float failPause = 0;                 ///< and a loss.
    bool hasArena = true;                ///< Its walls and spawn depths are looked for as it wakes; a run has none.
    /// Looked for in this order before the hero is made, so that a scene short of one stops there.
    std::span<const WakeLookup> wake{};
    /// What the director looks up and does not find is left empty, to fail where it is first used; such a stage
    /// has no `wake` list.
    bool leavesMissingEmpty = false;
};

/// A quota of enemies and the pace at which they come.
struct Wave {
    int quota;
    int aliveLimit;  ///< One comes only while fewer are alive.
    float interval = 0.3f;
    int topUpFrom = 0;                     ///< None comes until the scene itself has brought this many.
    EnemyGroupId group = EnemyGroupId::A;  ///< Whose counts it fills.
};

/// The toolbox of every stage's director, which stands beside the `StageState`. A stage writes its own intro and
/// `Update` from these steps, and lists the cues it answers.
class StageDirector : public Script {
public:
    /// The scene's references, `Awake`, and the cues `StageClear`, `StageFail` and `PlacePlayer`.
    static void Describe(ScriptType<StageDirector>& type);

protected:
    enum class Restart { Always, UnlessPlaying };

    explicit StageDirector(const StageFacts& facts) : facts(facts) {}

    /// Finds the rig and makes the hero.
    void Awake();
    /// The stage state, the progress as saved, and what the stage's wake looks for.
    void FindState();
    /// The camera, the controls and, as `facts.hasArena` says, the walls and the spawn depths.
    void FindRig();
    /// The object by name; empty if missing and `facts.leavesMissingEmpty`, else a missing one stops the caller.
    Ref<GameObject> LookUp(ObjectName name) const;
    void MakeHero();
    PrefabName ForChosenHero(PlainForFirstHero extra) const;
    /// For a stage that makes something of its own before the hero: stops it there if his prefab is missing.
    void RequireHeroPrefab() const;
    /// What a stage of its own looks up after its wake's list and before its hero.
    virtual void FindBeforeHero() {}
    /// Looks for each in turn; the first that is missing stops the caller.
    void LookFor(std::span<const WakeLookup> lookups) const;
    void PlayMusic(SoundId music, Restart restart = Restart::Always) const;
    void PlayAmbience(SoundId ambience, Restart restart = Restart::Always) const;
    /// The chapter's theme once through, then the stage's own music again. Its length holds with the music off.
    Routine ThemeThenMusicRoutine(SoundId music, SoundId theme = sound::Stage01IntroMusic) const;
    void PlacePlayer() const;
    /// A hero the stage sets down beyond its walls, out of the fight, is kept off the walkable area until let back:
    /// else the walls would pull him at once to the edge of the view.
    void KeepHeroOffTheFloor(bool off) const;
    /// The bars close in, and 0.4 s later the hero is placed and starts his walk on.
    Routine StepOnRoutine() const;
    /// The walk on ends: the hero is unlocked, the camera follows him, the bars open and the controls show.
    Routine HandOverRoutine() const;
    /// The usual opening: the screen's bars close in while the hero walks on, and open again.
    Routine WalkInRoutine() const;
    /// Unlocks the hero and shows the controls, the first time only. Says whether it did.
    bool GiveControl();
    void ShowControls() const;
    void HideControls() const;
    /// As the walk-out hides them: controls that do not answer are reported.
    void ShowControlsRequired() const;
    void HideControlsRequired() const;
    void PlayUiClipA() const;
    void PlayUiClipB() const;
    void PlayCutscene() const;
    void StopCutscene() const;
    /// For a stage whose scenes may raise its event flag: answers `SetEventFlag`. Others do not.
    template <class T>
    static void DescribeEventFlagCue(ScriptType<T>& type) {
        type.On(msg::SetEventFlag, [](T& self) { static_cast<StageDirector&>(self).eventFlag = true; });
    }
    /// For a stage that has a cut-scene to play by cue: answers `PlayCutscene` and `StopCutscene`. Others do not.
    template <class T>
    static void DescribeCutsceneCues(ScriptType<T>& type) {
        type.On(msg::PlayCutscene, &StageDirector::PlayCutscene);
        type.On(msg::StopCutscene, &StageDirector::StopCutscene);
    }
    static void Replay(CutsceneSequence& sequence);
    /// Plays an actor's cut-scene from its start as a run of the stage's own: cut short with the stage, it halts.
    RunHandle PlayHere(Ref<CutsceneSequence> actor);

    /// Frees the camera from its limits and points it at something; without a speed, at the one it has.
    void FollowTarget(Ref<GameObject> target, std::optional<float> speed) const;
    Routine CameraReleaseRoutine() const;

    /// Finds a pool and checks that its prefabs exist, so that a scene short of one stops as the stage begins, not at
    /// its first spawn, and an empty prefab field does not spawn nothing.
    static void RequirePrefabs(PoolName pool, std::initializer_list<PrefabName> prefabs);
    /// For a stage that `facts.leavesMissingEmpty`: a missing pool stops it here, a missing prefab only where it is
    /// first spawned, through `CheckAtSpawn`.
    static void FindPools(std::initializer_list<PoolName> pools);
    /// A prefab not checked as the stage began fails here rather than spawn nothing.
    void CheckAtSpawn(PoolName pool, PrefabName prefab) const;
    float HeroX() const { return hero->Position().x; }
    EnemyGroup& Enemies() const;
    /// Runs the one spawn timer; says whether a turn to spawn has come.
    bool SpawnTick(float interval = 0.3f);
    /// A turn of the spawn timer that finds room for an enemy. A turn that finds no room is lost.
    bool SpawnDue(const Wave& wave);
    /// Whether the wave may bring one more now.
    bool HasRoom(const Wave& wave) const;
    void RestartSpawnClock() { spawnTimer = 0; }
    bool IsBeaten(const Wave& wave) const;
    void WidenCamera();
    /// Lights the beckoning go sign, then the other, has the first beckon, and starts the counts again.
    void ShowWayOn(Ref<GameObject> beckoning) const;

    /// Once the exit is armed and the hero has reached `x`, starts the stage's `StartOutro`.
    void WatchExit(float x);
    /// Walks the hero off to the right, then starts the stage's `StageClear`.
    Routine OutroRoutine();
    void SaveProgress() const;
    /// A save that fails is logged, and the stage goes on. Inside a group it fails the whole group.
    static void SaveOrLog(SaveKey key, int value);
    /// Saves what `change` saves as one change, or logs why it could not.
    static void SaveTogetherOrLog(const std::function<void()>& change);
    static void SaveNextScene(SceneName scene);
    void FadeOut() const;
    Routine LeaveRoutine(SceneName scene) const;
    /// A character played in the hero's place has fallen: the stage is lost, and the retry starts from the health
    /// the run started from.
    void FailForTheFallen();

    const StageFacts& facts;
    Ref<StageState> stageState;
    Ref<CameraController> cameraController;
    Ref<GameObject> hero, controls;
    Ref<HeroController> player;
    Arena arena;
    bool exitArmed = false;

    SceneName nextScene;
    Ref<GameObject> goSignA, goSignB, sceneExitTarget;
    Ref<CutsceneSequence> cutscene;
    bool ended = false;  ///< Set as a clear or a loss begins; kept for the scenes, the directors do not read it.

private:
    PrefabName HeroPrefabName() const;
    /// The audio's first use, for a stage that left it empty.
    void CheckAudio() const;
    static Routine ActorRoutine(Ref<CutsceneSequence> actor);
    Routine ClearRoutine();
    Routine FailRoutine();

    /// Looked for only by a stage that `facts.leavesMissingEmpty`: without it, such a stage stops at its music.
    Ref<AudioController> audioController;
    int progress = 0;  ///< As saved when the stage began.
    float spawnTimer = 0;
    bool controlPending = true;
    bool eventFlag = false;  ///< Raised by a scene's cue; kept for the scenes, the directors do not read it.
};

}  // namespace cinder
