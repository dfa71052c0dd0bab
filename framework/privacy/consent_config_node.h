#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/config/config_node.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// Which view asks for which kinds.
struct ConsentTypeViewConfiguration {
  ConsentType consentType = ConsentType::None;
  std::string consentViewTypeName;
  bool askForConsentAutomatically = false;
};

// "consent". The code gives no defaults: the shipped configuration says everything.
class ConsentConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "consent";
  static constexpr const char* kTypeName = "Velmora.Consent.ConsentConfigNode";

  std::string Key() const override { return kKey; }

  // None when the configuration has no list at all, which the automatic ask treats differently
  // from an empty one.
  std::optional<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations;
  std::string consentManagementViewTypeName;
  std::string consentStatusDataTypeName;
};

}  // namespace Velmora::Privacy
