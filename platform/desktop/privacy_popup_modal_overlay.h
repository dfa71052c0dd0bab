#pragma once

#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "platform/desktop/privacy_popup_plugin.h"

namespace Platform {

// The privacy popup drawn in the game: a screen-space canvas above every other one, a dimmed
// backdrop that takes every pointer so nothing underneath can be used, and a panel with the title,
// the message, the two document links and the accept button. A click on the backdrop is the
// player's attempt to leave and shows the popup's cancel message. The objects live in the current
// world, survive scene loads, and go when the plug-in closes the popup.
class PrivacyPopupModalOverlay : public PrivacyPopupOverlay {
 public:
  static constexpr const char* kRootName = "Privacy Popup";
  static constexpr const char* kBackdropName = "Backdrop";
  static constexpr const char* kPanelName = "Panel";
  static constexpr const char* kTitleName = "Title";
  static constexpr const char* kMessageName = "Message";
  static constexpr const char* kPrivacyPolicyButtonName = "Privacy Policy Button";
  static constexpr const char* kTermsButtonName = "Terms Button";
  static constexpr const char* kAcceptButtonName = "Accept Button";
  static constexpr const char* kCancelMessageName = "Cancel Message";
  static constexpr const char* kLabelName = "Label";
  // Above any canvas the game builds.
  static constexpr int kSortingOrder = 30000;

  void Open(const PrivacyPopupTexts& texts, std::function<void()> accept) override;
  void Close() override;

  // The modal's root object while it is on screen (destruction is deferred to the end of the frame,
  // so it reads as empty from the frame after Close on).
  Engine::SceneObject* Root() const { return root_.Get(); }

 private:
  Engine::Ref<Engine::SceneObject> root_;
};

}  // namespace Platform
