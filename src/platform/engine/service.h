#pragma once

#include <cstddef>

namespace cinder {

/// State that outlives scenes but not the engine: what would otherwise be a global. See `Shared`.
class Service {
public:
    virtual ~Service() = default;
    /// Runs once per step, after `LateUpdate`.
    virtual void EndStep() {}
    /// Runs after the last `OnDestroy` of a scene.
    virtual void EndScene() {}
};

namespace detail {
std::size_t NewServiceIndex();
Service& FindOrCreateService(std::size_t index, Service* (*create)());
}  // namespace detail

/// The running engine's one `T`, made on first use.
template <class T>
T& Shared() {
    static const std::size_t index = detail::NewServiceIndex();
    return static_cast<T&>(detail::FindOrCreateService(index, []() -> Service* { return new T(); }));
}

}  // namespace cinder
