#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/prefs.h"
#include "tests/engine/storage/child_process.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using Testing::ErrorLog;
using Testing::RunThenKill;
using Testing::TempFolder;

// The store persists on its own: at every point below, a copy of the main file alone, as a backup
// or a damaged log would leave it, must hold the values.
class PreferencePersistenceTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / PreferenceStore::kDefaultFileName; }
  std::filesystem::path Log() const { return folder_ / (std::string(PreferenceStore::kDefaultFileName) + "-wal"); }

  // The value under key in a copy of the main file without its write-ahead log; -1 when absent.
  int InMainFileAlone(const std::string& key) {
    TempFolder copy;
    std::filesystem::copy_file(File(), copy / PreferenceStore::kDefaultFileName);
    return PreferenceStore(copy / PreferenceStore::kDefaultFileName).GetInt(key, -1);
  }

  TempFolder folder_;
  ErrorLog log_;
};

TEST_F(PreferencePersistenceTest, OpeningFoldsAnEarlierRunsLogIntoTheMainFile) {
  ASSERT_TRUE(RunThenKill([this] {
    auto store = std::make_shared<PreferenceStore>(File());
    store->SetInt("launchCountDataName", 5);
    return store;
  }));
  ASSERT_EQ(InMainFileAlone("launchCountDataName"), -1) << "the killed run's value should be in its log only";

  PreferenceStore store(File());

  EXPECT_EQ(InMainFileAlone("launchCountDataName"), 5);
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PreferencePersistenceTest, WritesFoldTheLogInFromTimeToTime) {
  ManualClock clock;
  PreferenceStore store(File());
  store.SetInt("first", 1);
  ASSERT_EQ(InMainFileAlone("first"), -1);
  clock.Advance(std::chrono::duration_cast<std::chrono::milliseconds>(PreferenceStore::kCheckpointInterval) -
                std::chrono::milliseconds(1));
  store.SetInt("second", 2);
  EXPECT_EQ(InMainFileAlone("first"), -1) << "folded in before the interval passed";

  clock.Advance(std::chrono::milliseconds(1));
  store.SetInt("third", 3);

  EXPECT_EQ(InMainFileAlone("first"), 1);
  EXPECT_EQ(InMainFileAlone("third"), 3);
}

TEST_F(PreferencePersistenceTest, ClosingFoldsTheLogInWhileAnotherConnectionStaysOpen) {
  PreferenceStore other(File());
  {
    PreferenceStore store(File());
    store.SetInt("sessionCountDataName", 8);
  }
  EXPECT_EQ(InMainFileAlone("sessionCountDataName"), 8);
}

// The process-wide store lives in a static that is never destroyed; it is closed at exit instead.
TEST_F(PreferencePersistenceTest, TheProcessWideStoreIsClosedWhenTheProcessExits) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::Open(File());
    Prefs::SetInt("logInDayCountDataName", 4);
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_FALSE(std::filesystem::exists(Log()));
  EXPECT_EQ(InMainFileAlone("logInDayCountDataName"), 4);
}

}  // namespace
}  // namespace Engine
