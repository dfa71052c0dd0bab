#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Tallwick::Zestplay {

// The SDK's wrapper of the attribution SDK: starts it with the application's keys, sends the SDK's
// module versions as additional data, turns conversion data into the analytics user properties
// "ad_network" and "campaign" and the saved ad source, and says when conversion data, its failure
// or its 10-second time-out is known. The attribution SDK's callbacks reach it as messages to its
// scene object, on the main thread.
class AttributionProvider : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "AttributionProvider";
  static constexpr std::string_view kAdSourceKey = "QKSDK_ad_source";
  static constexpr std::string_view kAdNetworkProperty = "ad_network";
  static constexpr std::string_view kCampaignProperty = "campaign";
  static constexpr std::string_view kOrganic = "organic";
  static constexpr std::string_view kUnknown = "unknown";
  static constexpr std::string_view kNonOrganic = "Non-organic";
  static constexpr double kConversionTimeoutSeconds = 10.0;
  static constexpr std::string_view kStartMarker = "AttributionProvider :: Initialize :: start";
  static constexpr std::string_view kEndMarker = "AttributionProvider :: Initialize :: end";
  static constexpr std::string_view kUnreadableMessage = "AttributionProvider :: onConversionDataSuccess :: ";

  // Raised after every conversion-data success or failure, the time-out included.
  ::Engine::Event<> ReceivedConversionData;

  AttributionProvider() = default;
  AttributionProvider(const AttributionProvider& other);

  void Initialize(const std::string& appId, const std::string& devKey);

  bool HasConversionData() const { return hasConversionData_; }
  const std::optional<nlohmann::json>& ConversionData() const { return conversionData_; }

  // The attribution SDK's callbacks.
  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);
  void onInviteLinkGenerated(const std::string& link);
  void onInviteLinkGeneratedFailure(const std::string& error);
  void onOpenStoreLinkGenerated(const std::string& link);
  void OnReceivedConversionData();

  // Offered to the game, not called by it.
  void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                             const std::vector<std::pair<std::string, std::string>>& parameters);
  void SetUninstallToken(const std::string& token);

  // Hands the SDK's module versions to the attribution SDK, again at every framework start.
  void SendAdditionalData();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ::Engine::Routine GetConversionTimeout();
  void LogCallback(std::string_view callback, const std::string& text) const;

  bool hasConversionData_ = false;
  std::optional<nlohmann::json> conversionData_;
  bool subscribedToCore_ = false;
};

}  // namespace Tallwick::Zestplay
