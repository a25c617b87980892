#include "platform/engine/ref.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CINDER_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define CINDER_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define CINDER_POISON(block, bytes)
#define CINDER_UNPOISON(block, bytes)
#endif

#include "platform/engine/error.h"
#include "platform/engine/type_name.h"

namespace cinder {
namespace {

/// Cells are never freed, so that a `Ref` is safe to test even after its engine has gone.
struct Generations {
    std::deque<std::uint32_t> cells;
    std::vector<std::uint32_t*> free;
};

Generations& AllGenerations() {
    static Generations generations;
    return generations;
}

/// Hands out blocks one after another from large chunks. A freed block waits on the pile of its size, and the lowest
/// one is taken first, so that what a scene or a spawn makes together still lies together.
class Storage {
public:
    void* Take(std::size_t size) {
        const std::size_t grains = Grains(size);
        if (grains >= piles.size()) return ::operator new(size);
        void* block = nullptr;
        if (auto& pile = piles[grains]; !pile.empty()) {
            std::ranges::pop_heap(pile, std::greater<>());
            block = pile.back();
            pile.pop_back();
        } else {
            const std::size_t bytes = grains * kGrain;
            if (static_cast<std::size_t>(end - next) < bytes) {
                next = chunks.emplace_back(std::make_unique<std::byte[]>(kChunkBytes)).get();
                end = next + kChunkBytes;
                CINDER_POISON(next, kChunkBytes);
            }
            block = std::exchange(next, next + bytes);
        }
        CINDER_UNPOISON(block, size);
        return block;
    }

    void Give(void* block, std::size_t size) {
        const std::size_t grains = Grains(size);
        if (grains >= piles.size()) return ::operator delete(block);
        CINDER_POISON(block, grains * kGrain);
        auto& pile = piles[grains];
        pile.push_back(static_cast<std::byte*>(block));
        std::ranges::push_heap(pile, std::greater<>());
    }

private:
    static constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__, kChunkBytes = std::size_t{1} << 18;
    static std::size_t Grains(std::size_t size) { return (size + kGrain - 1) / kGrain; }

    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte *next = nullptr, *end = nullptr;
    /// By size in grains; larger ones go to the heap, as they are few.
    std::vector<std::vector<std::byte*>> piles = std::vector<std::vector<std::byte*>>(256);
};

/// Never destroyed: an object may be freed while the program ends.
Storage& TheStorage() {
    static Storage& storage = *new Storage;
    return storage;
}

}  // namespace

void* Tracked::operator new(std::size_t size) { return TheStorage().Take(size); }
void Tracked::operator delete(void* block, std::size_t size) { TheStorage().Give(block, size); }

Tracked::Tracked() {
    // The lowest free cell first, like the storage, so that a crowd's cells lie in its order too.
    auto& [cells, free] = AllGenerations();
    if (free.empty()) free.push_back(&cells.emplace_back());
    std::ranges::pop_heap(free, std::greater<>());
    generation = free.back();
    free.pop_back();
}

Tracked::~Tracked() {
    ++*generation;
    auto& free = AllGenerations().free;
    free.push_back(generation);
    std::ranges::push_heap(free, std::greater<>());
}

std::string TypeName(const std::type_info& type) {
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
    std::string name = demangled ? demangled : type.name();
    std::free(demangled);
    const std::size_t scope = name.rfind("::", name.find('<'));
    if (scope != std::string::npos) name.erase(0, scope + 2);
    if (name.ends_with('*')) name.pop_back();
    return name;
}

void ThrowEmptyRef(const std::type_info& pointerType) {
    throw Error(Concat("used an empty reference to a ", TypeName(pointerType)));
}

}  // namespace cinder
