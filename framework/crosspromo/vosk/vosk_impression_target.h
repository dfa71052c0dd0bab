#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/net/http_client.h"
#include "framework/crosspromo/i_impression_target.h"
#include "framework/crosspromo/vosk/vosk_exchange.h"
#include "framework/crosspromo/vosk/vosk_records.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::CrossPromo::Vosk {

// Reports the display of an ad that has no impression address of its own as a "display" event to
// the promotional-ad server ("api/event"). It comes after the target that calls an ad's own address.
class VoskImpressionTarget : public IImpressionTarget {
 public:
  static constexpr const char* kTypeName = "Velmora.CrossPromo.Vosk.VoskImpressionTarget";
  static constexpr std::int32_t kPriority = -10;
  static constexpr const char* DefaultIdfa = kZeroIdfa;

  VoskImpressionTarget();
  ~VoskImpressionTarget() override;

  std::int32_t Priority() const override { return kPriority; }
  void Initialize() override;
  void Deinitialize() override;
  // False when the ad has its own impression address or analytics consent was refused; otherwise
  // true once the event was sent, whatever the server made of it.
  ::Engine::Task<bool> ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;

  const std::string& Idfa() const { return idfa_; }
  // "default" for the embedded square, else the unit's name in lower case.
  static std::string PlacementName(AdUnit adUnit);

 private:
  void RequestAdvertisingIdentifier();
  void ConsentServiceOnConsentStatusChanged(Privacy::ConsentType consentType, Privacy::ConsentStatus status);
  ::Engine::Task<> SendRequest(const EventPayload& payload);

  std::string idfa_ = DefaultIdfa;
  std::optional<std::string> idfv_;
  std::string appId_;
  std::unique_ptr<::Engine::HttpClient> httpClient_;
  ::Engine::Connection consentSubscription_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::CrossPromo::Vosk
