/*
 * Checks the work done around the game's start: counting launches, scheduling the reminder
 * notification and switching the scene's input. Further launches are played inside one process by
 * calling the start-up functions again, with the session counter reset or a manual clock moved on
 * between them. The results are read back from where they end up, in the user data, the desktop
 * notification center or the components' enabled flags.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "engine/core/clock.h"
#include "engine/scene/base_input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/storage/prefs.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/startup/event_system_controller.h"
#include "game/foundation/startup/notifications_controller.h"
#include "platform/desktop/notification_center.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {
namespace {

class BootstrapTest : public GameFrameworkTest {};

TEST_F(BootstrapTest, TheFirstLaunchCountsOneAndTheTenthCountsTen) {
  // Asked twice because only the first question in a launch may raise the count.
  EXPECT_EQ(Bootstrap::SessionCount(), 1);
  EXPECT_EQ(Bootstrap::SessionCount(), 1);
  // The default of -1 can't be a real count, so a value that was never saved fails the check.
  EXPECT_EQ(UserDataManager::Instance().LoadInt(Bootstrap::SessionsCountDataKey, -1), 1);

  for (int launch = 2; launch <= 10; ++launch) {
    // Plays a new launch: the saved total stays, and the next question adds one to it, so a saved
    // 1 reads as 2 on the first pass.
    Bootstrap::ResetSessionCounter();
    EXPECT_EQ(Bootstrap::SessionCount(), launch);
  }
  EXPECT_EQ(UserDataManager::Instance().LoadInt(Bootstrap::SessionsCountDataKey, -1), 10);
  // The controller's own counter lives under its own key.
  EXPECT_NE(std::string(Bootstrap::SessionsCountDataKey), std::string(GameController::kSessionCountKey));
}

TEST_F(BootstrapTest, TwoStartsInADayLeaveOneNotificationDueADayAfterTheSecond) {
  // Starts at a fixed moment, 54 years of 365 days past the clock's zero, so the due time can be
  // compared exactly instead of within a tolerance.
  Engine::ManualClock clock(Engine::Clock::WallTime{} + std::chrono::hours(24 * 365 * 54));
  Velmora::Core::Initialize();
  ASSERT_TRUE(Velmora::Core::IsInitialized());

  NotificationsController::Init();
  clock.Advance(std::chrono::hours(3));
  const auto secondStart = Engine::Clock::Now();
  NotificationsController::Init();

  const auto state = Platform::NotificationCenter::Read();
  ASSERT_TRUE(state.scheduled.has_value());
  const auto& scheduled = *state.scheduled;
  EXPECT_EQ(scheduled.channelId, "rope-duel");
  // The first start's reminder was due after 24 hours. The second start comes 3 hours later and
  // must move it to 27 hours after the first.
  EXPECT_EQ(scheduled.notification.fireTime, secondStart + std::chrono::hours(24));
  EXPECT_TRUE(scheduled.notification.title.empty());
  EXPECT_EQ(scheduled.notification.smallIcon, "icon_0");
  EXPECT_EQ(scheduled.notification.largeIcon, "icon_1");
  EXPECT_FALSE(scheduled.notification.shouldAutoCancel);
  EXPECT_FALSE(scheduled.notification.number.has_value());
  EXPECT_FALSE(scheduled.notification.repeatInterval.has_value());
  // The text is drawn from five, so the test can only ask that it is one of them.
  const std::set<std::string> texts = {"one", "two", "three", "four", "five"};
  EXPECT_TRUE(texts.contains(scheduled.notification.text)) << scheduled.notification.text;

  // The same id the notification carries: it has to name a channel that exists.
  auto channel = Platform::NotificationCenter::Channel("rope-duel");
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->name, "Rope Duel");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, Platform::NotificationImportance::High);
  EXPECT_EQ(channel->lockScreenVisibility, Platform::LockScreenVisibility::Private);
  EXPECT_FALSE(channel->enableVibration);
}

TEST_F(BootstrapTest, EveryTextCanBeChosen) {
  Velmora::Core::Initialize();
  std::set<std::string> seen;
  // Stops as soon as all five texts have been seen. The limit of 200 keeps a text that is never
  // drawn from looping forever; with even odds, missing a given text that often has a chance of
  // about 0.8 to the power 200, practically zero.
  for (int i = 0; i < 200 && seen.size() < 5; ++i) {
    NotificationsController::Init();
    seen.insert(Platform::NotificationCenter::Read().scheduled->notification.text);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(BootstrapTest, ASchedulingFailureIsAWarningAndNothingIsScheduled) {
  // Without the framework there are no texts to choose from.
  NotificationsController::Init();
  // The failure comes out as a logged warning, and Init still returns normally to its caller.
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, std::string(NotificationsController::kFailedMessage)));
  EXPECT_FALSE(Platform::NotificationCenter::Read().scheduled.has_value());
}

TEST_F(BootstrapTest, TheEventSystemControllerSwitchesTheInputAsAWhole) {
  auto& object = Engine::SceneObject::Create("EventSystem");
  auto& system = object.AddComponent<Engine::EventSystem>();
  auto& input = object.AddComponent<Engine::BaseInput>();
  auto& module = object.AddComponent<Engine::StandaloneInputModule>();
  auto& controller = object.AddComponent<EventSystemController>();
  std::vector<bool> raised;
  controller.EventSystemStateChanged += [&](bool state) { raised.push_back(state); };
  // A frame is stepped first, so that the new components are set up before the controller is
  // looked up and used.
  world_.StepFrames(1, 1.0 / 60.0);
  EXPECT_EQ(EventSystemController::Instance(), &controller);

  controller.SetEventSystem(false);
  EXPECT_FALSE(system.Enabled());
  EXPECT_FALSE(input.Enabled());
  EXPECT_FALSE(module.Enabled());
  controller.SetEventSystem(true);
  EXPECT_TRUE(system.Enabled() && input.Enabled() && module.Enabled());
  // One event for each switch, in order, carrying the new state.
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));

  // This controller has no input components beside it. Switching must get through without them and
  // leave the record at its two entries.
  auto& bare = Engine::SceneObject::Create("Bare").AddComponent<EventSystemController>();
  world_.StepFrames(1, 1.0 / 60.0);
  bare.SetEventSystem(false);
  EXPECT_EQ(raised.size(), 2u);
}

}  // namespace
}  // namespace GameTesting
