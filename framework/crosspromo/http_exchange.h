#pragma once

#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_result.h"
#include "engine/routine/task.h"

namespace Velmora::CrossPromo {

// The exchange as a task: it completes on the main thread with whatever the client answered. A
// client destroyed first never completes it.
::Engine::Task<::Engine::HttpResult> SendAsync(::Engine::HttpClient& client, ::Engine::HttpRequest request);

// A request that got no answer at all, in the words of a log line.
class HttpRequestError : public ::Engine::Exception {
 public:
  using ::Engine::Exception::Exception;
};

}  // namespace Velmora::CrossPromo
