#pragma once

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/http_progress.h"
#include "engine/net/http_request.h"
#include "engine/net/http_result.h"

namespace Engine {

// One exchange on one libcurl easy handle, owned by HttpClient's worker thread: it configures the
// handle, collects the answer and, for a download, owns the temporary file until it is moved in place
// or removed. Not thread-safe; everything but Refusal runs on the worker.
class HttpTransfer {
 public:
  using Clock = std::chrono::steady_clock;
  using ProgressSink = std::function<void(const HttpProgress&)>;

  // Why the request must not be attempted at all (bad address, refused scheme, unsafe header); checked
  // on the caller's thread so nothing touches the network or the disk.
  static std::optional<HttpResult> Refusal(const HttpRequest& request);

  HttpTransfer(HttpRequest request, ProgressSink progress);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Sets up the handle and the download's temporary file; the failure's outcome when that fails.
  std::optional<HttpResult> Prepare();
  CURL* Handle() const { return easy_; }

  // No data for longer than the request's stall time-out.
  bool Stalled(Clock::time_point now) const;
  bool WatchesStalls() const { return request_.stallTimeout.has_value(); }
  const HttpRequest& Request() const { return request_; }

  // The outcome for libcurl's result code; a download is moved in place here or removed.
  HttpResult Complete(CURLcode code);
  // An outcome decided outside libcurl (cancel, stall); removes the partial download.
  HttpResult Abandon(HttpErrorKind kind, std::string message);

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);

  bool OpenTemporaryFile(HttpResult& failure);
  void ApplyOptions();
  HttpResult Answer() const;
  // Flushes, then moves the temporary file to the destination; false with `result` set on failure.
  bool StoreDownload(HttpResult& result);
  void RemoveTemporaryFile();

  HttpRequest request_;
  ProgressSink progress_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};

  HttpHeaders responseHeaders_;
  std::string body_;
  std::uint64_t received_ = 0;
  std::uint64_t bodyLimit_;
  bool tooLarge_ = false;
  Clock::time_point lastData_ = Clock::now();

  int fd_ = -1;
  std::filesystem::path temporaryPath_;
  int writeErrno_ = 0;
};

}  // namespace Engine
