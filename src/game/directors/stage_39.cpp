#include <array>
#include <optional>

#include "game/directors/prelude.h"
#include "game/directors/rampart_director.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"

namespace cinder {
namespace {

using End = ArenaSection::End;
constexpr EnemyGroupId A = EnemyGroupId::A, C = EnemyGroupId::C;

// What a section asks before it ends; the wraith's fights also wait for its defeat.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {12, 0}, 1, End::Cleared, {}, {2, 0, 0, 0, C}},
    {object::SectionAnchorNameB, kUsualReach, {20, 0}, 1, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {20, 0}, 1, End::ClearedFinal, {}, {3, 0, 0, 0, C}},
    {object::SectionAnchorNameD, kUsualReach, {20, 0}, 1, End::Exit},
};
constexpr ArenaStage kStage{
    .facts = {.number = 39, .clearsBothGroups = true, .wake = kUsualWake},
    .sections = kSections,
    .outroX = 1.56f,  // past the last anchor
};

enum class Spawner { None, SideA, SideB, NearA, NearB };
/// One test of a spawn turn: who comes while the wave has room. The room for the living may be counted in another
/// group than the wave's.
struct SpawnCheck {
    Spawner spawner = Spawner::None;
    Wave wave{0, 0};
    std::optional<EnemyGroupId> aliveOf{};
};
struct Fight {
    std::array<SpawnCheck, 3> checks;  ///< In the order a turn tries them.
    bool wraith = false;               ///< The wraith rises once four have fallen; the fight waits for its defeat.
};
constexpr Fight kFights[] = {
    {{{{Spawner::NearB, {12, 4}}, {Spawner::SideB, {2, 1, 0, 0, C}}}}},
    {{{{Spawner::NearA, {20, 3}}}}, true},
    // The brute comes only while no fighter stands.
    {{{{Spawner::SideA, {12, 4}}, {Spawner::NearB, {20, 3, 0, 12}}, {Spawner::SideB, {3, 1, 0, 0, C}, A}}}},
    {{{{Spawner::NearA, {20, 3}}}}, true},
};
constexpr int kWraithAfter = 4;
constexpr float kNearSpreadA = 0.6f, kNearSpreadB = 0.45f;
constexpr float kTargetFollowSpeed39 = 4;

/// Stage 39: along the ramparts of the observatory, where the ink wraith rises twice among the swordsmen.
class StageDirector39 final : public RampartDirector {
public:
    StageDirector39() : RampartDirector(kStage, true) {}

    static void Describe(ScriptType<StageDirector39>& type) {
        using Self = StageDirector39;
        type.Include<RampartDirector>();
        // Its own four spawns.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC}) type.Forget(none);
        type.Field("nearPrefabA", &Self::nearPrefabA);
        type.Field("nearPrefabB", &Self::nearPrefabB);
        type.Field("cameraEventTarget", &Self::cameraEventTarget);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::UnitDefeatedMessage, [](Self& self) { ++self.sceneEventCount; });
        type.On(msg::FollowTargetB, &Self::FollowTargetB);
    }

private:
    Routine IntroRoutine() {
        // A scene short of a fighter stops here, not silently at a fight that can never end.
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB, nearPrefabA, nearPrefabB});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenRamparts();
        PlayMusic(sound::Stage38Music, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{1.6f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        cameraController->follow = true;
        co_yield Seconds{0.4f};
        ShowControls();
    }

    void Update() {
        WidenCamera();
        RunSectionsABC();
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionD);
        RunSection(kSectionD);
        WatchWalkOff();
    }

    void SpawnTurn(Section section, const ArenaSection&) override {
        if (!SpawnTurnDue()) return;
        const Fight& fight = kFights[section];
        for (const SpawnCheck& check : fight.checks)
            if (check.spawner != Spawner::None && HasRoom(check)) Spawn(check.spawner);
        DrawSpawnInterval();
        if (!fight.wraith || !cameraEventPending || Enemies().killedCount < kWraithAfter) return;
        if (section == kSectionB)
            StartRoutine(CameraEventRoutine());
        else
            cameraEventTarget->SendRequired(msg::Enter);
        cameraEventPending = false;
    }

    bool HasRoom(const SpawnCheck& check) const {
        const EnemyGroup& wave = stageState->Group(check.wave.group);
        return wave.spawnedCount >= check.wave.topUpFrom && wave.spawnedCount < check.wave.quota &&
               stageState->Group(check.aliveOf.value_or(check.wave.group)).aliveCount < check.wave.aliveLimit;
    }

    void Spawn(Spawner spawner) {
        switch (spawner) {
            case Spawner::SideA: SpawnSide(enemyPrefabA); break;
            case Spawner::SideB: SpawnSide(enemyPrefabB); break;
            case Spawner::NearA: SpawnNear(nearPrefabA, kNearSpreadA); break;
            case Spawner::NearB: SpawnNear(nearPrefabB, kNearSpreadB); break;
            case Spawner::None: break;
        }
    }

    bool Beaten(Section section) const override {
        return ArenaDirector::Beaten(section) && (!kFights[section].wraith || sceneEventCount >= 1);
    }

    void SectionCleared(const ArenaLayouts& layouts) override {
        RampartDirector::SectionCleared(layouts);
        sceneEventCount = 0;
        cameraEventPending = true;
    }

    /// The floor shakes, the wraith rises beside the hero, and the camera looks on within the walls.
    Routine CameraEventRoutine() {
        cameraController->ShakeClipE();
        co_yield Seconds{1};
        hero->Send(msg::CueMessageA);
        cameraEventTarget->SendRequired(msg::Enter);
        co_yield Seconds{1.5f};
        FollowTargetB();
        co_yield Seconds{0.2f};
        hero->Send(msg::ActionRoutine33);
        co_yield Seconds{0.2f};
        ReleaseCamera();
    }

    void FollowTargetB() const {
        FollowTarget(cameraTargetB, kTargetFollowSpeed39);
        cameraController->clampToLimits = true;
    }

    PrefabName nearPrefabA, nearPrefabB;
    Ref<GameObject> cameraEventTarget;
    int sceneEventCount = 0;
    bool cameraEventPending = true;
};

}  // namespace

void RegisterStage39(ScriptRegistry& registry) { registry.Add<StageDirector39>(); }

}  // namespace cinder
