/*
 * Requests the click address, picks one address to open from the response and passes it to the
 * system's opener. ExecuteClick returns its task at once, and the HTTP handler completes it later.
 * Initialize() has to run first, since without a client each click answers false.
 */
#include "framework/crosspromo/targets/redirect_and_open_store_click_target.h"

#include <string>

#include "framework/crosspromo/targets/store_address.h"
#include "framework/crosspromo/web_address.h"
#include "platform/desktop/url_opener.h"

namespace Velmora::CrossPromo {

namespace {
constexpr int kFound = 302;
}  // namespace

void RedirectAndOpenStoreClickTarget::Initialize() { httpClient_ = std::make_shared<::Engine::HttpClient>(); }

::Engine::Task<bool> RedirectAndOpenStoreClickTarget::ExecuteClick(AdUnit, const DisplayedAdInfo& adInfo) {
  if (!adInfo.alternativeClickUrl.empty() || adInfo.clickTrackingUrl.empty() || !httpClient_) {
    return ::Engine::Task<bool>::FromResult(false);
  }
  ::Engine::HttpRequest request = ::Engine::HttpRequest::Get(adInfo.clickTrackingUrl);
  // If the client followed redirects, the handler would not see the 302 and its Location.
  request.followRedirects = false;
  ::Engine::TaskSource<bool> answer;
  httpClient_->Send(std::move(request), [answer, clickUrl = adInfo.clickTrackingUrl](const ::Engine::HttpResult& result) mutable {
    if (!result.Answered()) {
      answer.SetResult(false);
      return;
    }
    std::string target = clickUrl;
    // Any other status, be it 200, 301 or 404, leaves the click address itself as the target.
    if (result.statusCode == kFound) {
      const auto location = result.headers.Get("Location");
      if (!location) {
        answer.SetResult(false);
        return;
      }
      target = *location;
    }
    // Only web addresses, turned into the store's own scheme for its pages; a relative or
    // malformed Location, or any other scheme, is never opened.
    const auto opened = StoreAddress::ToOpenedAddress(target);
    answer.SetResult(opened.has_value() && Platform::UrlOpener::Open(*opened));
  });
  return answer.GetTask();
}

}  // namespace Velmora::CrossPromo
