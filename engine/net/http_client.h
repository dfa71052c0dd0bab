#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/http_progress.h"
#include "engine/net/http_request.h"
#include "engine/net/http_result.h"

namespace Engine {

using HttpTransferId = std::uint64_t;

// Makes HTTP exchanges on a worker thread of its own, so the main thread never waits on the network.
// Outcomes reach the caller only through PostToMainThread: handlers run when the frame loop drains the
// queue, on the main thread, never on the worker, and progress reports of a transfer always come
// before its completion.
//
// Every Send ends in exactly one completion call, a refused request too, unless the client is
// destroyed first: destruction stops what is running, removes its temporary files and drops every
// outcome not yet delivered, so no handler is called after its client is gone.
//
// Redirects are followed only to http and https, and TLS checks the peer's certificate and name.
class HttpClient {
 public:
  using CompletionHandler = std::function<void(const HttpResult&)>;
  using ProgressHandler = std::function<void(const HttpProgress&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the exchange. Progress reports are merged while the main thread is busy, so a handler sees
  // the latest count rather than every step. Safe from any thread.
  HttpTransferId Send(HttpRequest request, CompletionHandler onCompleted, ProgressHandler onProgress = {});

  // Ends the transfer with HttpErrorKind::Canceled and removes its partial download. A transfer whose
  // outcome is already on its way to the main thread keeps that outcome; an unknown id is ignored.
  void Cancel(HttpTransferId id);

  // Transfers accepted whose outcome has not been posted to the main thread yet.
  std::size_t ActiveTransfers() const;

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace Engine
