#pragma once

#include <deque>
#include <functional>

#include "platform/engine/script.h"

namespace cinder {

/// Callbacks that run in the order they were added, each for as long as its listener lives.
template <class... Arguments>
class Handlers {
public:
    void Add(Ref<Script> listener, std::function<void(Arguments...)> handler) {
        handlers.push_back({listener, std::move(handler)});
    }
    void Raise(Arguments... arguments) const {
        for (std::size_t i = 0, count = handlers.size(); i < count; ++i)
            if (handlers[i].listener) handlers[i].call(arguments...);
    }

private:
    struct Handler {
        Ref<Script> listener;
        std::function<void(Arguments...)> call;
    };
    std::deque<Handler> handlers;  ///< A handler may add others while it runs.
};

}  // namespace cinder
