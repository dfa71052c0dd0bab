#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// What the popup shows, in the order the show call passes it.
struct PrivacyPopupTexts {
  std::string title;
  std::string description;
  std::string termsButtonLabel;
  std::string privacyPolicyButtonLabel;
  std::string acknowledgeButtonLabel;
  std::string termsUrl;
  std::string privacyPolicyUrl;
  std::string cancelMessage;

  bool operator==(const PrivacyPopupTexts&) const = default;
};

// Where the modal is drawn. The user-interface side installs one that puts an in-game overlay on
// the engine's UI objects and calls `accept` when the player accepts; without one the popup is
// headless and answers from the setting "privacyPopup.acceptAfterSeconds".
class PrivacyPopupOverlay {
 public:
  virtual ~PrivacyPopupOverlay() = default;
  // Main thread.
  virtual void Open(const PrivacyPopupTexts& texts, std::function<void()> accept) = 0;
  virtual void Close() = 0;
};

// The desktop privacy popup, class "com.tallwick.privacy.PrivacyPopup": static
// ConfigureTosAndPrivacyPolicyPopup(bool pause) and ShowTosAndPrivacyPolicyPopup(eight texts). It
// keeps one modal: a show while one is open is not shown again, and the one accept sends one
// "NativePopupClosed" message to "core_default_pp_tos_view", which every waiting view listens to.
class PrivacyPopupPlugin {
 public:
  static constexpr const char* kClassName = "com.tallwick.privacy.PrivacyPopup";
  static constexpr const char* kReceiverObject = "core_default_pp_tos_view";
  static constexpr const char* kClosedMessage = "NativePopupClosed";
  static constexpr const char* kAcceptAfterSetting = "privacyPopup.acceptAfterSeconds";
  static constexpr double kDefaultAcceptAfterSeconds = 1.0;

  static void Register();
  // Closes any modal without answering, stops the plug-in's thread and forgets its state.
  static void Reset();

  static void SetOverlay(std::shared_ptr<PrivacyPopupOverlay> overlay);

  // The player's accept (an overlay's button, or a test): false when no modal is open.
  static bool Accept();

  static bool IsOpen();
  // The popups actually put on screen, oldest first.
  static std::vector<PrivacyPopupTexts> Shown();
  // Show calls, those joined to an open modal included.
  static int ShowRequests();
  static bool PausesApplication();
};

}  // namespace Platform
