#pragma once
// The listener list behind every widget event (button click, toggle and slider changes …).
// Listeners run in the order they were added. A listener may add or remove listeners, or destroy
// the widget, while the event runs: the event calls the listeners present when it started.
// Instantiate copies a widget's listeners with it, so a template's listeners should find what
// they act on when they run rather than capture pointers into the template.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fw::platform {

template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    /// Identifies an added listener for RemoveListener.
    using ListenerId = std::uint32_t;

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Calls every listener ("presses" a button's actions). Exceptions pass to the caller.
    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<Entry> current = listeners_;
        for (const Entry& e : current)
            if (e.listener) e.listener(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace fw::platform
