#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "engine/net/http_result.h"

namespace Velmora::Web {

// The engine's HTTP client with the framework's time-out, remembering how its last exchange went.
// The time-out bounds connecting and every pause in the answer's data, not the whole transfer, so
// a large file on a slow but steady line still arrives.
class CoreWebClient : public ::Engine::HttpClient {
 public:
  static constexpr std::int32_t kDefaultTimeoutMs = 60000;

  CoreWebClient() = default;
  explicit CoreWebClient(std::int32_t timeoutMs) : timeout_(timeoutMs) {}

  std::int32_t Timeout() const { return timeout_; }
  void SetTimeout(std::int32_t milliseconds) { timeout_ = milliseconds; }

  // Downloads the address into the file; the handlers run on the main thread, the completion once.
  ::Engine::HttpTransferId DownloadFile(std::string url, std::filesystem::path destination,
                                        CompletionHandler onCompleted, ProgressHandler onProgress = {});

  // The last exchange that got an answer from the server, whatever its status.
  const std::optional<::Engine::HttpResult>& Response() const { return response_; }
  // Why the last exchange failed: a transport error or an answer outside 2xx; empty after a success.
  const std::optional<std::string>& WebException() const { return webException_; }
  // The HTTP status of the last answer; 400 when no answer came.
  int StatusCode() const;

 private:
  void Remember(const ::Engine::HttpResult& result);

  std::int32_t timeout_ = kDefaultTimeoutMs;
  std::optional<::Engine::HttpResult> response_;
  std::optional<std::string> webException_;
};

}  // namespace Velmora::Web
