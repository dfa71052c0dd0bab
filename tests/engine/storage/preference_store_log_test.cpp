#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/clock.h"
#include "engine/storage/preference_store.h"
#include "tests/engine/storage/child_process.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using Testing::ErrorLog;
using Testing::ReadBytes;
using Testing::RunThenKill;
using Testing::TempFolder;
using Testing::WriteBytes;

constexpr auto kDamageTime = std::chrono::sys_days{std::chrono::year{2024} / 3 / 7} + std::chrono::hours{9} +
                             std::chrono::minutes{5};
constexpr const char* kKeptSuffix = ".corrupt-20240307T090500Z";
constexpr int kWrites = 200;
constexpr std::size_t kLogHeader = 32;
constexpr std::size_t kFrame = 24 + 4096;

std::string Written(int i) { return Testing::Key("written_", i); }

std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix) {
  auto path = file;
  path += suffix;
  return path;
}

// Flips every byte of [offset, offset + size).
void Garble(const std::filesystem::path& file, std::size_t offset, std::size_t size) {
  auto bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), offset + size);
  for (std::size_t i = offset; i < offset + size; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  WriteBytes(file, bytes);
}

void CutTo(const std::filesystem::path& file, std::size_t size) { std::filesystem::resize_file(file, size); }

// A run that closed cleanly left "earlier_run" in the main file; a second run wrote kWrites more
// values, one commit each, and was killed, so those live only in the write-ahead log and its index.
class PreferenceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    { PreferenceStore(File()).SetInt("earlier_run", 3); }
    ASSERT_TRUE(RunThenKill([this] {
      auto store = std::make_shared<PreferenceStore>(File());
      for (int i = 0; i < kWrites; ++i) store->SetInt(Written(i), i);
      return store;
    }));
    ASSERT_GT(std::filesystem::file_size(Log()), kLogHeader + 4 * kFrame);
    ASSERT_TRUE(std::filesystem::exists(Beside(File(), "-shm")));
  }

  std::filesystem::path File() const { return folder_ / PreferenceStore::kDefaultFileName; }
  std::filesystem::path Log() const { return Beside(File(), "-wal"); }
  std::filesystem::path Kept() const { return Beside(File(), kKeptSuffix); }

  // How many of the second run's values are there; they must be the first ones written, since a
  // store that goes on after damage goes on with a state that really was, never a mix.
  int WrittenPrefix(const PreferenceStore& store) const {
    int prefix = 0;
    while (prefix < kWrites && store.GetInt(Written(prefix), -1) == prefix) ++prefix;
    for (int i = prefix; i < kWrites; ++i) EXPECT_FALSE(store.HasKey(Written(i))) << "value " << i << " after a gap";
    return prefix;
  }

  TempFolder folder_;
  ErrorLog log_;
  ManualClock clock_{Clock::WallTime(kDamageTime)};
};

// What a crash leaves, and what a crash during a write leaves, is no damage.
TEST_F(PreferenceLogTest, AKilledRunsLogIsReplayedWithoutComplaint) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path& file)> change;
  } cases[] = {
      {"as the kill left it", [](const auto&) {}},
      {"half a frame written at the end",
       [](const auto& file) {
         auto bytes = ReadBytes(Beside(file, "-wal"));
         bytes.append(kFrame / 2, '\x5a');
         WriteBytes(Beside(file, "-wal"), bytes);
       }},
      {"a whole frame of garbage at the end",
       [](const auto& file) {
         auto bytes = ReadBytes(Beside(file, "-wal"));
         bytes.append(kFrame, '\x5a');
         WriteBytes(Beside(file, "-wal"), bytes);
       }},
      {"the index gone", [](const auto& file) { std::filesystem::remove(Beside(file, "-shm")); }},
  };
  for (const auto& c : cases) {
    TempFolder copy;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::copy_file(Beside(File(), suffix), Beside(copy / PreferenceStore::kDefaultFileName, suffix));
    }
    const auto file = copy / PreferenceStore::kDefaultFileName;
    c.change(file);

    PreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent()) << c.name;
    EXPECT_EQ(store.GetInt("earlier_run"), 3) << c.name;
    EXPECT_EQ(WrittenPrefix(store), kWrites) << c.name;
    EXPECT_FALSE(std::filesystem::exists(Beside(file, kKeptSuffix))) << c.name;
  }
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

struct LogDamage {
  const char* name;
  std::function<void(const std::filesystem::path& file)> damage;
  const char* says;  // part of the error line
};

void PrintTo(const LogDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagedLogTest : public PreferenceLogTest, public ::testing::WithParamInterface<LogDamage> {};

TEST_P(DamagedLogTest, IsKeptAsideAndSaidSoAndTheStoreGoesOnWithAnEarlierState) {
  GetParam().damage(File());
  const auto damagedLog = ReadBytes(Log());
  const auto damagedMain = ReadBytes(File());

  PreferenceStore store(File());

  EXPECT_TRUE(ReadBytes(Kept()) == damagedMain) << "the main file was not kept as found";
  EXPECT_TRUE(ReadBytes(Beside(Kept(), "-wal")) == damagedLog) << "the log was not kept as found";
  const auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(Kept().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];

  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("earlier_run"), 3);
  EXPECT_LT(WrittenPrefix(store), kWrites);
  store.SetInt("after", 1);
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.GetInt("after"), 1);
  EXPECT_EQ(log_.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedLogTest,
    ::testing::Values(
        LogDamage{"CutInTheMiddle",
                  [](const auto& file) { CutTo(Beside(file, "-wal"), std::filesystem::file_size(Beside(file, "-wal")) / 2); },
                  "in good order of the"},
        LogDamage{"CutToNothing", [](const auto& file) { CutTo(Beside(file, "-wal"), 0); }, "log is empty while its index"},
        LogDamage{"CutInsideItsHeader", [](const auto& file) { CutTo(Beside(file, "-wal"), 20); },
                  "shorter than its header"},
        LogDamage{"HeaderGarbled", [](const auto& file) { Garble(Beside(file, "-wal"), 16, 4); }, "header is damaged"},
        LogDamage{"FrameGarbled", [](const auto& file) { Garble(Beside(file, "-wal"), kLogHeader + 3 * kFrame + 100, 8); },
                  "in good order of the"},
        // Without the index only the checksums tell: later frames that still chain up show the
        // frame was damaged after they were written.
        LogDamage{"FrameGarbledAndTheIndexGone",
                  [](const auto& file) {
                    Garble(Beside(file, "-wal"), kLogHeader + 3 * kFrame + 100, 8);
                    std::filesystem::remove(Beside(file, "-shm"));
                  },
                  "later frames are intact"}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite deletes the log of an empty database file. Before the store folded its log in, a file
// could hold nothing but its header while the log held every value; those come back.
TEST(PreferenceEmptyFileTest, AnEmptyMainFileBesideAFullLogIsRebuiltFromTheLog) {
  TempFolder folder;
  ErrorLog log;
  const auto file = folder / PreferenceStore::kDefaultFileName;
  ASSERT_TRUE(RunThenKill([&] {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Left open on purpose: the kill must find it so.
    std::shared_ptr<void> open(db, [](void*) {});
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL;"
                 "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO preferences VALUES ('launchCountDataName', 100), ('consent_status_Analytics', 1);",
                 nullptr, nullptr, nullptr);
    return open;
  }));
  CutTo(file, 0);

  PreferenceStore store(file);

  EXPECT_EQ(store.GetInt("launchCountDataName"), 100);
  EXPECT_EQ(store.GetInt("consent_status_Analytics"), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("empty"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("rebuilt it from its write-ahead log"), std::string::npos) << log.Errors()[0];
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const auto name = entry.path().filename().string();
    if (name.starts_with("preferences.sqlite.corrupt-") && !name.ends_with("-wal")) {
      ++kept;
      EXPECT_EQ(std::filesystem::file_size(entry.path()), 0u) << "the main file was not kept as found";
      EXPECT_GT(std::filesystem::file_size(Beside(entry.path(), "-wal")), 0u) << "the log was not kept";
    }
  }
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace Engine
