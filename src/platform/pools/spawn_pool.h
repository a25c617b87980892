#pragma once

#include <deque>

#include "platform/engine/script.h"

namespace cinder {

// Broadcast to an instance and its children: inside `Spawn`, and just before it is switched off.
NAMES(msg, SpawnedMessage, DespawnedMessage);

/// How a pool keeps one prefab.
struct PrefabPool {
    void Read(Reader& reader);

    PrefabName prefab;
    int preload = 0;
    int limit = 0;         ///< The most live instances; 0 is no limit.
    bool recycle = false;  ///< At the limit, despawn the oldest instead of refusing.
    int cullAbove = -1;    ///< Free instances beyond this total are destroyed; negative keeps all.
    float cullDelay = 60;
};

/// Hands out instances of prefabs and takes them back. Fields survive reuse.
class SpawnPool final : public Script {
public:
    static void Describe(ScriptType<SpawnPool>& type);
    /// Makes and registers a pool object.
    static Ref<SpawnPool> Create(PoolName name);

    /// Any prefab of the content can be spawned from any pool; an unknown one throws. No name spawns nothing.
    Ref<GameObject> Spawn(PrefabName prefab, Vector3 position, Quaternion rotation = {});
    Ref<GameObject> SpawnUnder(PrefabName prefab, Vector3 position, Quaternion rotation, Ref<GameObject> parent);
    /// A new instance stands at the group; a reused one at the world's origin.
    Ref<GameObject> SpawnAtOrigin(PrefabName prefab);

    /// An instance that is not this pool's, or is free already, only logs an error.
    void Despawn(Ref<GameObject> instance);
    void Despawn(const Script& script) { Despawn(script.Object()); }
    /// In scaled time; 0 or less is at once. Dropped if the instance goes inactive meanwhile.
    void DespawnAfter(Ref<GameObject> instance, float seconds) { DespawnAfterUnder(instance, seconds, {}); }
    void DespawnAfterUnder(Ref<GameObject> instance, float seconds, Ref<GameObject> parent);
    void DespawnAll();

    bool IsSpawned(Ref<GameObject> instance) const;
    /// The live instances, oldest first.
    int Count() const { return static_cast<int>(spawned.size() - holes); }
    Ref<GameObject> GetSpawned(int index) const;
    Ref<GameObject> GetGroup() const { return Object(); }
    PoolName GetPoolName() const { return poolName; }
    void CreatePrefabPool(const PrefabPool& settings);
    /// Whether it keeps a stock of the prefab: listed, created, or spawned from it before.
    bool Keeps(PrefabName prefab) const;

private:
    friend class PoolTicket;

    struct Stock {
        PrefabPool settings;
        std::deque<Ref<GameObject>> free;
        int made = 0, live = 0;
        bool culling = false;
    };
    /// A despawned one stays as a hole until enough have gathered, so that taking one back walks no list.
    struct Instance {
        Ref<GameObject> object;
        std::size_t stock;
        std::uint64_t serial;  ///< Grows with each spawn, so the list is in its order.
        bool despawned = false;
    };

    void Awake();
    std::size_t StockOf(PrefabName prefab);
    Ref<GameObject> Make(std::size_t stock, Vector3 position, Quaternion rotation);
    void ForgetDestroyed();
    void CloseHoles() const;
    Routine Cull(std::size_t stock);

    PoolName poolName;
    std::vector<PrefabPool> prefabs;
    std::vector<Stock> stocks;
    mutable std::vector<Instance> spawned;
    mutable std::size_t holes = 0;
    std::uint64_t spawns = 0;
    bool liveOneDestroyed = false;  ///< Until `ForgetDestroyed` takes it off the list.
};

/// The scene's pool of that name; throws if there is none.
SpawnPool& Pool(PoolName name);
Ref<SpawnPool> FindPool(PoolName name);
/// Finds the pool and checks that the prefab exists, so that a scene short of one fails where it is looked up, not at
/// its first spawn, and an empty name does not silently spawn nothing.
void RequirePrefab(PoolName pool, PrefabName prefab);
/// The pool from which a live instance came; empty for any other object.
Ref<SpawnPool> PoolOf(Ref<GameObject> instance);

}  // namespace cinder
