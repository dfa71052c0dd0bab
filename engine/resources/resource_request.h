#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

// An asynchronous read of one packaged resource (Resources::LoadAsync). A handle: copies share one
// read. The file is read on the worker pool; Progress() moves while it reads, and completion (result,
// IsDone, Progress 1, the Completed event) is delivered on the main thread by its queue, so main
// thread code never sees a half-finished request. A missing or unreadable resource completes with
// an empty result after its log line.
class ResourceRequest {
 public:
  using CompletedEvent = Event<const ResourceRequest&>;

  const std::string& Path() const { return state_->path; }
  // 0 before the read starts, the fraction of bytes read while it runs, 1 once done.
  float Progress() const;
  bool IsDone() const { return state_->done; }

  // The result once done: the file's bytes, or empty when it could not be loaded.
  const std::optional<std::vector<std::uint8_t>>& Bytes() const { return state_->bytes; }
  // The bytes as UTF-8 text (a leading byte-order mark dropped).
  std::optional<std::string> Text() const;

  // Raised once, on the main thread, when the request is done. Handlers added after that are never
  // called: use OnCompleted to be called either way.
  CompletedEvent& Completed() { return state_->completed; }
  // Calls handler at once when the request is already done, else when it completes.
  void OnCompleted(CompletedEvent::Handler handler);

 private:
  friend class Resources;
  struct State {
    std::string path;
    std::atomic<float> progress{0.0f};
    // Main thread only.
    bool done = false;
    std::optional<std::vector<std::uint8_t>> bytes;
    CompletedEvent completed;
  };
  explicit ResourceRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace Engine
