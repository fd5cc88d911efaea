// A list of listeners called in the order they were added (onClick, onValueChanged, ...).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for removeListener.
  int addListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Calls every listener; a listener may add or remove listeners (the change applies to the
  // next call).
  void invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

}  // namespace eng::ui
