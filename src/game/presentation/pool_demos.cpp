/*
 * Exercises the spawn pools with three scripts: an effect repeated on a timer, a row built up and
 * taken down, and a pool made at run time. They draw on two helpers, one that plays a pooled
 * effect and sets a routine to return it when it has died, and one that empties a pool step by
 * step. Each script stops its own routines when it is disabled.
 */
#include "game/names/demos.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

// The refs come by value because the coroutine outlives the call that started it.
Routine ReturnWhenDead(Ref<SpawnPool> pool, Ref<ParticleSystem> particles) {
    while (particles->IsAlive()) co_yield kNextFrame;
    pool->Despawn(*particles);
}

/// Plays a pooled effect that returns by itself. Empty if the pool refuses.
Ref<ParticleSystem> SpawnParticles(Ref<SpawnPool> pool, PrefabName prefab, Vector3 position, Quaternion rotation) {
    const Ref<GameObject> instance = pool->Spawn(prefab, position, rotation);
    if (!instance) return {};
    const Ref<ParticleSystem> particles = instance->Get<ParticleSystem>();
    if (!particles->IsPlaying()) particles->Play();
    // Started on the effect itself, so StopAllRoutines on the script that spawned it does not
    // cancel the return.
    particles->StartRoutine(ReturnWhenDead(pool, particles));
    return particles;
}

/// Takes back all that the pool has live, whoever spawned it.
Routine DespawnNewestFirst(Ref<SpawnPool> pool, float interval) {
    // The count is read again after each pause, so instances that others spawn or return meanwhile
    // are allowed for. Three live ones go by index 2, 1, 0.
    while (pool->Count() > 0) {
        pool->Despawn(pool->GetSpawned(pool->Count() - 1));
        co_yield Seconds{interval};
    }
}

/// Repeats a particle effect wherever its object is.
class DelayedPoolSpawn final : public Script {
public:
    static void Describe(ScriptType<DelayedPoolSpawn>& type) {
        type.Field("poolName", &DelayedPoolSpawn::poolName);
        type.Field("particlePrefab", &DelayedPoolSpawn::particlePrefab);
        type.Field("delay", &DelayedPoolSpawn::delay);
        type.On(msg::Start, &DelayedPoolSpawn::SpawnLoop);
        type.On(msg::OnDisable, &Script::StopAllRoutines);
    }

private:
    Routine SpawnLoop() {
        for (;;) {
            // Position and rotation are read on each pass, so the effect follows a moving object.
            // If the pool refuses, the next try comes after the delay.
            SpawnParticles(&Pool(poolName), particlePrefab, Position(), Rotation());
            co_yield Seconds{delay};
        }
    }

    PoolName poolName;
    PrefabName particlePrefab;
    float delay = 1;
};

/// Builds a row and takes it down again; beside it, shows the ways in which an effect returns to its pool.
class PoolSpawnExercise final : public Script {
public:
    static void Describe(ScriptType<PoolSpawnExercise>& type) {
        type.Field("poolName", &PoolSpawnExercise::poolName);
        type.Field("prefab", &PoolSpawnExercise::prefab);
        type.Field("count", &PoolSpawnExercise::count);
        type.Field("interval", &PoolSpawnExercise::interval);
        type.Field("particlePoolName", &PoolSpawnExercise::particlePoolName);
        type.Field("particlePrefab", &PoolSpawnExercise::particlePrefab);
        type.On(msg::Start, &PoolSpawnExercise::Start);
        type.On(msg::OnDisable, &Script::StopAllRoutines);
    }

private:
    static constexpr int kRowStart = 2;
    static constexpr float kAliveTestSeconds = 3, kCutShortSeconds = 2;

    void Start() {
        StartRoutine(SpawnRoutine());
        StartRoutine(ParticleRoutine());
    }

    Routine SpawnRoutine() {
        const Ref<SpawnPool> row = &Pool(poolName);
        for (int i = 0; i < count; ++i) {
            // With the default count of 50 the row runs from x = 2 to x = 51.
            row->SpawnAtOrigin(prefab)->SetLocalPosition(kRight * static_cast<float>(kRowStart + i));
            co_yield Seconds{interval};
        }
        Log::Info(poolName, " has ", row->Count(), " live instances");
        co_yield DespawnNewestFirst(row, interval);
    }

    Routine ParticleRoutine() {
        const Ref<SpawnPool> effects = &Pool(particlePoolName);
        // Under a sleeping parent the prefab shows its own pose without waking.
        const Ref<GameObject> sleeper = GameObject::Create({});
        // Has to come before the instance is made, or the pattern would wake.
        sleeper->SetActive(false);
        const Ref<GameObject> pattern = Instantiate(particlePrefab, sleeper);
        // The pose is copied into the lambda, since the pattern goes with its parent below.
        const auto spawn = [this, effects, position = pattern->Position(), rotation = pattern->Rotation()] {
            return SpawnParticles(effects, particlePrefab, position, rotation);
        };
        sleeper->Destroy();

        // This one returns by itself once it has died. The loop looks only every three seconds, so
        // the next test can start up to that much later.
        const Ref<ParticleSystem> first = spawn();
        while (first->IsAlive()) co_yield Seconds{kAliveTestSeconds};
        // Taken back after two seconds, even if it is still playing.
        effects->DespawnAfter(spawn()->Object(), kCutShortSeconds);
        co_yield Seconds{kCutShortSeconds};
        // Nothing waits for the last one; its own routine returns it.
        spawn();
    }

    PoolName poolName, particlePoolName;
    PrefabName prefab, particlePrefab;
    int count = 50;
    float interval = 0.25f;
};

/// Makes a pool of its own whose five instances walk along a row by being recycled, and borrows one from another.
class RuntimePoolSpawner final : public Script {
public:
    static void Describe(ScriptType<RuntimePoolSpawner>& type) {
        type.Field("prefab", &RuntimePoolSpawner::prefab);
        type.Field("poolName", &RuntimePoolSpawner::poolName);
        type.Field("spawnCount", &RuntimePoolSpawner::spawnCount);
        type.Field("spawnInterval", &RuntimePoolSpawner::spawnInterval);
        type.On(msg::Start, &RuntimePoolSpawner::Start);
        type.On(msg::OnDisable, &Script::StopAllRoutines);
    }

private:
    static constexpr Vector3 kGroupOffset{1.5f, 0, 0};

    void Start() {
        const Ref<SpawnPool> own = SpawnPool::Create(poolName);
        own->GetGroup()->SetParent(Object());
        own->GetGroup()->SetLocalPosition(kGroupOffset);
        own->GetGroup()->SetLocalRotation({});
        // All five exist from the start, and a sixth spawn reuses a live one, so the spawn at i =
        // 5 moves an instance on to x = 5.
        own->CreatePrefabPool(
            {.prefab = prefab, .preload = 5, .limit = 5, .recycle = true, .cullAbove = 10, .cullDelay = 1});
        StartRoutine(SpawnSequence(own));
        SpawnPool& lender = Pool(pool::LookupPoolName);
        // Checked first, so that a missing prefab fails with both names in the message.
        if (!lender.Keeps(prefab::LookupPrefabName))
            throw Error(Concat("the pool '", pool::LookupPoolName, "' keeps no '", prefab::LookupPrefabName, "'"));
        lender.SpawnAtOrigin(prefab::LookupPrefabName)->SetName(object::SpawnedInstanceName);
    }

    Routine SpawnSequence(Ref<SpawnPool> own) {
        for (int i = 0; i < spawnCount; ++i) {
            own->Spawn(prefab, {})->SetLocalPosition(kRight * static_cast<float>(i));
            co_yield Seconds{spawnInterval};
        }
        // However many were spawned, at most five are live by now.
        co_yield DespawnNewestFirst(own, spawnInterval);
    }

    PrefabName prefab;
    PoolName poolName = pool::RuntimePoolDefaultName;
    int spawnCount = 50;
    float spawnInterval = 0.25f;
};

}  // namespace

void RegisterPoolDemos(ScriptRegistry& registry) {
    registry.Add<DelayedPoolSpawn, PoolSpawnExercise, RuntimePoolSpawner>();
}

}  // namespace cinder
