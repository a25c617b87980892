#pragma once

#include <span>
#include <vector>

#include "platform/engine/service.h"

namespace cinder {

/// The scripts of one kind that are switched on, in the order they came. A class adds itself in `OnEnable` and
/// removes itself in `OnDisable`: `Shared<ActiveList<Camera>>().Add(this)`.
template <class T>
class ActiveList final : public Service {
public:
    void Add(T* script) { scripts.push_back(script); }
    void Remove(T* script) {
        for (std::size_t i = scripts.size(); i-- > 0;)
            if (scripts[i] == script) return static_cast<void>(scripts.erase(scripts.begin() + static_cast<long>(i)));
    }
    /// Valid until one is switched on or off.
    std::span<T* const> All() const { return scripts; }

private:
    std::vector<T*> scripts;
};

}  // namespace cinder
