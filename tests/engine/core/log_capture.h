#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/console.h"

namespace Engine::Testing {

// Records what reaches the engine console while it lives, and keeps the test output quiet.
// Plug-in workers log from threads of their own, so entries are taken under a lock, and a raise
// that began on such a thread before the capture went away still lands in the shared sink rather
// than in a destroyed capture.
class LogCapture {
 public:
  struct Entry {
    std::string message;
    Engine::LogKind kind;
  };

  LogCapture() : sink_(std::make_shared<Sink>()) {
    handler_ = [sink = sink_](const std::string& message, const std::string&, Engine::LogKind kind) {
      std::lock_guard lock(sink->mutex);
      sink->entries.push_back({message, kind});
    };
    Engine::Console::SetEcho(false);
    Engine::Console::LogMessageReceived().Add(handler_);
  }
  ~LogCapture() { Engine::Console::LogMessageReceived().Remove(handler_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy: workers may go on logging while the caller reads it.
  std::vector<Entry> Entries() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->entries;
  }
  bool Contains(Engine::LogKind kind, const std::string& text) const {
    const auto entries = Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.kind == kind && e.message.find(text) != std::string::npos; });
  }
  std::size_t Count(Engine::LogKind kind) const {
    const auto entries = Entries();
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.kind == kind; }));
  }
  void Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->entries.clear();
  }

 private:
  struct Sink {
    std::mutex mutex;
    std::vector<Entry> entries;
  };

  std::shared_ptr<Sink> sink_;
  Engine::Delegate<void(const std::string&, const std::string&, Engine::LogKind)> handler_;
};

}  // namespace Engine::Testing
