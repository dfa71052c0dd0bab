#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_functions.h"
#include "engine/ui/button.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "sdk/ads/tester/tester_gui.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::TesterGUI;
using Corner = TesterGUI::ScreenCorner;

constexpr int kWidth = 1000;
constexpr int kHeight = 2000;
// Points well inside each zone, and one in the middle, in pixels from the bottom left.
constexpr Engine::Vector2 kTL{50, 1950}, kTR{950, 1950}, kBL{50, 50}, kBR{950, 50}, kMiddle{500, 1000};

// The overlay on a screen of known size, driven by the mouse as on the desktop.
class TesterGUITest : public SdkTest {
 protected:
  void SetUp() override {
    Engine::Screen::SetSize(kWidth, kHeight);
    Engine::Input::Reset();
    quits_ = 0;
    // An end of the process asked for by the overlay is counted instead of carried out, so the
    // test program lives on.
    TesterGUI::SetProcessEnd([this] { ++quits_; });
  }
  void TearDown() override {
    Engine::Input::Reset();
    Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  TesterGUI& Make(const std::string& sequence = "TL;TR;BR;BL;TL;") {
    auto& object = Engine::SceneObject::Create(TesterGUI::kObjectName);
    // The object is kept inactive until Sequence is set, because the overlay checks the sequence
    // when it starts up.
    object.SetActive(false);
    auto& overlay = object.AddComponent<TesterGUI>();
    overlay.Sequence = sequence;
    object.SetActive(true);
    Step();
    return overlay;
  }

  // One continuous drag: pressed at the first point (the press itself starts the tracking over),
  // held there for a frame and through the others, released.
  void Drag(const std::vector<Engine::Vector2>& points) {
    Engine::Input::BeginFrame();
    Engine::Input::MoveMouse(points.front());
    Engine::Input::PressMouse(0);
    Step();
    for (const Engine::Vector2& point : points) {
      Engine::Input::BeginFrame();
      Engine::Input::MoveMouse(point);
      Step();
    }
    // The release comes in a later frame than the last point, so that corner is seen with the
    // button still down.
    Engine::Input::BeginFrame();
    Engine::Input::ReleaseMouse(0);
    Step();
  }

  // The root may be null while nothing has been drawn; asking the hierarchy also catches a parent
  // that is switched off.
  static bool Drawn(const TesterGUI& overlay) {
    return overlay.ButtonsRoot() != nullptr && overlay.ButtonsRoot()->ActiveInHierarchy();
  }

  int quits_ = 0;
};

struct GestureCase {
  // Becomes part of the test's name, which GoogleTest wants unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string sequence;
  std::vector<Engine::Vector2> drag;
  bool opens;
};
// GoogleTest finds this by the argument's type; without it a failure would print the struct's raw
// bytes.
void PrintTo(const GestureCase& gesture, std::ostream* out) { *out << gesture.name; }

class TesterGUIGestureTest : public TesterGUITest, public testing::WithParamInterface<GestureCase> {};

TEST_P(TesterGUIGestureTest, TheLastCornersOfOneDragOpenTheOverlayWhenTheyAreTheSequence) {
  TesterGUI& overlay = Make(GetParam().sequence);
  ASSERT_TRUE(overlay.Hidden);
  Drag(GetParam().drag);
  EXPECT_EQ(!overlay.Hidden, GetParam().opens);
  EXPECT_EQ(Drawn(overlay), GetParam().opens);
}

// What counts is the end of the corner list: BR BL TL TR BR BL TL opens the overlay because its
// last five entries are TL TR BR BL TL. A corner is listed on entering it, so moves from (50,
// 1950) to (60, 1960) and (40, 1940) add one TL, while a trip through the middle adds a second.
INSTANTIATE_TEST_SUITE_P(
    Drags, TesterGUIGestureTest,
    testing::Values(GestureCase{"TheSequenceItself", "TL;TR;BR;BL;TL;", {kTL, kTR, kBR, kBL, kTL}, true},
                    GestureCase{"ExtraCornersBefore", "TL;TR;BR;BL;TL;", {kBR, kBL, kTL, kTR, kBR, kBL, kTL}, true},
                    GestureCase{"OneCornerShort", "TL;TR;BR;BL;TL;", {kTL, kTR, kBR, kBL}, false},
                    GestureCase{"WrongOrder", "TL;TR;BR;BL;TL;", {kTL, kBR, kTR, kBL, kTL}, false},
                    GestureCase{"LowerCaseAliasesNoFinalSeparator", "ul;Ur;dr;DL", {kTL, kTR, kBR, kBL}, true},
                    GestureCase{"MovingInsideACornerCountsOnce", "TL;TL", {kTL, {60, 1960}, {40, 1940}}, false},
                    GestureCase{"LeavingForTheMiddleAndBackCountsAgain", "TL;TL", {kTL, kMiddle, kTL}, true},
                    GestureCase{"AnEmptySequenceNeverOpens", "", {kTL, kTR, kBR, kBL, kTL}, false},
                    GestureCase{"AMalformedSequenceNeverOpens", "TL;XX;TR;", {kTL, kTR}, false}),
    [](const testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(TesterGUITest, CornerZonesAreTheGivenShareOfTheScreenAndFollowARotation) {
  TesterGUI& overlay = Make();
  // The zones take a fifth of each side, edges included: on 1000 by 2000 pixels the left ones
  // reach x = 200, the lower ones y = 400, and the upper ones start at y = 1600. One pixel
  // further, x = 201, is outside.
  const std::vector<std::pair<Engine::Vector2, Corner>> points = {
      {{200, 1600}, Corner::TopLeft}, {{200, 400}, Corner::BottomLeft},  {{800, 1600}, Corner::TopRight},
      {{800, 400}, Corner::BottomRight}, {{201, 1600}, Corner::None}, {{500, 1000}, Corner::None}};
  for (const auto& [point, corner] : points) EXPECT_EQ(overlay.CornerOf(point), corner) << point.x << "," << point.y;

  // Swapping the sides gives zones 400 wide and 200 high, so (1700, 100) lies in the lower right
  // one and (400, 800) is the inner corner point of the upper left one.
  Engine::Screen::SetSize(kHeight, kWidth);
  Step(3);
  EXPECT_EQ(overlay.CornerOf({1700, 100}), Corner::BottomRight);
  EXPECT_EQ(overlay.CornerOf({400, 800}), Corner::TopLeft);
}

TEST_F(TesterGUITest, TheSameGestureHidesTheOverlayAgainAndLiftingTheFingerStartsOver) {
  TesterGUI& overlay = Make("TL;BR");
  // Each press starts the tracking over, so TL from one drag and BR from the next do not join up.
  Drag({kTL});
  Drag({kBR});
  EXPECT_TRUE(overlay.Hidden) << "two drags are not one";
  Drag({kTL, kBR});
  EXPECT_FALSE(overlay.Hidden);
  Drag({kTL, kBR});
  EXPECT_TRUE(overlay.Hidden);
  EXPECT_FALSE(Drawn(overlay));
}

TEST_F(TesterGUITest, ABadSequenceIsReportedOnceWithItsMessage) {
  TesterGUI& empty = Make("");
  Step(3);
  EXPECT_EQ(LoggedCount(TesterGUI::kSequenceEmptyMessage), 1u) << "once, at start-up";
  // The process's one overlay goes before the next is made.
  Engine::Destroy(empty.GameObject());
  // Lets a frame pass so the old overlay is gone; one made beside it would destroy itself.
  Step();
  Make("TL;TR;XX");
  EXPECT_EQ(LoggedCount(TesterGUI::kSequenceInvalidMessage), 1u);
  EXPECT_EQ(LoggedCount(TesterGUI::kSequenceEmptyMessage), 1u);
}

TEST_F(TesterGUITest, ASecondOverlayInTheProcessDestroysItself) {
  TesterGUI& first = Make();
  Make();
  Step();
  EXPECT_EQ(TesterGUI::Instance(), &first);
  int overlays = 0;
  overlays = static_cast<int>(Engine::FindObjectsOfType<TesterGUI>().size());
  EXPECT_EQ(overlays, 1);
}

struct CreationCase {
  const char* name;
  std::string remote;
  bool created;
};
void PrintTo(const CreationCase& creation, std::ostream* out) { *out << creation.name; }

class TesterGUICreationTest : public TesterGUITest, public testing::WithParamInterface<CreationCase> {};

TEST_P(TesterGUICreationTest, TheSdkCreatesTheOverlayOnlyWhenTheRemoteParameterSaysExactlyTrue) {
  WriteRemote(GetParam().remote);
  StartAds();
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  Step(2);
  auto* object = Engine::SceneObject::Find(TesterGUI::kObjectName);
  ASSERT_EQ(object != nullptr, GetParam().created);
  if (object == nullptr) return;
  EXPECT_EQ(object->Transform().Parent(), &QKSDK::Instance()->Transform()) << "a child of the SDK's object";
  ASSERT_NE(TesterGUI::Instance(), nullptr);
  EXPECT_TRUE(TesterGUI::Instance()->Hidden);
}

INSTANTIATE_TEST_SUITE_P(Parameters, TesterGUICreationTest,
                         testing::Values(CreationCase{"ExactlyTrue", R"({"TESTER_GUI_ON": "TRUE"})", true},
                                         CreationCase{"OtherCase", R"({"TESTER_GUI_ON": "True"})", false},
                                         CreationCase{"Absent", R"({"another_key": "TRUE"})", false}),
                         [](const testing::TestParamInfo<CreationCase>& info) { return std::string(info.param.name); });

// The overlay's buttons over a started SDK whose stand-ins have ads ready.
class TesterGUIActionsTest : public TesterGUITest {
 protected:
  // The order matters: screen size and process end come first, then the ads are made ready. The
  // overlay is shown by a direct call, so these tests do not depend on the gesture.
  void SetUp() override {
    TesterGUITest::SetUp();
    StartAds();
    overlay_ = &Make();
    overlay_->ShowTesterGUI();
    Step();
  }
  // One JSON line per record, so a test can search for a value wherever it sits in a call.
  static std::string Dump(const std::vector<Platform::PluginRecord>& records) {
    std::string text;
    for (const auto& record : records) text += record.ToJson().dump() + "\n";
    return text;
  }
  TesterGUI* overlay_ = nullptr;
};

TEST_F(TesterGUIActionsTest, EachButtonReachesItsSdkOperation) {
  struct Action {
    std::string label;
    std::string mediationCall;
  };
  const std::vector<Action> actions = {{"Show Video", "ShowRewardedVideo"},
                                       {"Show Interstitial", "ShowInterstitial"},
                                       {Platform::Ads::VendorSdks::Mediation().Name() + " integration test", "ValidateIntegration"}};
  for (const Action& action : actions) {
    SCOPED_TRACE(action.label);
    const std::size_t before = MediationCalls(action.mediationCall).size();
    ASSERT_TRUE(overlay_->Press(action.label));
    Step(2);
    ASSERT_EQ(MediationCalls(action.mediationCall).size(), before + 1);
    // The last action, the integration test, shows no ad and so has no placement to look for.
    if (action.label != actions.back().label) {
      EXPECT_NE(Dump(MediationCalls(action.mediationCall)).find("DefaultRewardedVideo"), std::string::npos);
    }
    // The fixture keeps shown ads open for 100000 seconds, so the video must be closed before the
    // interstitial is asked for.
    Platform::DesktopMediationSdk::Instance().CloseFullscreen();
    Step(4);
  }
}

TEST_F(TesterGUIActionsTest, TheBannerButtonsShowAndHideTheBannerAndExitHidesTheOverlay) {
  ASSERT_TRUE(overlay_->Press("Show Banner"));
  ASSERT_TRUE(StepUntil([] { return Platform::DesktopMediationSdk::Instance().BannerOnScreen(); }));
  ASSERT_TRUE(overlay_->Press("Hide Banner"));
  Step(2);
  EXPECT_FALSE(Platform::DesktopMediationSdk::Instance().BannerOnScreen());
  ASSERT_TRUE(overlay_->Press("Exit Tester Mode"));
  EXPECT_TRUE(overlay_->Hidden);
  EXPECT_FALSE(Drawn(*overlay_));
}

TEST_F(TesterGUIActionsTest, TheAnalyticsButtonSendsTheTestEventWithItsThreeTypedParameters) {
  ASSERT_TRUE(overlay_->Press("Firebase Log Event"));
  Platform::FlushDesktopPlugins();
  std::string sent;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    const auto json = record.ToJson();
    if (json.dump().find("testEvent") != std::string::npos) sent = json.dump();
  }
  ASSERT_FALSE(sent.empty());
  for (const char* part : {"keyA", "keyB", "val2", "keyC", "15"}) EXPECT_NE(sent.find(part), std::string::npos) << part;
}

TEST_F(TesterGUIActionsTest, TheFetchButtonFetchesTheRemoteConfiguration) {
  // Written after the SDK has started, so the key has to arrive through a later fetch.
  WriteRemote(R"({"fetched_by_the_tester": "yes"})");
  ASSERT_TRUE(overlay_->Press("Firebase Fetch RemoteConfig"));
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->RemoteConfig().count("fetched_by_the_tester") == 1; }));
}

TEST_F(TesterGUIActionsTest, TheCrashTestHandsItsReportToCrashReportingBeforeTheProcessEnds) {
  std::vector<std::string> order;
  // Replaces the counter from SetUp and looks at the crash records at the very moment of ending,
  // which fixes the order of report and end.
  TesterGUI::SetProcessEnd([&] {
    Platform::FlushDesktopPlugins();
    order.push_back(Dump(Platform::CrashReportingPlugin::Records()).find(TesterGUI::kTestCrashMessage) != std::string::npos
                        ? "reported, then ended"
                        : "ended unreported");
  });
  ASSERT_TRUE(overlay_->Press("CRASH TEST"));
  // Checked with no step after the press: the end must come once, within the press itself.
  EXPECT_EQ(order, (std::vector<std::string>{"reported, then ended"}));
}

TEST_F(TesterGUIActionsTest, TheProcessEndOfACrashIsTheEngineQuittingAfterTheFrame) {
  // Null puts back the default ending, which asks the engine to quit.
  TesterGUI::SetProcessEnd(nullptr);
  EXPECT_FALSE(Engine::Application::QuitRequested());
  overlay_->CrashTest();
  EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_F(TesterGUIActionsTest, OnceShownItLogsEverySdkAdvertisementEventForTheRestOfTheProcess) {
  // SetUp has already shown the overlay once, which made the subscriptions.
  QKSDK::VideoSuccessEvent.Raise();
  QKSDK::InterstitialCloseEvent.Raise();
  QKSDK::LoginInGCFailEvent.Raise();
  overlay_->HideTesterGUI();
  QKSDK::VideoSuccessEvent.Raise();
  overlay_->ShowTesterGUI();
  // One raise while shown and one while hidden make two; losing the subscription on hiding would
  // give one, and a doubled one more than two.
  EXPECT_EQ(LoggedCount("TestQKSDK :: VideoSuccessEvent"), 2u) << "subscribed once, and kept while hidden";
  EXPECT_EQ(LoggedCount("TestQKSDK :: InterstitialCloseEvent"), 1u);
  EXPECT_EQ(LoggedCount("TestQKSDK :: LoginInGCFailEvent event"), 1u);
}

TEST_F(TesterGUIActionsTest, ClickingADrawnButtonRunsIt) {
  auto* root = overlay_->ButtonsRoot();
  ASSERT_NE(root, nullptr);
  Engine::SceneObject* exit = nullptr;
  for (std::size_t i = 0; i < root->Transform().ChildCount(); ++i) {
    auto& child = root->Transform().GetChild(i).GameObject();
    if (child.Name() == "Exit Tester Mode") exit = &child;
  }
  ASSERT_NE(exit, nullptr);
  // Presses the drawn component itself rather than calling the overlay's Press with a label.
  exit->GetComponent<Engine::Button>()->Press();
  EXPECT_TRUE(overlay_->Hidden);
}

}  // namespace
}  // namespace SdkTesting
