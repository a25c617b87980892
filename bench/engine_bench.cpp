// Each measure stands beside its bare baseline. `allocations` is per iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/game.h"
#include "platform/content/catalog.h"
#include "platform/engine/engine.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace {
std::size_t allocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace cinder {
namespace {

constexpr Message kAdd{"Add"}, kForever{"Forever"};
constexpr int kRuns = 1000;

struct Counter final : Script {
    static void Describe(ScriptType<Counter>& type) {
        type.On(kAdd, &Counter::Add);
        type.On(kForever, &Counter::Forever);
    }
    void Add(int amount) { total += amount; }
    Routine Forever() {
        for (;; ++total) co_yield kNextFrame;
    }
    long total = 0;
};

struct Mover final : Script {
    static void Describe(ScriptType<Mover>& type) {
        type.On(msg::Update, [](Mover& self) { self.Translate(kRight * Time::Delta()); });
    }
};

struct Scripts : ScriptRegistry {
    Scripts() : ScriptRegistry(&GameRegistry()) { Add<Counter, Mover>(); }
};

struct Game {
    Scripts scripts;
    Engine engine{scripts, {}};
};

template <class F>
void Measure(benchmark::State& state, F work) {
    for (int warmUp = 0; warmUp < 3; ++warmUp) work();
    const std::size_t before = allocations;
    for (auto _ : state) work();
    const auto made = static_cast<double>(allocations - before);
    state.counters["allocations"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

struct Adder {
    [[gnu::noipa]] virtual void Add(int amount) { total += amount; }
    long total = 0;
};
struct Doubler final : Adder {
    [[gnu::noipa]] void Add(int amount) override { total += 2 * amount; }
};

void BareVirtualCall(benchmark::State& state) {
    Doubler doubler;
    Adder* volatile adder = &doubler;
    Measure(state, [&] { adder->Add(1); });
}
BENCHMARK(BareVirtualCall);

void SendMessage(benchmark::State& state) {
    Game game;
    const Ref<GameObject> object = GameObject::Create("Target")->Add<Counter>()->Object();
    Measure(state, [&] { object->Send(kAdd, 1); });
}
BENCHMARK(SendMessage);

struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() {}
    };
    std::coroutine_handle<> handle;
};

BareCoroutine CountForever(long* total) {
    for (;; ++*total) co_await std::suspend_always();
}

void BareResumeThousand(benchmark::State& state) {
    long total = 0;
    std::vector<BareCoroutine> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(CountForever(&total));
    Measure(state, [&] {
        for (BareCoroutine run : runs) run.handle.resume();
    });
    for (BareCoroutine run : runs) run.handle.destroy();
}
BENCHMARK(BareResumeThousand);

void ResumeThousandRoutines(benchmark::State& state) {
    Game game;
    const Ref<Counter> counter = GameObject::Create("Host")->Add<Counter>();
    for (int i = 0; i < kRuns; ++i) counter->StartRoutine(kForever);
    Measure(state, [&] { game.engine.Step(); });
}
BENCHMARK(ResumeThousandRoutines);

void RestartRoutineAndStep(benchmark::State& state) {
    Game game;
    const Ref<Counter> counter = GameObject::Create("Host")->Add<Counter>();
    Measure(state, [&] {
        counter->RestartRoutine(kForever);
        game.engine.Step();
    });
}
BENCHMARK(RestartRoutineAndStep);

void SpawnAndDespawn(benchmark::State& state) {
    Game game;
    Catalog::Of("prefabs").AddText("Thing: {Mover: {}, SphereCollider: {}, children: {Part: {Counter: {}}}}", "bench");
    const Ref<SpawnPool> things = SpawnPool::Create(PoolName("Things"));
    Measure(state, [&] { things->Despawn(things->Spawn(PrefabName("Thing"), kUp)); });
}
BENCHMARK(SpawnAndDespawn);

/// The arguments are the active objects and the inactive ones.
void StepObjects(benchmark::State& state) {
    Game game;
    for (long i = 0; i < state.range(0) + state.range(1); ++i)
        GameObject::Create("Object")->Add<Mover>()->Object()->SetActive(i < state.range(0));
    Measure(state, [&] { game.engine.Step(); });
}
BENCHMARK(StepObjects)->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({100, 10000});

}  // namespace
}  // namespace cinder
