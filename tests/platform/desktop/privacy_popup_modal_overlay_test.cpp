/*
 * Tests the privacy popup drawn inside the game, from the plug-in call that shows it to the
 * message that reports its acceptance. Show calls the plug-in, the plug-in hands the texts to the
 * overlay, and Click sends mouse input through the event system to the modal's buttons. Accepting
 * closes the modal and sends the closed message to PopupReceiver, but only after some frames, so
 * tests wait with FramesUntil. Link buttons go through UrlOpener, whose launcher is replaced by a
 * recorder. A second fixture tests UrlOpener without any world: which addresses it passes on, and
 * how it starts a program.
 */
#include "platform/desktop/privacy_popup_modal_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "platform/desktop/url_opener.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

using Overlay = PrivacyPopupModalOverlay;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kTermsUrl = "https://example.org/terms";
constexpr const char* kPrivacyUrl = "https://example.org/privacy";

// Stands where the consent view puts its receiver.
class PopupReceiver : public Engine::Behaviour {
 public:
  int closedMessages = 0;

 protected:
  void Awake() override {
    RegisterMessage(PrivacyPopupPlugin::kClosedMessage, [this](const std::string&) { ++closedMessages; });
  }
};

// The plug-in with the in-game overlay installed, a world with an event system on a known screen,
// and a launcher that records instead of starting a browser.
class PrivacyPopupModalOverlayTest : public PluginTest {
 protected:
  // The canvases are laid out against the screen, so its size is fixed before anything is created.
  // Without the event system and its input module the simulated mouse would reach no button.
  PrivacyPopupModalOverlayTest() {
    Engine::Screen::SetSize(1280, 720);
    auto& events = Engine::SceneObject::Create("Event System");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::StandaloneInputModule>();
    receiver_ = &Engine::SceneObject::Create(PrivacyPopupPlugin::kReceiverObject).AddComponent<PopupReceiver>();
    // SetLauncher returns the launcher it replaces, which is kept and put back at the end.
    // Returning true tells the opener that the start succeeded.
    previousLauncher_ = UrlOpener::SetLauncher([this](const std::vector<std::string>& arguments) {
      launched_.push_back(arguments);
      return true;
    });
    PrivacyPopupPlugin::SetOverlay(overlay_);
    DesktopSettings::SetForTests(PrivacyPopupPlugin::kAcceptAfterSetting, 0);  // ignored with an overlay
    Frame();
  }
  // The world's end gives the next run no input and a default screen; the recorder, which points
  // into this test, goes first.
  ~PrivacyPopupModalOverlayTest() override { UrlOpener::SetLauncher(std::move(previousLauncher_)); }

  // The eight strings are told apart by position alone: title, message, terms label, privacy
  // label, accept label, terms address, privacy address and cancel message. Only the title and the
  // terms address vary between tests.
  void Show(const std::string& title = "Important Notice", const std::string& termsUrl = kTermsUrl) {
    popup_.CallStatic("ShowTosAndPrivacyPolicyPopup",
                      {title, std::string("Read and accept both."), std::string("Terms of Service"),
                       std::string("Privacy Policy"), std::string("Accept & Continue"), termsUrl,
                       std::string(kPrivacyUrl), std::string("You need to accept the privacy policy first.")});
  }

  // Runs one whole frame. The feed comes after BeginFrame and before StepFrame, so its mouse
  // events belong to the very frame the world then handles. An empty feed gives a frame without
  // new input.
  void Frame(const std::function<void()>& feed = {}) {
    Engine::Input::BeginFrame();
    if (feed) feed();
    world_.StepFrame(kFrame);
  }

  // A real click through the input module: move, press, release at the element's centre.
  void Click(Engine::SceneObject& element) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (0, 0) and (100,
    // 60) would give (50, 30). The position is worked out once, before the frames, and the element
    // is not touched again, as the click may remove it.
    const auto corners = Engine::EnsureRectTransform(element).GetWorldCorners();
    const Engine::Vector2 center((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    Frame([&] { Engine::Input::MoveMouse(center); });
    Frame([&] {
      Engine::Input::MoveMouse(center);
      Engine::Input::PressMouse(0);
    });
    Frame([&] {
      Engine::Input::MoveMouse(center);
      Engine::Input::ReleaseMouse(0);
    });
  }

  // Finds a part by name among all descendants of the open modal, inactive ones included, since
  // the cancel message starts out inactive. It throws when nothing is found, so callers may use
  // the reference unchecked, though only until the modal closes.
  Engine::SceneObject& Part(const std::string& name) const {
    auto* root = overlay_->Root();
    if (root == nullptr) throw std::runtime_error("the modal is not open");
    for (auto* transform : root->GetComponentsInChildren<Engine::Transform>(true)) {
      if (transform->GameObject().Name() == name) return transform->GameObject();
    }
    throw std::runtime_error("no part named " + name);
  }

  // The text may sit on a child, as a button's label does, so the search goes below the part and
  // takes inactive objects too.
  std::string TextOf(const std::string& name) const {
    auto& part = Part(name);
    auto* text = part.GetComponentInChildren<Engine::Text>(true);
    return text != nullptr ? text->GetText() : std::string("<no text>");
  }

  // Counts every canvas with the root's name in the world, and not just the one the overlay knows
  // of, so a second modal drawn by mistake would be noticed.
  static int RootsInWorld() {
    int count = 0;
    for (auto* canvas : Engine::FindObjectsOfType<Engine::Canvas>(true)) {
      if (canvas->GameObject().Name() == Overlay::kRootName) ++count;
    }
    return count;
  }

  // Steps a frame for each poll, because the close arrives on the main thread later and the world
  // needs frames to act on it. Returns false if the condition never came true in the time
  // PumpUntil allows.
  bool FramesUntil(const std::function<bool()>& done) {
    return PumpUntil([&] {
      Frame();
      return done();
    });
  }

  // Declared first, so the world exists before the constructor creates objects in it and is
  // destroyed after the other members. The receiver pointer below is a plain one into an object of
  // this world.
  Engine::World world_;
  std::shared_ptr<Overlay> overlay_ = std::make_shared<Overlay>();
  PopupReceiver* receiver_ = nullptr;
  NativeClass popup_ = NativeClass::Get(PrivacyPopupPlugin::kClassName);
  std::vector<std::vector<std::string>> launched_;
  UrlOpener::Launcher previousLauncher_;
};

TEST_F(PrivacyPopupModalOverlayTest, OpeningPutsTheModalWithItsTextsAboveEverything) {
  Show();
  Frame();
  ASSERT_NE(overlay_->Root(), nullptr);
  EXPECT_EQ(RootsInWorld(), 1);
  EXPECT_EQ(TextOf(Overlay::kTitleName), "Important Notice");
  EXPECT_EQ(TextOf(Overlay::kMessageName), "Read and accept both.");
  EXPECT_EQ(TextOf(Overlay::kTermsButtonName), "Terms of Service");
  EXPECT_EQ(TextOf(Overlay::kPrivacyPolicyButtonName), "Privacy Policy");
  EXPECT_EQ(TextOf(Overlay::kAcceptButtonName), "Accept & Continue");
  EXPECT_EQ(TextOf(Overlay::kCancelMessageName), "You need to accept the privacy policy first.");
  EXPECT_FALSE(Part(Overlay::kCancelMessageName).ActiveSelf()) << "shown only when the player tries to leave";

  auto* canvas = overlay_->Root()->GetComponent<Engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, Engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder, Overlay::kSortingOrder);

  // The modal survives the load of another scene.
  Engine::SceneManager::Register("Overlay Test Next", [](Engine::Scene&) {});
  // A scene load normally removes what belongs to the old scene; the new one is registered empty,
  // so a root found afterwards can only be the modal that was already open.
  ASSERT_NE(Engine::SceneManager::LoadScene("Overlay Test Next"), nullptr);
  Frame();
  EXPECT_NE(overlay_->Root(), nullptr);
}

TEST_F(PrivacyPopupModalOverlayTest, AcceptClickAnswersOnceAndRemovesTheModal) {
  Show();
  Frame();
  Click(Part(Overlay::kAcceptButtonName));
  ASSERT_TRUE(FramesUntil([&] { return receiver_->closedMessages == 1; }));
  // The message and the removal need not fall in the same frame, so one more is stepped before the
  // root is checked.
  Frame();
  EXPECT_EQ(overlay_->Root(), nullptr);
  EXPECT_EQ(RootsInWorld(), 0);
  EXPECT_FALSE(PrivacyPopupPlugin::IsOpen());

  // Nothing is left to click, and no second answer comes.
  Frame();
  Frame();
  EXPECT_EQ(receiver_->closedMessages, 1);
  // With no popup open there is nothing to accept, and the call reports that by returning false.
  EXPECT_FALSE(PrivacyPopupPlugin::Accept());
}

TEST_F(PrivacyPopupModalOverlayTest, DoubleClickOnAcceptAnswersOnce) {
  Show();
  Frame();
  auto* accept = Part(Overlay::kAcceptButtonName).GetComponent<Engine::Button>();
  ASSERT_NE(accept, nullptr);
  // Both before the close reaches the main thread, as a fast double click does.
  accept->Press();
  accept->Press();
  // Waits for the answer and the removal together; the frame after it gives a second, unwanted
  // message the chance to arrive before the count is checked again.
  ASSERT_TRUE(FramesUntil([&] { return receiver_->closedMessages == 1 && overlay_->Root() == nullptr; }));
  Frame();
  EXPECT_EQ(receiver_->closedMessages, 1);
}

TEST_F(PrivacyPopupModalOverlayTest, ASecondShowWhileOpenIsNotDrawnAgain) {
  Show("first");
  Show("second");
  Frame();
  EXPECT_EQ(RootsInWorld(), 1);
  EXPECT_EQ(TextOf(Overlay::kTitleName), "first");

  // Straight to the overlay, too: one modal at a time.
  overlay_->Open(PrivacyPopupTexts{.title = "third"}, [] {});
  Frame();
  EXPECT_EQ(RootsInWorld(), 1);
  EXPECT_EQ(TextOf(Overlay::kTitleName), "first");

  // After the answer the next show is a new modal.
  Click(Part(Overlay::kAcceptButtonName));
  // The root must be gone before the next Show, which would otherwise be one more show while open
  // and leave "first" in place.
  ASSERT_TRUE(FramesUntil([&] { return overlay_->Root() == nullptr; }));
  Frame();
  Show("fourth");
  Frame();
  EXPECT_EQ(RootsInWorld(), 1);
  EXPECT_EQ(TextOf(Overlay::kTitleName), "fourth");
}

TEST_F(PrivacyPopupModalOverlayTest, LinkButtonsOpenTheirAddresses) {
  Show();
  Frame();
  // The privacy link is clicked before the terms link, the reverse of their order in the call, so
  // swapped addresses would show in the recorded list.
  Click(Part(Overlay::kPrivacyPolicyButtonName));
  Click(Part(Overlay::kTermsButtonName));
  using ::testing::ElementsAre;
  EXPECT_THAT(launched_, ElementsAre(ElementsAre("xdg-open", kPrivacyUrl), ElementsAre("xdg-open", kTermsUrl)));
  EXPECT_NE(overlay_->Root(), nullptr) << "the links leave the popup open";
  EXPECT_EQ(receiver_->closedMessages, 0);
}

TEST_F(PrivacyPopupModalOverlayTest, ALinkThatIsNoWebAddressIsRefused) {
  Show("Notice", "file:///etc/passwd");
  Frame();
  // The popup accepts any text as an address when it is shown; the refusal comes at the click, in
  // the opener, before the launcher is reached.
  Click(Part(Overlay::kTermsButtonName));
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(LoggedContaining("only http://, https:// and market:// addresses are opened"));
}

TEST_F(PrivacyPopupModalOverlayTest, TheBackdropTakesClicksMeantForTheGameAndShowsTheCancelMessage) {
  // A game button where the backdrop lies but the panel does not.
  auto& gameCanvas = Engine::SceneObject::Create("Game Canvas");
  gameCanvas.AddComponent<Engine::Canvas>();
  gameCanvas.AddComponent<Engine::GraphicRaycaster>();
  auto& gameButton = Engine::SceneObject::Create("Game Button");
  gameButton.Transform().SetParent(&gameCanvas.Transform(), false);
  auto& rect = Engine::EnsureRectTransform(gameButton);
  rect.SetAnchoredPosition({-560.0f, 300.0f});
  rect.SetSizeDelta({100.0f, 60.0f});
  gameButton.AddComponent<Engine::Image>();
  int gameClicks = 0;
  gameButton.AddComponent<Engine::Button>().onClick += [&gameClicks] { ++gameClicks; };
  Frame();
  // This first click proves that the button can be hit at this place. Without it, a count that
  // does not rise under the popup could just mean that the click missed.
  Click(gameButton);
  ASSERT_EQ(gameClicks, 1) << "the game button works without the popup";

  Show();
  Frame();
  Click(gameButton);
  // The count stays at 1 although the click lands on the same spot: the backdrop took it, and used
  // it to show the cancel message without closing the popup.
  EXPECT_EQ(gameClicks, 1);
  EXPECT_TRUE(Part(Overlay::kCancelMessageName).ActiveSelf());
  EXPECT_EQ(receiver_->closedMessages, 0);
}

// The opener on its own: what it hands to the launcher and what it refuses.
class UrlOpenerTest : public PluginTest {
 protected:
  // The recorder captures this, so the earlier launcher is restored in the destructor, before
  // launched_ goes away.
  UrlOpenerTest() {
    previous_ = UrlOpener::SetLauncher([this](const std::vector<std::string>& arguments) {
      launched_.push_back(arguments);
      return true;
    });
  }
  ~UrlOpenerTest() override { UrlOpener::SetLauncher(std::move(previous_)); }

  std::vector<std::vector<std::string>> launched_;
  UrlOpener::Launcher previous_;
};

TEST_F(UrlOpenerTest, OnlyWebAddressesReachTheLauncherAsOneArgument) {
  struct Case {
    const char* url;
    bool opened;
  };
  // An address passes when its scheme is http, https or market in any letter case, followed by
  // "://" and at least one more character, with no space or control character anywhere. The whole
  // scheme has to match, so "httpsx" and "marketx" fail although they begin like an accepted one,
  // and a leading space is not trimmed away.
  const Case cases[] = {
      {"https://example.org/privacy?lang=en#top", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Terms", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/file", false},
      {"mailto:someone@example.org", false},
      {"--help", false},
      {"", false},
      {"https://", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--version", false},
      {" https://example.org", false},
      {"httpsx://example.org", false},
      {"market://details?id=com.example.game", true},
      {"MARKET://details?id=com.example.game", true},
      {"market://", false},
      {"marketx://details", false},
  };
  for (const auto& c : cases) {
    // The list is emptied for each case, so the size of 1 counts this address alone and a refused
    // one must leave it empty.
    launched_.clear();
    EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
    if (c.opened) {
      ASSERT_EQ(launched_.size(), 1u) << c.url;
      // The address arrives exactly as given, capitals included, as a single argument after the
      // program's name. An address is never split into several arguments.
      EXPECT_EQ(launched_[0], (std::vector<std::string>{UrlOpener::kProgram, c.url}));
    } else {
      EXPECT_TRUE(launched_.empty()) << c.url;
    }
  }
  EXPECT_TRUE(LoggedContaining("only http://, https:// and market:// addresses are opened: \"file:///etc/passwd\""));
  // The line break in the refused address appears as "?" in the log, so one address cannot spread
  // over two log lines.
  EXPECT_TRUE(LoggedContaining("\"https://example.org/?--version\"")) << "control characters are not logged raw";
}

TEST_F(UrlOpenerTest, TheRealLauncherStartsProgramsWithoutAShell) {
  // A shell would run the second command; spawned directly, "true" just gets an odd argument.
  const auto marker = DataPath() / "shell-ran";
  // The second argument would make a shell run touch and create the marker file. Passed on
  // directly it is plain text, which "true" ignores.
  EXPECT_TRUE(UrlOpener::Spawn({"true", "x; touch " + marker.string()}));
  // A program that does not exist has to be reported as a failed start, both by the return value
  // and in the log.
  EXPECT_FALSE(UrlOpener::Spawn({"/nonexistent/rope-duel-no-such-program", "https://example.org"}));
  EXPECT_TRUE(LoggedContaining("Could not start /nonexistent/rope-duel-no-such-program"));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace Platform::Testing
