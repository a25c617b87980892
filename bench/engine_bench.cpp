// Each measure stands beside its bare baseline. `allocations` is per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "game/game.h"
#include "platform/content/catalog.h"
#include "platform/engine/engine.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace {
// Array `new` reaches the count too, since its default form calls the plain `operator new` below.
// Direct `malloc` calls and over-aligned `new` stay out of it.
std::size_t allocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
// Memory here comes from `malloc`, so both forms of delete must hand it to `free`.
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
        // The count comes after the yield: the first resume only reaches the yield, and each later
        // one adds 1.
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
    // Must stay above `engine`: members are built in order, and the engine's constructor takes
    // this registry.
    Scripts scripts;
    Engine engine{scripts, {}};
};

template <class F>
void Measure(benchmark::State& state, F work) {
    // Runs before both the clock and the count start, so what `work` allocates only on its first
    // calls stays out of the figures.
    for (int warmUp = 0; warmUp < 3; ++warmUp) work();
    const std::size_t before = allocations;
    for (auto _ : state) work();
    const auto made = static_cast<double>(allocations - before);
    // The library divides by the iterations: 2,000 allocations over 1,000 iterations show as 2.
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
    // The pointer itself is volatile, so every call loads it again and the compiler cannot settle
    // on `Doubler::Add` ahead of time.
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
        // Creating the coroutine runs none of its body; the first `resume` does.
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() {}
    };
    // A plain handle that owns nothing: copies share one coroutine frame, which somebody must
    // destroy exactly once.
    std::coroutine_handle<> handle;
};

BareCoroutine CountForever(long* total) {
    // With 1,000 coroutines on one total, the three warm-up rounds leave it at 0, 1,000 and then
    // 2,000, as the first round stops before counting.
    for (;; ++*total) co_await std::suspend_always();
}

void BareResumeThousand(benchmark::State& state) {
    long total = 0;
    std::vector<BareCoroutine> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(CountForever(&total));
    Measure(state, [&] {
        for (BareCoroutine run : runs) run.handle.resume();
    });
    // The loops never finish, so their frames are freed only here, after the measuring.
    for (BareCoroutine run : runs) run.handle.destroy();
}
BENCHMARK(BareResumeThousand);

void ResumeThousandRoutines(benchmark::State& state) {
    Game game;
    const Ref<Counter> counter = GameObject::Create("Host")->Add<Counter>();
    // All the routines start on one script before measuring, so an iteration is one engine step
    // over the thousand.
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
    // Each iteration gives back what it took, so the number of live things does not grow with the
    // iterations.
    Measure(state, [&] { things->Despawn(things->Spawn(PrefabName("Thing"), kUp)); });
}
BENCHMARK(SpawnAndDespawn);

/// The arguments are the active objects and the inactive ones.
void StepObjects(benchmark::State& state) {
    Game game;
    // The first `range(0)` objects stay active: {100, 10000} makes 10,100 objects and switches off
    // all but the first 100.
    for (long i = 0; i < state.range(0) + state.range(1); ++i)
        GameObject::Create("Object")->Add<Mover>()->Object()->SetActive(i < state.range(0));
    Measure(state, [&] { game.engine.Step(); });
}
// The last case has as many active objects as the first, so the gap between the two is the cost of
// 10,000 inactive ones.
BENCHMARK(StepObjects)->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({100, 10000});

/// Seconds to read a prefab of that many children from its text into standing objects: the catalog's split, the
/// parse, laying it over what it extends and building the objects, which all walk its children. `flow` writes the
/// children on one line, in braces.
double LoadWideSeconds(long children, bool flow = false) {
    std::string text = flow ? "Wide: {children: {" : "Wide:\n  children:\n";
    for (long i = 0; i < children; ++i)
        text += flow ? Concat(i ? ", " : "", "Child", i, ": {position: [", i % 7, ", 0, 0], Mover: {}}")
                     : Concat("    Child", i, ": {position: [", i % 7, ", 0, 0], Mover: {}}\n");
    if (flow) text += "}}\n";
    // The text and the game are ready before the clock starts, and the game is torn down after the
    // last reading, so neither counts.
    Game game;
    const auto start = std::chrono::steady_clock::now();
    Catalog::Of("prefabs").AddText(text, "bench", true);
    Instantiate(PrefabName("Wide"));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A prefab of 5,000, 20,000 and 50,000 children: `load_N_s` is its load, `ratio_N` that load per child over the
/// smallest one's, which stays near 1 while the cost grows with the content.
void ContentGrowth(benchmark::State& state) {
    for (auto _ : state) {
        constexpr long kSizes[] = {5000, 20000, 50000};
        double smallest = 0;
        for (const long children : kSizes) {
            const double seconds = LoadWideSeconds(children);
            // The smallest size must come first in `kSizes`, as every ratio divides by its time.
            if (children == kSizes[0]) smallest = seconds;
            state.counters[Concat("load_", children, "_s")] = seconds;
            // If 5,000 children take 0.1 s and 50,000 take 1.2 s, the ratio is 1.2 / 0.1 * 5,000 /
            // 50,000 = 1.2.
            state.counters[Concat("ratio_", children)] = seconds / smallest * kSizes[0] / children;
        }
    }
}
BENCHMARK(ContentGrowth)->Iterations(1)->Unit(benchmark::kSecond);

/// The same 100,000 children as a block map and as a flow map on one line: `flow_s` over `block_s` stays near 1.
void FlowAgainstBlock(benchmark::State& state) {
    for (auto _ : state) {
        constexpr long kChildren = 100'000;
        // The block form loads first, and its game is gone before the flow form starts.
        const double block = LoadWideSeconds(kChildren), flow = LoadWideSeconds(kChildren, true);
        state.counters["block_s"] = block;
        state.counters["flow_s"] = flow;
        state.counters["ratio"] = flow / block;
    }
}
BENCHMARK(FlowAgainstBlock)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cinder
