/*
 * Checks what PreferenceStore does when its file is damaged, locked, out of reach or left behind
 * by a killed process. The corruption fixture fixes the wall time, so the name of a moved file can
 * be predicted, and records error lines, so tests can count the reports. Damage goes in through
 * plain file writes or a separate SQLite connection before the store is opened, because recovery
 * happens in the constructor. A damaged file is moved aside and replaced by a fresh one; a file
 * that cannot be used for other reasons stays put while values live in memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/storage/preference_store.h"
#include "tests/engine/storage/child_process.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using Testing::ErrorLog;
using Testing::ReadBytes;
using Testing::TempFolder;
using Testing::WriteBytes;

// 7 March 2024, 09:05:00 UTC.
constexpr auto kCorruptionTime = std::chrono::sys_days{std::chrono::year{2024} / 3 / 7} + std::chrono::hours{9} +
                                 std::chrono::minutes{5};
// Spells kCorruptionTime in UTC with zero-padded fields: 2024, 03, 07, then 09, 05, 00. The two
// constants have to change together.
constexpr const char* kExpectedSuffix = ".corrupt-20240307T090500Z";
constexpr int kPageSize = 4096;

// The bytes are the same on every call, so a test can call it again to get the expected contents.
// They start 7, 138, 18 and repeat after 251 bytes; as 4096 is not a multiple of 251, neighbouring
// pages differ.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// A failed ASSERT leaves only this helper, not the test that called it. The statement is checked
// with EXPECT instead, so the connection is closed even when the SQL fails.
void ExecOnFile(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Writes a healthy store with enough values to span several pages, folded into the main file.
void WriteHealthyStore(const std::filesystem::path& file) {
  PreferenceStore store(file);
  // 400 values of 64 characters are 25600 bytes of text alone, more than six pages of 4096, which
  // leaves room to damage pages in the middle.
  for (int i = 0; i < 400; ++i) store.SetString(Testing::Key("key_", i), std::string(64, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

// One way to spoil the store's path. The damage function receives a path where nothing exists yet
// and has to create whatever the store will find there.
struct CorruptionCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
  // Whether the moved file must hold exactly what was there before.
  bool compareBytes;
};
// GoogleTest finds this through the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CorruptionCase& c, std::ostream* out) { *out << c.name; }

class PreferenceCorruptionTest : public ::testing::TestWithParam<CorruptionCase> {
 protected:
  TempFolder folder_;
  ErrorLog log_;
  // The store is not handed a clock, so this object has to live as long as the stores under test
  // for their suffix to match kExpectedSuffix.
  ManualClock clock_{Clock::WallTime(kCorruptionTime)};
};

TEST_P(PreferenceCorruptionTest, MovesTheFileAsideLogsOnceAndStartsFresh) {
  auto file = folder_ / PreferenceStore::kDefaultFileName;
  GetParam().damage(file);
  // Read before the store is constructed, since opening moves the file away. A folder has no bytes
  // to read, so that case skips the comparison.
  std::string before = GetParam().compareBytes ? ReadBytes(file) : std::string();

  PreferenceStore store(file);

  auto moved = folder_ / (std::string(PreferenceStore::kDefaultFileName) + kExpectedSuffix);
  ASSERT_TRUE(std::filesystem::exists(moved));
  if (GetParam().compareBytes) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of binary bytes.
    EXPECT_TRUE(ReadBytes(moved) == before) << "the moved file was changed";
  }
  auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(moved.string()), std::string::npos) << errors[0];

  EXPECT_TRUE(store.IsPersistent());
  // WriteHealthyStore wrote key_1, so in the DamagedPages case its absence shows that the new file
  // took nothing over from the damaged one.
  EXPECT_FALSE(store.HasKey("key_1"));
  store.SetInt("fresh", 1);
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
  // Still one error: reopening found a usable file and did not start a second recovery.
  EXPECT_EQ(log_.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PreferenceCorruptionTest,
    ::testing::Values(
        CorruptionCase{"GarbageBytes", [](const auto& file) { WriteBytes(file, Garbage(3 * kPageSize)); }, true},
        CorruptionCase{"DatabaseHeaderThenGarbage",
                       [](const auto& file) {
                         // The explicit length 16 counts the 15 visible characters and the NUL
                         // that ends SQLite's header string; without it the string would stop
                         // before the NUL.
                         WriteBytes(file, std::string("SQLite format 3\0", 16) + Garbage(2 * kPageSize));
                       },
                       true},
        CorruptionCase{"DamagedPages",
                       [](const auto& file) {
                         WriteHealthyStore(file);
                         auto bytes = ReadBytes(file);
                         ASSERT_GT(bytes.size(), 3u * kPageSize);
                         // Overwrites bytes 4096 to 12287, the second and third pages, and keeps
                         // the length. The first page, with the SQLite header and the schema,
                         // stays intact, so the damage does not show at the start of the file.
                         bytes.replace(kPageSize, 2 * kPageSize, Garbage(2 * kPageSize));
                         WriteBytes(file, bytes);
                       },
                       true},
        CorruptionCase{"ForeignTableOfTheSameName",
                       [](const auto& file) {
                         // This is a valid database, but its table lacks the key and value
                         // columns, so the schema is what makes it unusable.
                         ExecOnFile(file, "CREATE TABLE preferences (id INTEGER, blob BLOB)");
                       },
                       true},
        CorruptionCase{"FolderInItsPlace",
                       [](const auto& file) { std::filesystem::create_directory(file); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite finds a log by adding "-wal" to the database name, so the moved log must carry the moved
// file's full name plus "-wal". Left behind, it would sit beside the fresh database under the name
// of that database's own log.
TEST_F(PreferenceCorruptionTest, TheWriteAheadLogMovesWithItsFile) {
  auto file = folder_ / PreferenceStore::kDefaultFileName;
  WriteBytes(file, Garbage(kPageSize));
  auto log = folder_ / (std::string(PreferenceStore::kDefaultFileName) + "-wal");
  WriteBytes(log, Garbage(100));

  PreferenceStore store(file);

  auto moved = folder_ / (std::string(PreferenceStore::kDefaultFileName) + kExpectedSuffix);
  EXPECT_TRUE(ReadBytes(folder_ / (moved.filename().string() + "-wal")) == Garbage(100));
  store.SetInt("fresh", 1);
  EXPECT_EQ(store.GetInt("fresh"), 1);
}

// The clock never advances here, so both recoveries want the same name and the second has to take
// "-1". Each store is closed before the next damage is written over its file.
TEST_F(PreferenceCorruptionTest, ASecondFailureInTheSameSecondKeepsTheFirstCopy) {
  auto file = folder_ / PreferenceStore::kDefaultFileName;
  WriteBytes(file, "first damaged copy");
  { PreferenceStore store(file); }
  WriteBytes(file, "second damaged copy");
  { PreferenceStore store(file); }

  auto first = folder_ / (std::string(PreferenceStore::kDefaultFileName) + kExpectedSuffix);
  auto second = folder_ / (first.filename().string() + "-1");
  EXPECT_EQ(ReadBytes(first), "first damaged copy");
  EXPECT_EQ(ReadBytes(second), "second damaged copy");
  EXPECT_EQ(log_.Errors().size(), 2u);
}

// With nowhere to keep a file the game still runs; it must say its values will not last rather than
// pretend they were saved.
TEST_F(PreferenceCorruptionTest, NoPlaceForAFileKeepsValuesInMemoryAndSaysSo) {
  // A plain file stands where the parent folder should be, so no database can be created below it,
  // whatever the user's permissions are.
  auto blocker = folder_ / "not-a-folder";
  WriteBytes(blocker, "a plain file");
  auto file = blocker / PreferenceStore::kDefaultFileName;

  PreferenceStore store(file);

  EXPECT_FALSE(store.IsPersistent());
  auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
  store.SetString("name", "value");
  EXPECT_EQ(store.GetString("name"), "value");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(blocker), "a plain file");
}

// A file another process has locked is healthy; moving it aside would make the game forget every
// value in it.
TEST_F(PreferenceCorruptionTest, AFileLockedElsewhereIsLeftInPlace) {
  auto file = folder_ / PreferenceStore::kDefaultFileName;
  { PreferenceStore(file).SetInt("launchCountDataName", 4); }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. The exclusive
  // locking mode shuts them out completely.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(holder);
  {
    PreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("in memory"), std::string::npos) << log_.Errors()[0];
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode the lock outlasts the COMMIT; closing the connection is what
  // releases it, so this must come before the store is opened again.
  sqlite3_close(holder);

  // With the clock fixed, a move would have produced exactly this name.
  EXPECT_FALSE(std::filesystem::exists(folder_ / (std::string(PreferenceStore::kDefaultFileName) + kExpectedSuffix)));
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("launchCountDataName"), 4);
}

// Directory order is unspecified; a set makes two listings comparable and shows up a leftover log
// or moved copy.
std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A file the store may not open is healthy as far as anyone can tell: it stays exactly as it is,
// and the run keeps its values in memory and says so.
TEST(PreferencePermissionTest, AFileItMayNotOpenIsLeftUntouched) {
  using std::filesystem::perms;
  const struct {
    const char* name;
    perms file;
    perms folder;
  } cases[] = {
      {"an unreadable file", perms::none, perms::all},
      {"a read-only file", perms::owner_read | perms::group_read | perms::others_read, perms::all},
      {"a folder it may not write to", perms::all, perms::owner_read | perms::owner_exec | perms::group_read |
                                                       perms::group_exec | perms::others_read | perms::others_exec},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const auto file = folder / PreferenceStore::kDefaultFileName;
    { PreferenceStore(file).SetInt("launchCountDataName", 4); }
    // Contents and names are taken while everything is still readable, before the permissions are
    // narrowed.
    const auto bytes = ReadBytes(file);
    const auto names = Names(folder.Path());
    std::filesystem::permissions(file, c.file);
    std::filesystem::permissions(folder.Path(), c.folder);

    // The superuser bypasses permission bits, so the store has to be opened without those rights.
    // The outcome comes back as text, such as "in memory, kept" followed by one line for each
    // error, and is checked outside.
    const auto report = Testing::RunWithoutPrivileges([&] {
      ErrorLog log;
      PreferenceStore store(file);
      store.SetInt("thisRun", 1);
      std::string report = store.IsPersistent() ? "on disk" : "in memory";
      report += store.GetInt("thisRun") == 1 ? ", kept" : ", lost";
      for (const auto& error : log.Errors()) report += "\n" + error;
      return report;
    });
    // Permissions come back before the first ASSERT, so that an early return still leaves a folder
    // TempFolder can delete.
    std::filesystem::permissions(folder.Path(), perms::owner_all);
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write);

    ASSERT_TRUE(report) << c.name;
    EXPECT_TRUE(report->starts_with("in memory, kept")) << c.name << ": " << *report;
    EXPECT_NE(report->find("Permission denied"), std::string::npos) << c.name << ": " << *report;
    EXPECT_NE(report->find("it is left as it is"), std::string::npos) << c.name << ": " << *report;
    EXPECT_TRUE(ReadBytes(file) == bytes) << c.name;
    EXPECT_EQ(Names(folder.Path()), names) << c.name;
    EXPECT_EQ(PreferenceStore(file).GetInt("launchCountDataName"), 4) << c.name;
  }
}

// Each set must be committed before it returns: a child process sets values, reports that it did,
// and is killed without any chance to close or flush the store.
TEST(PreferenceDurabilityTest, ValuesSetBeforeAKillSurviveIt) {
  TempFolder folder;
  auto file = folder / PreferenceStore::kDefaultFileName;
  {
    PreferenceStore store(file);
    store.SetInt("to_delete", 1);
  }

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // No store is open at this point: a SQLite connection must not be carried across a fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    PreferenceStore store(file);
    store.SetString("new_player_data", R"({"coins":250})");
    store.SetInt("consent_status_Analytics", 1);
    store.SetFloat("volume", 0.75f);
    store.DeleteKey("to_delete");
    char byte = 1;
    // The byte goes out only after all four changes have returned, so its arrival means each
    // should already be committed. On failure _exit ends the child without running the test
    // program's exit handlers.
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();
  }
  // If the parent kept its copy of the write end, the read below would block forever should the
  // child die early; closed, it returns 0 and the assertion fails.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Waiting also makes sure the child is gone, and its file locks with it, before the store is
  // reopened.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The values were never folded into the main file; reopening must replay them from the log.
  ASSERT_TRUE(std::filesystem::exists(folder / (std::string(PreferenceStore::kDefaultFileName) + "-wal")));

  ErrorLog log;
  PreferenceStore store(file);
  EXPECT_EQ(store.GetString("new_player_data"), R"({"coins":250})");
  EXPECT_EQ(store.GetInt("consent_status_Analytics"), 1);
  EXPECT_EQ(store.GetFloat("volume"), 0.75f);
  EXPECT_FALSE(store.HasKey("to_delete"));
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace Engine
