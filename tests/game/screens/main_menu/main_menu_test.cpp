/*
 * Checks the main menu with its three upgrade buttons, from prices and video offers to the Play
 * button and the gift window. The fixture builds the menu by hand after StartLevel() has set up
 * the level and shop, and Buttons() condenses the button states into one short string that the
 * tests compare. Clicks and cash changes refresh the menu, and a refresh picks which unaffordable
 * kind is offered for a video. The index of that offer is process-wide, so the fixture resets the
 * menu's state before and after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/foundation/windows/base_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/main_menu/play_button.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/main_menu/upgrades_content.h"
#include "game/duel/hud/give_instant_boosts_window.h"
#include "game/duel/level/level_config.h"
#include "game/duel/player/boost_refils.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace std::chrono_literals;
using Game::Screens::MainWindow;
using Game::Screens::UpgradeButton;

constexpr double kFrame = 0.05;
// Log line counted to tell how often an interstitial was asked for.
constexpr const char* kShowInterstitialLog = "##### QKSDK.ShowInterstitial()";

class MainMenuTest : public GameTesting::ScreensTest {
 protected:
  MainMenuTest() {
    MainWindow::ResetForNewProcess();
    // Supplies the word "Level" for upgrade_level, which expected texts such as "Level 1" rely on.
    // Written here so that it is in place before a test calls StartLevel.
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"upgrade_level": "Level", "player": "Driver"}}})");
  }
  ~MainMenuTest() override { MainWindow::ResetForNewProcess(); }

  void StartLevel(bool withAds = false, const std::string& remote = "") {
    if (withAds) {
      if (!remote.empty()) WriteRemote(remote);
      StartAds();
    } else {
      StartRemote(remote);
    }
    MakeLevel();
    CreateShop();
  }

  // The object's name goes into the key of the saved progress: "Engine Button" is stored under
  // upgrade_Engine_Button_progress. Buttons of the same name therefore share one saved step.
  UpgradeButton& MakeButton(Engine::SceneObject& parent, const char* name) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetParent(&parent.Transform(), false);
    object.SetActive(false);
    auto& button = object.AddComponent<UpgradeButton>();
    button.button = &object.AddComponent<Engine::Button>();
    const auto child = [&](const char* childName) -> Engine::SceneObject& {
      auto& made = Engine::SceneObject::Create(childName);
      made.Transform().SetParent(&object.Transform(), false);
      return made;
    };
    button.priceText = &child("Price").AddComponent<Engine::Text>();
    button.levelText = &child("Level").AddComponent<Engine::Text>();
    button.priceSection = &child("PriceSection");
    button.adSection = &child("AdSection");
    button.lockedImg = &child("Locked");
    button.fillProgressImage = &child("Fill").AddComponent<Engine::Image>();
    button.effectFillProgressImage = &child("EffectFill").AddComponent<Engine::Image>();
    button.upgradeEffect = &child("Flash").AddComponent<Engine::Image>();
    button.fillPerUpgrade = {0.1f, 0.5f, 0.9f};
    // Activation comes last because it reads the saved step and draws it on the fill image, which
    // has to be attached by then.
    object.SetActive(true);
    return button;
  }

  MainWindow& MakeMenu() {
    auto& object = Engine::SceneObject::Create("MainWindow");
    auto& window = object.AddComponent<MainWindow>();
    object.AddComponent<Game::Screens::MainScreen>();
    window.engineButton = &MakeButton(object, "Engine Button");
    window.boostButton = &MakeButton(object, "Boost Button");
    window.bonusButton = &MakeButton(object, "Bonus Button");
    // The order engine, boost, bonus is shared with prices and with the letters of Buttons():
    // index 1 is the boost in all three.
    window.allUpgradeButtons = {window.engineButton, window.boostButton, window.bonusButton};
    window.Initialize();
    menu = &window;
    Step(1);
    return window;
  }

  // Per button: '$' price shown and pressable, 'V' video offered (pressable), '-' locked.
  std::string Buttons() const {
    std::string text;
    for (const auto& button : menu->allUpgradeButtons) {
      const bool video = button->adSection->ActiveSelf();
      // Exactly one of price and video is visible, and the lock shows exactly when the button
      // cannot be pressed. Both rules are checked on every call, whatever the test is about.
      EXPECT_NE(video, button->priceSection->ActiveSelf());
      EXPECT_EQ(button->lockedImg->ActiveSelf(), !button->Interactable());
      // A small 'v' is a video offer that cannot be pressed, as while its video plays.
      text += video ? (button->Interactable() ? 'V' : 'v') : (button->Interactable() ? '$' : '-');
    }
    return text;
  }
  // Adds the difference, which may be negative: going from 500 to 0 adds -500. The change of cash
  // makes the menu refresh itself, so no RefreshWindow call is needed after it.
  void SetCash(int cash) { player->AddCash(cash - player->Cash()); }

  void FightReady() {
    if (!config) config = &Engine::SceneObject::Create("LevelConfig").AddComponent<Game::Level::LevelConfig>();
    duel->configChanged.Raise(*config);
  }

  MainWindow* menu = nullptr;
  Game::Level::LevelConfig* config = nullptr;
};

TEST_F(MainMenuTest, PricesAndLevelsFollowTheLadders) {
  StartLevel();
  economy->engine.minPrice = 100;
  economy->boost.minPrice = 150;
  economy->bonus.minPrice = 120;
  SetCash(100000);
  auto& window = MakeMenu();
  for (int level = 0; level < 3; ++level) {
    // A price rises by the minimum at each level, so the engine costs 100, 200, 300. The label
    // names the next level, one above the upgrades already bought.
    EXPECT_EQ(window.prices, (std::array<std::int32_t, 3>{100 * (level + 1), 150 * (level + 1), 120 * (level + 1)}));
    EXPECT_EQ(window.engineButton->priceText->GetText(), std::to_string(100 * (level + 1)) + "<sprite=0>");
    EXPECT_EQ(window.bonusButton->levelText->GetText(), "Level " + std::to_string(level + 1));
    window.EngineButtonClicked();
    window.BoostButtonClicked();
    window.BonusButtonClicked();
  }
  // The sums below: engine 100 + 200 + 300 = 600, boost 150 + 300 + 450 = 900, bonus 120 + 240 +
  // 360 = 720. The third prices 300, 450 and 360 hold one, two and one whole 200s, which gives
  // back 100, 200 and 100.
  EXPECT_EQ(player->Upgrades().engine, 3);
  // The third upgrade of each button paid its bar bonus: 100 per 200 of the price paid then.
  EXPECT_EQ(player->Cash(), 100000 - 600 - 900 - 720 + 100 + 200 + 100);
  EXPECT_EQ(Buttons(), "$$$") << "everything affordable: no video";
}

// With nothing affordable the video offer moves to the next kind at every refresh, starting with
// the boost in a new run.
TEST_F(MainMenuTest, VideoOfferRotatesOverTheUnaffordableKinds) {
  StartLevel();
  SetCash(0);
  auto& window = MakeMenu();
  // MakeMenu has already refreshed once, so the first entry is the offer at index 1, the boost.
  // The four refreshes then go through 2, 0, 1, 2.
  std::vector<std::string> seen{Buttons()};
  for (int i = 0; i < 4; ++i) {
    window.RefreshWindow();
    seen.push_back(Buttons());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"-V-", "--V", "V--", "-V-", "--V"}));

  // Only the bonus unaffordable: it is the one offered, whatever the index was.
  economy->bonus.minPrice = 1000;
  SetCash(500);
  EXPECT_EQ(Buttons(), "$$V");

  // Clicking a locked kind that is not the video does nothing.
  SetCash(0);
  const auto before = Buttons();
  // Same order as the letters, so one index picks both the click and the state. The offered kind
  // is skipped in the loop because its click would ask for a video.
  const std::array<void (MainWindow::*)(), 3> clicks{&MainWindow::EngineButtonClicked, &MainWindow::BoostButtonClicked,
                                                     &MainWindow::BonusButtonClicked};
  for (std::size_t kind = 0; kind < clicks.size(); ++kind) {
    if (before[kind] != 'V') (window.*clicks[kind])();
  }
  EXPECT_EQ(player->Upgrades().boost + player->Upgrades().engine + player->Upgrades().bonus, 0);
  EXPECT_EQ(Buttons(), before);
}

// The pacing rules are switched to show every time asked, so each ask is seen.
TEST_F(MainMenuTest, OnlyTheFirstRefreshOfARunAsksForNoInterstitial) {
  StartLevel(false, R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE", "interstitial_freq_seconds": "0"})");
  auto& window = MakeMenu();
  // The refresh inside MakeMenu is the first of the run and asks for nothing; each FightReady
  // below adds one ask.
  EXPECT_EQ(LogCount(kShowInterstitialLog), 0u);
  FightReady();
  EXPECT_EQ(LogCount(kShowInterstitialLog), 1u);
  FightReady();
  EXPECT_EQ(LogCount(kShowInterstitialLog), 2u);
  EXPECT_FALSE(window.IsHidden()) << "the fight made ready shows the menu after the fly-in";
}

TEST_F(MainMenuTest, TheBarPaysItsBonusEveryThirdUpgradeAndIsSavedPerButton) {
  // Below a price of 200 the bonus is a flat 500. From 200 on it is 100 per whole 200: 399 holds
  // one and gives 100, 1999 holds nine and gives 900.
  const std::pair<int, int> bonuses[] = {{100, 500}, {199, 500}, {200, 100}, {399, 100}, {1000, 500}, {1999, 900}};
  for (const auto& [price, bonus] : bonuses) EXPECT_EQ(UpgradeButton::BonusFor(price), bonus) << price;

  StartLevel();
  // The ladder 300, 600, 900 makes the third price hold four whole 200s, hence the bonus of 400
  // below.
  economy->engine.minPrice = 300;
  SetCash(10000);
  auto& window = MakeMenu();
  auto& engine = *window.engineButton;
  window.EngineButtonClicked();
  EXPECT_FLOAT_EQ(engine.fillProgressImage->fillAmount, 0.5f);
  window.EngineButtonClicked();
  // The default of -1 tells a step that was never saved from a saved step 0.
  EXPECT_EQ(Engine::Prefs::GetInt("upgrade_Engine_Button_progress", -1), 2);
  // The third pays 100 per 200 of the price being paid (900), before that price is paid.
  const int cash = player->Cash();
  window.EngineButtonClicked();
  EXPECT_EQ(player->Cash(), cash + 400 - 900);
  // The step wraps from 2 to 0, so the bar falls back to fillPerUpgrade[0], which is 0.1.
  EXPECT_EQ(Engine::Prefs::GetInt("upgrade_Engine_Button_progress", -1), 0);
  EXPECT_FLOAT_EQ(engine.fillProgressImage->fillAmount, 0.1f);
  EXPECT_EQ(Engine::Prefs::GetInt("upgrade_Boost_Button_progress", -1), -1) << "each button has its own bar";

  // A button made again (the next run) reads its saved step.
  window.BoostButtonClicked();
  // The same name means the same saved key, so the new object starts at the step the click has
  // just stored.
  auto& again = MakeButton(window.GameObject(), "Boost Button");
  EXPECT_EQ(again.fillIndex(), 1);
  EXPECT_FLOAT_EQ(again.fillProgressImage->fillAmount, 0.5f);
}

// The video kind is upgraded for free once the desktop mediation's rewarded video was watched; a
// request within two seconds of the last one fails at once and only refreshes.
TEST_F(MainMenuTest, TheVideoButtonUpgradesForAWatchedVideo) {
  WriteRules(R"({"videoAdsConfigs": [{"placement": "Boost", "type": "UpgradeBoost"}]})");
  StartLevel(true);
  SetCash(0);
  auto& window = MakeMenu();
  ASSERT_EQ(Buttons(), "-V-");
  // Moves the clock past the two-second gap between requests, which would otherwise make this
  // first one fail as well.
  clock_.Advance(5s);

  window.BoostButtonClicked();
  Step(2);
  EXPECT_EQ(Buttons(), "-v-") << "locked while the video plays";
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_EQ(player->Upgrades().boost, 1);
  EXPECT_EQ(player->Cash(), 0);
  EXPECT_EQ(Engine::Prefs::GetInt("upgrade_Boost_Button_progress", -1), 1);
  EXPECT_EQ(window.prices[1], 200);

  // The refresh after the video moved the offer on; bring it back to the boost.
  while (MainWindow::buttonIndexToDisplayAd() != 1) window.RefreshWindow();
  // This request comes too soon after the last one, so it fails and the boost stays at 1. The
  // refresh that follows may move the offer on, hence the search for a 'V' anywhere rather than
  // for a fixed string.
  window.BoostButtonClicked();
  EXPECT_EQ(player->Upgrades().boost, 1);
  EXPECT_NE(Buttons().find('V'), std::string::npos) << "refreshed, not left locked";
}

// The parameter says whether the start mini game runs inside the main menu: true sets mode "2",
// false sets mode "0".
class PlayButtonTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayButtonTest, PlayStartsTheFightFromTheMenu) {
  const bool inMainWindow = GetParam();
  StartLevel(false, inMainWindow ? R"({"start_indicator_mode": "2"})" : R"({"start_indicator_mode": "0"})");
  auto& boosterObject = Engine::SceneObject::Create("Booster");
  auto& booster = boosterObject.AddComponent<Utils::UI::BaseWindow>();
  booster.Initialize();
  screens->booster = &booster;

  auto& miniObject = Engine::SceneObject::Create("StartMiniGame");
  miniObject.SetActive(false);
  auto& indicatorObject = Engine::SceneObject::Create("StartIndicator");
  indicatorObject.Transform().SetParent(&miniObject.Transform(), false);
  auto& visual = Engine::SceneObject::Create("Visual");
  visual.Transform().SetParent(&indicatorObject.Transform(), false);
  auto& needle = Engine::SceneObject::Create("Needle");
  needle.Transform().SetParent(&visual.Transform(), false);
  auto& indicator = indicatorObject.AddComponent<Game::Gameplay::HalfCircleStartIndicator>();
  indicator.rotator = &needle.Transform();
  auto& mini = miniObject.AddComponent<Game::UI::StartMiniGameWindow>();
  mini.autoInitialize = true;
  mini.startIndicator = &indicator;
  miniObject.SetActive(true);
  int stops = 0;
  auto stopped = indicator.Stopped.Connect([&](float) { ++stops; });

  auto& window = MakeMenu();
  auto& playObject = Engine::SceneObject::Create("Play");
  playObject.Transform().SetParent(&window.Transform(), false);
  auto& button = playObject.AddComponent<Engine::Button>();
  // Nothing else in the test links the two: the Play component works through the Button on the
  // same object, which is added first.
  playObject.AddComponent<Game::Screens::PlayButton>();
  window.Show(false);
  ASSERT_EQ(mini.Mode(), inMainWindow ? Game::UI::StartMiniGameWindow::MiniGameMode::InMainWindow
                                      : Game::UI::StartMiniGameWindow::MiniGameMode::Off);

  button.Press();
  // With the mini game in the menu, Play also stops the needle, once; with the mode off it leaves
  // the indicator alone.
  EXPECT_EQ(stops, inMainWindow ? 1 : 0);
  EXPECT_EQ(screens->matchesPlayed, 1);
  EXPECT_TRUE(window.IsHidden());
  EXPECT_FALSE(booster.IsHidden());
}

INSTANTIATE_TEST_SUITE_P(MiniGame, PlayButtonTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "InMainWindow" : "Off"; });

TEST_F(MainMenuTest, TheGiftWindowComesFirstAfterALossStreak) {
  StartLevel();
  // A streak of three losses together with boost refills that cannot be used makes the gift due.
  screens->losesInRow = 3;
  Game::Player::BoostRefils::Instance().SetCanUse(false);
  auto& giftObject = Engine::SceneObject::Create("Gift");
  auto& gift = giftObject.AddComponent<Game::UI::GiveInstantBoostsWindow>();
  gift.Initialize();
  auto& window = MakeMenu();
  ASSERT_TRUE(window.ShouldShowInstantBoostWindow());
  FightReady();
  EXPECT_TRUE(window.IsHidden());
  EXPECT_FALSE(gift.IsHidden());
  gift.Hide(false);
  EXPECT_FALSE(window.IsHidden());

  // On the championship level the fly-in does not bring the menu back.
  window.Hide(false);
  // Without the streak no gift is due, so the special level is what keeps the menu hidden.
  screens->losesInRow = 0;
  duel->specialLevel = true;
  window.OnCameraAnimCompleted();
  EXPECT_TRUE(window.IsHidden());
}

TEST_F(MainMenuTest, TheFirstRunHidesTheUpgradesUntilTheFirstRestore) {
  StartLevel();
  auto& object = Engine::SceneObject::Create("Upgrades");
  object.SetActive(false);
  auto& group = object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Game::Screens::UpgradesContent>();
  object.SetActive(true);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  // Alpha alone would leave invisible buttons that still take clicks, so both flags have to be off
  // too.
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  duel->restored.Raise();
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);
  EXPECT_TRUE(group.blocksRaycasts);
}

}  // namespace
