#pragma once

#include <memory>

#include "engine/net/http_client.h"
#include "framework/crosspromo/i_click_target.h"

namespace Velmora::CrossPromo {

// Resolves the click address's first redirect itself and opens the store app on the promoted app's
// page (or the resolved address). Ads with an alternative address are left to the fallback.
class RedirectAndOpenStoreClickTarget : public IClickTarget {
 public:
  static constexpr const char* kTypeName = "Velmora.CrossPromo.RedirectAndOpenStoreClickTarget";
  static constexpr std::int32_t kPriority = 80;

  std::int32_t Priority() const override { return kPriority; }
  void Initialize() override;
  void Deinitialize() override {}
  // True when the address was opened; every failure on the way answers false without a log line.
  ::Engine::Task<bool> ExecuteClick(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;

 private:
  std::shared_ptr<::Engine::HttpClient> httpClient_;
};
}  // namespace Velmora::CrossPromo
