/*
 * Checks the desktop advertising identifier through the same named native calls a game would make,
 * and in places through its file store directly. The fixture's two helpers each send one request,
 * pump until the listener hears an answer and return its arguments. The tests then compare those
 * answers with the file in the data folder, with the log and with each other, covering restarts,
 * damaged, unreadable and unwritable storage, file permissions and the tracking limit. The last
 * test checks the masking function alone.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/identifier_file.h"
#include "platform/desktop/native_advertisements_plugin.h"
#include "tests/engine/storage/child_process.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

class AdvertisingIdPluginTest : public PluginTest {
 protected:
  // One answer of the reader: (limited, identifier, error).
  NativeArgs FetchInfo() {
    auto listener = RecordingListener(AdvertisingIdPlugin::kListenerInterface, {"AdvertisingIdInfoReceived"});
    // Cleared before the call, so the first entry heard belongs to this request and not to an
    // earlier one.
    heard_.clear();
    NativeClass::Get(AdvertisingIdPlugin::kClassName).CallStatic("fetchAdvertisingIdInfo", {listener});
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A timeout gives empty arguments.
    EXPECT_TRUE(PumpUntil([&] { return !heard_.empty(); }));
    return heard_.empty() ? NativeArgs{} : heard_[0].args;
  }

  // One answer of the advertisements module: (identifier, error, limited).
  NativeArgs DetermineStatus() {
    auto listener =
        RecordingListener(NativeAdvertisementsPlugin::kListenerInterface, {"onAdvertisingIdentifierStatusReceived"});
    heard_.clear();
    auto instance = NativeClass::Get(NativeAdvertisementsPlugin::kClassName).CallStaticObject("getInstance");
    // The listener has to be set before the request; the module only logs a complaint without one.
    instance->Call("setEngineProxyListener", {listener});
    instance->Call("determineAdvertisingInfo");
    EXPECT_TRUE(PumpUntil([&] { return !heard_.empty(); }));
    return heard_.empty() ? NativeArgs{} : heard_[0].args;
  }
};

TEST_F(AdvertisingIdPluginTest, AnswersAKeptUuidThatSurvivesARestart) {
  const auto first = FetchInfo();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_FALSE(std::get<bool>(first[0]));
  const auto id = std::get<std::string>(first[1]);
  EXPECT_TRUE(IdentifierFile::IsValid(id, IdentifierFile::Format::Uuid)) << id;
  EXPECT_EQ(std::get<std::string>(first[2]), "");

  ResetDesktopPlugins();  // a new run of the process over the same data folder
  // After the reset the identifier can match only if it was read back from the data folder.
  EXPECT_EQ(std::get<std::string>(FetchInfo()[1]), id);
  EXPECT_NE(ReadFile(DataPath() / AdvertisingIdPlugin::kFileName).find(id), std::string::npos);
  // The advertisements module reads the same identifier.
  EXPECT_EQ(std::get<std::string>(DetermineStatus()[0]), id);
}

TEST_F(AdvertisingIdPluginTest, TheIdentifierNeverReachesTheLogInTheClear) {
  const auto id = std::get<std::string>(FetchInfo()[1]);
  DetermineStatus();
  // Shows that the identifier was logged in masked form, so the two checks below do not pass
  // merely because nothing was logged.
  EXPECT_TRUE(LoggedContaining(MaskIdentifier(id)));
  EXPECT_FALSE(LoggedContaining(id));
  // The tail from the first dash on, which catches a log line that hides only the first eight
  // characters.
  EXPECT_FALSE(LoggedContaining(id.substr(8)));
}

TEST_F(AdvertisingIdPluginTest, ACorruptIdentifierFileIsKeptAsideAndReplaced) {
  // Fixes the time at midnight on 7 March 2024, so the name of the kept file can be checked
  // exactly as 20240307T000000Z.
  Engine::ManualClock clock(Engine::Clock::WallTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 7}));
  WriteFile(DataPath() / AdvertisingIdPlugin::kFileName, "not-an-id\n");
  const auto id = std::get<std::string>(FetchInfo()[1]);
  EXPECT_TRUE(IdentifierFile::IsValid(id, IdentifierFile::Format::Uuid));
  EXPECT_TRUE(LoggedContaining("does not hold a valid identifier; kept it as advertising-id.corrupt-20240307T000000Z"));
  EXPECT_EQ(ReadFile(DataPath() / "advertising-id.corrupt-20240307T000000Z"), "not-an-id\n");
  // A second request must give the same identifier: the replacement was stored, not made up for
  // one answer.
  EXPECT_EQ(std::get<std::string>(FetchInfo()[1]), id);
}

// The identifiers tell this player apart from every other: only their user may read them.
TEST_F(AdvertisingIdPluginTest, IdentifierFilesArePrivateToTheirUser) {
  using std::filesystem::perms;
  const auto file = DataPath() / AdvertisingIdPlugin::kFileName;
  FetchInfo();
  EXPECT_EQ(std::filesystem::status(file).permissions() & perms::mask, perms::owner_read | perms::owner_write);

  // Opens the existing file to other readers. The next request must narrow it again, so private
  // permissions are not just a matter of creation.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  FetchInfo();
  EXPECT_EQ(std::filesystem::status(file).permissions() & perms::mask, perms::owner_read | perms::owner_write);
}

// A file that cannot be read may hold the identifier the player has had all along: taking it for a
// damaged one would hand out a new identifier and lose the old one.
TEST_F(AdvertisingIdPluginTest, AnUnreadableIdentifierFileIsLeftAsItIs) {
  const auto id = std::get<std::string>(FetchInfo()[1]);
  const auto folder = DataPath();
  const auto file = folder / AdvertisingIdPlugin::kFileName;
  // Takes away even the owner's right to read, while the content stays intact.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // The folders up to the file are open to the unprivileged child; only the file is not.
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder, std::filesystem::perms::all);

  // Needs a process without privileges, since root reads a file whatever its permission bits say.
  const auto answer = Engine::Testing::RunWithoutPrivileges([&] {
    const auto result = AdvertisingIdPlugin::Store(folder).LoadOrCreate();
    // Joins both results into the one string that comes back from the child. An empty identifier
    // shows as a leading "|".
    return result.identifier + "|" + result.error;
  });
  // Access is restored before any assertion, since a failing ASSERT leaves the test at once and
  // would keep the folders open and the file locked.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->starts_with("|Cannot read the identifier file")) << *answer;
  EXPECT_NE(answer->find("Permission denied; it is left as it is"), std::string::npos) << *answer;
  EXPECT_EQ(std::get<std::string>(FetchInfo()[1]), id);
  // Exactly one entry in the folder: no copy was set aside and no new file was written beside the
  // old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(AdvertisingIdPluginTest, AnUnwritableDataFolderAnswersWithAnError) {
  // A plain file where the data folder should be: nothing can be kept under it.
  const auto blocked = DataPath() / "blocked";
  WriteFile(blocked, "");
  // A failure must come back as an empty identifier with an error text, so a caller can tell it
  // from a usable answer.
  const auto answer = AdvertisingIdPlugin::Store(blocked).LoadOrCreate();
  EXPECT_EQ(answer.identifier, "");
  EXPECT_NE(answer.error, "");
}

TEST_F(AdvertisingIdPluginTest, LimitAdTrackingComesFromTheSettings) {
  DesktopSettings::SetForTests(AdvertisingIdPlugin::kLimitTrackingSetting, true);
  const auto info = FetchInfo();
  EXPECT_TRUE(std::get<bool>(info[0]));
  // Limiting tracking sets the flag but does not withhold the identifier.
  EXPECT_TRUE(IdentifierFile::IsValid(std::get<std::string>(info[1]), IdentifierFile::Format::Uuid));
  EXPECT_TRUE(std::get<bool>(DetermineStatus()[2]));

  // Changed without resetting the plugins, so the setting has to be read anew for each request.
  DesktopSettings::SetForTests(AdvertisingIdPlugin::kLimitTrackingSetting, false);
  EXPECT_FALSE(std::get<bool>(FetchInfo()[0]));
}

TEST_F(AdvertisingIdPluginTest, EveryRequestIsAnsweredOnce) {
  auto listener = RecordingListener(AdvertisingIdPlugin::kListenerInterface, {"AdvertisingIdInfoReceived"});
  const auto plugin = NativeClass::Get(AdvertisingIdPlugin::kClassName);
  // All three are sent before any pumping, so they are pending together and must not be merged
  // into one answer.
  for (int i = 0; i < 3; ++i) plugin.CallStatic("fetchAdvertisingIdInfo", {listener});
  ASSERT_TRUE(PumpUntil([&] { return heard_.size() >= 3; }));
  // Finishing the plugin's work and draining the queue once more gives a surplus answer the chance
  // to show up before the exact count.
  AdvertisingIdPlugin::Flush();
  Engine::DrainMainThreadQueue();
  EXPECT_EQ(heard_.size(), 3u);
}

TEST_F(AdvertisingIdPluginTest, TheAdvertisementsModuleIsOneObjectAndNeedsAListener) {
  const auto plugin = NativeClass::Get(NativeAdvertisementsPlugin::kClassName);
  const auto first = plugin.CallStaticObject("getInstance");
  // Two calls must return the same object, as a listener set through one is expected to serve the
  // other.
  EXPECT_EQ(first, plugin.CallStaticObject("getInstance"));
  first->Call("determineAdvertisingInfo");
  EXPECT_TRUE(LoggedContaining("without a listener"));
}

TEST(IdentifierMaskTest, ShowsOnlyAShortPrefix) {
  // The mask keeps the length. Four characters of a full UUID stay visible, a two-character text
  // shows only its first, and an empty one is named as such so the log line is not blank.
  const struct {
    const char* id;
    const char* masked;
  } cases[] = {
      {"", "(empty)"},
      {"ab", "a*"},
      {"3f2a9c1e-0000-4000-8000-00000000abcd", "3f2a********************************"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskIdentifier(c.id), c.masked) << c.id;
}

}  // namespace
}  // namespace Platform::Testing
