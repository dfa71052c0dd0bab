#include "sdk/ads/utils/connectivity_probe.h"

#include <memory>
#include <optional>

#include "engine/net/http_client.h"
#include "engine/routine/condition_waits.h"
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
  // The frame owns the answer; the wait reads it through a plain pointer (docs/engine-frame.md).
  const std::optional<bool>* answer = answered.get();
  co_await ::Engine::Until([answer] { return answer->has_value(); });
  const bool online = answer->value_or(false);
  if (done) done(online ? Connectivity::Online : Connectivity::Offline);
}

}  // namespace Tallwick::Zestplay::Utils
