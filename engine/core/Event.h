#pragma once
// A multicast event: subscribers are called in subscription order; raising it
// with nobody subscribed does nothing.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t SubscriberCount() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  void Raise(Args... args) const {
    // Handlers added while raising wait for the next raise.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
      Handler handler = handlers_[i];  // a copy: a handler may subscribe and move the list
      handler(args...);
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
