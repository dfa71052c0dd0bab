#include "framework/crosspromo/targets/default_impression_target.h"

#include <string>

#include "framework/core/log/log.h"

namespace Velmora::CrossPromo {

namespace {

constexpr const char* kUnexpected = "[cp] Unexpected exception when sending impression.\n";
constexpr const char* kAttemptFailed = "[cp] Can't execute impression request on attempt {0} of {1}.";

// One attempt after another; each answer comes back on the main thread. The handler holds the
// client weakly: a client that held itself through its own pending handler could never go.
void Attempt(const std::shared_ptr<::Engine::HttpClient>& client, std::string url, int attempt,
             ::Engine::TaskSource<bool> answer) {
  std::weak_ptr<::Engine::HttpClient> weakClient = client;
  client->Send(::Engine::HttpRequest::Get(url), [weakClient, url, attempt, answer](const ::Engine::HttpResult& result) mutable {
    if (result.Ok()) {
      answer.SetResult(true);
      return;
    }
    // No connection is the client's own kind of failure and says nothing new; anything else might.
    if (!result.Answered() && result.error != ::Engine::HttpErrorKind::ConnectionFailed) {
      Log::Warning(kUnexpected + result.FailureText());
    }
    Log::WarningFormat(kAttemptFailed, attempt, DefaultImpressionTarget::kAttempts);
    if (attempt >= DefaultImpressionTarget::kAttempts) {
      answer.SetResult(false);
      return;
    }
    if (auto client = weakClient.lock()) Attempt(client, std::move(url), attempt + 1, std::move(answer));
  });
}

}  // namespace

DefaultImpressionTarget::DefaultImpressionTarget() : httpClient_(std::make_shared<::Engine::HttpClient>()) {}

DefaultImpressionTarget::~DefaultImpressionTarget() = default;

::Engine::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, const DisplayedAdInfo& adInfo) {
  if (adInfo.impressionTrackingUrl.empty()) return ::Engine::Task<bool>::FromResult(false);
  ::Engine::TaskSource<bool> answer;
  Attempt(httpClient_, adInfo.impressionTrackingUrl, 1, answer);
  return answer.GetTask();
}

}  // namespace Velmora::CrossPromo
