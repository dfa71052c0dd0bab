/*
 * Checks which folders AppPaths gives for resources, logs and saved data, and who may read the
 * data folder. The paths come from overrides set in code, environment variables, and candidates on
 * disk, and the tests set these up in temporary folders to see which source wins. Overrides and
 * variables belong to the whole process, so each test clears the ones it relies on and puts them
 * back before it ends.
 */
#include "engine/core/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine::Testing {
namespace {

// Where the shipped resources are found: the first candidate folder that exists.
TEST(AppPathsTest, ResourcesComeFromTheFirstCandidateThatExists) {
  TempFolder root;
  const auto beside = root / "prefix/share/rope-duel";
  const auto installed = root / "usr/share/rope-duel";
  const auto source = root / "checkout/resources";
  struct Case {
    const char* name;
    bool besideExists, installedExists, sourceExists;
    std::filesystem::path expected;
  };
  // When no folder exists the answer is still the one beside the executable, so callers get a
  // usable path to report and not an empty one.
  const Case cases[] = {
      {"all three: beside the executable", true, true, true, beside},
      {"an executable copied away from its share folder: the install prefix", false, true, true, installed},
      {"nothing installed: the source tree", false, false, true, source},
      {"none: where an installed game would have them", false, false, false, beside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Folders made for one case would decide the next, so all three trees go first. Removing a
    // tree that is not there is no error.
    std::filesystem::remove_all(root.Path() / "prefix");
    std::filesystem::remove_all(root.Path() / "usr");
    std::filesystem::remove_all(root.Path() / "checkout");
    if (c.besideExists) std::filesystem::create_directories(beside);
    if (c.installedExists) std::filesystem::create_directories(installed);
    if (c.sourceExists) std::filesystem::create_directories(source);
    EXPECT_EQ(AppPaths::ChooseResources({beside, installed, source}), c.expected);
  }
}

TEST(AppPathsTest, TheBuildTreeLooksLikeAnInstallBesideItsExecutables) {
  const auto candidates = AppPaths::DefaultResourceCandidates();
  // This test program lives in the build tree's tests/ folder, next to the tree's share/ folder.
  EXPECT_EQ(candidates.besideExecutable.filename(), "rope-duel");
  EXPECT_EQ(candidates.besideExecutable.parent_path().filename(), "share");
  EXPECT_EQ(AppPaths::ChooseResources(candidates), candidates.besideExecutable);
  EXPECT_TRUE(std::filesystem::exists(candidates.besideExecutable / "Core/config.json"))
      << "the build tree's share/rope-duel is the sources' resources";
}

TEST(AppPathsTest, TheResourcesVariableAndTheOverrideComeFirst) {
  TempFolder root;
  // An override outranks the variable, so it has to be cleared before the variable can show.
  AppPaths::SetResourcesDirectory(std::nullopt);
  ::setenv(AppPaths::kResourcesDirVariable, (root / "from-variable").c_str(), 1);
  // The test never creates this folder: a path given by variable or override is taken as it is,
  // while the candidates are tested for existence.
  EXPECT_EQ(AppPaths::DataPath(), root / "from-variable");
  AppPaths::SetResourcesDirectory(root / "from-code");
  EXPECT_EQ(AppPaths::DataPath(), root / "from-code");
  AppPaths::SetResourcesDirectory(std::nullopt);
  ::unsetenv(AppPaths::kResourcesDirVariable);
  EXPECT_EQ(AppPaths::DataPath(), AppPaths::ChooseResources(AppPaths::DefaultResourceCandidates()));
}

TEST(AppPathsTest, LogsGoToTheStateFolderOrUnderTheDataDirectory) {
  TempFolder root;
  const char* home = std::getenv("HOME");
  // Copies the value, because the pointer from getenv may no longer be valid once HOME is set
  // below.
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("XDG_STATE_HOME", (root / "state-home").c_str(), 1);
  AppPaths::SetDataDirectory(std::nullopt);
  ::unsetenv(AppPaths::kDataDirVariable);
  EXPECT_EQ(AppPaths::StatePath(), root / "state-home/rope-duel");
  // Asking for the path also creates the folder.
  EXPECT_TRUE(std::filesystem::is_directory(root / "state-home/rope-duel"));

  ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", (root / "home").c_str(), 1);
  // The XDG rules accept absolute paths only, so the relative value counts as unset and the folder
  // under HOME is used.
  EXPECT_EQ(AppPaths::StatePath(), root / "home/.local/state/rope-duel");

  AppPaths::SetDataDirectory(root / "data-dir");
  // The data directory wins over both variables, which are still set here, and keeps logs and
  // saved data in separate subfolders.
  EXPECT_EQ(AppPaths::StatePath(), root / "data-dir/state");
  EXPECT_EQ(AppPaths::PersistentDataPath(), root / "data-dir/data");
  AppPaths::SetDataDirectory(std::nullopt);
  ::unsetenv("XDG_STATE_HOME");
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine {
namespace {

using std::filesystem::perms;

// Points the data directory at a temporary folder, so no real user data is touched. The root_
// member exists before the constructor body runs and outlives the destructor body, so the override
// never names a folder that has already been removed.
class AppPathsPrivacyTest : public ::testing::Test {
 protected:
  AppPathsPrivacyTest() { AppPaths::SetDataDirectory(root_.Path()); }
  ~AppPathsPrivacyTest() override { AppPaths::SetDataDirectory(std::nullopt); }

  // Keeps only the mode bits, so the result can be compared exactly with owner_all, which is 0700.
  static perms ModeOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & perms::mask;
  }

  Testing::TempFolder root_;
};

// Identifiers and consents live in the data folder; other users of the machine must not see them.
TEST_F(AppPathsPrivacyTest, TheDataFolderIsPrivateToItsUserWhetherMadeNowOrByAnEarlierRun) {
  const auto made = AppPaths::PersistentDataPath();
  EXPECT_EQ(ModeOf(made), perms::owner_all);

  // Opens the folder to 0755, as an earlier run might have left it. The next call must tighten a
  // folder that already exists, not just set the mode on creation.
  std::filesystem::permissions(made, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                         perms::others_exec);
  EXPECT_EQ(ModeOf(AppPaths::PersistentDataPath()), perms::owner_all);
}

}  // namespace
}  // namespace Engine
