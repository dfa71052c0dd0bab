#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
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

// Ends a subscription when it goes out of scope, so a destroyed listener is never called. A copy
// starts unconnected: the copy of a component subscribes for itself when it is created, and must
// not end (or be counted as) the original's subscription.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) noexcept {}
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
// Adding and removing cost amortised constant time, however many handlers there are: entries are
// appended, a removal marks its entry with the removal's number, and each handler's entries are
// chained newest first from a hash of the handler, so "its last entry" is found at once. A raise
// walks the entries that existed when it began and skips those removed before it began; removed
// entries are swept out once no raise is running and they outnumber the live ones. The entries sit
// in a deque, so a handler that adds while it runs never moves the handler being called, and behind a
// shared pointer, so a handler may even destroy the event. Events belong to the main thread;
// LockedEvent is the form for other threads.
template <typename... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event& other) : list_(CopyLive(other.list_)) {}
  Event& operator=(const Event& other) {
    if (this != &other) list_ = CopyLive(other.list_);
    return *this;
  }
  Event(Event&& other) noexcept : list_(std::move(other.list_)), anchor_(std::move(other.anchor_)) {
    if (anchor_) anchor_->event = this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Detach();
      list_ = std::move(other.list_);
      anchor_ = std::move(other.anchor_);
      if (anchor_) anchor_->event = this;
    }
    return *this;
  }
  ~Event() { Detach(); }

  void Add(Handler handler) {
    if (!handler) return;
    if (!list_) list_ = std::make_shared<List>();
    list_->Append(std::move(handler));
  }

  // Removes the last entry equal to the handler; nothing when there is none.
  void Remove(const Handler& handler) {
    if (list_ && handler) list_->RemoveLast(handler.Key());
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
    if (!list_ || list_->live == 0) return;
    std::shared_ptr<List> list = list_;  // the entries outlive a handler that destroys this event
    const std::size_t count = list->entries.size();
    const std::uint64_t removalsBefore = list->removals;
    RaiseScope scope(*list);
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& entry = list->entries[i];
      if (entry.removedAt != 0 && entry.removedAt <= removalsBefore) continue;
      entry.handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  // Adds the handler and returns a connection that removes it again when destroyed.
  [[nodiscard]] Connection Connect(Handler handler) {
    auto shared = std::make_shared<Handler>(std::move(handler));
    Add(*shared);
    return Connection(Anchor(), shared);
  }

  bool Empty() const { return !list_ || list_->live == 0; }
  std::size_t Count() const { return list_ ? list_->live : 0; }
  // A raise running meanwhile goes on over the list it began with.
  void Clear() { list_.reset(); }

 private:
  static constexpr std::uint32_t kNoEntry = UINT32_MAX;
  // Sweeping earlier than this saves nothing worth a pass.
  static constexpr std::size_t kMinSweep = 16;

  struct Entry {
    Handler handler;
    std::uint64_t removedAt = 0;          // the removal's number; 0 while live
    std::uint32_t previous = kNoEntry;    // the handler's previous live entry
  };

  struct List {
    std::deque<Entry> entries;
    // Each handler's last live entry; its earlier ones are chained through Entry::previous. Only a
    // handler's last entry is ever removed, so the chain below it stays live.
    std::unordered_map<detail::DelegateKey, std::uint32_t, detail::DelegateKeyHash> last;
    std::size_t live = 0;
    std::uint64_t removals = 0;
    int raising = 0;
    bool removedWhileRaising = false;

    void Append(Handler handler) {
      const auto index = static_cast<std::uint32_t>(entries.size());
      auto [slot, inserted] = last.try_emplace(handler.Key(), index);
      const std::uint32_t previous = inserted ? kNoEntry : std::exchange(slot->second, index);
      entries.push_back(Entry{std::move(handler), 0, previous});
      ++live;
    }

    void RemoveLast(const detail::DelegateKey& key) {
      auto slot = last.find(key);
      if (slot == last.end()) return;
      Entry& entry = entries[slot->second];
      entry.removedAt = ++removals;
      if (entry.previous == kNoEntry) {
        last.erase(slot);
      } else {
        slot->second = entry.previous;
      }
      --live;
      if (raising > 0) {
        // A raise that began before this removal still calls the handler.
        removedWhileRaising = true;
        return;
      }
      entry.handler = Handler();
      SweepIfWorthIt();
    }

    void SweepIfWorthIt() {
      const std::size_t dead = entries.size() - live;
      if (live == 0) {
        entries.clear();
        last.clear();
      } else if (dead >= kMinSweep && dead > live) {
        Sweep();
      }
    }

    // Drops removed entries and renumbers the chains, keeping the order of the live ones.
    void Sweep() {
      std::deque<Entry> kept;
      last.clear();
      for (auto& entry : entries) {
        if (entry.removedAt != 0) continue;
        const auto index = static_cast<std::uint32_t>(kept.size());
        auto [slot, inserted] = last.try_emplace(entry.handler.Key(), index);
        entry.previous = inserted ? kNoEntry : std::exchange(slot->second, index);
        kept.push_back(std::move(entry));
      }
      entries = std::move(kept);
    }
  };

  // Counts the raise in and, when the outermost raise ends (also by an exception), lets go of the
  // handlers that were removed while it ran.
  struct RaiseScope {
    explicit RaiseScope(List& list) : list(list) { ++list.raising; }
    ~RaiseScope() {
      if (--list.raising > 0 || !list.removedWhileRaising) return;
      list.removedWhileRaising = false;
      if (list.live == 0) {
        list.entries.clear();
        list.last.clear();
      } else {
        list.Sweep();
      }
    }
    List& list;
  };

  static std::shared_ptr<List> CopyLive(const std::shared_ptr<List>& from) {
    if (!from || from->live == 0) return nullptr;
    auto copy = std::make_shared<List>();
    for (const auto& entry : from->entries) {
      if (entry.removedAt == 0) copy->Append(entry.handler);
    }
    return copy;
  }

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

  std::shared_ptr<List> list_;
  std::shared_ptr<detail::EventAnchor> anchor_;
};

// An event that may be subscribed to and raised from any thread. Handlers run on the raising thread,
// outside the lock, so a handler may itself raise or subscribe. Its handler list is immutable and
// replaced on every change: it is raised far more often than it is subscribed to (the console's
// message event on every log line), and a raise then costs one reference count under the lock.
template <typename... Args>
class LockedEvent {
 public:
  using Handler = typename Event<Args...>::Handler;

  void Add(Handler handler) {
    if (!handler) return;
    std::lock_guard lock(mutex_);
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }
  // Removes the last entry equal to the handler; nothing when there is none.
  void Remove(const Handler& handler) {
    std::lock_guard lock(mutex_);
    if (!handlers_) return;
    auto it = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (it == handlers_->rend()) return;
    auto next = std::make_shared<List>(*handlers_);
    next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
    handlers_ = next->empty() ? nullptr : std::move(next);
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
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    if (!snapshot) return;
    for (const auto& handler : *snapshot) handler(args...);
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return !handlers_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.reset();
  }

 private:
  using List = std::vector<Handler>;

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
};

}  // namespace Engine
