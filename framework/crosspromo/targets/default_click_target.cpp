#include "framework/crosspromo/targets/default_click_target.h"

#include <exception>
#include <string>

#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/http_exchange.h"
#include "framework/crosspromo/web_address.h"
#include "platform/desktop/url_opener.h"

namespace Velmora::CrossPromo {

namespace {

::Engine::Task<bool> Failed(std::exception_ptr error) {
  ::Engine::TaskSource<bool> failed;
  failed.SetException(std::move(error));
  return failed.GetTask();
}

}  // namespace

void DefaultClickTarget::Initialize() { httpClient_ = std::make_shared<::Engine::HttpClient>(); }

::Engine::Task<bool> DefaultClickTarget::ExecuteClick(AdUnit, const DisplayedAdInfo& adInfo) {
  // The opener refuses what it must not start (other schemes, spaces, control characters); a click
  // it refused was not handled, so the answer is its answer.
  if (adInfo.alternativeClickUrl.empty()) {
    if (adInfo.clickTrackingUrl.empty()) return ::Engine::Task<bool>::FromResult(false);
    return ::Engine::Task<bool>::FromResult(Platform::UrlOpener::Open(adInfo.clickTrackingUrl));
  }
  const auto clickAddress = WebAddress::Parse(adInfo.clickTrackingUrl);
  if (!clickAddress || !clickAddress->IsWeb() || !httpClient_) {
    return Failed(std::make_exception_ptr(ArgumentException("The click address is not a web address", "clickTrackingUrl")));
  }
  // The server counts the click from the ping; the player should not wait for it.
  const ::Engine::Task<::Engine::HttpResult> ping = SendAsync(*httpClient_, ::Engine::HttpRequest::Get(adInfo.clickTrackingUrl));
  const bool opened = Platform::UrlOpener::Open(adInfo.alternativeClickUrl);
  ::Engine::TaskSource<bool> answer;
  ping.Then([answer, opened](const ::Engine::Task<::Engine::HttpResult>& done) mutable {
    const ::Engine::HttpResult& result = done.Result();
    if (!result.Answered()) {
      answer.SetException(std::make_exception_ptr(HttpRequestError(result.FailureText())));
      return;
    }
    answer.SetResult(opened);
  });
  return answer.GetTask();
}

}  // namespace Velmora::CrossPromo
