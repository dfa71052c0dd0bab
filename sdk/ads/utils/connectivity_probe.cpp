#include "sdk/ads/utils/connectivity_probe.h"

#include <memory>
#include <optional>

#include "engine/net/http_client.h"
#include "sdk/ads/utils/endpoint.h"

namespace Tallwick::Zestplay::Utils {

::Engine::Routine ProbeConnectivity(std::function<void(Connectivity)> done, std::chrono::milliseconds timeout) {
  const auto probe = EndpointSetting(kConnectivityProbeSetting);
  if (!probe) {
    if (done) done(Connectivity::NoProbe);
    co_return;
  }
  // Held by this frame: a routine stopped before the answer takes its transfer down with it.
  auto http = std::make_unique<::Engine::HttpClient>();
  auto answered = std::make_shared<std::optional<bool>>();
  auto request = ::Engine::HttpRequest::Get(*probe);
  request.timeout = timeout;
  http->Send(std::move(request), [answered](const ::Engine::HttpResult& result) { *answered = result.Ok(); });
  co_await ::Engine::WaitUntil{[answered] { return answered->has_value(); }};
  if (done) done(**answered ? Connectivity::Online : Connectivity::Offline);
}

}  // namespace Tallwick::Zestplay::Utils
