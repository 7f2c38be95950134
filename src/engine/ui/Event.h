#pragma once
// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while being called; the change takes effect from the next invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void removeAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }

    void invoke(Args... args) const
    {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& l : snapshot)
            if (l)
                l(args...);
    }

    std::vector<Listener> listeners;
};

}  // namespace engine::ui
