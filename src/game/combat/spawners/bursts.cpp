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
    void Open(ClipName clip, float speed) const {
        if (!looks.empty()) sprite->SetSprite(PickOne(looks));
        Get<Animation>()->State(clip).speed = speed;
        Get<Animation>()->Play(clip);
    }

    static constexpr PrefabName kPieces[] = {prefab::ScatterBPrefab, prefab::ScatterPrefab};

    /// Each burst looks up its pieces as it opens, so a bad name fails before anything shows.
    static void FindPieces() {
        for (PrefabName piece : kPieces) RequirePrefab(pool::ItemPool, piece);
    }

private:
    Ref<Sprite> sprite;
    std::vector<SpriteName> looks;
};

/// Breaks by itself after a second. `cloudCue` is what it tells the cloud it breaks into.
class TimedBurst final : public CrystalBurst {
public:
    explicit TimedBurst(const Message& cloudCue) : cloudCue(cloudCue) {}

    static void Describe(ScriptType<TimedBurst>& type) {
        type.Include<CrystalBurst>();
        type.On(msg::Start, [](TimedBurst&) { RequirePrefab(pool::StagePool, prefab::BreakEffectPrefab); });
        type.On(msg::SpawnedMessage, &TimedBurst::BurstRoutine);
    }

private:
    Routine BurstRoutine() {
        FindPieces();
        for (PrefabName effect : {prefab::FlashEffectPrefab, prefab::GroundFxPrefab})
            RequirePrefab(pool::StagePool, effect);
        Open(clip::BurstOpenClip, 1.5f);
        if (const auto dust = SpawnFor(0.5f, pool::StagePool, prefab::FlashEffectPrefab,
                                       Position() + Vector3{0, -0.0258f, 0.0263539f}))
            dust->SetLocalScale(kOne * 1.2f);
        SpawnGlow(Position() + kUp * 0.04f, msg::GroundFxMessageD);
        co_yield Seconds{1};
        SpawnBreakEffect(Position() + Vector3{0, Random::Range(0.068f, 0.15f), 0.044f}, 0.0011f, pool::StagePool,
                         cloudCue);
        ScatterCrystals(Position());
        ReturnToPool(Object());
    }

    Message cloudCue;
};

/// Stands until it is told to shatter.
class RandomAnimSpawner final : public CrystalBurst {
public:
    static void Describe(ScriptType<RandomAnimSpawner>& type) {
        type.Include<CrystalBurst>();
        type.On(msg::SpawnedMessage, &RandomAnimSpawner::BurstRoutine);
        type.On(msg::Shatter, &RandomAnimSpawner::Shatter);
    }

private:
    Routine BurstRoutine() {
        FindPieces();
        Open(clip::RandomBurstClip, 1.3f);
        co_yield Seconds{0.01f};
        for (int i = 0; i < 3; ++i) ScatterPiece(pool::ItemPool, prefab::ScatterPrefab, Position(), 0.12f, 0.3f);
    }

    // It leaves first and throws from where it stood, so a missing pool cannot keep it standing.
    void Shatter() const {
        ReturnToPool(Object());
        ScatterCrystals(Position());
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
    registry.Add<TimedBurst, msg::SpecialMoveNameB>("VolleySpawnerB");
    registry.Add<TimedBurst, msg::BoneEffectMessage>("VolleySpawnerC");
    registry.Add<RandomAnimSpawner, CoroutineSpawner, RandomPoolSpawner>();
}

}  // namespace cinder
