#pragma once
// A multicast event: subscribers are called in subscription order; raising it
// with nobody subscribed does nothing. A subscription made for a component
// ends when that component's object is destroyed, so a panel that goes away
// is never called again and leaves no reference behind.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) { handlers_.push_back({std::move(handler), {}, false}); }
  void Subscribe(const Component& listener, Handler handler) {
    handlers_.push_back({std::move(handler), Ref<const Component>(listener), true});
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t SubscriberCount() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  void Raise(Args... args) {
    Prune();
    // Handlers added while raising wait for the next raise.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
      if (handlers_[i].bound && !handlers_[i].listener) continue;  // destroyed by an earlier handler
      Handler handler = handlers_[i].handler;                      // a copy: a handler may subscribe and move the list
      handler(args...);
    }
  }

 private:
  struct Entry {
    Handler handler;
    Ref<const Component> listener;
    bool bound;
  };

  void Prune() {
    std::erase_if(handlers_, [](const Entry& e) { return e.bound && !e.listener; });
  }

  std::vector<Entry> handlers_;
};

}  // namespace engine
