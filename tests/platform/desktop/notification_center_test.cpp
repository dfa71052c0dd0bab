/*
 * Exercises the desktop notification schedule, which is kept as one JSON file holding a list of
 * channels and at most one pending notification. A channel has to be registered before Schedule
 * can name it, and a later Schedule takes the place of the earlier one. Most checks go through
 * Read, which gives back channels and the pending entry. The last tests cover files that cannot be
 * used: a damaged one is moved aside and a new one begun, while one that cannot be opened stays
 * untouched and the run continues in memory.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "platform/desktop/notification_center.h"
#include "tests/engine/storage/child_process.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

using namespace std::chrono_literals;

class NotificationCenterTest : public PluginTest {
 protected:
  static NotificationChannel GameChannel() {
    NotificationChannel channel;
    channel.id = "rope-duel";
    channel.name = "Rope Duel";
    channel.description = "Generic notifications";
    channel.importance = NotificationImportance::High;
    return channel;
  }
  // Title, group, number and repeat interval are left at their defaults, so a test sets just those
  // it wants to see again.
  static LocalNotification Reminder(std::string text, std::chrono::system_clock::time_point fireTime) {
    LocalNotification notification;
    notification.text = std::move(text);
    notification.smallIcon = "icon_0";
    notification.largeIcon = "icon_1";
    notification.fireTime = fireTime;
    return notification;
  }
  // Whole milliseconds, as the file keeps them.
  static std::chrono::system_clock::time_point At(std::int64_t milliseconds) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
  }
};

TEST_F(NotificationCenterTest, ScheduleIsWrittenToTheDataFolderAndReadBack) {
  NotificationCenter::RegisterChannel(GameChannel());
  auto reminder = Reminder("Come back!", At(1'800'000'000'000));
  reminder.group = "daily";
  reminder.number = 3;
  const int id = NotificationCenter::Schedule(reminder, "rope-duel");

  // The raw file is checked before Read is, because a writer and a reader that agree on a wrong
  // key or number would pass a round trip. High importance is stored as 4, and "scheduled" is a
  // single object, not a list.
  const auto file = nlohmann::json::parse(ReadFile(DataPath() / NotificationCenter::kFileName));
  EXPECT_EQ(file["channels"][0]["id"], "rope-duel");
  EXPECT_EQ(file["channels"][0]["importance"], 4);
  EXPECT_EQ(file["scheduled"]["text"], "Come back!");
  EXPECT_EQ(file["scheduled"]["fireTimeMs"], 1'800'000'000'000);

  const auto state = NotificationCenter::Read();
  ASSERT_EQ(state.channels.size(), 1u);
  EXPECT_EQ(state.channels[0].description, "Generic notifications");
  // GameChannel sets no visibility; Private is what a channel without one comes back as.
  EXPECT_EQ(state.channels[0].lockScreenVisibility, LockScreenVisibility::Private);
  ASSERT_TRUE(state.scheduled);
  EXPECT_EQ(state.scheduled->id, id);
  EXPECT_EQ(state.scheduled->channelId, "rope-duel");
  const auto& read = state.scheduled->notification;
  EXPECT_EQ(read.title, "");
  EXPECT_EQ(read.smallIcon, "icon_0");
  EXPECT_EQ(read.largeIcon, "icon_1");
  // This exact comparison holds because the time is a whole number of milliseconds; anything finer
  // would be lost in fireTimeMs.
  EXPECT_EQ(read.fireTime, reminder.fireTime);
  EXPECT_EQ(read.group, "daily");
  EXPECT_EQ(read.number, 3);
  EXPECT_FALSE(read.repeatInterval);
}

TEST_F(NotificationCenterTest, LaterScheduleReplacesAndCancelAllClearsButKeepsChannels) {
  NotificationCenter::RegisterChannel(GameChannel());
  const int first = NotificationCenter::Schedule(Reminder("first", At(1000)), "rope-duel");
  const int second = NotificationCenter::Schedule(Reminder("second", At(2000)), "rope-duel");
  EXPECT_NE(first, second);
  auto state = NotificationCenter::Read();
  ASSERT_TRUE(state.scheduled);
  EXPECT_EQ(state.scheduled->notification.text, "second");

  NotificationCenter::CancelAll();
  state = NotificationCenter::Read();
  EXPECT_FALSE(state.scheduled);
  EXPECT_EQ(state.channels.size(), 1u);
  // The slot is empty by now, so an id worked out from the pending notification alone would start
  // over and could equal the last one handed out.
  EXPECT_NE(NotificationCenter::Schedule(Reminder("third", At(3000)), "rope-duel"), second)
      << "identifiers are not reused after a cancel";
}

TEST_F(NotificationCenterTest, RegisteringAChannelAgainReplacesItsSettings) {
  NotificationCenter::RegisterChannel(GameChannel());
  // Same id, other settings: the channel is matched by its id and replaced, so the list stays at
  // one entry instead of growing to two.
  auto changed = GameChannel();
  changed.importance = NotificationImportance::Low;
  changed.vibrationPattern = {100, 200};
  NotificationCenter::RegisterChannel(changed);
  const auto state = NotificationCenter::Read();
  ASSERT_EQ(state.channels.size(), 1u);
  EXPECT_EQ(state.channels[0].importance, NotificationImportance::Low);
  EXPECT_EQ(state.channels[0].vibrationPattern, (std::vector<std::int64_t>{100, 200}));
}

TEST_F(NotificationCenterTest, UnknownChannelFailsAndKeepsThePendingNotification) {
  NotificationCenter::RegisterChannel(GameChannel());
  NotificationCenter::Schedule(Reminder("kept", At(1000)), "rope-duel");
  // The channel has to be checked before the pending entry is touched; otherwise the failed call
  // would already have dropped "kept".
  EXPECT_THROW(NotificationCenter::Schedule(Reminder("lost", At(2000)), "other"), NotificationError);
  EXPECT_EQ(NotificationCenter::Read().scheduled->notification.text, "kept");
}

TEST_F(NotificationCenterTest, DamagedFileIsKeptAsideLoggedAndStartedAfresh) {
  // The name of the file set aside carries the wall time, so the clock is fixed before the first
  // Read. Midnight UTC on 7 March 2024 gives the suffix 20240307T000000Z.
  Engine::ManualClock clock(Engine::Clock::WallTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 7}));
  WriteFile(DataPath() / NotificationCenter::kFileName, "{not json");
  // Reading alone is enough to move the damaged file away; no write has to happen first. The old
  // content survives unchanged under the new name.
  EXPECT_FALSE(NotificationCenter::Read().scheduled);
  EXPECT_TRUE(LoggedContaining("schedule file is damaged"));
  EXPECT_EQ(ReadFile(DataPath() / "notifications.json.corrupt-20240307T000000Z"), "{not json");
  NotificationCenter::RegisterChannel(GameChannel());
  NotificationCenter::Schedule(Reminder("fresh", At(1000)), "rope-duel");
  EXPECT_EQ(NotificationCenter::Read().scheduled->notification.text, "fresh");
}

TEST_F(NotificationCenterTest, AFileOfAnotherShapeOrNestedTooDeeplyIsDamage) {
  // Two kinds of damage: valid JSON whose channel lacks the required id, and arrays nested 100000
  // deep, far beyond the 512 levels that are accepted. Just the second can lead to the message
  // checked after the loop.
  for (const std::string& text : {std::string(R"({"channels": [{"name": "no id"}]})"),
                                  std::string(R"({"channels": )") + std::string(100000, '[') +
                                      std::string(100000, ']') + "}"}) {
    WriteFile(DataPath() / NotificationCenter::kFileName, text);
    EXPECT_TRUE(NotificationCenter::Read().channels.empty());
    // The file must be gone from its usual name, which shows that it was set aside and not merely
    // ignored.
    EXPECT_FALSE(std::filesystem::exists(DataPath() / NotificationCenter::kFileName));
  }
  EXPECT_TRUE(LoggedContaining("nested deeper than 512 levels"));
}

// An unreadable schedule is the player's as far as anyone knows: it is not written over, and the
// game still gets what it asks for during the run.
TEST_F(NotificationCenterTest, AnUnreadableFileIsLeftAsItIsAndTheRunGoesOnInMemory) {
  NotificationCenter::RegisterChannel(GameChannel());
  NotificationCenter::Schedule(Reminder("kept", At(1000)), "rope-duel");
  const auto folder = DataPath();
  const auto file = folder / NotificationCenter::kFileName;
  const auto before = ReadFile(file);
  // Permission bits do not hold back a superuser, so taking them away has an effect for certain
  // only in a process without privileges. That is why the calls below run in a child.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // The folders up to the file are open to the unprivileged child; only the file is not.
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder, std::filesystem::perms::all);

  // The child has its own memory and log, so its findings travel back as one string: the pending
  // text first, then each log message on a line of its own.
  const auto report = Engine::Testing::RunWithoutPrivileges([] {
    Engine::Testing::LogCapture log;
    // All three changing calls are made against the unreadable file, since each of them would
    // otherwise have reason to write it anew.
    NotificationCenter::CancelAll();
    NotificationCenter::RegisterChannel(GameChannel());
    NotificationCenter::Schedule(Reminder("this run", At(2000)), "rope-duel");
    std::string report = NotificationCenter::Read().scheduled->notification.text;
    for (const auto& entry : log.Entries()) report += "\n" + entry.message;
    return report;
  });
  // Access is given back before any assertion, because a failing ASSERT leaves the test at once
  // and the folder would stay closed. The comparison below also needs to read the file again.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  ASSERT_TRUE(report);
  EXPECT_TRUE(report->starts_with("this run")) << *report;
  EXPECT_NE(report->find("cannot be read (Permission denied); it is left as it is"), std::string::npos) << *report;
  EXPECT_EQ(ReadFile(file), before);
  // The parent still sees "kept": what the child scheduled lived in the child's memory and ended
  // with it.
  EXPECT_EQ(NotificationCenter::Read().scheduled->notification.text, "kept");
}

}  // namespace
}  // namespace Platform::Testing
