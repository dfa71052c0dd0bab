#pragma once

#include <memory>

#include "engine/net/http_client.h"
#include "framework/crosspromo/i_click_target.h"

namespace Velmora::CrossPromo {

// The last resort: opens the click address in the browser, or pings it and opens the alternative
// address.
class DefaultClickTarget : public IClickTarget {
 public:
  static constexpr const char* kTypeName = "Velmora.CrossPromo.DefaultClickTarget";
  static constexpr std::int32_t kPriority = -1000;

  std::int32_t Priority() const override { return kPriority; }
  void Initialize() override;
  void Deinitialize() override {}
  // Fails with the request's error when the ping of the click address got no answer.
  ::Engine::Task<bool> ExecuteClick(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;

 private:
  std::shared_ptr<::Engine::HttpClient> httpClient_;
};

}  // namespace Velmora::CrossPromo
