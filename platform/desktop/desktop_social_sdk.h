#pragma once

#include <memory>
#include <vector>

#include "platform/ads/social_sdk.h"
#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop social SDK: it initialises one frame after it is asked to (its completion comes
// through the engine's main-thread queue), and records its settings, app events and purchases in
// memory and as JSON lines in "social.jsonl" in the data folder.
class DesktopSocialSdk final : public Ads::ISocialSdk {
 public:
  static constexpr const char* kFileName = "social.jsonl";

  static DesktopSocialSdk& Instance();
  static void Reset();
  static void Flush();

  std::vector<PluginRecord> Records();

  bool IsInitialized() const override;
  void Init(const std::string& appId, const std::string& locale, std::function<void()> onComplete) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void SetAdvertiserTrackingEnabled(bool enabled) override;
  void LogAppEvent(const std::string& name) override;
  void LogPurchase(double amount, const std::string& currency) override;

  struct State;
  DesktopSocialSdk();
  ~DesktopSocialSdk() override;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform
