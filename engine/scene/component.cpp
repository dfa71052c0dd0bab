/*
 * Gives components their copy rule, their shortcuts to the owning object and a table of named
 * handlers. A copy takes over the name and the cloner but neither owner nor messages. Tag,
 * CompareTag and Transform go through owner_, so the component must be attached before they are
 * called.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Engine {

Component::Component() = default;

Component::Component(const Component& other) : Object(), cloner_(other.cloner_) { SetName(other.Name()); }

Component::~Component() = default;

Transform& Component::Transform() const { return owner_->Transform(); }

const std::string& Component::Tag() const { return owner_->Tag(); }

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const {
  return owner_ != nullptr && owner_->ActiveInHierarchy() && !owner_->pendingActivation_ && !destroying_ &&
         EnabledSelf();
}

void Component::RegisterMessage(std::string methodName, std::function<void(const std::string&)> handler) {
  if (!handler) return;
  // A name registered again replaces its handler, so names stay unique and a lookup can stop at
  // the first match.
  auto it = std::find_if(messages_.begin(), messages_.end(), [&](const Message& m) { return m.name == methodName; });
  if (it != messages_.end()) {
    it->handler = std::move(handler);
  } else {
    messages_.push_back({std::move(methodName), std::move(handler)});
  }
}

bool Component::HasMessage(std::string_view methodName) const {
  return std::any_of(messages_.begin(), messages_.end(), [&](const Message& m) { return m.name == methodName; });
}

bool Component::DeliverMessage(std::string_view methodName, const std::string& argument) {
  for (const auto& message : messages_) {
    if (message.name == methodName) {
      auto handler = message.handler;  // the handler may register or replace messages
      handler(argument);
      // Leaves without touching the loop again: a handler that registered a message may have
      // reallocated messages_.
      return true;
    }
  }
  return false;
}

std::unique_ptr<Component> Component::CloneComponent() const { return cloner_ ? cloner_(*this) : nullptr; }

}  // namespace Engine
