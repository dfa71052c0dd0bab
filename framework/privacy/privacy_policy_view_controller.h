#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Velmora::Privacy {

// Sits on the receiver object of the native popup's answer.
class PrivacyPolicyViewController final : public ::Engine::Behaviour {
 public:
  static constexpr const char* kClosedMessage = "NativePopupClosed";

  ::Engine::Event<> PopupClosed;

  // The receiving end of the native answer; its text is not used.
  void NativePopupClosed(const std::string& ignored);

 protected:
  void Awake() override;
};

}  // namespace Velmora::Privacy
