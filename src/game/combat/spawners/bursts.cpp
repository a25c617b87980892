#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

// Spawners that put on one show per life.
namespace cinder {
namespace {

/// Crystals that grow out of the ground, and break into pieces.
class CrystalBurst : public Script {
public:
    static void Describe(ScriptType<CrystalBurst>& type) {
        type.Field("sprite", &CrystalBurst::sprite);
        type.Field("looks", &CrystalBurst::looks);
    }

protected:
    void SetUp(ClipName clip, float speed) {
        Get<Animation>()->State(clip).speed = speed;
        FindPieces();
    }

    void Open(ClipName clip) const {
        if (!looks.empty()) sprite->SetSprite(PickOne(looks));
        Get<Animation>()->Play(clip);
    }

    /// Looks up whichever kind of piece it lacks: at the start, and again as a burst opens after a release dropped
    /// them, so a bad name fails before anything shows.
    void FindPieces() {
        static constexpr PrefabName kPieces[] = {prefab::ScatterBPrefab, prefab::ScatterPrefab};
        for (std::size_t kind = 0; kind < 2; ++kind) {
            if (pieces[kind]) continue;
            RequirePrefab(pool::ItemPool, kPieces[kind]);
            pieces[kind] = kPieces[kind];
        }
    }

    /// Large ones up to 0.4 above it, small ones up to 0.3.
    void Scatter(std::size_t kind, int count) {
        for (int i = 0; i < count; ++i)
            lastPieces[kind] = ScatterPiece(pool::ItemPool, pieces[kind], Position(), 0.12f, kind == 0 ? 0.4f : 0.3f);
    }

    void ReleasePieces(bool withPrefabs) {
        lastPieces = {};
        if (withPrefabs) pieces = {};
    }

    static constexpr std::size_t kLarge = 0, kSmall = 1;

private:
    Ref<Sprite> sprite;
    std::vector<SpriteName> looks;
    std::array<PrefabName, 2> pieces;
    std::array<Ref<GameObject>, 2> lastPieces;  ///< The latest of each kind, kept only until a release.
};

/// A timed burst's names: what it tells its cloud and its ground dust, and what spawns the cloud and releases
/// everything.
struct BurstKind {
    Message cloudCue, dustCue, spawnCloud, releaseAll;
};
constexpr BurstKind kItemBurst{msg::SpecialMoveNameB, msg::EffectStartMessage, msg::SpawnBurstSprite,
                               msg::ReleaseReferences},
    kBoneBurst{msg::BoneEffectMessage, msg::GroundFxMessageD, msg::SpawnBoneEffect, msg::ReleaseAll};

/// Breaks by itself after a second.
class TimedBurst final : public CrystalBurst {
public:
    explicit TimedBurst(const BurstKind& kind) : kind(kind) {}

    static void Describe(ScriptType<TimedBurst>& type, const BurstKind& kind) {
        using T = TimedBurst;
        type.Include<CrystalBurst>();
        type.On(msg::Start, [](T& self) {
            self.SetUp(clip::BurstOpenClip, 1.5f);
            self.FindEffects();
            RequirePrefab(pool::StagePool, prefab::BreakEffectPrefab);
        });
        type.On(msg::SpawnedMessage, &T::BurstRoutine);
        type.On(kind.spawnCloud, &T::SpawnCloud);
        type.On(msg::ReleaseSpawned, [](T& self) { self.Release(false); });
        type.On(kind.releaseAll, [](T& self) { self.Release(true); });
    }

private:
    void FindEffects() {
        for (auto [effect, name] :
             {std::pair{&flashPrefab, prefab::FlashEffectPrefab}, {&glowPrefab, prefab::GroundFxPrefab}}) {
            if (*effect) continue;
            RequirePrefab(pool::StagePool, name);
            *effect = name;
        }
    }

    Routine BurstRoutine() {
        FindPieces();
        FindEffects();
        Open(clip::BurstOpenClip);
        flash = Pool(pool::StagePool).Spawn(flashPrefab, Position() + Vector3{0, -0.0258f, 0.0263539f});
        if (flash) flash->SetLocalScale(kOne * 1.2f);
        // Even without a flash: the pool then says it has nothing to take back.
        Pool(pool::StagePool).DespawnAfter(flash, 0.5f);
        glow = SpawnGlow(Position() + kUp * 0.04f, kind.dustCue);
        co_yield Seconds{1};
        SpawnCloud();
        Scatter(kLarge, 4);
        Scatter(kSmall, 4);
        ReturnToPool(Object());
    }

    void SpawnCloud() const {
        SpawnBreakEffect(Position() + Vector3{0, Random::Range(0.068f, 0.15f), 0.044f}, 0.0011f, pool::StagePool,
                         kind.cloudCue);
    }

    /// The cloud's prefab stays.
    void Release(bool withPrefabs) {
        ReleasePieces(true);
        flash = glow = {};
        if (withPrefabs) flashPrefab = glowPrefab = {};
    }

    const BurstKind& kind;
    PrefabName flashPrefab, glowPrefab;
    Ref<GameObject> flash, glow;  ///< The latest, kept only until a release.
};

/// Stands until it is told to shatter.
class RandomAnimSpawner final : public CrystalBurst {
public:
    static void Describe(ScriptType<RandomAnimSpawner>& type) {
        using T = RandomAnimSpawner;
        type.Include<CrystalBurst>();
        type.On(msg::Start, [](T& self) { self.SetUp(clip::RandomBurstClip, 1.3f); });
        type.On(msg::SpawnedMessage, &T::BurstRoutine);
        type.On(msg::Shatter, &T::Shatter);
        type.On(msg::ReleaseSpawned, [](T& self) { self.ReleasePieces(false); });
        type.On(msg::ReleaseAll, [](T& self) { self.ReleasePieces(true); });
    }

private:
    Routine BurstRoutine() {
        FindPieces();
        Open(clip::RandomBurstClip);
        co_yield Seconds{0.01f};
        Scatter(kSmall, 3);
    }

    // It leaves first and throws from where it stood, so a missing pool cannot keep it standing.
    void Shatter() {
        ReturnToPool(Object());
        Scatter(kLarge, 4);
        Scatter(kSmall, 4);
    }
};

/// Marks a spot for a second, then has a boulder fall on it from one side.
class CoroutineSpawner final : public Script {
public:
    static void Describe(ScriptType<CoroutineSpawner>& type) {
        type.On(msg::SpawnedMessage, &CoroutineSpawner::PopRoutine);
    }

private:
    Routine PopRoutine() {
        RequirePrefab(pool::EffectPool, prefab::PopUpEffectPrefab);
        co_yield Seconds{1};
        const float side = RandomSign();
        if (const auto boulder =
                Pool(pool::EffectPool).Spawn(prefab::PopUpEffectPrefab, Position() + Vector3{0.23f * side, 0.8f, 0})) {
            boulder->Send(side > 0 ? msg::DriftLeft : msg::DriftRight);
            boulder->SetScaleX(-side);
        }
        ReturnToPool(Object());
    }
};

/// An explosion point: each `Burst` drives its linked effect, shakes the camera, flashes and throws ten pieces.
class RandomPoolSpawner final : public Script {
public:
    static void Describe(ScriptType<RandomPoolSpawner>& type) {
        type.Field("linkedEffect", &RandomPoolSpawner::linkedEffect);
        type.On(msg::Awake, [](RandomPoolSpawner& self) { self.camera = Require<CameraController>(tag::CameraTag); });
        type.On(msg::Start, [](RandomPoolSpawner&) {
            for (PrefabName flash : {prefab::BurstFlashA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, flash);
            for (PrefabName piece : kDebris) RequirePrefab(pool::EffectPool, piece);
        });
        type.On(msg::Burst, &RandomPoolSpawner::Burst);
    }

private:
    static constexpr PrefabName kDebris[] = {prefab::BurstDebris01, prefab::BurstDebris02, prefab::BurstDebris03,
                                             prefab::BurstDebris04, prefab::BurstDebris05, prefab::BurstDebris06,
                                             prefab::BurstDebris07, prefab::BurstDebris08, prefab::BurstDebris09,
                                             prefab::BurstDebris10};

    void Burst() const {
        linkedEffect->Send(msg::BeginBurst);
        RandomCameraShake(*camera);
        linkedEffect->Send(msg::EndBurst);
        const Vector3 flash = Position() + kUp * 0.1f;
        SpawnFor(0.4166667f, pool::StagePool, prefab::BurstFlashA, flash);
        SpawnFor(0.16f, pool::StagePool, prefab::HitEffectPrefabB, flash);
        for (PrefabName piece : kDebris)
            Pool(pool::EffectPool).Spawn(piece, Position() + kRight * Random::Range(-0.1f, 0.1f));
    }

    Ref<GameObject> linkedEffect;
    Ref<CameraController> camera;
};

}  // namespace

void RegisterBursts(ScriptRegistry& registry) {
    registry.Add<TimedBurst, kItemBurst>("VolleySpawnerB");
    registry.Add<TimedBurst, kBoneBurst>("VolleySpawnerC");
    registry.Add<RandomAnimSpawner, CoroutineSpawner, RandomPoolSpawner>();
}

}  // namespace cinder
