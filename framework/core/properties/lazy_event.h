#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/event.h"

namespace Velmora {

// An event whose handler list is made on the first subscription. A parsed document holds one tree
// per object and array and almost none is ever watched, so an empty event costs one pointer.
template <typename... Args>
class LazyEvent {
 public:
  using EventType = ::Engine::Event<Args...>;
  using Handler = typename EventType::Handler;

  LazyEvent() = default;
  LazyEvent(const LazyEvent&) = delete;
  LazyEvent& operator=(const LazyEvent&) = delete;

  void Add(Handler handler) { Get().Add(std::move(handler)); }
  void Remove(const Handler& handler) {
    if (event_) event_->Remove(handler);
  }
  LazyEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  LazyEvent& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }
  [[nodiscard]] ::Engine::Connection Connect(Handler handler) { return Get().Connect(std::move(handler)); }

  void Raise(Args... args) const {
    if (event_) event_->Raise(args...);
  }
  void operator()(Args... args) const { Raise(args...); }
  bool Empty() const { return !event_ || event_->Empty(); }

 private:
  EventType& Get() {
    if (!event_) event_ = std::make_unique<EventType>();
    return *event_;
  }

  // A stable address: connections find the event through it.
  std::unique_ptr<EventType> event_;
};

}  // namespace Velmora
