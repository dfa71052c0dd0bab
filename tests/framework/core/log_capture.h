#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/console.h"

namespace Velmora::Testing {

// Records what reaches the engine console while it lives, and keeps the test output quiet.
class LogCapture {
 public:
  struct Entry {
    std::string message;
    Engine::LogKind kind;
  };

  LogCapture() : handler_(this, &LogCapture::OnMessage) {
    Engine::Console::SetEcho(false);
    Engine::Console::LogMessageReceived().Add(handler_);
  }
  ~LogCapture() { Engine::Console::LogMessageReceived().Remove(handler_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Contains(Engine::LogKind kind, const std::string& text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.kind == kind && e.message.find(text) != std::string::npos; });
  }
  std::size_t Count(Engine::LogKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.kind == kind; }));
  }
  void Clear() { entries_.clear(); }

 private:
  void OnMessage(const std::string& message, const std::string&, Engine::LogKind kind) { entries_.push_back({message, kind}); }

  Engine::Delegate<void(const std::string&, const std::string&, Engine::LogKind)> handler_;
  std::vector<Entry> entries_;
};

}  // namespace Velmora::Testing
