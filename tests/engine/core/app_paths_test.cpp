#include "engine/core/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using std::filesystem::perms;

class AppPathsTest : public ::testing::Test {
 protected:
  AppPathsTest() { AppPaths::SetDataDirectory(root_.Path()); }
  ~AppPathsTest() override { AppPaths::SetDataDirectory(std::nullopt); }

  static perms ModeOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & perms::mask;
  }

  Testing::TempFolder root_;
};

// Identifiers and consents live in the data folder; other users of the machine must not see them.
TEST_F(AppPathsTest, TheDataFolderIsPrivateToItsUserWhetherMadeNowOrByAnEarlierRun) {
  const auto made = AppPaths::PersistentDataPath();
  EXPECT_EQ(ModeOf(made), perms::owner_all);

  std::filesystem::permissions(made, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                         perms::others_exec);
  EXPECT_EQ(ModeOf(AppPaths::PersistentDataPath()), perms::owner_all);
}

}  // namespace
}  // namespace Engine
