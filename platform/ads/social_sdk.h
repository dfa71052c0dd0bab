#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform::Ads {

// The social network's SDK: app events and purchases. Main thread.
class ISocialSdk {
 public:
  virtual ~ISocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  // `onComplete` runs on the main thread once the SDK is initialised.
  virtual void Init(const std::string& appId, const std::string& locale, std::function<void()> onComplete) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual void LogAppEvent(const std::string& name) = 0;
  virtual void LogPurchase(double amount, const std::string& currency) = 0;
};

}  // namespace Platform::Ads
