#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Ads {

// One ad impression's revenue as the attribution SDK's ad-revenue module takes it.
struct AttributionAdRevenue {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  double revenue = 0.0;
  std::string currency;
  std::map<std::string, std::string> extraParameters;
};

// The attribution SDK with its ad-revenue module. Its conversion callbacks reach the scene object
// named at initialisation as engine messages, on the main thread: "onConversionDataSuccess" (the
// callback text), "onConversionDataFail", "onAppOpenAttribution", "onAppOpenAttributionFailure",
// "onInviteLinkGenerated", "onInviteLinkGeneratedFailure" and "onOpenStoreLinkGenerated".
class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;

  // The SDK's name ("<name in lower case>_id" is where its device identifier goes in records).
  virtual std::string Name() const = 0;

  virtual void InitSdk(const std::string& devKey, const std::string& appId, const std::string& callbackObject) = 0;
  virtual void SetCustomerUserId(const std::string& userId) = 0;
  virtual void StartSdk() = 0;
  virtual void StartAdRevenue() = 0;
  // Sent with the SDK's own reports, in this order.
  virtual void SetAdditionalData(const std::vector<std::pair<std::string, std::string>>& data) = 0;
  // The identifier the SDK keeps for this installation.
  virtual std::string GetDeviceId() = 0;
  virtual void LogAdRevenue(const AttributionAdRevenue& revenue) = 0;
  // The callback text as a dictionary; none when it is not one.
  virtual std::optional<nlohmann::json> CallbackStringToDictionary(std::string_view text) = 0;
  virtual void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                     const std::map<std::string, std::string>& parameters) = 0;
  virtual void SetUninstallToken(const std::string& token) = 0;
};

}  // namespace Platform::Ads
