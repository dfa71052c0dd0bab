/*
 * Runs the in-match windows on a real framework start and checks how remote values and translated
 * texts reach them. A test usually writes the remote JSON and fetches it first. A Make method then
 * builds the window as an inactive object tree, fills in its fields and switches it on, so that
 * set-up sees finished wiring. After that the test calls Show, Hide or a click handler and steps
 * the world frame by frame. The order matters because the mini-game reads its mode once: two of
 * its tests build the window before the fetch on purpose. Screen size and the registered main
 * screen are global and are put back after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/input/screen.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/duel/hud/boost_refil_ui.h"
#include "game/duel/hud/give_instant_boosts_window.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/info_message.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/base_window.h"
#include "tests/game/game_framework_fixture.h"

namespace {

using Engine::SceneObject;
using Game::UI::StartMiniGameWindow;
using Mode = StartMiniGameWindow::MiniGameMode;

// The game's main screen as the screens will provide it: a window whose Shown the mini-game follows.
class MainScreenStandIn : public Engine::Behaviour, public Game::IMainScreen {
 public:
  Utils::UI::Window& MainWindow() override { return *window; }
  // MainWindow dereferences this pointer, so it has to be filled in before anything asks for the
  // screen's window. MakeMainScreen does so while the object is still inactive.
  Utils::UI::Window* window = nullptr;
};

// The in-match windows that read remote values or texts, in a real framework run: remote values from
// "remote.json", texts from the localization node, a screen, a canvas and the transitions manager.
class RemoteWindowsTest : public GameTesting::GameFrameworkTest {
 protected:
  // Frame counts in the tests are times: 13 frames are 0.26 s, 20 are 0.4 s and 50 are one second.
  static constexpr double kFrame = 0.02;

  // The configuration is written in the constructor because the test body starts the framework,
  // and the English table must be there when localization loads.
  RemoteWindowsTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"refills_ready": "Instant boosts are ready!"}}})");
    // A main screen registered by an earlier test would still be found by the mini-game, so the
    // registration is cleared here as well as in the destructor.
    Game::IMainScreen::Reset();
    Engine::Screen::SetSize(1080, 1920);
    SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    auto& root = SceneObject::Create("Canvas");
    root.AddComponent<Engine::Canvas>().renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    root.AddComponent<Engine::GraphicRaycaster>();
    canvas = &root;
  }
  ~RemoteWindowsTest() override {
    Game::IMainScreen::Reset();
    Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  // The JSON is written before the start and fetched once the service reports ready, so a window
  // built after this call finds the values at its set-up.
  void StartWithRemote(const std::string& remote) {
    WriteRemote(remote);
    StartUntilRemoteReady();
    Fetch();
  }

  // Returns the object switched off, so that components can be added and wired before their set-up
  // runs; a caller that wants it on switches it on itself. The RectTransform is ensured here,
  // which is why callers can fetch that component without a null check.
  static SceneObject& Child(SceneObject& parent, const std::string& name) {
    auto& object = SceneObject::Create(name);
    object.SetActive(false);
    object.Transform().SetParent(&parent.Transform(), false);
    Engine::EnsureRectTransform(object);
    return object;
  }
  SceneObject& WindowObject(const std::string& name) {
    auto& object = Child(*canvas, name);
    object.AddComponent<Engine::Canvas>();
    object.AddComponent<Engine::CanvasGroup>();
    object.AddComponent<Engine::GraphicRaycaster>();
    Engine::EnsureRectTransform(object).Stretch();
    return object;
  }
  void Frames(int count) { world_.StepFrames(count, kFrame); }

  SceneObject* canvas = nullptr;
};

// --- The start mini-game ---

class StartMiniGameTest : public RemoteWindowsTest {
 protected:
  StartMiniGameWindow& MakeMiniGame(Mode sceneMode) {
    auto& object = WindowObject("StartMiniGame");
    auto& indicatorObject = Child(object, "StartIndicator");
    auto& visual = Child(indicatorObject, "Visual");
    needle = &Child(visual, "Needle").Transform();
    visual.SetActive(true);
    needle->GameObject().SetActive(true);
    auto& indicator = indicatorObject.AddComponent<Game::Gameplay::HalfCircleStartIndicator>();
    indicator.rotator = needle;
    // Set against the expected result: set-up has to turn it off, which the mode test checks.
    indicator.ListenInput = true;
    // The indicator is active in itself although its window is still off, so finding it inactive
    // later shows that set-up hid it.
    indicatorObject.SetActive(true);
    auto& window = object.AddComponent<StartMiniGameWindow>();
    window.autoInitialize = true;
    window.startIndicator = &indicator;
    window.mode = sceneMode;
    object.SetActive(true);
    return window;
  }
  Utils::UI::Window& MakeMainScreen() {
    auto& object = WindowObject("MainWindow");
    auto& window = object.AddComponent<Utils::UI::BaseWindow>();
    window.autoInitialize = true;
    object.AddComponent<MainScreenStandIn>().window = &window;
    object.SetActive(true);
    return window;
  }

  // Filled in by MakeMiniGame and null until then.
  Engine::Transform* needle = nullptr;
};

// A remote of nullopt leaves the key out of the JSON. In the cases with a number the scene mode
// differs from the expected mode, so a pass cannot come from the scene value.
struct ModeCase {
  const char* name;
  std::optional<std::string> remote;
  Mode sceneMode;
  Mode mode;

  // GoogleTest finds this function by argument lookup and prints the case name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class StartMiniGameModeTest : public StartMiniGameTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartMiniGameModeTest, TheRemoteNumberPicksTheMode) {
  const ModeCase& c = GetParam();
  // The value goes in as a JSON string, so the case Two yields {"start_indicator_mode": "2"}.
  StartWithRemote(c.remote ? R"({"start_indicator_mode": ")" + *c.remote + "\"}" : std::string("{}"));
  auto& window = MakeMiniGame(c.sceneMode);
  EXPECT_EQ(window.Mode(), c.mode);
  EXPECT_FALSE(window.IsHidden()) << "shown at its set-up and kept shown";
  EXPECT_FALSE(window.StartIndicator()->ListenInput) << "the needle listens only once it swings";
}

// Spaces around the number are ignored: " 2 " gives InMainWindow just as "2" does. A word, a
// number without a mode such as 3 and a missing key all give Off, even over a scene mode of
// InMainWindow. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    RemoteValues, StartMiniGameModeTest,
    ::testing::Values(ModeCase{"Two", "2", Mode::Off, Mode::InMainWindow},
                      ModeCase{"SpacedTwo", " 2 ", Mode::Off, Mode::InMainWindow},
                      ModeCase{"One", "1", Mode::Off, Mode::InGameplayBegining},
                      ModeCase{"Zero", "0", Mode::InGameplayBegining, Mode::Off},
                      ModeCase{"Word", "abc", Mode::InMainWindow, Mode::Off},
                      ModeCase{"Three", "3", Mode::InMainWindow, Mode::Off},
                      ModeCase{"Absent", std::nullopt, Mode::InMainWindow, Mode::Off},
                      ModeCase{"EmptyText", "", Mode::InGameplayBegining, Mode::InGameplayBegining}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartMiniGameTest, InTheMainWindowModeTheNeedleStartsEachTimeTheMainScreenShows) {
  StartWithRemote(R"({"start_indicator_mode": "2"})");
  auto& mainWindow = MakeMainScreen();
  // The scene mode is Off, so the needle can start only through the remote 2.
  auto& window = MakeMiniGame(Mode::Off);
  auto* indicator = window.StartIndicator();
  EXPECT_FALSE(indicator->GameObject().ActiveSelf());

  mainWindow.Show();
  // 0.26 s is enough for the window to reach Shown, the state the mini-game waits for.
  Frames(13);
  ASSERT_EQ(mainWindow.CurrentState(), Utils::UI::Window::State::Shown);
  EXPECT_TRUE(indicator->GameObject().ActiveSelf());
  EXPECT_TRUE(indicator->ListenInput);
  const float before = needle->LocalEulerAngles().z;
  Frames(10);
  EXPECT_NE(needle->LocalEulerAngles().z, before) << "the needle swings";

  // Stopping hides the indicator, so its return after the second Show can come only from the main
  // window. The 0.4 s after Hide leave time for both to disappear.
  indicator->Stop();
  mainWindow.Hide();
  Frames(20);
  EXPECT_FALSE(indicator->GameObject().ActiveSelf());
  mainWindow.Show();
  Frames(13);
  EXPECT_TRUE(indicator->GameObject().ActiveSelf()) << "again at the next showing";
}

TEST_F(StartMiniGameTest, OtherModesLeaveTheNeedleAloneWhenTheMainScreenShows) {
  StartWithRemote(R"({"start_indicator_mode": "1"})");
  auto& mainWindow = MakeMainScreen();
  auto& window = MakeMiniGame(Mode::Off);
  mainWindow.Show();
  // The same 13 frames start the needle in the test above, so an inactive indicator here does not
  // just mean that it was looked at too early.
  Frames(13);
  EXPECT_FALSE(window.StartIndicator()->GameObject().ActiveSelf());
}

TEST_F(StartMiniGameTest, MadeBeforeTheRemoteConfigurationIsReadyItKeepsTheSceneModeUntilTheFetch) {
  WriteRemote(R"({"start_indicator_mode": "1"})");
  // Initialize does not wait for the remote values as StartWithRemote does, so the window is set
  // up with only its scene mode to go by.
  Velmora::Core::Initialize();
  auto& window = MakeMiniGame(Mode::InMainWindow);
  EXPECT_EQ(window.Mode(), Mode::InMainWindow);
  ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  Fetch();
  EXPECT_EQ(window.Mode(), Mode::InGameplayBegining);

  // A window still listening after its first read would switch to InMainWindow on this second
  // fetch.
  WriteRemote(R"({"start_indicator_mode": "2"})");
  Fetch();
  EXPECT_EQ(window.Mode(), Mode::InGameplayBegining) << "read once";
}

TEST_F(StartMiniGameTest, AWindowGoneBeforeTheFetchIsNotCalledByIt) {
  WriteRemote(R"({"start_indicator_mode": "2"})");
  Velmora::Core::Initialize();
  auto& window = MakeMiniGame(Mode::Off);
  // The window was set up while the values were still on their way. The frame after Destroy lets
  // its removal finish, so the fetch arrives when the object is gone.
  Engine::Destroy(window.GameObject());
  Frames(1);
  ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  Fetch();
  SUCCEED() << "the address sanitizer would report a call into the destroyed window";
}

// --- The instant-boost gift ---

class GiveInstantBoostsTest : public RemoteWindowsTest {
 protected:
  Game::UI::GiveInstantBoostsWindow& MakeGift() {
    auto& object = WindowObject("GiveInstantBoosts");
    auto& window = object.AddComponent<Game::UI::GiveInstantBoostsWindow>();
    auto group = [&](const char* name) {
      auto& child = Child(object, name);
      child.SetActive(true);
      return &child.AddComponent<Engine::CanvasGroup>();
    };
    window.getCanvas = group("Get");
    window.okCanvas = group("Ok");
    auto& amount = Child(object, "Amount");
    amount.SetActive(true);
    window.amount = &amount.AddComponent<Engine::Text>();
    auto place = [&](const char* name, glm::vec2 at) {
      auto& child = Child(object, name);
      child.SetActive(true);
      auto* rect = child.GetComponent<Engine::RectTransform>();
      rect->SetAnchoredPosition(at);
      return rect;
    };
    // The icon is parked at (0, 0), away from both ends of its path, so finding it at (-200, 100)
    // after Show proves that Show moved it.
    window.icon = place("Icon", {0.0f, 0.0f});
    window.iconStartPos = place("IconStart", {-200.0f, 100.0f});
    window.iconEndPos = place("IconEnd", {300.0f, 700.0f});
    // At 0.02 s a frame the animation takes 20 frames, which the frame counts in the gift tests
    // build on.
    window.getDuration = 0.4f;
    window.endScale = glm::vec3(0.5f);
    // The scene values 2 and 4 differ from the remote 5 and 2 in the table test, so the result
    // tells which source was used.
    window.boostsAmount = 2;
    window.losesInRowToGetBoosts = 4;
    window.autoInitialize = true;
    object.SetActive(true);
    return window;
  }
};

TEST_F(GiveInstantBoostsTest, RemoteValuesReplaceTheSceneValuesOnlyWhenTheyAreNumbers) {
  struct Case {
    const char* remote;
    int boosts;
    int losses;
  };
  const Case cases[] = {
      {R"({"boosts_at_start": "5", "loses_in_row_to_get_boosts": "2"})", 5, 2},
      {R"({"boosts_at_start": "many", "loses_in_row_to_get_boosts": ""})", 2, 4},
      {"{}", 2, 4},
  };
  StartUntilRemoteReady();
  // The window takes the values at its set-up, so each case fetches first and then builds a fresh
  // window. The old one gets a frame to go before the next is made.
  for (const auto& c : cases) {
    WriteRemote(c.remote);
    Fetch();
    auto& window = MakeGift();
    EXPECT_EQ(window.boostsAmount, c.boosts) << c.remote;
    EXPECT_EQ(window.LosesInRowToGetBoosts(), c.losses) << c.remote;
    Engine::Destroy(window.GameObject());
    Frames(1);
  }
}

TEST_F(GiveInstantBoostsTest, ShowingOffersTheGiftAndTakingItAddsTheRefillsAndMovesTheIcon) {
  StartWithRemote(R"({"boosts_at_start": "3"})");
  auto& window = MakeGift();
  window.Show();
  // Show fills in the amount and resets both groups and the icon in the call itself, so no frame
  // has to run before these checks.
  EXPECT_EQ(window.amount->GetText(), "3");
  EXPECT_EQ(window.getCanvas->alpha, 1.0f);
  EXPECT_TRUE(window.getCanvas->interactable);
  EXPECT_EQ(window.okCanvas->alpha, 0.0f);
  EXPECT_FALSE(window.okCanvas->interactable);
  EXPECT_EQ(window.icon->AnchoredPosition(), glm::vec2(-200.0f, 100.0f));
  EXPECT_EQ(window.icon->Transform().LocalScale(), glm::vec3(1.0f));
  Frames(13);

  // The refills are added and saved within the click, and the two groups swap their interactable
  // flags with it. Only the fades and the icon's movement take time, so Get cannot be pressed
  // again while it fades.
  window.GetClicked();
  EXPECT_EQ(Game::Player::BoostRefils::Instance().Amount(), 3);
  EXPECT_EQ(Engine::Prefs::GetInt(Game::Player::BoostRefils::kAmountKey), 3);
  EXPECT_FALSE(window.getCanvas->interactable) << "at once";
  EXPECT_TRUE(window.okCanvas->interactable);
  // 10 frames are 0.2 s of the 0.4 s, so the icon is strictly between its ends. The next 11 reach
  // 0.42 s, one frame past the end, where the exact end values are expected.
  Frames(10);
  const glm::vec2 halfWay = window.icon->AnchoredPosition();
  EXPECT_GT(halfWay.x, -200.0f);
  EXPECT_LT(halfWay.x, 300.0f);
  Frames(11);
  EXPECT_EQ(window.icon->AnchoredPosition(), glm::vec2(300.0f, 700.0f));
  EXPECT_EQ(window.icon->Transform().LocalScale(), glm::vec3(0.5f));
  EXPECT_EQ(window.getCanvas->alpha, 0.0f);
  EXPECT_EQ(window.okCanvas->alpha, 1.0f);
}

TEST_F(GiveInstantBoostsTest, HidingStopsTheGiftsAnimation) {
  StartWithRemote("{}");
  auto& window = MakeGift();
  window.Show();
  Frames(13);
  window.GetClicked();
  // 5 frames after the click and 13 after Hide make 0.36 s, still short of 0.4 s, so an alpha
  // below 1 proves little by itself. The 20 frames that follow would carry a running fade to 1;
  // the unchanged alpha shows that it was stopped.
  Frames(5);
  window.Hide();
  Frames(13);
  const float stoppedAt = window.okCanvas->alpha;
  EXPECT_LT(stoppedAt, 1.0f);
  Frames(20);
  EXPECT_EQ(window.okCanvas->alpha, stoppedAt);
  // Cutting the animation short takes no refills back. The amount is the scene's 2, as no remote
  // value is given.
  EXPECT_EQ(Game::Player::BoostRefils::Instance().Amount(), 2);
}

// --- The message banner ---

class InfoMessageTest : public RemoteWindowsTest {
 protected:
  Game::UI::InfoMessage& MakeMessage() {
    auto& object = WindowObject("InfoMessage");
    // Made without Child, so no RectTransform is ensured and the banner is placed by its local
    // position.
    auto& content = SceneObject::Create("Content");
    content.SetActive(false);
    content.Transform().SetParent(&object.Transform(), false);
    content.Transform().SetLocalPosition({0.0f, 400.0f, 0.0f});
    auto& label = Child(content, "Text");
    label.SetActive(true);
    content.SetActive(true);
    auto& window = object.AddComponent<Game::UI::InfoMessage>();
    window.text = &label.AddComponent<Engine::Text>();
    window.content = &content.Transform();
    // The offset is added to the position the content has at set-up, so the banner rests at 400
    // and ends its slide at 400 + 200 = 600.
    window.fadeOutPosOffset = {0.0f, 200.0f, 0.0f};
    window.autoInitialize = true;
    object.SetActive(true);
    return window;
  }
};

TEST_F(InfoMessageTest, AKeyShowsItsTranslationAndAnyOtherTextShowsItself) {
  StartWithRemote("{}");
  auto& message = MakeMessage();
  EXPECT_EQ(Game::UI::InfoMessage::Instance(), &message);
  // The text is first looked up as a localization key. This one is in the fixture's English table;
  // the sentence below has no entry and comes out unchanged.
  message.Show("refills_ready", 2.0f);
  EXPECT_EQ(message.text->GetText(), "Instant boosts are ready!");
  EXPECT_FALSE(message.IsHidden());
  message.Show("No video available right now", 2.0f);
  EXPECT_EQ(message.text->GetText(), "No video available right now");
}

TEST_F(InfoMessageTest, ItSlidesAwayAfterItsTimeAndASecondShowRestartsTheCountdown) {
  StartWithRemote("{}");
  auto& message = MakeMessage();
  message.Show("refills_ready", 1.0f);
  // 40 frames are 0.8 s, so the second Show comes before the first second is over. Another 0.8 s
  // later the first countdown would have ended long ago, at 1 s, had it gone on.
  Frames(40);
  message.Show("refills_ready", 1.0f);
  Frames(40);
  EXPECT_EQ(message.CurrentState(), Utils::UI::Window::State::Shown) << "0.8 s into its second second";
  // 51 frames since the second Show are 1.02 s. IsHidden is true as soon as hiding begins, while
  // the Hidden state and the final position need the slide to end, hence the 13 frames more.
  Frames(11);
  EXPECT_TRUE(message.IsHidden());
  Frames(13);
  EXPECT_EQ(message.CurrentState(), Utils::UI::Window::State::Hidden);
  EXPECT_EQ(message.content->LocalPosition(), glm::vec3(0.0f, 600.0f, 0.0f));

  // Without the return to the rest position the next slide would start from 600.
  message.Show("refills_ready", 1.0f);
  EXPECT_EQ(message.content->LocalPosition(), glm::vec3(0.0f, 400.0f, 0.0f)) << "back where it rests";
}

// --- The refill button ---

class BoostRefilUiTest : public RemoteWindowsTest {
 protected:
  Utils::UI::Window& MakeBar() {
    auto& object = WindowObject("BoosterWindow");
    auto& listenerObject = Child(object, "Refill");
    // The content sits below the object that carries the BoostRefilUI, so the button can be
    // switched off while its component stays active.
    auto& content = Child(listenerObject, "Content");
    content.SetActive(true);
    refill = &listenerObject.AddComponent<Game::UI::BoostRefilUI>();
    refill->content = &content;
    refill->amount = &Child(content, "Amount").AddComponent<Engine::Text>();
    refill->boostImg = &Child(content, "Icon").AddComponent<Engine::Image>();
    refill->usedEffect = &Child(listenerObject, "Effect").AddComponent<Engine::ParticleSystem>();
    refill->emptyColor = Engine::Color(0.2f, 0.2f, 0.2f, 1.0f);
    listenerObject.SetActive(true);
    auto& window = object.AddComponent<Utils::UI::BaseWindow>();
    window.autoInitialize = true;
    object.SetActive(true);
    return window;
  }
  Game::UI::BoostRefilUI* refill = nullptr;
};

TEST_F(BoostRefilUiTest, TheButtonShowsOnlyWhileRefillsAreUsableWithTheirCount) {
  StartWithRemote("{}");
  auto& bar = MakeBar();
  bar.Show();
  EXPECT_FALSE(refill->content->ActiveSelf()) << "no refills were ever usable";
  EXPECT_EQ(refill->amount->GetText(), "0");
  EXPECT_EQ(refill->boostImg->color, refill->emptyColor);

  // The refills are added while the bar is hidden, so the count of 2 and the white tint have to be
  // picked up by the next Show.
  bar.Hide();
  Frames(13);
  Game::Player::BoostRefils::Instance().Add(2);
  bar.Show();
  EXPECT_TRUE(refill->content->ActiveSelf());
  EXPECT_EQ(refill->amount->GetText(), "2");
  EXPECT_EQ(refill->boostImg->color, Engine::Color::White());
}

TEST_F(BoostRefilUiTest, RefillsSwitchedOffRemotelyHideTheButton) {
  StartWithRemote(R"({"BoostsRefilsEnabled": "False"})");
  // With two refills in stock only the remote switch can keep the content off.
  Game::Player::BoostRefils::Instance().Add(2);
  auto& bar = MakeBar();
  bar.Show();
  EXPECT_FALSE(refill->content->ActiveSelf());
  EXPECT_EQ(refill->boostImg->color, Engine::Color::White()) << "tinted by the count alone";
}

}  // namespace
