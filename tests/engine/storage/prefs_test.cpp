/*
 * Checks the static Prefs functions, which share one store for the whole process and open it on
 * first use. Without an explicit file the store belongs to the data folder and follows it when it
 * moves; a file given to Open stays in use until Reset. Since that store outlives a single test,
 * the fixture resets it on both sides of each one. The last tests use it from inside a log
 * callback and from several threads during resets.
 */
#include "engine/storage/prefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/storage/preference_store.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using Testing::ErrorLog;
using Testing::TempFolder;
using Testing::WriteBytes;

// Points the data folder at a fresh temporary folder and leaves no store open behind.
class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() {
    AppPaths::SetDataDirectory(root_.Path());
    Prefs::Reset();
  }
  ~PrefsTest() override {
    // Closes the store before root_ is deleted, since members are destroyed only after this body
    // has run.
    Prefs::Reset();
    AppPaths::SetDataDirectory(std::nullopt);
  }

  TempFolder root_;
  ErrorLog log_;
};

TEST_F(PrefsTest, OpensItsFileInThePersistentDataFolderOnFirstUse) {
  auto expected = AppPaths::PersistentDataPath() / PreferenceStore::kDefaultFileName;
  // Neither asking for the path nor resetting creates the file; the first write below does.
  EXPECT_FALSE(std::filesystem::exists(expected));
  Prefs::SetString("consent_status_Analytics", "x");
  EXPECT_EQ(Prefs::File(), expected);
  EXPECT_TRUE(std::filesystem::exists(expected));
}

TEST_F(PrefsTest, ResetFollowsTheDataFolderWhenItMoves) {
  Prefs::SetInt("launchCountDataName", 3);

  TempFolder other;
  AppPaths::SetDataDirectory(other.Path());
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("launchCountDataName"));
  EXPECT_EQ(Prefs::File().parent_path(), AppPaths::PersistentDataPath());
  Prefs::SetInt("launchCountDataName", 9);

  AppPaths::SetDataDirectory(root_.Path());
  Prefs::Reset();
  // The two folders hold separate files, so the 9 written to the other one leaves the 3 here
  // untouched.
  EXPECT_EQ(Prefs::GetInt("launchCountDataName"), 3);
}

// Nobody has to remember a reset after moving the data folder: the next use opens the new
// folder's file, while a file given explicitly stays in use.
TEST_F(PrefsTest, AStoreInTheDataFolderFollowsItWithoutAResetAndAnExplicitFileStays) {
  Prefs::SetInt("launchCountDataName", 3);
  TempFolder other;
  AppPaths::SetDataDirectory(other.Path());
  EXPECT_FALSE(Prefs::HasKey("launchCountDataName"));
  EXPECT_EQ(Prefs::File(), AppPaths::PersistentDataPath() / PreferenceStore::kDefaultFileName);
  AppPaths::SetDataDirectory(root_.Path());
  EXPECT_EQ(Prefs::GetInt("launchCountDataName"), 3);

  TempFolder elsewhere;
  Prefs::Open(elsewhere / "explicit.sqlite");
  AppPaths::SetDataDirectory(other.Path());
  EXPECT_EQ(Prefs::File(), elsewhere / "explicit.sqlite");
  AppPaths::SetDataDirectory(root_.Path());
}

TEST_F(PrefsTest, OpenUsesAnExplicitFileUntilReset) {
  TempFolder elsewhere;
  auto file = elsewhere / "explicit.sqlite";
  Prefs::Open(file);
  Prefs::SetFloat("volume", 0.5f);
  EXPECT_EQ(Prefs::File(), file);
  // A second store reads the same file while Prefs still has it open, so the value must already be
  // committed.
  EXPECT_EQ(PreferenceStore(file).GetFloat("volume"), 0.5f);

  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("volume"));
  EXPECT_NE(Prefs::File(), file);
}

TEST_F(PrefsTest, TheFacadeCarriesEveryOperation) {
  Prefs::SetString("new_player_data", R"({"coins":1})");
  Prefs::SetInt("sessions_count_data", 2);
  Prefs::SetFloat("sensitivity", 1.25f);
  EXPECT_EQ(Prefs::GetString("new_player_data"), R"({"coins":1})");
  EXPECT_EQ(Prefs::GetInt("new_player_data", -1), -1);
  EXPECT_EQ(Prefs::GetInt("sessions_count_data"), 2);
  EXPECT_EQ(Prefs::GetFloat("sensitivity"), 1.25f);
  EXPECT_TRUE(Prefs::Save());

  Prefs::DeleteKey("sessions_count_data");
  EXPECT_FALSE(Prefs::HasKey("sessions_count_data"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("new_player_data"));
  EXPECT_FALSE(Prefs::HasKey("sensitivity"));
  EXPECT_TRUE(log_.Errors().empty());
}

// A crash reporter that records log lines may itself read preferences: the error raised while the
// store is first opened must not lock it out.
TEST_F(PrefsTest, ALogListenerMayUseTheStoreWhileItReportsARecovery) {
  WriteBytes(AppPaths::PersistentDataPath() / PreferenceStore::kDefaultFileName, "not a database at all");
  std::atomic<int> calls{0};
  auto listener = Delegate<void(const std::string&, const std::string&, LogKind)>(
      [&](const std::string&, const std::string&, LogKind kind) {
        // Only errors count, and only the first gets past this line: it finds calls at 0 and
        // raises it to 1. A further error, even one caused by the calls below, would return here
        // instead of recursing.
        if (kind != LogKind::Error || calls++ > 0) return;
        Prefs::SetInt("crash_breadcrumbs", Prefs::GetInt("crash_breadcrumbs") + 1);
      });
  Console::LogMessageReceived().Add(listener);
  // This is the first use, so the damaged file is found here and the listener runs inside this
  // call.
  bool present = Prefs::HasKey("anything");
  // The listener refers to the local counter, so it has to be removed before the test returns.
  Console::LogMessageReceived().Remove(listener);

  EXPECT_FALSE(present);
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(Prefs::GetInt("crash_breadcrumbs"), 1);
  EXPECT_EQ(log_.Errors().size(), 1u);
}

TEST_F(PrefsTest, ResetWhileOtherThreadsWriteLosesNothingWritten) {
  constexpr int kWriters = 3;
  constexpr int kWrites = 60;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w] {
      for (int i = 0; i < kWrites; ++i) Prefs::SetInt(Testing::Key("w", w, "_", i), i);
    });
  }
  // Resets overlap the writes, so a writer may find the store closed between two calls. All 180
  // values go to the same file whichever store instance takes them.
  for (int i = 0; i < 20; ++i) Prefs::Reset();
  for (auto& writer : writers) writer.join();

  // A last reset after the joins makes the checks read from a newly opened store.
  Prefs::Reset();
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(Prefs::GetInt(Testing::Key("w", w, "_", i), -1), i);
  }
  EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace Engine
