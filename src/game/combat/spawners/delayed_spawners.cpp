/*
 * Both spawners lie idle until msg::SpawnedMessage starts their routine, which waits and then
 * takes other objects from the pools. The first puts itself back in the effect pool as soon as its
 * volley is out. The second never removes itself; it only hides a renderer and shows it again.
 * Neither keeps a timer or flag between uses, so each spawn message runs the whole course from the
 * beginning.
 */
#include "game/combat/common.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// Goes off 0.7 s after it appears: a crater, four chunks thrown up out of it and a burst, mirrored at random.
class ShotVolleySpawner final : public Script {
public:
    static void Describe(ScriptType<ShotVolleySpawner>& type) {
        type.On(msg::Start, [](ShotVolleySpawner&) {
            for (PrefabName piece : {prefab::VolleyGroundPrefab, prefab::VolleyPiecePrefab, prefab::BurstName})
                RequirePrefab(pool::EffectPool, piece);
        });
        type.On(msg::SpawnedMessage, &ShotVolleySpawner::SpawnRoutine);
    }

private:
    static constexpr float kGroundScale = 0.0009809104f, kBurstScale = 0.0008164865f, kColumnY = 0.1849f;

    Routine SpawnRoutine() {
        co_yield Seconds{0.7f};
        FireVolley();
        // FireVolley reads this object's position, so the despawn has to come after it.
        Pool(pool::EffectPool).Despawn(Object());
    }

    void FireVolley() const {
        SpawnPool& effects = Pool(pool::EffectPool);
        const Vector3 at = Position();
        // One flip settles both the side shift and the sign of the crater's scale, so the two
        // agree: at x = 1 the mirrored crater stands at 0.9774843 with a negative scale, the plain
        // one at 1 with a positive scale.
        const bool mirrored = !CoinFlip();
        const float column = mirrored ? at.x - 0.0225157f : at.x;
        const Ref<GameObject> crater =
            effects.Spawn(prefab::VolleyGroundPrefab, {column, kColumnY, at.z - 0.01f}, kTilt);
        crater->SetScaleX(mirrored ? -kGroundScale : kGroundScale);
        // Each chunk is told its weight, then its look.
        static constexpr std::pair<Message, int> kChunks[] = {{msg::PickGravityMedium, 1},
                                                              {msg::PickGravityHeavy, 2},
                                                              {msg::PickGravityHeavy, 2},
                                                              {msg::PickGravityHeavy, 3}};
        // The four chunks start from the same point; only the messages set them apart.
        for (const auto& [weight, look] : kChunks) {
            const Ref<GameObject> chunk =
                effects.Spawn(prefab::VolleyPiecePrefab, {column, kColumnY, at.z - 0.0151912f});
            chunk->SendRequired(weight);
            chunk->SendRequired(msg::ShowFrame.Numbered(look));
        }
        // This flip is separate from the first, so the burst may face the other way from the
        // crater.
        const float burstScale = CoinFlip() ? kBurstScale : -kBurstScale;
        const Ref<GameObject> burst =
            effects.Spawn(prefab::BurstName, at + Vector3{0, -0.0086766f, -0.0060566f}, kTilt);
        burst->SetScaleX(burstScale);
    }
};

/// Rumbles for a second, then lets an enemy out onto the road in front of it; its spawner takes it away.
class DelayedSpawn final : public Script {
public:
    static void Describe(ScriptType<DelayedSpawn>& type) {
        type.Field("hideRenderer", &DelayedSpawn::hideRenderer);
        type.On(msg::Start, [](DelayedSpawn&) { RequirePrefab(pool::UnitPool, prefab::DelayedUnitPrefab); });
        type.On(msg::SpawnedMessage, &DelayedSpawn::SpawnRoutine);
    }

private:
    static constexpr float kRoadDepth = -0.167f;

    Routine SpawnRoutine() {
        Get<Animation>()->Play(clip::DelayedSpawnClip);
        StartRoutine(SoundRoutine());
        co_yield Seconds{1};
        hideRenderer->SetEnabled(false);
        Pool(pool::UnitPool).Spawn(prefab::DelayedUnitPrefab, {Position().x, kGroundY, kRoadDepth});
        co_yield Seconds{0.84f};
        // Comes 1.84 s after the start, so that a later use of the same object begins with the
        // renderer on.
        hideRenderer->SetEnabled(true);
    }

    // Runs beside SpawnRoutine, not inside it, because the second sound at 1.26 s falls between
    // the spawn at 1 s and the return of the renderer at 1.84 s.
    static Routine SoundRoutine() {
        AudioController::Play(sound::DelayedSpawnSound);
        co_yield Seconds{1.26f};
        AudioController::Play(sound::DelayedSpawnSound);
    }

    Ref<Renderer> hideRenderer;
};

}  // namespace

void RegisterDelayedSpawners(ScriptRegistry& registry) { registry.Add<ShotVolleySpawner, DelayedSpawn>(); }

}  // namespace cinder
