#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/console.h"

struct sqlite3;

namespace Engine {

struct WriteAheadLogReport;

// The kind a value was stored with. A read asks for one kind and gets the caller's default when the
// key holds another.
enum class PreferenceKind { Text, Integer, Real };

// A key-value store of text, 32-bit integer and 32-bit real values, kept in one SQLite database.
// Every set is committed before it returns, so a value survives the process being killed right
// after. Safe to use from any thread.
//
// The store persists on its own: it folds its write-ahead log into the main file after opening, at
// the first write kCheckpointInterval after the last fold, and when it is destroyed, so the main
// file holds the values and a damaged log costs at most the last writes.
//
// A database that is damaged (it cannot be read, or its write-ahead log is cut short, garbled, or
// beside an empty main file) is kept aside (see CorruptSuffix) with an error line on the console
// before anything is written: the store then goes on with what the kept files still hold
// consistently, or starts empty. A database it may not open (no permission, a lock held elsewhere)
// is left exactly as it is, and the store keeps its values in memory for this run only and says so;
// so it does when not even a fresh file can be made.
class PreferenceStore {
 public:
  static constexpr const char* kDefaultFileName = "preferences.sqlite";
  static constexpr std::chrono::seconds kCheckpointInterval{30};

  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  bool HasKey(std::string_view key) const;
  // The kind of the value under the key; none when the key is absent or holds something no set
  // writes (a file edited by another program).
  std::optional<PreferenceKind> KindOf(std::string_view key) const;
  // Deleting an absent key is no error.
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Sets are already durable; this folds the write-ahead log into the main file at once so the
  // database is one self-contained file. False when that failed (logged).
  bool Save();

  const std::filesystem::path& File() const { return file_; }
  // False when the values live in memory only, because no database file could be opened.
  bool IsPersistent() const;

  // The suffix a database kept aside gets: ".corrupt-" and the UTC time as YYYYMMDDTHHMMSSZ.
  static std::string CorruptSuffix();

 private:
  struct Connection;
  class Guard;
  struct Failure {
    std::string text;
    int code = 0;
  };
  using Value = std::variant<std::string_view, int32_t, float>;

  void Open();
  // Why the database, its folder or its companion files may not be opened for reading and writing;
  // none when they may (or do not exist yet).
  std::optional<std::string> AccessProblem() const;
  // Opens and checks the database at path; the failure when it cannot be used.
  std::optional<Failure> TryOpen(const std::string& path);
  // Whether a failure speaks about the file's content, rather than about being allowed to open it.
  bool IsDamage(const Failure& failure) const;
  // Keeps a damaged log and its database aside, then goes on with what they consistently hold.
  void RecoverFromDamagedLog(const WriteAheadLogReport& report);
  // Renames the unusable file (and its write-ahead log) out of the way; where it went, or none.
  std::optional<std::filesystem::path> MoveAside();
  // Copies the database and its write-ahead log aside as they are; where the copy went, or none.
  std::optional<std::filesystem::path> CopyAside();
  void RemoveLiveFiles();
  // The database is open and ours.
  void Opened();
  // Logs `message` and opens a new, empty database in the file's place.
  void StartFresh(const std::string& message);
  void OpenInMemory(const std::string& failure);

  // Folds the log into the main file with SQLite's checkpoint `mode`; failures are logged.
  void Checkpoint(int mode);
  void CheckpointWhenDue();

  void Set(std::string_view key, const Value& value);
  // Runs the lookup of key and hands its row (nullptr when there is none) to read.
  template <typename Read>
  auto Find(std::string_view key, Read&& read) const -> decltype(read(nullptr));

  void Fail(std::string_view what, int code) const;
  void Error(std::string message) const;
  void FlushLog() const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::unique_ptr<Connection> connection_;
  bool persistent_ = false;
  std::chrono::steady_clock::time_point lastCheckpoint_{};
  // Entries are logged after the lock is released, so a log listener may use the store.
  mutable std::vector<std::pair<LogKind, std::string>> pendingLog_;
};

}  // namespace Engine
