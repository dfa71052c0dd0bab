#include "engine/storage/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/storage/kept_aside.h"
#include "engine/storage/write_ahead_log.h"

namespace Engine {

namespace {

constexpr const char* kLogTag = "PreferenceStore: ";
constexpr const char* kInMemory = ":memory:";
constexpr const char* kLeftAsItIs = "; it is left as it is";
// Long enough to ride out another connection's checkpoint, short enough not to hang a frame for good.
constexpr int kBusyTimeoutMilliseconds = 2000;

// The value column has no declared type, so SQLite keeps each value's own storage class. That class
// is the kind the value was set with; a separate kind column could only come to disagree with it.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCountTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'";
constexpr const char* kProbe = "SELECT key, value FROM preferences LIMIT 0";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a cached statement ready for its next use, however the use ended.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string Quoted(const std::filesystem::path& path) { return Quoted(std::string_view(path.native())); }

std::string Describe(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (code " + std::to_string(code) + ")";
}

bool Exec(sqlite3* db, const char* sql, std::string& failure, int& code) {
  code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  failure = Describe(db, code);
  return false;
}

// The first column of the first row of a one-row query, or none with the failure filled in.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& failure, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    failure = Describe(db, code);
    return std::nullopt;
  }
  code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW) {
    failure = Describe(db, code);
    return std::nullopt;
  }
  code = SQLITE_OK;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return std::string(text != nullptr ? text : "");
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  auto result = path;
  result += std::string(suffix);
  return result;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Databases open in this process. Their write-ahead log is live, and a file of theirs opened and
// closed here behind SQLite's back would drop the locks SQLite holds on it: POSIX locks belong to
// the process, and closing any descriptor of a file releases them all.
class OpenDatabases {
 public:
  static OpenDatabases& Instance() {
    static auto* instance = new OpenDatabases();
    return *instance;
  }
  static std::string KeyOf(const std::filesystem::path& file) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    return (error ? file : canonical).string();
  }
  void Add(const std::string& key) {
    std::lock_guard lock(mutex_);
    ++counts_[key];
  }
  void Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto it = counts_.find(key); it != counts_.end() && --it->second == 0) counts_.erase(it);
  }
  bool Contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return counts_.contains(key);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
};

class OpenDatabaseRegistration {
 public:
  explicit OpenDatabaseRegistration(std::string key) : key_(std::move(key)) { OpenDatabases::Instance().Add(key_); }
  ~OpenDatabaseRegistration() { OpenDatabases::Instance().Remove(key_); }
  OpenDatabaseRegistration(const OpenDatabaseRegistration&) = delete;
  OpenDatabaseRegistration& operator=(const OpenDatabaseRegistration&) = delete;

 private:
  std::string key_;
};

// Why `path` may not be opened with `mode`; none when it may or does not exist.
std::optional<std::string> Refusal(const std::filesystem::path& path, int mode, const char* what) {
  if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return std::nullopt;
  const int code = errno;
  if (code != EACCES && code != EPERM && code != EROFS) return std::nullopt;
  return Quoted(path) + " cannot be " + what + ": " + ErrnoText(code);
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

struct PreferenceStore::Connection {
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  // Declared first, so the file counts as open here until the database is closed.
  std::optional<OpenDatabaseRegistration> registration;
  // Statements are declared after the database so they are finalized before it is closed.
  std::unique_ptr<sqlite3, Closer> db;
  Statement upsert, select, remove, removeAll;
};

// Holds the store's lock and, once released, logs what went wrong under it.
class PreferenceStore::Guard {
 public:
  explicit Guard(const PreferenceStore& store) : store_(store), lock_(store.mutex_) {}
  ~Guard() {
    lock_.unlock();
    store_.FlushLog();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  const PreferenceStore& store_;
  std::unique_lock<std::mutex> lock_;
};

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  {
    std::lock_guard lock(mutex_);
    Open();
  }
  FlushLog();
}

PreferenceStore::~PreferenceStore() {
  {
    std::lock_guard lock(mutex_);
    // SQLite folds the log in when its last connection closes; doing it here first also covers a
    // file another connection of this process still has open.
    Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    connection_.reset();
  }
  FlushLog();
}

std::string PreferenceStore::CorruptSuffix() { return KeptAsideSuffix(); }

void PreferenceStore::Open() {
  if (file_.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
  }
  if (auto problem = AccessProblem()) {
    OpenInMemory(*problem + kLeftAsItIs);
    return;
  }
  // SQLite would take the good start of a damaged log without a word, so the log is looked at first,
  // unless it is live: open here already, or in another process.
  if (!OpenDatabases::Instance().Contains(OpenDatabases::KeyOf(file_)) && !WriteAheadLogInUseElsewhere(file_)) {
    auto report = InspectWriteAheadLog(file_);
    if (report.damage) {
      RecoverFromDamagedLog(report);
      return;
    }
  }
  auto failure = TryOpen(file_.string());
  if (!failure) {
    Opened();
    return;
  }
  if (!IsDamage(*failure)) {
    OpenInMemory(failure->text + (PathExists(file_) ? kLeftAsItIs : ""));
    return;
  }
  auto moved = MoveAside();
  if (!moved) {
    OpenInMemory(failure->text);
    return;
  }
  StartFresh(std::string(kLogTag) + "could not read " + Quoted(file_) + ": " + failure->text + "; moved it to " +
             Quoted(*moved) + " and started with empty preferences");
}

void PreferenceStore::Opened() {
  persistent_ = true;
  // Whatever earlier runs left in the log goes into the main file now, so the main file holds the
  // values however this run ends.
  Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
}

void PreferenceStore::StartFresh(const std::string& message) {
  Error(message);
  if (auto freshFailure = TryOpen(file_.string())) {
    OpenInMemory(freshFailure->text);
    return;
  }
  Opened();
}

std::optional<std::string> PreferenceStore::AccessProblem() const {
  const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  if (auto refusal = Refusal(folder, W_OK | X_OK, "written to")) return "the folder " + *refusal;
  if (IsRegularFile(file_)) {
    if (auto refusal = Refusal(file_, R_OK | W_OK, "opened for reading and writing")) return refusal;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    if (auto refusal = Refusal(WithSuffix(file_, companion), R_OK | W_OK, "opened for reading and writing")) {
      return refusal;
    }
  }
  return std::nullopt;
}

bool PreferenceStore::IsDamage(const Failure& failure) const {
  if (!PathExists(file_)) return false;
  switch (failure.code & 0xff) {
    // Failures that say nothing about the file itself: moving it aside would not help and would hide
    // good data.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return false;
    // A file that cannot be opened at all is damage only when it is not a file (a folder in its place).
    case SQLITE_CANTOPEN: return !IsRegularFile(file_);
    default: return true;
  }
}

void PreferenceStore::RecoverFromDamagedLog(const WriteAheadLogReport& report) {
  const std::string damage = Quoted(file_) + " is damaged: " + *report.damage;
  auto kept = CopyAside();
  if (!kept) {
    OpenInMemory(damage + kLeftAsItIs);
    return;
  }
  // The live files are brought to a state SQLite can open consistently; the copy aside keeps them as
  // they were found.
  std::error_code ignored;
  std::filesystem::remove(WithSuffix(file_, "-shm"), ignored);
  std::string outcome;
  bool rebuilt = true;
  if (report.databaseEmpty) {
    rebuilt = !report.firstPage.empty() && WriteWholeFile(file_, report.firstPage);
    outcome = "rebuilt it from its write-ahead log";
  } else if (report.mainFileAlone) {
    std::filesystem::remove(WithSuffix(file_, "-wal"), ignored);
    outcome = "went on with the values its main file holds";
  } else {
    outcome = "went on with the values written before the damage";
  }
  std::optional<Failure> failure;
  if (rebuilt) failure = TryOpen(file_.string());
  const std::string start = std::string(kLogTag) + damage + "; kept a copy at " + Quoted(*kept) + " and ";
  if (rebuilt && !failure) {
    Error(start + outcome);
    Opened();
    return;
  }
  RemoveLiveFiles();
  StartFresh(start + "started with empty preferences" +
             (failure ? " (what is left does not read: " + failure->text + ")" : std::string()));
}

std::optional<PreferenceStore::Failure> PreferenceStore::TryOpen(const std::string& path) {
  connection_.reset();
  auto connection = std::make_unique<Connection>();
  std::string failure;
  int code = SQLITE_OK;
  auto fail = [&]() -> std::optional<Failure> { return Failure{failure, code}; };

  sqlite3* raw = nullptr;
  code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr);
  connection->db.reset(raw);
  if (code != SQLITE_OK) {
    failure = Describe(raw, code);
    return fail();
  }
  sqlite3* db = connection->db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
  // SQLite quietly falls back to reading a file it may not write; every set would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    code = SQLITE_READONLY;
    failure = "the file may only be read";
    return fail();
  }

  // Everything is read and checked before anything is written: a file that turns out not to be ours
  // must be moved aside exactly as it was found. Closing a connection that failed would otherwise
  // delete a write-ahead log it could not make sense of, and with it the last values written.
  int keepLog = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  auto check = QueryText(db, "PRAGMA quick_check", failure, code);
  if (!check) return fail();
  if (*check != "ok") {
    failure = "integrity check: " + *check;
    code = SQLITE_CORRUPT;
    return fail();
  }
  auto tables = QueryText(db, kCountTables, failure, code);
  if (!tables) return fail();
  if (*tables != "0") {
    // Another program's table of the same name, with other columns.
    if (!Exec(db, kProbe, failure, code)) return fail();
  }
  auto mode = QueryText(db, "PRAGMA journal_mode = WAL", failure, code);
  if (!mode) return fail();
  // NORMAL in WAL mode commits each write to the operating system before the call returns: a killed
  // process loses nothing, and writes stay cheap enough for values set every frame. Only a power
  // failure may take the last commits.
  if (!Exec(db, "PRAGMA synchronous = NORMAL", failure, code)) return fail();
  if (!Exec(db, kCreateTable, failure, code)) return fail();

  auto prepare = [&](const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    if (code != SQLITE_OK) failure = Describe(db, code);
    return code == SQLITE_OK;
  };
  if (!prepare(kUpsert, connection->upsert) || !prepare(kSelect, connection->select) ||
      !prepare(kDelete, connection->remove) || !prepare(kDeleteAll, connection->removeAll)) {
    return fail();
  }
  keepLog = 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  if (path != kInMemory && *mode != "wal") {
    pendingLog_.push_back({LogKind::Warning, std::string(kLogTag) + Quoted(file_) + " stays in journal mode \"" +
                                                 *mode + "\"; values are still written through"});
  }
  if (path != kInMemory) connection->registration.emplace(OpenDatabases::KeyOf(path));
  connection_ = std::move(connection);
  return std::nullopt;
}

std::optional<std::filesystem::path> PreferenceStore::MoveAside() {
  connection_.reset();
  // Two failures within one second must not overwrite the first copy.
  auto target = KeptAsideName(file_, CorruptSuffix(), {"-wal"});

  std::error_code error;
  std::filesystem::rename(file_, target, error);
  if (error) {
    Error(std::string(kLogTag) + "could not move " + Quoted(file_) + " to " + Quoted(target) + ": " +
          error.message());
    return std::nullopt;
  }
  // The log belongs to the moved file (SQLite finds it by the same suffix) and may hold its latest
  // values. Left behind, it would be replayed into the fresh file, so failing to move it means no
  // fresh start. The index is rebuilt from the log and may simply go.
  auto log = WithSuffix(file_, "-wal");
  if (PathExists(log)) {
    std::filesystem::rename(log, WithSuffix(target, "-wal"), error);
    if (error) {
      Error(std::string(kLogTag) + "moved " + Quoted(file_) + " to " + Quoted(target) + " but could not move " +
            Quoted(log) + " beside it: " + error.message());
      return std::nullopt;
    }
  }
  std::filesystem::remove(WithSuffix(file_, "-shm"), error);
  return target;
}

std::optional<std::filesystem::path> PreferenceStore::CopyAside() {
  connection_.reset();
  auto target = KeptAsideName(file_, CorruptSuffix(), {"-wal"});
  std::error_code error;
  std::vector<std::filesystem::path> made;
  for (const char* companion : {"", "-wal"}) {
    const auto from = WithSuffix(file_, companion);
    if (!IsRegularFile(from)) continue;
    const auto to = WithSuffix(target, companion);
    std::filesystem::copy_file(from, to, error);
    if (error) {
      Error(std::string(kLogTag) + "could not copy " + Quoted(from) + " to " + Quoted(to) + ": " + error.message());
      for (const auto& copy : made) std::filesystem::remove(copy, error);
      return std::nullopt;
    }
    made.push_back(to);
  }
  return target;
}

void PreferenceStore::RemoveLiveFiles() {
  connection_.reset();
  std::error_code ignored;
  for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(WithSuffix(file_, companion), ignored);
}

void PreferenceStore::OpenInMemory(const std::string& failure) {
  persistent_ = false;
  Error(std::string(kLogTag) + "could not open " + Quoted(file_) + ": " + failure +
        "; preferences are kept in memory and will be lost when the game ends");
  if (auto memoryFailure = TryOpen(kInMemory)) {
    Error(std::string(kLogTag) + "no in-memory store either: " + memoryFailure->text + "; preferences are not kept");
  }
}

void PreferenceStore::Error(std::string message) const {
  pendingLog_.push_back({LogKind::Error, std::move(message)});
}

void PreferenceStore::FlushLog() const {
  std::vector<std::pair<LogKind, std::string>> entries;
  {
    std::lock_guard lock(mutex_);
    entries.swap(pendingLog_);
  }
  for (const auto& [kind, message] : entries) {
    if (kind == LogKind::Error) Console::Error(message);
    else Console::Warning(message);
  }
}

void PreferenceStore::Fail(std::string_view what, int code) const {
  Error(std::string(kLogTag) + "could not " + std::string(what) + " in " + Quoted(file_) + ": " +
        Describe(connection_ ? connection_->db.get() : nullptr, code));
}


void PreferenceStore::Set(std::string_view key, const Value& value) {
  Guard guard(*this);
  if (!connection_) return;
  StatementUse use(connection_->upsert.get());
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) {
    code = std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string_view>) {
            return BindText(use.get(), 2, v);
          } else if constexpr (std::is_same_v<T, int32_t>) {
            return sqlite3_bind_int(use.get(), 2, v);
          } else {
            return sqlite3_bind_double(use.get(), 2, static_cast<double>(v));
          }
        },
        value);
  }
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code != SQLITE_DONE) Fail("set " + Quoted(key), code);
  CheckpointWhenDue();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(value)); }
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, Value(value)); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }

template <typename Read>
auto PreferenceStore::Find(std::string_view key, Read&& read) const -> decltype(read(nullptr)) {
  Guard guard(*this);
  if (!connection_) return read(nullptr);
  StatementUse use(connection_->select.get());
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code == SQLITE_ROW) return read(use.get());
  if (code != SQLITE_DONE) Fail("read " + Quoted(key), code);
  return read(nullptr);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Find(key, [&](sqlite3_stmt* row) {
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  });
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return Find(key, [&](sqlite3_stmt* row) {
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_INTEGER) return defaultValue;
    // Only a file written by something else holds wider integers; they are not ours to narrow.
    sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      return defaultValue;
    }
    return static_cast<int32_t>(value);
  });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Find(key, [&](sqlite3_stmt* row) {
    if (row == nullptr) return defaultValue;
    switch (sqlite3_column_type(row, 0)) {
      case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(row, 0));
      // SQLite stores a NaN real as NULL, and nothing else here writes NULL.
      case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
      default: return defaultValue;
    }
  });
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Find(key, [](sqlite3_stmt* row) { return row != nullptr; });
}

std::optional<PreferenceKind> PreferenceStore::KindOf(std::string_view key) const {
  return Find(key, [](sqlite3_stmt* row) -> std::optional<PreferenceKind> {
    if (row == nullptr) return std::nullopt;
    switch (sqlite3_column_type(row, 0)) {
      case SQLITE_TEXT: return PreferenceKind::Text;
      case SQLITE_INTEGER: return PreferenceKind::Integer;
      case SQLITE_FLOAT:
      case SQLITE_NULL: return PreferenceKind::Real;
      default: return std::nullopt;
    }
  });
}

void PreferenceStore::DeleteKey(std::string_view key) {
  Guard guard(*this);
  if (!connection_) return;
  StatementUse use(connection_->remove.get());
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code != SQLITE_DONE) Fail("delete " + Quoted(key), code);
  CheckpointWhenDue();
}

void PreferenceStore::DeleteAll() {
  Guard guard(*this);
  if (!connection_) return;
  StatementUse use(connection_->removeAll.get());
  int code = sqlite3_step(use.get());
  if (code != SQLITE_DONE) Fail("delete every key", code);
  CheckpointWhenDue();
}

bool PreferenceStore::Save() {
  Guard guard(*this);
  if (!connection_ || !persistent_) return false;
  lastCheckpoint_ = Clock::SteadyNow();
  int code = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  Fail("save", code);
  return false;
}

void PreferenceStore::Checkpoint(int mode) {
  if (!connection_ || !persistent_) return;
  lastCheckpoint_ = Clock::SteadyNow();
  int code = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, mode, nullptr, nullptr);
  // Another connection in the middle of its own checkpoint or read: the next one will do.
  if (code != SQLITE_OK && (code & 0xff) != SQLITE_BUSY) Fail("fold the write-ahead log into the file", code);
}

void PreferenceStore::CheckpointWhenDue() {
  // PASSIVE never waits on another connection, so a write never stalls for it.
  if (persistent_ && Clock::SteadyNow() - lastCheckpoint_ >= kCheckpointInterval) {
    Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
  }
}

bool PreferenceStore::IsPersistent() const {
  std::lock_guard lock(mutex_);
  return persistent_;
}

}  // namespace Engine
