/*
 * Plays the loader's step through the identifier window and checks when the handed-over action
 * runs. The fixture starts the framework with the identifier's consent still unknown; a test then
 * gives an action to TryShowingIdfa and takes the part of the player and of the system. An already
 * answered consent runs the action inside that call. Otherwise it waits for ShowIdfa and then for
 * the system's answer, or for a request that fails. The tests step the frames themselves and count
 * the runs or record their order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/desktop_tracking_question.h"
#include "platform/native/native_class.h"
#include "sdk/ads/sdk_startup.h"
#include "sdk/ads/windows/idfa_window.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::IdfaWindow;

// The start-up seam with the SDK registered over a started framework: the window comes up only
// while the identifier's consent is unanswered, and the loader's step runs once it is done.
class IdfaWindowTest : public SdkTest {
 protected:
  // All of this has to be in place before SetUp initializes the core: the configuration with the
  // identifier unsettled, a question that does not answer itself, and the SDK's registration.
  IdfaWindowTest() {
    WriteConfigWithUnsettledIdentifier();
    // The system's question waits for the test's answer.
    Platform::DesktopSettings::SetForTests(std::string(Platform::DesktopTrackingQuestion::kHeadlessAnswerSetting), "wait");
    Platform::DesktopTrackingQuestion::Reset();
    Tallwick::Zestplay::RegisterAdvertisingSdk();
  }
  // The question is a process-wide instance, so it is reset here as well as in the constructor; an
  // open question or its count would otherwise reach the next test.
  ~IdfaWindowTest() override {
    Tallwick::Zestplay::UnregisterAdvertisingSdk();
    Platform::DesktopTrackingQuestion::Reset();
  }
  static Platform::DesktopTrackingQuestion& Question() { return Platform::DesktopTrackingQuestion::Instance(); }

  void SetUp() override {
    Velmora::Core::Initialize();
    ASSERT_TRUE(StepUntil([] { return Velmora::Core::IsInitialized(); })) << "after the identifier request timed out";
    SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
    // The tests that expect the window depend on this: an identifier consent that is already
    // answered would make TryShowingIdfa run the action without showing it.
    ASSERT_EQ(ConsentService()->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Unknown);
  }

  // Uses EXPECT_NE because gtest's fatal ASSERT macros return without a value and so do not
  // compile in a function that returns a reference.
  static IdfaWindow& Window() {
    IdfaWindow* window = IdfaWindow::Instance();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  static bool Shown(const IdfaWindow& window) { return window.CurrentState() == Utils::UI::Window::State::Shown; }
};

class IdfaWindowAnsweredTest : public IdfaWindowTest, public testing::WithParamInterface<ConsentStatus> {};

TEST_P(IdfaWindowAnsweredTest, AnAnsweredConsentNeverShowsTheWindowAndTheStartUpGoesOnAtOnce) {
  // The device's switch answers now, as a later identifier request does once the first timed out.
  Step(10);
  // The switch limits tracking, so its sense is inverted: true stands for Denied and false for
  // Granted. It is set before the plugin is registered and asked.
  Platform::DesktopSettings::SetForTests(Platform::AdvertisingIdPlugin::kLimitTrackingSetting, GetParam() == ConsentStatus::Denied);
  Platform::AdvertisingIdPlugin::Register();
  auto identifiers = Velmora::Core::GetService<Velmora::Privacy::IAdvertisingIdService>();
  ASSERT_NE(identifiers, nullptr);
  identifiers->GetAdvertisingIdInfoAsync();
  ASSERT_TRUE(StepUntil([&] { return ConsentService()->GetConsentStatus(ConsentType::AdvertisingIdentifier) == GetParam(); }));
  int ran = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  // No frame is stepped between the call and this check, so the action must have run inside
  // TryShowingIdfa. The second check, ten frames later, catches a late repeat.
  EXPECT_EQ(ran, 1);
  Step(10);
  EXPECT_FALSE(Shown(Window()));
  EXPECT_EQ(ran, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, IdfaWindowAnsweredTest, testing::Values(ConsentStatus::Granted, ConsentStatus::Denied),
                         [](const testing::TestParamInfo<ConsentStatus>& info) {
                           // The suffix becomes part of the test's name, where gtest accepts only
                           // letters, digits and underscores and needs each one to be unique.
                           return info.param == ConsentStatus::Granted ? std::string("Granted") : std::string("Denied");
                         });

struct SystemAnswerCase {
  const char* name;
  Platform::TrackingAnswer answer;
  ConsentStatus stored;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SystemAnswerCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const SystemAnswerCase& answer, std::ostream* out) { *out << answer.name; }

class IdfaWindowSystemAnswerTest : public IdfaWindowTest, public testing::WithParamInterface<SystemAnswerCase> {};

// The window comes first; its control hides it and only then does the system ask; the loader goes
// on once the system's answer came back, whatever it was.
TEST_P(IdfaWindowSystemAnswerTest, TheWindowComesBeforeTheSystemsQuestionAndTheLoaderWaitsForTheAnswer) {
  // Both callbacks write into this one list, so a single comparison proves the answer was stored
  // before the loader went on; two separate counters could not show that.
  std::vector<std::string> order;
  Engine::Connection changed = ConsentService()->ConsentStatusChanged().Connect([&](ConsentType kind, ConsentStatus) {
    // Changes of other consent kinds are left out, as they would add entries and break the exact
    // comparison below.
    if (kind == ConsentType::AdvertisingIdentifier) order.push_back("answer stored");
  });
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { order.push_back("loader"); });
  Step(20);
  IdfaWindow& window = Window();
  EXPECT_TRUE(Shown(window)) << "the window waits for the player";
  EXPECT_FALSE(Question().IsOpen()) << "the system has not asked yet";
  EXPECT_TRUE(order.empty());

  window.ShowIdfa();
  EXPECT_EQ(window.CurrentState(), Utils::UI::Window::State::Hidden) << "hidden at once, without a fade";
  ASSERT_TRUE(StepUntil([] { return Question().IsOpen(); })) << "then the system asks";
  EXPECT_TRUE(order.empty()) << "and the loader waits for its answer";

  // The device's identifier service is back: it reads the system's switch the answer set.
  Platform::AdvertisingIdPlugin::Register();
  Question().Answer(GetParam().answer);
  // Waits for two entries in whatever order, so that a wrong order shows up in the comparison
  // below and not as a time-out here.
  ASSERT_TRUE(StepUntil([&] { return order.size() >= 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"answer stored", "loader"}));
  EXPECT_EQ(ConsentService()->GetConsentStatus(ConsentType::AdvertisingIdentifier), GetParam().stored);
  EXPECT_EQ(Question().TimesAsked(), 1);

  window.ShowIdfa();
  Step(3);
  EXPECT_EQ(order.size(), 2u) << "the action ran once and was cleared";
}

INSTANTIATE_TEST_SUITE_P(Answers, IdfaWindowSystemAnswerTest,
                         testing::Values(SystemAnswerCase{"Allowed", Platform::TrackingAnswer::Allowed, ConsentStatus::Granted},
                                         SystemAnswerCase{"Refused", Platform::TrackingAnswer::Refused, ConsentStatus::Denied}),
                         [](const testing::TestParamInfo<SystemAnswerCase>& info) { return std::string(info.param.name); });

// No view for the identifier's kind: the consent service's request fails at once.
class IdfaWindowWithoutViewTest : public IdfaWindowTest {
 protected:
  // Runs after the base constructor and so replaces the configuration written there, still ahead
  // of SetUp, which starts the framework with it.
  IdfaWindowWithoutViewTest() { WriteConfigWithUnsettledIdentifier(false); }
};

// The loader must not hang on a consent that cannot be asked for: the action runs within three
// frames of ShowIdfa, and the system's question is never opened.
TEST_F(IdfaWindowWithoutViewTest, AFailedRequestStillLetsTheLoaderGoOn) {
  int ran = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  Step(20);
  Window().ShowIdfa();
  Step(3);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Question().TimesAsked(), 0);
}

TEST_F(IdfaWindowTest, OnlyTheLastActionHandedToTheWindowRuns) {
  int first = 0, second = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++first; });
  Step(10);
  // The window is already waiting with the first action here. The second call replaces that action
  // instead of queueing behind it, so the first never runs.
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++second; });
  Step(10);
  Window().ShowIdfa();
  ASSERT_TRUE(StepUntil([] { return Question().IsOpen(); }));
  Question().Answer(Platform::TrackingAnswer::Refused);
  ASSERT_TRUE(StepUntil([&] { return second > 0; }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(IdfaWindowTest, TheConfirmControlLeadsToTheRequest) {
  int ran = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  Step(20);
  // Goes through the scene's button rather than calling ShowIdfa, so the control's wiring is
  // tested too. The lookup is by object name, and renaming the button breaks it.
  auto* button = Engine::SceneObject::Find("ConfirmButton");
  ASSERT_NE(button, nullptr);
  button->GetComponent<Engine::Button>()->onClick.Raise();
  ASSERT_TRUE(StepUntil([] { return Question().IsOpen(); }));
  Question().Answer(Platform::TrackingAnswer::Allowed);
  ASSERT_TRUE(StepUntil([&] { return ran > 0; }));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(Window().IsHidden());
}

}  // namespace
}  // namespace SdkTesting
