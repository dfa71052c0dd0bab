#pragma once

#include <vector>

#include "platform/ads/attribution_sdk.h"
#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop attribution SDK: a device identifier made once and kept in the data folder
// ("attribution-device-id"), and conversion data from the settings after a set delay, or never
// (docs/desktop-plugins.md). Every call is kept in memory and appended as a JSON line to
// "attribution.jsonl"; the developer key appears there masked.
class DesktopAttributionSdk final : public Ads::IAttributionSdk {
 public:
  static constexpr const char* kName = "DesktopAttribution";
  static constexpr const char* kFileName = "attribution.jsonl";
  static constexpr const char* kDeviceIdFileName = "attribution-device-id";

  static DesktopAttributionSdk& Instance();
  static void Reset();
  static void Flush();

  std::vector<PluginRecord> Records();

  std::string Name() const override { return kName; }
  void InitSdk(const std::string& devKey, const std::string& appId, const std::string& callbackObject) override;
  void SetCustomerUserId(const std::string& userId) override;
  void StartSdk() override;
  void StartAdRevenue() override;
  void SetAdditionalData(const std::vector<std::pair<std::string, std::string>>& data) override;
  std::string GetDeviceId() override;
  void LogAdRevenue(const Ads::AttributionAdRevenue& revenue) override;
  std::optional<nlohmann::json> CallbackStringToDictionary(std::string_view text) override;
  void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                             const std::map<std::string, std::string>& parameters) override;
  void SetUninstallToken(const std::string& token) override;

  struct State;
  DesktopAttributionSdk();
  ~DesktopAttributionSdk() override;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace Platform
