#pragma once

#include <memory>

#include "engine/net/http_client.h"
#include "framework/crosspromo/i_impression_target.h"

namespace Velmora::CrossPromo {

// Counts an impression by calling the ad's own impression address: up to three attempts back to
// back, redirects followed. An ad without one is left to the next target.
class DefaultImpressionTarget : public IImpressionTarget {
 public:
  static constexpr const char* kTypeName = "Velmora.CrossPromo.DefaultImpressionTarget";
  static constexpr std::int32_t kPriority = 0;
  static constexpr int kAttempts = 3;

  DefaultImpressionTarget();
  ~DefaultImpressionTarget() override;

  std::int32_t Priority() const override { return kPriority; }
  void Initialize() override {}
  void Deinitialize() override {}
  ::Engine::Task<bool> ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;

 private:
  std::shared_ptr<::Engine::HttpClient> httpClient_;
};

}  // namespace Velmora::CrossPromo
