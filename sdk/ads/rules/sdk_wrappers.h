#pragma once

#include <string>

// An abstract contract over an advertising SDK that the rules once went through; nothing creates
// its implementations any more: AdsConfig calls the facade directly.
class WrapperBase {
 public:
  virtual ~WrapperBase() = default;
  virtual void Init() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void Cache() = 0;
  virtual void ShowRewarded(const std::string& placement) = 0;

  int matchCountPerInterstitial = 4;
  float timeBetweenInterstitial = 60.0f;
};

// Both implementations start and then refuse every operation as not implemented.
class TallwickSDKWrapper : public WrapperBase {
 public:
  void Init() override {}
  void ShowInterstitial(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;
  void Cache() override;
  void ShowRewarded(const std::string& placement) override;
};

class QKSDKWrapper : public WrapperBase {
 public:
  void Init() override {}
  void ShowInterstitial(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;
  void Cache() override;
  void ShowRewarded(const std::string& placement) override;
};
