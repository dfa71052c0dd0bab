/*
 * Checks the top bar with its counters, nickname and settings list, and the bottom bar that
 * switches between garage, main screen and shop. The objects are built in code and their fields
 * bound before they are switched on or initialized. Most cases then raise the game's own events,
 * such as a started fight or a restored level, and step a few short frames before they compare
 * what is visible. Settings, wallet and nickname are also read back from the stored preferences,
 * because a change has to be saved when it is made. Sound, vibrations and haptic records are
 * static and outlive a case, so cases set or reset those they depend on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/quality/quality_settings_controller.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/foundation/widgets/currency_animation.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/setting_button.h"
#include "game/screens/top_bar/top_bar_settings.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "platform/desktop/haptics.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using Game::Screens::BottomView;
using Game::Screens::SettingButton;
using Game::Screens::TopBarSettings;
using Game::Screens::TopBarWindow;

// Short enough to catch a movement halfway: two frames make 0.1 s, when the list is still
// unfolding, and five make 0.25 s, when it is open.
constexpr double kFrame = 0.05;

std::shared_ptr<Engine::Sprite> NamedSprite(const char* name) {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->name = name;
  return sprite;
}

class TopBarTest : public GameTesting::ScreensTest {
 protected:
  TopBarTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"player": "Driver"}}})");
    // Haptic records are kept statically, and without a reset SelectionHaptics would also count
    // those of earlier cases.
    Platform::Haptics::Reset();
  }
  // The switch is static and the settings turn it on, so it is put back for the tests that follow.
  ~TopBarTest() override { Game::Level::Vibrations::enabled = false; }

  void StartLevel() {
    StartRemote();
    MakeLevel();
    CreateShop();
    // Has to exist before MakeSettings, because the settings apply their quality level as soon as
    // they are created.
    Engine::SceneObject::Create("Quality").AddComponent<Quality::QualitySettingsController>();
  }

  // The settings list with its three switches, created (and so loaded and applied) at once.
  TopBarSettings& MakeSettings(Engine::SceneObject* parent = nullptr) {
    auto& object = Engine::SceneObject::Create("Settings");
    if (parent) object.Transform().SetParent(&parent->Transform(), false);
    // Kept switched off while the components are added and bound. Switching the object on at the
    // end is what loads and applies the settings, and by then all three buttons and the list must
    // be in place.
    object.SetActive(false);
    object.AddComponent<Engine::CanvasGroup>();
    auto& settings = object.AddComponent<TopBarSettings>();
    auto& listObject = Engine::SceneObject::Create("List");
    listObject.Transform().SetParent(&object.Transform(), false);
    settings.list = &listObject.AddComponent<Engine::RectTransform>();
    // Walks over pointers to the fields, so one loop builds three equal switches and stores each
    // in its own field.
    for (auto* slot : {&settings.audioButton, &settings.vibrationsButton, &settings.hqButton}) {
      auto& switchObject = Engine::SceneObject::Create("Switch");
      switchObject.Transform().SetParent(&listObject.Transform(), false);
      auto& button = switchObject.AddComponent<SettingButton>();
      button.onIcon = onIcon;
      button.offIcon = offIcon;
      button.iconImage = &switchObject.AddComponent<Engine::Image>();
      *slot = &button;
    }
    object.SetActive(true);
    return settings;
  }

  // Compares the sprite objects themselves and not their names, which works because all switches
  // share the one pair of icons below.
  static bool Shows(const Engine::Ref<SettingButton>& button, bool value) {
    return button->iconImage->sprite == (value ? onIcon : offIcon);
  }
  static std::string SavedSettings() { return Engine::Prefs::GetString("settings"); }
  static int SelectionHaptics() {
    int count = 0;
    // Other calls are recorded as well; only those named "haptic" count.
    for (const auto& record : Platform::Haptics::Records()) count += record.call == "haptic" ? 1 : 0;
    return count;
  }

  static inline std::shared_ptr<Engine::Sprite> onIcon = NamedSprite("on");
  static inline std::shared_ptr<Engine::Sprite> offIcon = NamedSprite("off");
};

TEST_F(TopBarTest, FirstStartSavesEverySwitchOnAndAppliesIt) {
  StartLevel();
  // Sound is switched off beforehand, so finding it on later proves that the settings were applied
  // and not just left as they were.
  SoundsController::SetIsAudioOn(false);
  auto& settings = MakeSettings();
  EXPECT_EQ(SavedSettings(), R"({"audio":true,"vibrations":true,"highQuality":true})");
  EXPECT_TRUE(SoundsController::IsAudioOn());
  EXPECT_TRUE(Game::Level::Vibrations::enabled);
  EXPECT_EQ(Quality::QualitySettingsController::Instance().QualityLevel(), 1);
  EXPECT_TRUE(Shows(settings.audioButton, true));
  // A height of zero is the folded list; only the vertical scale is ever changed.
  EXPECT_EQ(settings.list->Transform().LocalScale(), glm::vec3(1.0f, 0.0f, 1.0f));
}

// Saved records are read over the defaults: missing members stay on; a text that is not a record
// leaves everything on, says so, and is not overwritten until the player changes a switch.
TEST_F(TopBarTest, SavedSettingsAreReadOverTheDefaults) {
  // The third record is valid JSON with a value of the wrong type: that member keeps its default,
  // and no warning is logged. Only the text that is no JSON at all is reported.
  const struct {
    const char* saved;
    bool audio, vibrations, highQuality;
    bool warned;
  } cases[] = {
      {R"({"audio":false,"vibrations":false,"highQuality":false})", false, false, false, false},
      {R"({"vibrations":false})", true, false, true, false},
      {R"({"audio":"no"})", true, true, true, true},
      {"not json", true, true, true, true},
  };
  StartLevel();
  for (const auto& c : cases) {
    Engine::Prefs::SetString("settings", c.saved);
    // The log is emptied for each case, so the warning is counted for this record alone and not
    // for those before it.
    logs_.Clear();
    auto& settings = MakeSettings();
    EXPECT_EQ(settings.currentSettingsData.audio, c.audio) << c.saved;
    EXPECT_EQ(settings.currentSettingsData.vibrations, c.vibrations) << c.saved;
    EXPECT_EQ(settings.currentSettingsData.highQuality, c.highQuality) << c.saved;
    EXPECT_EQ(SoundsController::IsAudioOn(), c.audio) << c.saved;
    EXPECT_EQ(Game::Level::Vibrations::enabled, c.vibrations) << c.saved;
    EXPECT_EQ(Quality::QualitySettingsController::Instance().QualityLevel(), c.highQuality ? 1 : 0) << c.saved;
    EXPECT_TRUE(Shows(settings.vibrationsButton, c.vibrations)) << c.saved;
    // Loading must not write: even the record with a single member stays exactly as it was,
    // without the defaults filled in.
    EXPECT_EQ(SavedSettings(), c.saved);
    EXPECT_EQ(LogCount("The saved settings \"settings\" do not parse; sound, vibrations and high quality stay on."),
              c.warned ? 1u : 0u)
        << c.saved;
    // The old settings are removed and given a frame to go before the next case builds its own.
    Engine::Destroy(settings.GameObject());
    world_.StepFrames(1, kFrame);
  }
}

TEST_F(TopBarTest, TogglesApplyShowAndSaveAtOnce) {
  StartLevel();
  auto& settings = MakeSettings();

  // Each switch is checked in three places: the system it controls, its icon and the saved record.
  // The record keeps the earlier changes, so sound is still off when quality is saved.
  settings.ToggleSound();
  EXPECT_FALSE(SoundsController::IsAudioOn());
  EXPECT_TRUE(Shows(settings.audioButton, false));
  EXPECT_EQ(SavedSettings(), R"({"audio":false,"vibrations":true,"highQuality":true})");

  settings.ToggleQuality();
  EXPECT_EQ(Quality::QualitySettingsController::Instance().QualityLevel(), 0);
  EXPECT_TRUE(Shows(settings.hqButton, false));
  EXPECT_EQ(SavedSettings(), R"({"audio":false,"vibrations":true,"highQuality":false})");

  // Switching vibrations off is not felt; switching them on again is, once.
  settings.ToggleVibrations();
  EXPECT_FALSE(Game::Level::Vibrations::enabled);
  EXPECT_EQ(SelectionHaptics(), 0);
  settings.ToggleVibrations();
  EXPECT_TRUE(Game::Level::Vibrations::enabled);
  EXPECT_EQ(SelectionHaptics(), 1);
  EXPECT_EQ(SavedSettings(), R"({"audio":false,"vibrations":true,"highQuality":false})");
}

TEST_F(TopBarTest, ListFoldsOpenAndAFightHidesAndFoldsIt) {
  StartLevel();
  auto& bar = Engine::SceneObject::Create("TopBar");
  // The settings are placed under the bar before its window is initialized. Nothing else connects
  // the two, so the window has to find them among its children.
  auto& settings = MakeSettings(&bar);
  auto& window = bar.AddComponent<TopBarWindow>();
  window.Initialize();

  settings.ToggleList(true);
  world_.StepFrames(2, kFrame);
  EXPECT_GT(settings.list->Transform().LocalScale().y, 0.0f);
  EXPECT_LT(settings.list->Transform().LocalScale().y, 1.0f);
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(settings.list->Transform().LocalScale(), glm::vec3(1.0f));

  // A fight both folds the list and fades the settings out. Besides the alpha, the group must stop
  // taking input, or an invisible button could still be pressed.
  screens->played.Raise();
  world_.StepFrames(5, kFrame);
  EXPECT_FALSE(settings.isShown);
  EXPECT_FALSE(settings.isListShown);
  EXPECT_FLOAT_EQ(settings.canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(settings.canvasGroup->interactable);
  EXPECT_FALSE(settings.canvasGroup->blocksRaycasts);
  EXPECT_EQ(settings.list->Transform().LocalScale(), glm::vec3(1.0f, 0.0f, 1.0f));

  // After the restore the settings come back and take input again, but the list stays folded until
  // the player opens it.
  duel->restored.Raise();
  world_.StepFrames(5, kFrame);
  EXPECT_TRUE(settings.isShown);
  EXPECT_FLOAT_EQ(settings.canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(settings.canvasGroup->interactable);
  EXPECT_FALSE(settings.isListShown);
}

class TopBarWindowTest : public TopBarTest {
 protected:
  TopBarWindow& MakeTopBar() {
    auto& bar = Engine::SceneObject::Create("TopBar");
    MakeSettings(&bar);
    auto& window = bar.AddComponent<TopBarWindow>();
    window.cashText = &Engine::SceneObject::Create("Cash").AddComponent<Engine::Text>();
    window.gemsText = &Engine::SceneObject::Create("Gems").AddComponent<Engine::Text>();
    // Puts the gem counter away from the origin, where the gem flight starts, so the flight has a
    // distance to cover.
    window.gemsText->Transform().SetPosition({0.0f, 10.0f, 0.0f});
    auto& fieldObject = Engine::SceneObject::Create("Nickname");
    auto& field = fieldObject.AddComponent<Engine::InputField>();
    auto& label = Engine::SceneObject::Create("Label");
    label.Transform().SetParent(&fieldObject.Transform(), false);
    field.textComponent = &label.AddComponent<Engine::Text>();
    window.nicknameField = &field;
    window.Initialize();
    world_.StepFrames(1, kFrame);
    return window;
  }
};

TEST_F(TopBarWindowTest, CountersFollowTheWallet) {
  StartLevel();
  // Added before the bar exists, so the first check shows that the counter reads the wallet when
  // it is created; the later ones show that it follows changes, a payment of 50 included.
  player->AddCash(250);
  auto& window = MakeTopBar();
  EXPECT_EQ(window.CashText()->GetText(), std::to_string(player->Cash()) + "<sprite=0>");
  player->AddGems(3);
  EXPECT_EQ(window.GemsText()->GetText(), std::to_string(player->Gems()) + "<sprite=1>");
  player->AddCash(-50);
  EXPECT_EQ(window.CashText()->GetText(), std::to_string(player->Cash()) + "<sprite=0>");
}

TEST_F(TopBarWindowTest, NicknameIsSavedAsTypedAndNeverLeftEmpty) {
  StartLevel();
  auto& window = MakeTopBar();
  auto& field = *window.nicknameField;
  EXPECT_EQ(field.Text(), player->nickname());
  EXPECT_FALSE(field.textComponent->Settings().richText) << "markup in a nickname is shown as typed";

  field.SetText("<b>Ace</b>");
  EXPECT_EQ(player->nickname(), "<b>Ace</b>");
  field.SetText("");
  EXPECT_EQ(player->nickname(), "");  // saved at every change, the empty text too
  // Opening and leaving the field ends the edit, and that is the moment an empty name is replaced.
  // The new name is "Driver", the text configured for "player", and it goes to the field, the
  // player and the save alike.
  field.ActivateInputField();
  field.DeactivateInputField();
  EXPECT_EQ(player->nickname(), "Driver");
  EXPECT_EQ(field.Text(), "Driver");
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->nickname, "Driver");
}

TEST_F(TopBarWindowTest, TheFlyInHidesTheBarUntilItEnds) {
  StartLevel();
  auto& window = MakeTopBar();
  // Shown first, so that being hidden afterwards can only come from the start of the animation.
  window.Show(false);
  Game::Gameplay::StartCameraAnimation::AnimationStarted.Raise();
  EXPECT_TRUE(window.IsHidden());
  Game::Gameplay::StartCameraAnimation::AnimationCompleted.Raise();
  // Half a second of frames lets the bar finish coming back before it is checked.
  world_.StepFrames(10, kFrame);
  EXPECT_FALSE(window.IsHidden());
}

// The wallet holds the new total before the flight starts; the counter counts up from the old one.
TEST_F(TopBarWindowTest, GemFlightPaysFirstAndCountsUpToTheCounter) {
  StartLevel();
  // Lifetimes are random between 0.5 and 1 second; the seed makes each run draw the same ones.
  Engine::Random::InitState(5);
  auto& flightObject = Engine::SceneObject::Create("Currency flight");
  auto& particles = flightObject.AddComponent<Engine::ParticleSystem>();
  particles.main.playOnAwake = false;
  particles.main.loop = false;
  particles.main.startSpeed = 0.0f;
  particles.main.startLifetime = Engine::MinMaxCurve(0.5f, 1.0f);
  particles.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  particles.emission.enabled = false;
  particles.shape.enabled = false;
  particles.textureSheetAnimation.enabled = true;
  particles.textureSheetAnimation.numTilesX = 1;
  particles.textureSheetAnimation.numTilesY = 2;
  auto& flight = flightObject.AddComponent<UI::CurrencyAnimation>();
  auto& window = MakeTopBar();

  const int before = player->Gems();
  window.PlayAddGemsAnimation(3, {0.0f, 0.0f, 0.0f});
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved.has_value());
  // Read before any frame is stepped, so the three gems are saved even if the game were to end
  // during the flight.
  EXPECT_EQ(saved->gems, before + 3);
  std::vector<std::string> shown;
  // Stops after 40 steps of 0.1 s at the latest. These 4 seconds are well above the longest
  // lifetime, so a flight still playing then is a failure and not a slow one. Only changed texts
  // are kept.
  for (int i = 0; i < 40 && flight.IsPlaying(); ++i) {
    world_.StepFrame(0.1);
    if (shown.empty() || shown.back() != window.GemsText()->GetText()) shown.push_back(window.GemsText()->GetText());
  }
  EXPECT_FALSE(flight.IsPlaying());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), std::to_string(before + 3) + "<sprite=1>");
  // A flight of gems must leave the cash counter as it is.
  EXPECT_EQ(window.CashText()->GetText(), std::to_string(player->Cash()) + "<sprite=0>");
}

// Stand-ins for the screens the bar switches between.
class TestScreen : public Utils::UI::Window {};
// Each of these is both the screen and its window, so the accessor returns the object itself, and
// hiding the screen can be read from the same pointer.
class TestMainScreen : public TestScreen, public Game::IMainScreen {
 public:
  Window& MainWindow() override { return *this; }
};
class TestGarage : public TestScreen, public Game::Screens::ISelectCarScreen {
 public:
  Window& ScreenWindow() override { return *this; }
};
class TestShop : public TestScreen, public Game::Screens::IShopScreen {
 public:
  Window& ScreenWindow() override { return *this; }
};

class BottomViewTest : public TopBarTest {
 protected:
  // The three screens are created and initialized before the bar, which has to find them without
  // being given any. The bar's object stays off until its group and buttons are bound.
  void MakeScene() {
    StartLevel();
    garage = &Make<TestGarage>("Garage");
    main = &Make<TestMainScreen>("Main");
    shopWindow = &Make<TestShop>("ShopWindow");
    auto& object = Engine::SceneObject::Create("BottomView");
    object.SetActive(false);
    bar = &object.AddComponent<BottomView>();
    // The bar's own group, apart from the group its window fades.
    auto& buttons = Engine::SceneObject::Create("Buttons");
    buttons.Transform().SetParent(&object.Transform(), false);
    bar->cGroup = &buttons.AddComponent<Engine::CanvasGroup>();
    for (auto* slot : {&bar->garage, &bar->play, &bar->shop}) {
      auto& button = Engine::SceneObject::Create("Button");
      button.Transform().SetParent(&buttons.Transform(), false);
      *slot = &button.AddComponent<Engine::Button>();
    }
    object.SetActive(true);
    bar->Initialize();
    world_.StepFrames(1, kFrame);
  }
  template <typename T>
  T& Make(const char* name) {
    auto& window = Engine::SceneObject::Create(name).template AddComponent<T>();
    window.Initialize();
    return window;
  }
  // Puts the scene into one string: a sign for garage, main screen and shop, plus for visible,
  // then a digit for the button of each, 1 for usable. "+-- 011" is the open garage with only its
  // own button off.
  std::string State() const {
    std::string text;
    for (const Utils::UI::Window* window : {static_cast<const Utils::UI::Window*>(garage), static_cast<const Utils::UI::Window*>(main),
                                            static_cast<const Utils::UI::Window*>(shopWindow)}) {
      text += window->IsHidden() ? '-' : '+';
    }
    text += ' ';
    for (const auto* button : {&bar->garage, &bar->play, &bar->shop}) text += (*button)->Interactable() ? '1' : '0';
    return text;
  }

  TestGarage* garage = nullptr;
  TestMainScreen* main = nullptr;
  TestShop* shopWindow = nullptr;
  BottomView* bar = nullptr;
};

// Showing one screen, by a button or otherwise, hides the other two and turns off only its button.
TEST_F(BottomViewTest, EachScreenTurnsOffItsButtonAndHidesTheOthers) {
  MakeScene();
  struct Click {
    std::function<void(BottomView&)> click;
    std::string expected;
  };
  const std::vector<Click> cases = {
      {&BottomView::GarageClicked, "+-- 011"},
      {&BottomView::PlayClicked, "-+- 101"},
      {&BottomView::ShopClicked, "--+ 110"},
  };
  // The clicks follow one another on the same bar, so each starts from the screen the last one
  // opened and must also hide that screen and turn its button on again.
  for (const auto& c : cases) {
    c.click(*bar);
    EXPECT_EQ(State(), c.expected);
    EXPECT_FALSE(bar->IsHidden());
  }
  // The menu shown from elsewhere (the leaderboards, the offer popup) is followed the same way.
  main->Show(false);
  EXPECT_EQ(State(), "-+- 101");

  // A fight hides the whole bar, not just its buttons.
  screens->played.Raise();
  EXPECT_TRUE(bar->IsHidden());
}

class BottomViewFirstRunTest : public BottomViewTest, public ::testing::WithParamInterface<bool> {};

// The first run after installation keeps the bar invisible and untouchable until the level is
// restored; later runs show it from the start.
TEST_P(BottomViewFirstRunTest, TheBarWaitsForTheFirstRestoreOnlyInTheFirstRun) {
  const bool firstRun = GetParam();
  // Stored before the scene is made, so the bar already finds earlier sessions when it is
  // initialized. Without the value the run counts as the first.
  if (!firstRun) Engine::Prefs::SetInt("sessions_count_data", 4);
  MakeScene();
  main->Show(false);
  world_.StepFrames(10, kFrame);
  // In both runs the window itself counts as shown. What keeps the first run's bar out of sight is
  // the inner group alone, with its alpha at zero and its input off.
  EXPECT_FALSE(bar->IsHidden());
  EXPECT_FLOAT_EQ(bar->cGroup->alpha, firstRun ? 0.0f : 1.0f);
  EXPECT_EQ(bar->cGroup->interactable, !firstRun);
  EXPECT_EQ(bar->cGroup->blocksRaycasts, !firstRun);
  // The event takes effect at once, with no frame stepped before the checks. In later runs it must
  // change nothing, as the group is already visible.
  duel->restored.Raise();
  EXPECT_FLOAT_EQ(bar->cGroup->alpha, 1.0f);
  EXPECT_TRUE(bar->cGroup->interactable);
  EXPECT_TRUE(bar->cGroup->blocksRaycasts);
}

// The value true stands for the first run after installation, false for a later one.
INSTANTIATE_TEST_SUITE_P(Runs, BottomViewFirstRunTest, ::testing::Values(true, false));

}  // namespace
