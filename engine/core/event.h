#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/delegate.h"

namespace Engine {

namespace detail {
// Lets a connection find its event after the event has moved, and tells it when the event is gone.
struct EventAnchor {
  void* event = nullptr;
  void (*remove)(void* event, const void* handler) = nullptr;
};
}  // namespace detail

// Ends a subscription when it goes out of scope, so a destroyed listener is never called.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept { *this = std::move(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      anchor_ = std::move(other.anchor_);
      handler_ = std::move(other.handler_);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto anchor = anchor_.lock(); anchor && anchor->event != nullptr && handler_) {
      anchor->remove(anchor->event, handler_.get());
    }
    anchor_.reset();
    handler_.reset();
  }
  bool Connected() const {
    auto anchor = anchor_.lock();
    return anchor && anchor->event != nullptr;
  }

 private:
  template <typename... Args>
  friend class Event;
  Connection(std::weak_ptr<detail::EventAnchor> anchor, std::shared_ptr<void> handler)
      : anchor_(std::move(anchor)), handler_(std::move(handler)) {}

  std::weak_ptr<detail::EventAnchor> anchor_;
  std::shared_ptr<void> handler_;
};

// A multicast callback. Handlers run in the order they were added; one handler may be added more than
// once; Remove takes out its last entry; a raise works on the list as it was when the raise began, so
// handlers may add or remove handlers while it runs; raising with no handlers does nothing. A handler
// that throws ends the raise and the exception reaches the raiser.
//
// The handler list is immutable and replaced on every change, so a raise costs one reference-count
// increment. Events belong to the main thread; LockedEvent is the form for other threads.
template <typename... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event& other) : handlers_(other.handlers_) {}
  Event& operator=(const Event& other) {
    handlers_ = other.handlers_;
    return *this;
  }
  Event(Event&& other) noexcept : handlers_(std::move(other.handlers_)), anchor_(std::move(other.anchor_)) {
    if (anchor_) anchor_->event = this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Detach();
      handlers_ = std::move(other.handlers_);
      anchor_ = std::move(other.anchor_);
      if (anchor_) anchor_->event = this;
    }
    return *this;
  }
  ~Event() { Detach(); }

  void Add(Handler handler) {
    if (!handler) return;
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }

  // Removes the last entry equal to the handler; nothing when there is none.
  void Remove(const Handler& handler) {
    if (!handlers_) return;
    auto it = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (it == handlers_->rend()) return;
    auto next = std::make_shared<List>(*handlers_);
    next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
    handlers_ = next->empty() ? nullptr : std::move(next);
  }

  Event& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  Event& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

  void Raise(Args... args) const {
    auto snapshot = handlers_;
    if (!snapshot) return;
    for (const auto& handler : *snapshot) handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  // Adds the handler and returns a connection that removes it again when destroyed.
  [[nodiscard]] Connection Connect(Handler handler) {
    auto shared = std::make_shared<Handler>(std::move(handler));
    Add(*shared);
    return Connection(Anchor(), shared);
  }

  bool Empty() const { return !handlers_; }
  std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }
  void Clear() { handlers_.reset(); }

 private:
  using List = std::vector<Handler>;

  std::weak_ptr<detail::EventAnchor> Anchor() {
    if (!anchor_) {
      anchor_ = std::make_shared<detail::EventAnchor>();
      anchor_->event = this;
      anchor_->remove = [](void* event, const void* handler) {
        static_cast<Event*>(event)->Remove(*static_cast<const Handler*>(handler));
      };
    }
    return anchor_;
  }
  void Detach() {
    if (anchor_) anchor_->event = nullptr;
  }

  std::shared_ptr<const List> handlers_;
  std::shared_ptr<detail::EventAnchor> anchor_;
};

// An event that may be subscribed to and raised from any thread. Handlers run on the raising thread,
// outside the lock, so a handler may itself raise or subscribe.
template <typename... Args>
class LockedEvent {
 public:
  using Handler = typename Event<Args...>::Handler;

  void Add(Handler handler) {
    std::lock_guard lock(mutex_);
    event_.Add(std::move(handler));
  }
  void Remove(const Handler& handler) {
    std::lock_guard lock(mutex_);
    event_.Remove(handler);
  }
  LockedEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  LockedEvent& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }
  void Raise(Args... args) const {
    Event<Args...> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = event_;
    }
    snapshot.Raise(args...);
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return event_.Empty();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    event_.Clear();
  }

 private:
  mutable std::mutex mutex_;
  Event<Args...> event_;
};

}  // namespace Engine
