/*
 * Hands out prefab instances and reuses those that come back. `Spawn` takes a free one or has
 * `Make` build it, enters it in `spawned` under a growing serial and writes that serial on the
 * instance's ticket. `Despawn` follows the ticket back to the entry, turns it into a hole and
 * frees the instance, which `Cull` may later destroy. Callbacks can re-enter the pool during
 * `SetActive` and `Broadcast`, so tickets and live counts are settled before these run.
 */
#include "platform/pools/spawn_pool.h"

#include <algorithm>
#include <utility>

#include "platform/engine/active_list.h"
#include "platform/engine/prelude.h"

namespace cinder {

/// Marks an instance as its pool's. It also hosts the timed despawns, which thus die when the instance goes inactive.
class PoolTicket final : public Script {
public:
    static void Describe(ScriptType<PoolTicket>&) {}
    ~PoolTicket() override {
        // Only a flag is left here, and the next `Spawn` cleans the list. A free instance needs
        // none, since `Spawn` skips empty entries of the free list.
        if (spawn != 0 && pool) pool->liveOneDestroyed = true;
    }

    // An earlier despawn switches the instance off and so ends this wait, which keeps it from
    // cutting short the instance's next life. A parent destroyed meanwhile is skipped.
    Routine DespawnLater(float seconds, Ref<GameObject> parent) {
        co_yield Seconds{seconds};
        if (parent) Object()->SetParent(parent);
        pool->Despawn(Object());
    }

    Ref<SpawnPool> pool;
    std::uint64_t spawn = 0;  ///< Its entry in the pool's list while live; 0 while free.
};

namespace {

ActiveList<SpawnPool>& Pools() { return Shared<ActiveList<SpawnPool>>(); }

}  // namespace

void RegisterPoolScripts(ScriptRegistry& registry) { registry.Add<SpawnPool, PoolTicket>(); }

void PrefabPool::Read(Reader& reader) {
    reader.Field("prefab", prefab);
    reader.Field("preload", preload);
    reader.Field("limit", limit);
    reader.Field("recycle", recycle);
    reader.Field("cullAbove", cullAbove);
    reader.Field("cullDelay", cullDelay);
}

void SpawnPool::Describe(ScriptType<SpawnPool>& type) {
    type.Field("poolName", &SpawnPool::poolName);
    type.Field("prefabs", &SpawnPool::prefabs);
    type.On(msg::Awake, &SpawnPool::Awake);
    // After every `Awake` of the scene, since the instances look its objects up in theirs.
    type.On(msg::Start, [](SpawnPool& self) {
        for (const PrefabPool& settings : self.prefabs) self.CreatePrefabPool(settings);
    });
    type.On(msg::OnDestroy, [](SpawnPool& self) { Pools().Remove(&self); });
    type.Order(-900);
}

void SpawnPool::Awake() {
    if (!poolName) poolName = PoolName(Object()->GetName());
    Pools().Add(this);
}

Ref<SpawnPool> SpawnPool::Create(PoolName name) {
    if (FindPool(name)) Log::Error("there is a pool '", name, "' already; look-ups will find that one");
    return GameObject::Create(name.Text())->Add<SpawnPool>();
}

// A prefab not seen before gets a stock with default settings, hence without a limit. Stocks are
// never removed, so an index stays good where a reference may not.
std::size_t SpawnPool::StockOf(PrefabName prefab) {
    const auto found = std::ranges::find(stocks, prefab, [](const Stock& stock) { return stock.settings.prefab; });
    if (found != stocks.end()) return static_cast<std::size_t>(found - stocks.begin());
    stocks.push_back({.settings = {.prefab = prefab}});
    return stocks.size() - 1;
}

bool SpawnPool::Keeps(PrefabName prefab) const {
    return std::ranges::find(stocks, prefab, [](const Stock& stock) { return stock.settings.prefab; }) != stocks.end();
}

void SpawnPool::CreatePrefabPool(const PrefabPool& settings) {
    const std::size_t stock = StockOf(settings.prefab);
    stocks[stock].settings = settings;
    // `made` counts every instance ever built, so a second call adds only what is missing. With
    // preload 10 and limit 4, four are built; with limit 0, ten.
    const int wanted = settings.limit > 0 ? Min(settings.preload, settings.limit) : settings.preload;
    while (stocks[stock].made < wanted) {
        const Ref<GameObject> instance = Make(stock, Position(), Rotation());
        instance->SetActive(false);
        instance->SetParent(Object());
        stocks[stock].free.push_back(instance);
    }
}

// Scripts may spawn from any callback, which moves the stocks: hence indices throughout.
Ref<GameObject> SpawnPool::Make(std::size_t stock, Vector3 position, Quaternion rotation) {
    const PrefabName prefab = stocks[stock].settings.prefab;
    const Ref<GameObject> instance = Instantiate(prefab, position, rotation);
    instance->SetName(ObjectName(prefab).Numbered(++stocks[stock].made, 3));
    instance->Add<PoolTicket>()->pool = this;
    return instance;
}

void SpawnPool::ForgetDestroyed() {
    if (!std::exchange(liveOneDestroyed, false)) return;
    // Holes go too, since their object is empty, and so `holes` restarts at 0. `live` drops only
    // for entries not despawned, as `Despawn` has already counted the others.
    std::erase_if(spawned, [this](const Instance& instance) {
        if (!instance.object && !instance.despawned) --stocks[instance.stock].live;
        return !instance.object;
    });
    holes = 0;
}

void SpawnPool::CloseHoles() const {
    if (holes == 0) return;
    std::erase_if(spawned, &Instance::despawned);
    holes = 0;
}

Ref<GameObject> SpawnPool::Spawn(PrefabName prefab, Vector3 position, Quaternion rotation) {
    if (!prefab) return {};
    ForgetDestroyed();
    // With 10 entries, 5 holes may stay and a sixth has them all closed, which spreads the cost
    // over many despawns.
    if (holes > spawned.size() / 2) CloseHoles();
    const std::size_t stock = StockOf(prefab);
    if (const PrefabPool settings = stocks[stock].settings;
        settings.limit > 0 && stocks[stock].live >= settings.limit) {
        if (!settings.recycle) return {};
        // The list is in order of spawning, so the first live entry of this stock is its oldest.
        // `live` is at least 1 here, so there is one to find.
        Despawn(std::ranges::find_if(spawned, [stock](const Instance& instance) {
                    return instance.stock == stock && !instance.despawned;
                })->object);
    }

    Ref<GameObject> instance;
    // Takes the instance that has been free longest and drops destroyed ones on the way. The
    // chosen one is popped too, before the condition ends the loop.
    for (auto& free = stocks[stock].free; !instance && !free.empty(); free.pop_front()) instance = free.front();
    if (!instance) instance = Make(stock, position, rotation);
    spawned.push_back({instance, stock, ++spawns});
    // The first serial is 1, which leaves 0 to mean free. Ticket and entry agree before
    // `SetActive`, so a callback there may already despawn this instance.
    instance->Get<PoolTicket>()->spawn = spawns;
    ++stocks[stock].live;
    // A parent from an earlier life may be switched off by now.
    if (const Ref<GameObject> old = instance->Parent(); old && !old->IsActive()) instance->SetParent(Object());
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    instance->SetActive(true);
    const Ref<GameObject> parent = instance->Parent();
    instance->Broadcast(msg::SpawnedMessage);
    // A receiver that gave the instance another parent during the broadcast keeps its choice;
    // otherwise the instance goes to the group.
    if (instance->Parent() == parent) instance->SetParent(Object());
    return instance;
}

Ref<GameObject> SpawnPool::SpawnUnder(PrefabName prefab, Vector3 position, Quaternion rotation,
                                      Ref<GameObject> parent) {
    const Ref<GameObject> instance = Spawn(prefab, position, rotation);
    if (instance) instance->SetParent(parent);
    return instance;
}

Ref<GameObject> SpawnPool::SpawnAtOrigin(PrefabName prefab) {
    return stocks[StockOf(prefab)].free.empty() ? Spawn(prefab, Position(), Rotation()) : Spawn(prefab, {}, {});
}

bool SpawnPool::IsSpawned(Ref<GameObject> instance) const {
    if (!instance) return false;
    const Ref<PoolTicket> ticket = instance->Get<PoolTicket>();
    return ticket && ticket->spawn != 0 && ticket->pool.Pointer() == this;
}

void SpawnPool::Despawn(Ref<GameObject> instance) {
    if (!IsSpawned(instance)) return Log::Error("'", instance->GetName(), "' is not a live instance of ", poolName);
    PoolTicket& ticket = *instance->Get<PoolTicket>();
    // Binary search works because serials only grow and erasing keeps their order.
    Instance& entry = *std::ranges::lower_bound(spawned, ticket.spawn, {}, &Instance::serial);
    // Cleared before the broadcast, so a receiver that despawns the same instance again gets the
    // error and does not free it twice. `entry` must not be used after the broadcast, since a
    // spawn there may move the list.
    ticket.spawn = 0;
    const std::size_t stock = entry.stock;
    entry = {.stock = stock, .serial = entry.serial, .despawned = true};
    ++holes;
    --stocks[stock].live;
    instance->Broadcast(msg::DespawnedMessage);
    instance->SetActive(false);
    // Freed last, so that a spawn from the callbacks above cannot be handed this instance while it
    // is being switched off.
    stocks[stock].free.push_back(instance);
    if (stocks[stock].settings.cullAbove >= 0 && !stocks[stock].culling) StartRoutine(Cull(stock));
}

void SpawnPool::DespawnAfterUnder(Ref<GameObject> instance, float seconds, Ref<GameObject> parent) {
    if (!instance) return Log::Error("nothing to despawn from ", poolName);
    // An active instance that is not live here goes straight to `Despawn`, so the error comes now
    // and not after the wait.
    if (seconds <= 0 || (instance->IsActive() && !IsSpawned(instance))) {
        if (parent) instance->SetParent(parent);
        return Despawn(instance);
    }
    if (const Ref<PoolTicket> ticket = instance->Get<PoolTicket>())
        ticket->StartRoutine(ticket->DespawnLater(seconds, parent));
}

void SpawnPool::DespawnAll() {
    // Despawning one may despawn or spawn others.
    CloseHoles();
    for (const Instance& instance : std::vector(spawned))
        if (IsSpawned(instance.object)) Despawn(instance.object);
}

Ref<GameObject> SpawnPool::GetSpawned(int index) const {
    CloseHoles();
    // A negative index turns into a huge one, so `at` throws for it as for one past the end.
    return spawned.at(static_cast<std::size_t>(index)).object;
}

Routine SpawnPool::Cull(std::size_t index) {
    const auto surplus = [this, index] {
        const Stock& stock = stocks[index];
        // With `cullAbove` 5, 3 live and 4 free, two free ones go; with 8 live, all the free ones
        // go and the live ones stay.
        return !stock.free.empty() && stock.live + std::ssize(stock.free) > stock.settings.cullAbove;
    };
    if (!surplus()) co_return;
    stocks[index].culling = true;
    co_yield Seconds{stocks[index].settings.cullDelay};
    for (; surplus(); stocks[index].free.pop_back())
        if (const Ref<GameObject> instance = stocks[index].free.back()) instance->Destroy();
    stocks[index].culling = false;
}

Ref<SpawnPool> FindPool(PoolName name) {
    for (SpawnPool* pool : Pools().All())
        if (pool->GetPoolName() == name) return pool;
    return {};
}

SpawnPool& Pool(PoolName name) {
    if (const Ref<SpawnPool> found = FindPool(name)) return *found;
    std::string known;
    for (const SpawnPool* pool : Pools().All()) known += Concat(" ", pool->GetPoolName());
    throw Error(Concat("there is no pool '", name, "'; the scene has:", known));
}

void RequirePrefab(PoolName pool, PrefabName prefab) {
    Pool(pool);
    if (!PrefabExists(prefab)) throw Error(Concat("the scene has no prefab '", prefab, "' for ", pool));
}

Ref<SpawnPool> PoolOf(Ref<GameObject> instance) {
    const Ref<PoolTicket> ticket = instance ? instance->Get<PoolTicket>() : nullptr;
    return ticket && ticket->pool && ticket->pool->IsSpawned(instance) ? ticket->pool : nullptr;
}

}  // namespace cinder
