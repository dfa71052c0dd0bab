#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_data.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace GameTesting {
namespace {

using namespace std::chrono_literals;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;
using State = Utils::UI::Window::State;

// The whole gameplay scene as the game builds it, over the advertising SDK and the desktop
// mediation, played only through presses on the screen: the frame loop is stepped with the
// physics step as its delta, and the pacing clock is moved by hand.
class PlayFlowTest : public SdkTesting::SdkTest {
 protected:
  static constexpr double kFrame = 0.02;
  // The scripted level run's seed: with it the strong player wins the first level's fights.
  static constexpr int kSeed = 20261228;
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;
  // An interstitial is due again this long after the last.
  static constexpr auto kInterstitialPeriod = 60s;

  PlayFlowTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    for (const char* folder : {"Cars", "Sounds", "Match", "Levels", "Level", "Maps", "Traps", "Player", "Hud", "Utils"}) {
      if (std::filesystem::exists(shipped / folder)) {
        std::filesystem::copy(shipped / folder, runResources / folder, std::filesystem::copy_options::recursive);
      }
    }
    // The headless stand-in closes a shown ad on the next hand-over, and a video watched to its end.
    Platform::DesktopSettings::SetForTests("mediation.headlessCloseSeconds", 0);
    Engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    // The rules start over on the test's clock.
    AdsConfig::ResetForNewProcess();
    CompleteWindow::ResetForNewProcess();
    MainWindow::ResetForNewProcess();
  }
  ~PlayFlowTest() override {
    CompleteWindow::ResetForNewProcess();
    MainWindow::ResetForNewProcess();
  }

  void StartGame() {
    WriteRemote(R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE",
                    "interstitial_freq_seconds": "60"})");
    WriteRules(R"({"interstitialPlacement": "Menu", "videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})");
    StartAds();
    ASSERT_TRUE(StepUntil([] { return Game::RemoteConfig::IsReady(); }));
    Game::Content::RegisterGamePrefabs();
    // Both drivers draw their shifts from the shared sequence: with a known seed and a strong
    // engine the player's car wins its fights.
    Engine::Random::InitState(kSeed);
    Game::Content::GameplayScene::Build(*Engine::SceneManager::GetActiveScene());
    level = Game::Level::LevelFacade::Instance();
    ASSERT_NE(level, nullptr);
    versus = level->VersusManager();
    player = level->Player();
  }

  void Frames(int count) { Step(count, kFrame); }
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    return StepUntil(done, static_cast<int>(seconds / kFrame));
  }

  // A press and release at the centre of what the object shows, through the event system; each
  // frame starts with the input's edges cleared, as the window's event pump does.
  // The control of that name inside the window (several windows have a "VideoButton").
  void Click(Utils::UI::Window& window, const char* objectName) {
    auto* object = FindUnder(window.GameObject().Transform(), objectName);
    ASSERT_NE(object, nullptr) << objectName;
    Click(*object);
  }
  static Engine::SceneObject* FindUnder(Engine::Transform& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      auto& child = parent.GetChild(i);
      if (child.GameObject().Name() == name) return &child.GameObject();
      if (auto* found = FindUnder(child, name)) return found;
    }
    return nullptr;
  }
  void Click(Engine::SceneObject& target) {
    auto* object = &target;
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name();
    const auto corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    Engine::Input::BeginFrame();
    Engine::Input::MoveMouse(centre);
    Engine::Input::PressMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
    Engine::Input::ReleaseMouse(0);
    Frames(1);
    Engine::Input::BeginFrame();
  }

  static bool Shown(Utils::UI::Window* window) { return window != nullptr && window->CurrentState() == State::Shown; }
  bool MenuShown() const { return Shown(MainWindow::Instance()); }
  bool NextFightInMenu(int opponent) const {
    return level->IsConfigReady() && level->CurrentOpponentIndex() == opponent && MenuShown();
  }
  bool ResultShown() const { return Shown(CompleteWindow::Instance()); }

  void StrongPlayer() {
    player->Upgrades().engine = 15;
    versus->playerCarFacade->upgrades.engine = 15;
  }

  static std::size_t InterstitialsAsked() { return MediationCalls("ShowInterstitial").size(); }

  // Match events as the analytics file holds them, in order.
  std::vector<std::string> MatchEventsInFile() const {
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::string> names;
    std::ifstream file(Engine::AppPaths::PersistentDataPath() / Platform::AnalyticsPlugin::kFileName);
    std::string line;
    while (std::getline(file, line)) {
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record.value("call", "") != "logEvent") continue;
      const auto& arguments = record["arguments"];
      if (arguments.empty() || !arguments[0].is_string()) continue;
      const std::string name = arguments[0];
      if (name == "level_start" || name == "level_completed" || name == "level_failed" || name == "video_for_continue") {
        names.push_back(name);
      }
    }
    return names;
  }

  // Plays a fight from the menu's PLAY to the result screen, the pacing clock moved past the
  // interstitial period meanwhile.
  void PlayToResult() {
    ASSERT_TRUE(MenuShown());
    StrongPlayer();
    Click(*MainWindow::Instance(), "PlayButton");
    ASSERT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay) << "PLAY starts the match";
    EXPECT_TRUE(MainWindow::Instance()->IsHidden());
    auto* booster = Engine::FindObjectOfType<Game::UI::BoosterWindow>(true);
    ASSERT_NE(booster, nullptr);
    EXPECT_FALSE(booster->IsHidden()) << "the in-fight windows come with the match";
    clock_.Advance(kInterstitialPeriod + 1s);
    // A won fight shows the tournament ladder first; its continue control leads on to the result.
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ResultShown() || Shown(ladder); }, 90.0));
    if (Shown(ladder)) {
      ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
      EXPECT_FALSE(ResultShown()) << "the result waits for the ladder";
      ++laddersClosed;
      Click(*ladder->goNext);
      ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0));
    }
    // The count-up is over and the normal button is there.
    Frames(20);
    EXPECT_FALSE(MenuShown()) << "the result screen is shown alone";
  }

  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};
  Game::Level::LevelFacade* level = nullptr;
  Game::Car::VersusManager* versus = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
  int laddersClosed = 0;
};

TEST_F(PlayFlowTest, TwoFightsFromTheMenuPaidPlainThenByVideoWithAnInterstitialOnlyWhereThePacingAllows) {
  StartGame();
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0))
      << "the menu comes with the first fight made ready";
  EXPECT_EQ(InterstitialsAsked(), 0u) << "the scene's first refresh asks for none";
  const std::int32_t startCash = player->Cash();

  // The first fight, taken with the plain reward.
  PlayToResult();
  auto* result = CompleteWindow::Instance();
  const Game::Car::RewardInfo first = result->reward;
  ASSERT_TRUE(first.isWon);
  ASSERT_GT(first.totalReward, 0);
  EXPECT_EQ(player->Cash(), startCash) << "nothing is paid before a button is pressed";
  EXPECT_FLOAT_EQ(result->normalButtonCanvasGroup->alpha, 1.0f);
  Click(*result, "NormalButton");
  EXPECT_EQ(player->Cash(), startCash + first.totalReward);
  EXPECT_TRUE(result->IsHidden());

  // The next opponent drives in, the level is restored and the menu comes back: the period has
  // passed, so the menu's refresh brings an interstitial, which the stand-in closes.
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(1); }, 15.0));
  EXPECT_EQ(InterstitialsAsked(), 1u);
  ASSERT_TRUE(FramesUntil([] { return !AdsConfig::IsInterstitialShowedNow(); }, 5.0));

  // The second fight, its reward multiplied by a watched video.
  PlayToResult();
  const Game::Car::RewardInfo second = result->reward;
  ASSERT_TRUE(second.isWon);
  // The factor advances before each result: 3 for the first of the run, 4 for this one.
  EXPECT_EQ(result->RewardMultiplier(), 4);
  const std::int32_t beforeVideo = player->Cash();
  Click(*result, "VideoButton");
  ASSERT_TRUE(FramesUntil([&] { return player->Cash() != beforeVideo; }, 5.0)) << "the video granted its reward";
  EXPECT_EQ(player->Cash(), beforeVideo + 4 * second.totalReward);
  EXPECT_EQ(versus->Analytics().continueAdsWatched, 1);

  // The period has passed again, but a watched video skips the next interstitial.
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(2); }, 15.0));
  Frames(10);
  EXPECT_EQ(InterstitialsAsked(), 1u);
  EXPECT_EQ(MediationCalls("ShowRewardedVideo").size(), 1u);

  // The wallet as the preference file keeps it, read back from the file.
  const std::int32_t finalCash = startCash + first.totalReward + 4 * second.totalReward;
  EXPECT_EQ(player->Cash(), finalCash);
  const auto file = Engine::Prefs::File();
  Engine::Prefs::Reset();
  Engine::Prefs::Open(file);
  const auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->cash, finalCash);

  EXPECT_EQ(MatchEventsInFile(), (std::vector<std::string>{"level_start", "level_completed", "level_start",
                                                           "level_completed", "video_for_continue"}));
  EXPECT_EQ(laddersClosed, 2) << "both won fights went through the ladder";
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

// From the main menu through the bottom bar to the shop and back, and to the car selection and back
// through its own close button, the top bar's counters following the wallet all along.
TEST_F(PlayFlowTest, TheBottomBarLeadsToTheShopAndTheCarSelectionAndBackWithTheCountersFollowingTheWallet) {
  using Game::Screens::BottomView;
  using Game::Screens::TopBarWindow;
  // A returning player: the first run after installation keeps the bottom bar away until a fight.
  UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 1);
  Bootstrap::ResetSessionCounter();
  StartGame();
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0));
  auto* top = TopBarWindow::Instance();
  auto* bottom = BottomView::Instance();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Shown(top) && Shown(bottom); }, 10.0)) << "both bars come with the menu";
  const auto counters = [&] { return std::pair{top->CashText()->GetText(), top->GemsText()->GetText()}; };
  const auto wallet = [&] { return std::pair{TopBarWindow::CashText(player->Cash()), TopBarWindow::GemsText(player->Gems())}; };
  EXPECT_EQ(counters(), wallet());
  player->AddCash(250);
  player->AddGems(7);
  EXPECT_EQ(counters(), wallet()) << "the counters follow the wallet at once";

  auto* shop = Game::Shop::ShopWindow::Instance();
  ASSERT_NE(shop, nullptr);
  Click(*bottom, "ShopButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(shop) && MainWindow::Instance()->IsHidden(); }, 5.0));
  EXPECT_TRUE(Shown(top) && Shown(bottom)) << "the bars stay over the shop";
  EXPECT_FALSE(bottom->shop->IsInteractable()) << "the open screen's own button is off";
  player->AddCash(-100);
  EXPECT_EQ(counters(), wallet());
  Click(*bottom, "HomeButton");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && shop->IsHidden(); }, 5.0));
  EXPECT_TRUE(bottom->shop->IsInteractable());

  auto* cars = Game::Screens::SelectCarWindow::Instance();
  ASSERT_NE(cars, nullptr);
  Click(*bottom, "GarageButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(cars) && MainWindow::Instance()->IsHidden(); }, 5.0));
  ASSERT_TRUE(FramesUntil([&] { return bottom->IsHidden(); }, 5.0)) << "the car selection takes the whole screen";
  Click(*cars, "Close");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && cars->IsHidden() && Shown(bottom); }, 5.0));
  player->AddGems(3);
  EXPECT_EQ(counters(), wallet());
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
