#include <limits>
#include <utility>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/layers.h"
#include "game/names/stage_props.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// The minions' gates pour out until their cabinet is broken: their quota is never met.
constexpr int kEndless = std::numeric_limits<int>::max();
constexpr Wave kMinions{kEndless, 4, 1, 0, EnemyGroupId::B};

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, kMinions, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {15, 4}, 0.5f, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, kMinions, 0.25f, End::ClearedFinal, {}, {8, 3, 1}},
    {object::SectionAnchorNameD, kUsualReach, {15, 3}, 0.25f, End::Exit},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.25f, 6.94f}, {0.407f, 6.783f});
constexpr ArenaStage kStage{
    .facts = {.number = 18, .wake = kUsualWake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 7.42f,
};

// The track follows the hero wherever he walks, a tile at a time and without a margin.
constexpr float kEverywhere = std::numeric_limits<float>::infinity();
constexpr LeapfrogTiles kTiles{{-kEverywhere, kEverywhere}, 2.6661625f, 0};
constexpr float kMistSpeed = 0.25f, kFigureSpeed = 1.2f;

/// Stage 18: over the moor at dusk. Two cabinets pour out tin soldiers until they are broken, and two fights of the
/// ink crews lie between them.
class StageDirector18 final : public ArenaDirector {
public:
    StageDirector18() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector18>& type) {
        using Self = StageDirector18;
        type.Include<ArenaDirector>();
        // Its fights spawn by their own calls, and it has no second camera target.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::FollowTargetB}) type.Forget(none);
        type.Field("minionPrefab", &Self::minionPrefab);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.Field("introProp", &Self::introProp);
        type.Field("sceneFigure", &Self::sceneFigure);
        type.Field("spawnPointA", &Self::spawnPointA);
        type.Field("spawnPointB", &Self::spawnPointB);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        for (Message arrived : {msg::ResumeAfterIntroWalk, msg::WalkArrivedMessage})
            type.On(arrived, &Self::ResumeAfterIntroWalk);
        // A broken cabinet shuts its gate, told by the prop's own name or as a spawner's; so may a call by name.
        for (Message shut : {msg::HitCountPropBrokenMessage, msg::SpawnerDestroyedMessage, msg::StopSpawning})
            type.On(shut, [](Self& self) { self.spawning = false; });
    }

private:
    Routine IntroRoutine() {
        sceneFigure->State(clip::HeroClipB).speed = kFigureSpeed;
        RequirePrefabs(pool::UnitPool, {enemyPrefabB, enemyPrefabA, minionPrefab});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenArena();
        PlayMusic(sound::BattleMusicB);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        co_yield Seconds{0.4f};
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{1.7f};
        PlacePlayer();
        cameraController->follow = true;
        co_yield Seconds{1};
        PlayUiClipA();
    }

    /// The player is given the hero once the walk-in arrives, and only then.
    void ResumeAfterIntroWalk() {
        if (!std::exchange(introWalkPending, false)) return;
        introPropMoving = false;
        introProp->SetActiveRecursively(false);
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        controls->Send(msg::ShowControlsMessage);
    }

    void Update() {
        if (introPropMoving) introProp->Translate(kRight * (kMistSpeed * Time::Delta()));
        // Here the first fight, too, waits for the hero to walk up to it.
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionA);
        ArenaDirector::Update();
        kTiles.Follow(HeroX(), *groundTileA, *groundTileB);
    }

    /// A gate's cabinet can be struck only once its fight begins, and it opens the flow anew.
    void OnSectionClosed(Section section) override {
        if (section != kSectionA && section != kSectionC) return;
        spawning = true;
        (section == kSectionA ? spawnPointA : spawnPointB)->SetLayer(layer::kProp);
    }

    /// A gate ends once its cabinet is broken and its last minion is down; the third fight also needs its crews.
    bool Beaten(Section section) const override {
        if (section != kSectionA && section != kSectionC) return ArenaDirector::Beaten(section);
        const bool gateShut = !spawning && stageState->groupB.aliveCount <= 0;
        return gateShut && (section == kSectionA || IsBeaten(kSections[kSectionC].alongside));
    }

    void SpawnFor(const ArenaSection& plan) override {
        if (&plan == &kSections[kSectionA]) return SpawnMinion(*spawnPointA);
        if (&plan == &kSections[kSectionC]) return SpawnMinion(*spawnPointB);
        if (&plan == &kSections[kSectionB]) return SpawnEven();
        SpawnWeighted();
    }

    void SpawnAlongside(const ArenaSection&) override { SpawnWeighted(); }

    void SpawnMinion(const GameObject& point) {
        if (!spawning) return;
        const Vector3 at = point.Position();
        lastMinion = Pool(pool::UnitPool).Spawn(minionPrefab, {at.x, kGroundY, at.z});
    }

    /// The common crew at either end of the draw, the rare one between.
    void SpawnEven() {
        const float r = Random::Value();
        lastSpawnedAlt = arena.SpawnAtFarWall(r < 0.25f || r >= 0.75f ? enemyPrefabA : enemyPrefabB, HeroX(), middleX);
    }

    void SpawnWeighted() {
        const bool common = Random::Value() < 0.25f;
        (common ? lastSpawnedAlt : lastSpawned) =
            arena.SpawnAtFarWall(common ? enemyPrefabA : enemyPrefabB, HeroX(), middleX);
    }

    PrefabName minionPrefab;
    Ref<GameObject> groundTileA, groundTileB, introProp, spawnPointA, spawnPointB;
    Ref<GameObject> lastSpawned, lastSpawnedAlt, lastMinion;
    Ref<BoneAnimation> sceneFigure;
    bool spawning = false, introPropMoving = true, introWalkPending = true;
};

}  // namespace

void RegisterStage18(ScriptRegistry& registry) { registry.Add<StageDirector18>(); }

}  // namespace cinder
