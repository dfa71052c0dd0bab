#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/event.h"
#include "framework/core/log/log.h"

namespace Velmora {

// An event of the loop host seen from plain code: adding or removing a handler goes straight to the
// host component's event of the same kind, so there is one list of handlers, not a relay.
template <typename... Args>
class ForwardedEvent {
 public:
  using Handler = ::Engine::Delegate<void(Args...)>;
  static constexpr std::string_view kNoHostWarning =
      "The loop host is not initialized: the event handler is not added.";

  explicit ForwardedEvent(std::function<::Engine::Event<Args...>*()> target) : target_(std::move(target)) {}

  void Add(Handler handler) const {
    if (auto* event = target_()) {
      event->Add(std::move(handler));
    } else {
      Log::Warning(kNoHostWarning);
    }
  }
  void Remove(const Handler& handler) const {
    if (auto* event = target_()) event->Remove(handler);
  }
  const ForwardedEvent& operator+=(Handler handler) const {
    Add(std::move(handler));
    return *this;
  }
  const ForwardedEvent& operator-=(const Handler& handler) const {
    Remove(handler);
    return *this;
  }

 private:
  std::function<::Engine::Event<Args...>*()> target_;
};

}  // namespace Velmora
