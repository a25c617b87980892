#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/service.h"

namespace cinder {

/// The scripts of one kind that are switched on, in the order they came. A class adds itself in `OnEnable` and
/// removes itself in `OnDisable`: `Shared<ActiveList<Camera>>().Add(this)`.
///
/// A battle switches renderers and colliders on and off by the thousand, so removing one costs no walk through the
/// others: it leaves a hole, which the next `All` closes.
template <class T>
class ActiveList final : public Service {
public:
    void Add(T* script) {
        scripts.push_back(script);
        serials.push_back(++added);
        where[script] = added;
    }
    void Remove(T* script) {
        std::size_t at = scripts.size();
        if (const auto found = where.find(script); found != where.end()) {
            at = static_cast<std::size_t>(std::ranges::lower_bound(serials, found->second) - serials.begin());
            where.erase(found);
        } else {
            // Added twice: the older one goes second.
            while (at-- > 0 && scripts[at] != script) {
            }
        }
        if (at >= scripts.size()) return;
        scripts[at] = nullptr;
        ++holes;
    }
    /// Valid until one is switched on or off.
    std::span<T* const> All() const {
        if (holes > 0) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < scripts.size(); ++i)
                if (scripts[i]) scripts[kept] = scripts[i], serials[kept++] = serials[i];
            scripts.resize(kept);
            serials.resize(kept);
            holes = 0;
        }
        return scripts;
    }

private:
    // Removed ones leave a hole until the next `All`; the serials keep their order, so a search finds a script.
    mutable std::vector<T*> scripts;
    mutable std::vector<std::uint64_t> serials;
    mutable std::size_t holes = 0;
    std::unordered_map<const T*, std::uint64_t> where;
    std::uint64_t added = 0;
};

}  // namespace cinder
