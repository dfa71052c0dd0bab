/*
 * Gives the storage tests a throwaway folder, a recorder of console errors and small helpers for
 * keys and raw file bytes. The folder and the recorder undo their effects in their destructors, so
 * they work as fixture members or as locals.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/console.h"

namespace Engine::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rope-duel-storage-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string afterwards holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Records the console's error lines while it lives, with echo off to keep test output quiet.
class ErrorLog {
 public:
  ErrorLog() : echo_(Console::Echo()) {
    Console::SetEcho(false);
    Console::LogMessageReceived().Add(Bind(this, &ErrorLog::OnMessage));
  }
  ~ErrorLog() {
    // Removal passes a newly built delegate, so it relies on two bindings of the same object and
    // method comparing equal.
    Console::LogMessageReceived().Remove(Bind(this, &ErrorLog::OnMessage));
    Console::SetEcho(echo_);
  }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  std::vector<std::string> Errors() const {
    // Messages can arrive from other threads, so the list is copied under the lock.
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  void OnMessage(const std::string& message, const std::string&, LogKind kind) {
    if (kind != LogKind::Error) return;
    std::lock_guard lock(mutex_);
    errors_.push_back(message);
  }

  bool echo_;
  mutable std::mutex mutex_;
  std::vector<std::string> errors_;
};

// Joins numbers and texts into one key, e.g. Key("t", 3, "_", 7) is "t3_7".
template <typename... Parts>
std::string Key(const Parts&... parts) {
  std::string key;
  auto append = [&key](const auto& part) {
    // A char counts as arithmetic too: Key('a') gives "97", so pass letters as strings.
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(part)>>) key += std::to_string(part);
    else key += part;
  };
  (append(parts), ...);
  return key;
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Engine::Testing
