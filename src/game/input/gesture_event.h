#pragma once

#include <vector>

#include "platform/engine/script.h"

namespace cinder {

/// Script methods to call, in the order they were added. A destroyed script drops out by itself, having nothing left
/// to call.
template <class Argument>
class GestureEvent {
public:
    /// A handler added twice runs twice.
    template <class T>
    void Add(T* target, void (T::*method)(const Argument&)) {
        std::erase_if(handlers, [](const Handler& handler) { return !handler.target; });
        handlers.push_back({target, static_cast<Method>(method)});
    }

    /// Takes out the last such handler, if there is one.
    template <class T>
    void Remove(T* target, void (T::*method)(const Argument&)) {
        const Handler unwanted{target, static_cast<Method>(method)};
        for (auto at = handlers.end(); at != handlers.begin();) {
            if (*--at != unwanted) continue;
            handlers.erase(at);
            return;
        }
    }

    /// Handlers added or removed meanwhile count from the next raise.
    void Raise(const Argument& argument) const {
        const std::vector<Handler> called = handlers;
        for (const Handler& handler : called)
            if (Script* target = handler.target.Pointer()) (target->*handler.method)(argument);
    }

private:
    using Method = void (Script::*)(const Argument&);
    struct Handler {
        Ref<Script> target;
        Method method;

        bool operator==(const Handler&) const = default;
    };

    std::vector<Handler> handlers;
};

}  // namespace cinder
