#pragma once

#include <string>

#include "framework/core/config/config_node.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// "advertising_id". The two editor fields name values for development runs; only the time-out is
// read here.
class AdvertisingIdConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "advertising_id";
  static constexpr const char* kTypeName = "Velmora.Gaid.AdvertisingIdConfigNode";
  static constexpr float kDefaultRequestTimeoutSeconds = 5.0f;

  std::string Key() const override { return kKey; }

  bool maskAdvertisingIdConsentValueWhenNotRequired = true;
  ConsentStatus editorAdvertisingIdConsentStatus = ConsentStatus::Granted;
  std::string editorAdvertisingId;
  // A request the plug-in has not answered after this many seconds of frames completes without an
  // identifier, so nothing that waits on it (the consent ask, promotion) waits for ever.
  float requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;
};

}  // namespace Velmora::Privacy
