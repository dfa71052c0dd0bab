/*
 * Runs HTTP transfers on one worker thread per client and hands progress and outcomes to the main
 * thread. Submit and Cancel only add to queues under a mutex and wake the worker. Its loop takes
 * the queues, starts and cancels transfers, lets libcurl move data, collects what has finished or
 * stalled, then sleeps. Outcomes travel back through PostToMainThread, where a gate shared with
 * the client decides whether the handler still runs. Refused requests take that same return path
 * without reaching the worker.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_transfer.h"

namespace Engine {

namespace {

// The worker sleeps until libcurl, a submission or a cancel wakes it; a stall watch needs it to look
// at the clock on its own as well.
constexpr int kIdleWaitMs = 1000;
constexpr int kWatchWaitMs = 10;

constexpr const char* kCanceled = "the transfer was canceled";
constexpr const char* kStalled = "no data received for ";

// Closed when the client goes away, so posted outcomes that have not run yet are dropped.
struct DeliveryGate {
  std::atomic<bool> open{true};
};

// Progress merged between drains: the worker overwrites the latest value and posts only when no post
// is waiting, so a slow frame sees one report, not thousands.
struct ProgressMailbox {
  std::mutex mutex;
  HttpProgress latest;
  // True from posting until the main thread has taken latest; guarded by mutex, like latest.
  bool posted = false;
  HttpClient::ProgressHandler handler;
};

void InitializeLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owns the libcurl multi handle and the thread that drives it. While that thread runs, other
// threads touch only the queues, the atomics and the wakeup call.
class HttpClient::Worker {
 public:
  Worker();
  ~Worker();

  HttpTransferId Submit(HttpRequest request, CompletionHandler onCompleted, ProgressHandler onProgress);
  void Cancel(HttpTransferId id);
  std::size_t Active() const { return active_.load(); }

 private:
  struct Job {
    HttpTransferId id = 0;
    std::unique_ptr<HttpTransfer> transfer;
    CompletionHandler onCompleted;
  };

  void Run();
  void Begin(Job job);
  void CollectFinished();
  void WatchStalls();
  void Finish(HttpTransferId id, HttpResult result);
  void Deliver(CompletionHandler handler, HttpResult result) const;
  int WaitMs() const;

  CURLM* multi_ = nullptr;
  std::shared_ptr<DeliveryGate> gate_ = std::make_shared<DeliveryGate>();
  std::atomic<HttpTransferId> nextId_{1};
  std::atomic<std::size_t> active_{0};

  // Guards incoming_, cancels_ and stopping_, the state shared with the worker.
  mutable std::mutex mutex_;
  std::vector<Job> incoming_;
  std::vector<HttpTransferId> cancels_;
  bool stopping_ = false;

  // Worker thread only.
  std::map<HttpTransferId, Job> running_;
  // Finds the transfer for a handle that libcurl reports as done; kept in step with running_.
  std::map<CURL*, HttpTransferId> byHandle_;

  std::thread thread_;
};

HttpClient::Worker::Worker() {
  InitializeLibraryOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw Exception("HttpClient: cannot create the transfer queue");
  // Started last, when every member the loop uses is ready; a throw above leaves no thread to
  // join.
  thread_ = std::thread([this] { Run(); });
}

HttpClient::Worker::~Worker() {
  // Closed first, so outcomes still waiting on the main thread are dropped. The thread must be
  // joined before multi_ is cleaned up, as the loop uses it to the end.
  gate_->open.store(false);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

HttpTransferId HttpClient::Worker::Submit(HttpRequest request, CompletionHandler onCompleted, ProgressHandler onProgress) {
  const HttpTransferId id = nextId_.fetch_add(1);
  if (auto refusal = HttpTransfer::Refusal(request)) {
    // A query may carry keys: the log shows the address without it.
    Console::Warning("HttpClient: refused " + request.url.substr(0, request.url.find_first_of("?#")) + ": " +
                     refusal->errorMessage);
    // A refused request still gets an id and an outcome, but is never counted as active.
    Deliver(std::move(onCompleted), std::move(*refusal));
    return id;
  }

  HttpTransfer::ProgressSink sink;
  if (onProgress) {
    auto mailbox = std::make_shared<ProgressMailbox>();
    mailbox->handler = std::move(onProgress);
    sink = [mailbox, gate = gate_](const HttpProgress& progress) {
      std::lock_guard lock(mailbox->mutex);
      mailbox->latest = progress;
      // The waiting post will read the value just stored, so a second one is not needed.
      if (mailbox->posted) return;
      mailbox->posted = true;
      PostToMainThread([mailbox, gate] {
        HttpProgress latest;
        {
          std::lock_guard inner(mailbox->mutex);
          latest = mailbox->latest;
          mailbox->posted = false;
        }
        // Called after the lock is released, so a slow handler does not hold up the worker's next
        // report.
        if (gate->open.load()) mailbox->handler(latest);
      });
    };
  }

  Job job{id, std::make_unique<HttpTransfer>(std::move(request), std::move(sink)), std::move(onCompleted)};
  // Raised before the job is queued, as the worker could otherwise finish it and count down first.
  active_.fetch_add(1);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(multi_);
  return id;
}

void HttpClient::Worker::Cancel(HttpTransferId id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

void HttpClient::Worker::Run() {
  while (true) {
    std::vector<Job> incoming;
    std::vector<HttpTransferId> cancels;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Swapping empties the queues in one step, so the lock is not held while transfers start.
      incoming.swap(incoming_);
      cancels.swap(cancels_);
    }
    // Cancels are applied after the submissions taken with them, so a transfer canceled right after
    // it was sent is still found.
    for (auto& job : incoming) Begin(std::move(job));
    for (HttpTransferId id : cancels) {
      // An id that has finished or never existed is not found, and its cancel has no effect.
      if (auto it = running_.find(id); it != running_.end()) {
        Finish(id, it->second.transfer->Abandon(HttpErrorKind::Canceled, kCanceled));
      }
    }

    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    CollectFinished();
    WatchStalls();
    curl_multi_poll(multi_, nullptr, 0, WaitMs(), nullptr);
  }

  // Nothing is delivered any more: the transfers only release their handles and temporary files.
  for (auto& [id, job] : running_) curl_multi_remove_handle(multi_, job.transfer->Handle());
  // Destroys the transfers, which is why their handles had to leave multi_ first.
  running_.clear();
  byHandle_.clear();
  std::lock_guard lock(mutex_);
  incoming_.clear();
}

void HttpClient::Worker::Begin(Job job) {
  // A transfer that cannot be prepared never enters running_; its outcome is queued before the
  // count drops, as in Finish.
  if (auto failure = job.transfer->Prepare()) {
    Deliver(std::move(job.onCompleted), std::move(*failure));
    active_.fetch_sub(1);
    return;
  }
  CURL* handle = job.transfer->Handle();
  if (CURLMcode code = curl_multi_add_handle(multi_, handle); code != CURLM_OK) {
    HttpResult failure;
    failure.error = HttpErrorKind::Other;
    failure.errorMessage = curl_multi_strerror(code);
    Deliver(std::move(job.onCompleted), std::move(failure));
    active_.fetch_sub(1);
    return;
  }
  byHandle_[handle] = job.id;
  running_.emplace(job.id, std::move(job));
}

void HttpClient::Worker::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copied now, because removing the handle in Finish invalidates the message.
    CURLcode code = message->data.result;
    auto it = byHandle_.find(message->easy_handle);
    if (it == byHandle_.end()) continue;
    HttpTransferId id = it->second;
    Finish(id, running_.at(id).transfer->Complete(code));
  }
}

void HttpClient::Worker::WatchStalls() {
  const auto now = HttpTransfer::Clock::now();
  std::vector<HttpTransferId> stalled;
  for (const auto& [id, job] : running_) {
    if (job.transfer->Stalled(now)) stalled.push_back(id);
  }
  // Handled in a second pass, since Finish erases from running_ and would break the loop above.
  for (HttpTransferId id : stalled) {
    auto& transfer = *running_.at(id).transfer;
    auto limit = std::to_string(transfer.Request().stallTimeout->count());
    Finish(id, transfer.Abandon(HttpErrorKind::Timeout, kStalled + limit + " ms"));
  }
}

void HttpClient::Worker::Finish(HttpTransferId id, HttpResult result) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  // Moved out of the map so that the handler outlives the entry; the handle must leave multi_
  // before reset() destroys the transfer.
  Job job = std::move(it->second);
  running_.erase(it);
  CURL* handle = job.transfer->Handle();
  curl_multi_remove_handle(multi_, handle);
  byHandle_.erase(handle);
  job.transfer.reset();
  // Counted down only once the outcome is queued, so "none active" means every outcome is posted.
  Deliver(std::move(job.onCompleted), std::move(result));
  active_.fetch_sub(1);
}

void HttpClient::Worker::Deliver(CompletionHandler handler, HttpResult result) const {
  if (!handler) return;
  PostToMainThread([gate = gate_, handler = std::move(handler), result = std::move(result)] {
    // Read when the post runs, not when it is queued, so closing the gate also stops outcomes
    // posted earlier.
    if (gate->open.load()) handler(result);
  });
}

int HttpClient::Worker::WaitMs() const {
  for (const auto& [id, job] : running_) {
    if (job.transfer->WatchesStalls()) return kWatchWaitMs;
  }
  return kIdleWaitMs;
}

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

// Defined where Worker is complete, as deleting it requires.
HttpClient::~HttpClient() = default;

HttpTransferId HttpClient::Send(HttpRequest request, CompletionHandler onCompleted, ProgressHandler onProgress) {
  return worker_->Submit(std::move(request), std::move(onCompleted), std::move(onProgress));
}

void HttpClient::Cancel(HttpTransferId id) { worker_->Cancel(id); }

std::size_t HttpClient::ActiveTransfers() const { return worker_->Active(); }

}  // namespace Engine
