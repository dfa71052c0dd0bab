/*
 * Turns the native popup's closing message into the PopupClosed event, dropping the text; Awake
 * must run first.
 */
#include "framework/privacy/privacy_policy_view_controller.h"

namespace Velmora::Privacy {

void PrivacyPolicyViewController::Awake() {
  RegisterMessage(kClosedMessage, [this](const std::string& text) { NativePopupClosed(text); });
}

void PrivacyPolicyViewController::NativePopupClosed(const std::string&) { PopupClosed.Raise(); }

}  // namespace Velmora::Privacy
