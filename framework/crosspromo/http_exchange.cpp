/*
 * Turns the client's callback into a task: the callback carries a copy of the source, and its
 * result completes the returned task.
 */
#include "framework/crosspromo/http_exchange.h"

namespace Velmora::CrossPromo {

::Engine::Task<::Engine::HttpResult> SendAsync(::Engine::HttpClient& client, ::Engine::HttpRequest request) {
  ::Engine::TaskSource<::Engine::HttpResult> source;
  client.Send(std::move(request), [source](const ::Engine::HttpResult& result) mutable { source.SetResult(result); });
  return source.GetTask();
}

}  // namespace Velmora::CrossPromo
