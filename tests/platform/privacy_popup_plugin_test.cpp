/*
 * Tests the consent popup from the call that shows it to the closed message on a receiver object
 * in the scene. Acceptance comes from a delay setting, from Accept, or from an overlay's callback.
 * The message reaches the receiver while StepUntil steps the world and pumps the main thread, so
 * tests wait for the counter to rise. The receiver also records each pause change, which shows
 * whether the popup held the application.
 */
#include <gtest/gtest.h>

#include "engine/scene/application.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

// Stands where the consent views put their receiver, and watches the application's pause.
class PopupReceiver : public Engine::Behaviour {
 public:
  // Counts up for the whole test and is never reset, so later rounds compare with the count they
  // started from.
  int closedMessages = 0;
  std::vector<bool> pauses;

 protected:
  void Awake() override {
    RegisterMessage(PrivacyPopupPlugin::kClosedMessage, [this](const std::string&) { ++closedMessages; });
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class PrivacyPopupPluginTest : public PluginTest {
 protected:
  // The object must carry the name the plug-in sends to. One step follows, so that Awake has
  // registered the message before a popup can close.
  PrivacyPopupPluginTest() {
    receiver_ = &Engine::SceneObject::Create(PrivacyPopupPlugin::kReceiverObject).AddComponent<PopupReceiver>();
    world_.StepFrame(0.02);
  }

  // The order is fixed by the native method: title, body, two link labels, accept label, two
  // addresses, then the reminder text. Only the title varies, so tests can tell popups apart.
  static NativeArgs Texts(const std::string& title) {
    return {title, std::string("body"), std::string("Terms"), std::string("Privacy"), std::string("Accept"),
            std::string("https://example.org/terms"), std::string("https://example.org/privacy"),
            std::string("Please accept")};
  }

  void Configure(bool pause) { popup_.CallStatic("ConfigureTosAndPrivacyPolicyPopup", {pause}); }
  void Show(const std::string& title = "Notice") { popup_.CallStatic("ShowTosAndPrivacyPolicyPopup", Texts(title)); }

  // Steps the world before each check, since pumping the queue alone would not move the scene on.
  bool StepUntil(const std::function<bool()>& done) {
    return PumpUntil([&] {
      world_.StepFrame(0.02);
      return done();
    });
  }

  Engine::World world_;
  PopupReceiver* receiver_ = nullptr;
  // Found while members are initialised, which works because the PluginTest base has registered
  // the plug-ins by then.
  NativeClass popup_ = NativeClass::Get(PrivacyPopupPlugin::kClassName);
};

TEST_F(PrivacyPopupPluginTest, HeadlessPopupAcceptsAfterTheSetDelay) {
  DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, 0);
  Show();
  ASSERT_TRUE(StepUntil([&] { return receiver_->closedMessages == 1; }));
  EXPECT_FALSE(PrivacyPopupPlugin::IsOpen());
  ASSERT_EQ(PrivacyPopupPlugin::Shown().size(), 1u);
  const PrivacyPopupTexts expected{"Notice", "body", "Terms", "Privacy", "Accept",
                                   "https://example.org/terms", "https://example.org/privacy", "Please accept"};
  EXPECT_EQ(PrivacyPopupPlugin::Shown()[0], expected);
}

TEST_F(PrivacyPopupPluginTest, OneModalAnswersEveryWaitingView) {
  // Turns timed acceptance off, so the popup stays until the test itself accepts it.
  DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, "never");
  Show("first");
  Show("second");
  // Both requests are counted but only the first is shown; the second joins the open popup and its
  // texts are not used.
  EXPECT_EQ(PrivacyPopupPlugin::ShowRequests(), 2);
  ASSERT_EQ(PrivacyPopupPlugin::Shown().size(), 1u);
  EXPECT_EQ(PrivacyPopupPlugin::Shown()[0].title, "first");

  world_.StepFrames(5, 0.02);
  EXPECT_TRUE(PrivacyPopupPlugin::IsOpen());
  EXPECT_EQ(receiver_->closedMessages, 0);

  EXPECT_TRUE(PrivacyPopupPlugin::Accept());
  // Nothing is open any more, so a second acceptance reports false.
  EXPECT_FALSE(PrivacyPopupPlugin::Accept());
  ASSERT_TRUE(StepUntil([&] { return receiver_->closedMessages == 1; }));
  // Gives a second message time to turn up, which would show that each request was answered
  // separately.
  world_.StepFrames(3, 0.02);
  EXPECT_EQ(receiver_->closedMessages, 1);

  // Once closed, the next show is a new modal.
  Show("third");
  EXPECT_EQ(PrivacyPopupPlugin::Shown().size(), 2u);
}

TEST_F(PrivacyPopupPluginTest, PausesTheApplicationOnlyWhenConfiguredTo) {
  DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, "never");
  for (const bool pause : {true, false}) {
    // Cleared so that each round sees only its own changes: pause then resume for true, none at
    // all for false.
    receiver_->pauses.clear();
    const int before = receiver_->closedMessages;
    Configure(pause);
    Show();
    // Checked before any frame is stepped, so the pause has to take effect within Show itself.
    EXPECT_EQ(Engine::Application::IsPaused(), pause);
    PrivacyPopupPlugin::Accept();
    ASSERT_TRUE(StepUntil([&] { return receiver_->closedMessages == before + 1; }));
    EXPECT_FALSE(Engine::Application::IsPaused());
    const std::vector<bool> expected = pause ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(receiver_->pauses, expected) << pause;
  }
}

TEST_F(PrivacyPopupPluginTest, AnOverlayTakesThePlayersAnswer) {
  // Stands in for a drawn popup: it keeps the accept callback, so the test can play the player's
  // part later.
  struct Overlay : PrivacyPopupOverlay {
    std::function<void()> accept;
    std::string title;
    int closed = 0;
    void Open(const PrivacyPopupTexts& texts, std::function<void()> onAccept) override {
      title = texts.title;
      accept = std::move(onAccept);
    }
    void Close() override { ++closed; }
  };
  auto overlay = std::make_shared<Overlay>();
  PrivacyPopupPlugin::SetOverlay(overlay);
  DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, 0);  // ignored with an overlay
  Show("drawn");
  // With a delay of 0 these frames would be enough to accept a popup that had no overlay.
  world_.StepFrames(5, 0.02);
  EXPECT_EQ(overlay->title, "drawn");
  EXPECT_TRUE(PrivacyPopupPlugin::IsOpen());

  overlay->accept();
  ASSERT_TRUE(StepUntil([&] { return receiver_->closedMessages == 1; }));
  // Accepting closes the overlay exactly once; the overlay does not have to close itself.
  EXPECT_EQ(overlay->closed, 1);
}

TEST_F(PrivacyPopupPluginTest, ABadDelaySettingFallsBackToTheDefault) {
  // An array is neither a number of seconds nor the word "never", so it cannot be used as a delay.
  DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, nlohmann::json::array());
  Show();
  EXPECT_TRUE(LoggedContaining("should be seconds or \"never\""));
  EXPECT_TRUE(PrivacyPopupPlugin::IsOpen());
}

}  // namespace
}  // namespace Platform::Testing
