/*
 * Carries the privacy popup's settings as public fields with built-in defaults, so a freshly made
 * node already has all its labels filled in. It names itself through Key() and does no checking of
 * its own values.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/config/config_node.h"
#include "framework/core/metadata/localized_privacy_policy_urls.h"

namespace Velmora::Privacy {

// "core.default_pp_screen": the privacy popup's texts, by localization key or as they are.
class PrivacyPolicyViewConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "core.default_pp_screen";
  static constexpr const char* kTypeName = "Velmora.Consent.PrivacyPolicyViewConfigNode";

  std::string Key() const override { return kKey; }

  // Both flags start out true, so turning either off takes an explicit false.
  bool pauseAppWhenDisplayingPopup = true;
  bool useLocalizationModule = true;
  // Names of localization entries, not wording to display; each of the six has a literal partner
  // ending in Text below.
  std::string popupTitleKey = "pp_popup_title";
  std::string popupContentKey = "pp_popup_contents_both";
  std::string privacyPolicyButtonLabelKey = "pp_privacy_policy_button_label";
  std::string termsOfServiceButtonLabelKey = "pp_tos_button_label";
  std::string acknowledgeButtonLabelKey = "pp_ack_button_label";
  std::string cancelMessageKey = "pp_cancel_label";
  // Literal English wording; editing it leaves the entries named by the keys above unchanged.
  std::string popupTitleText = "Important Notice";
  std::string popupContentText = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
  std::string privacyPolicyButtonLabelText = "Privacy Policy";
  std::string termsOfServiceButtonLabelText = "Terms of Service";
  std::string acknowledgeButtonLabelText = "Accept & Continue";
  std::string cancelMessageText = "You need to accept the privacy policy first.";
  // Not read by the view: the addresses come from the application metadata service.
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  // Starts empty, so code that walks it must accept having no entries.
  std::vector<Metadata::Configuration::LocalizedPrivacyPolicyUrls> localizedUrls;
  std::int32_t companyIndex = 0;
};

}  // namespace Velmora::Privacy
