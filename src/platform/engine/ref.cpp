#include "platform/engine/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <vector>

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

}  // namespace

Tracked::Tracked() {
    auto& [cells, free] = AllGenerations();
    if (free.empty()) free.push_back(&cells.emplace_back());
    generation = free.back();
    free.pop_back();
}

Tracked::~Tracked() {
    ++*generation;
    AllGenerations().free.push_back(generation);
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
