// The game in its window, played with the mouse from the main menu through its fights, results
// and ads, the pictures of each probed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "game/content/ui_palette.h"
#include "engine/ui/canvas_group.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "tests/gl/game_window_fixture.h"

namespace GameTesting {
namespace {

using Engine::Color;
using Engine::Testing::Frame;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;
using Overlay = Platform::MediationAdModalOverlay;
using namespace std::chrono_literals;
namespace Palette = Game::Content::Palette;

// Plays the game in a real window with mouse clicks and checks the ads it shows on the way. SetUp
// opens the window, starts the game with both ad configurations and returns once the menu is up,
// so a test begins at PLAY. PlayToResult then carries a test from the menu through one won fight
// to the result screen, and needs the menu showing when it is called. What is on screen is judged
// by counting pixels near known colours, and the outcome by the ad service's state, the player's
// cash and the events in the analytics file.
class AdsPathTest : public GameWindowTest {
 protected:
  // Both configurations set the interstitial period to 60 seconds; the clock jump in PlayToResult
  // has to stay above it.
  static constexpr const char* kRemote = R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE",
      "interstitial_freq_seconds": "60", "SHOW_BANNER": "TRUE", "banners_first_session": "TRUE"})";
  static constexpr const char* kRules = R"({"interstitialPlacement": "Menu", "showBanner": true,
      "showInterstitial": true, "timeBetweenInterstitial": 60, "showInterstitialsOnFirstSession": true,
      "showBannerOnFirstSession": true, "videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})";

  void SetUp() override {
    OpenWindow();
    // A fatal assertion inside a helper only returns from that helper, so the failure is looked
    // for here. Without this the game would be started with no window behind it.
    if (IsSkipped() || HasFatalFailure()) return;
    StartGame(kRemote, kRules);
    if (HasFatalFailure()) return;
    level = Game::Level::LevelFacade::Instance();
    ASSERT_NE(level, nullptr);
    versus = level->VersusManager();
    ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && Shown(MainWindow::Instance()); }, 15.0))
        << "the menu comes with the first fight made ready";
  }

  // True for an interstitial and for a rewarded video alike; the tests tell the two apart by the
  // panel colour in the picture.
  static bool FullscreenAd() {
    return Platform::DesktopMediationSdk::Instance().OnScreen() != Platform::DesktopMediationSdk::Fullscreen::None;
  }
  bool MenuShown() const { return Shown(MainWindow::Instance()); }
  bool ResultShown() const { return Shown(CompleteWindow::Instance()); }

  // Pixels drawn in the colour, within the area; the ads are buttons, tinted under the mouse.
  static int Near(const Frame& frame, const Engine::Rect& area, Color colour, float tolerance = 0.08f) {
    // A smaller tolerance counts fewer pixels. The checks that expect little or no banner pass
    // 0.03, so that merely similar colours in the scene are not taken for it.
    return frame.CountNear(area, colour, tolerance);
  }
  // Screen rectangles have their origin at the bottom left, so y = 0 is the lowest row. In a
  // window 400 wide, a height of 8 gives 3200 pixels, and the banner check then wants more than
  // 2560 of them.
  Engine::Rect BottomStrip(float height) const { return {0, 0, static_cast<float>(window_->Width()), height}; }
  static int Area(const Engine::Rect& rect) { return static_cast<int>(rect.width * rect.height); }
  static int Lettered(const Frame& frame, const Engine::Rect& rect) {
    // Counts near-white pixels, which stand for letters on a coloured face. Letters are thin, so
    // the callers ask only for a small share of the area or a fixed count.
    return frame.Count(rect, [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; });
  }
  // The part of the overlay's full-screen ad of that name, while one is up.
  Engine::SceneObject* AdPart(const char* name) const {
    // An inactive root counts as no ad. The result is null then, and also when the ad is up but
    // has no such part, so callers assert on it before clicking.
    auto* root = mediationOverlay_->FullscreenRoot();
    return root != nullptr && root->ActiveInHierarchy() ? FindUnder(root->Transform(), name) : nullptr;
  }

  // From the menu's PLAY through a won fight, with the desktop banner at the bottom while it plays,
  // and the ladder's continue control, to the result screen with its buttons faded in. The pacing
  // clock passes the interstitial period meanwhile.
  void PlayToResult(const char* fightPicture) {
    ASSERT_TRUE(MenuShown());
    // The engine level goes both into the player's upgrades and into the car the match already
    // holds. The steps below need a win, because the ladder is expected before the result screen.
    level->Player()->Upgrades().engine = 15;
    versus->playerCarFacade->upgrades.engine = 15;
    Click(*MainWindow::Instance(), "PlayButton");
    ASSERT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay) << "PLAY starts the match";
    // One jump of 61 seconds passes the 60 second period without playing that many frames.
    clock_.Advance(61s);
    ASSERT_TRUE(FramesUntil([] { return Platform::DesktopMediationSdk::Instance().BannerOnScreen(); }, 10.0))
        << "the match asks for the banner";
    Frames(100);
    if (fightPicture != nullptr) {
      const Frame fight = Capture(fightPicture);
      ASSERT_TRUE(fight.image);
      const Engine::Rect strip = BottomStrip(8.0f);
      EXPECT_GT(Near(fight, strip, Overlay::kBannerColor), Area(strip) * 8 / 10) << "the banner across the bottom";
      // The upper half of the picture, where fewer than one pixel in 200 may be banner coloured:
      // for 120000 pixels, under 600.
      const Engine::Rect upper{0, fight.Height() / 2.0f, static_cast<float>(fight.Width()), fight.Height() / 2.0f};
      EXPECT_LT(Near(fight, upper, Overlay::kBannerColor, 0.03f), Area(upper) / 200) << "and not over the fight";
      // A band from 30% to 80% of the height. Road pixels are those of middling brightness with
      // red and green nearly equal; blue is not looked at.
      const Engine::Rect road{0, fight.Height() * 0.3f, static_cast<float>(fight.Width()), fight.Height() * 0.5f};
      EXPECT_GT(fight.Count(road, [](Color c) { return std::abs(c.r - c.g) < 0.06f && c.r > 0.12f && c.r < 0.6f; }),
                Area(road) / 10)
          << "the road between the cars above it";
    }
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_NE(ladder, nullptr);
    // Waiting for either window ends the wait as soon as a lost fight reaches the result screen,
    // and the next assertion then names the cause instead of a timeout.
    ASSERT_TRUE(FramesUntil([&] { return ResultShown() || Shown(ladder); }, 90.0));
    ASSERT_TRUE(Shown(ladder)) << "a won fight shows the ladder first";
    ASSERT_TRUE(FramesUntil([] { return !Platform::DesktopMediationSdk::Instance().BannerOnScreen(); }, 5.0))
        << "the banner goes with the fight";
    // The continue control can become active later than the ladder itself, so it gets a wait of
    // its own before the click.
    ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
    Click(*ladder->goNext);
    ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0));
    // The result's buttons fade in; the callers click and photograph them, so this waits for full
    // opacity.
    ASSERT_TRUE(FramesUntil([] { return CompleteWindow::Instance()->normalButtonCanvasGroup->alpha >= 1.0f; }, 10.0));
    Frames(5);
  }

  // The ad events of the run's analytics file as (name, ad_type or ad_location), in order.
  static std::vector<std::pair<std::string, std::string>> AdEventsInFile() {
    // Writes out events still buffered, which the read below would otherwise miss.
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream file(Engine::AppPaths::PersistentDataPath() / Platform::AnalyticsPlugin::kFileName);
    for (std::string line; std::getline(file, line);) {
      // With exceptions turned off, a line that is not JSON gives a discarded value, which the
      // next line skips.
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record.value("call", "") != "logEvent") continue;
      const std::string name = record["arguments"].at(0).get<std::string>();
      if (name != "ad" && name != "ad_video") continue;
      std::string detail;
      for (const auto& parameter : record.value("parameters", nlohmann::json::array())) {
        // An "ad" event is described by its ad_type and an "ad_video" event by its ad_location. An
        // event without that parameter is still listed, with an empty detail.
        if (parameter.value("name", "") == (name == "ad" ? "ad_type" : "ad_location")) detail = parameter.value("value", "");
      }
      out.emplace_back(name, detail);
    }
    return out;
  }

  // Both pointers are borrowed from the running game: set in SetUp and never deleted here.
  Game::Level::LevelFacade* level = nullptr;
  Game::Car::VersusManager* versus = nullptr;
};

TEST_F(AdsPathTest, TheMenuIsDrawnAndItsPlayButtonClickedWithTheMouseStartsTheFight) {
  Frames(30);
  const Frame menu = Capture("menu");
  ASSERT_TRUE(menu.image);
  auto* play = FindUnder(MainWindow::Instance()->GameObject().Transform(), "PlayButton");
  ASSERT_NE(play, nullptr);
  const Engine::Rect face = OnScreen(*play);
  // A third of the face is enough, since the label covers part of it: a face of 300 by 90 needs
  // more than 9000 pixels.
  EXPECT_GT(menu.CountNear(face, Palette::kPrimaryButton, 0.08f), static_cast<int>(face.width * face.height / 3))
      << "PLAY in the primary colour";
  Click(*play);
  EXPECT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay) << "the click started the match";
  EXPECT_TRUE(MainWindow::Instance()->IsHidden());
}

}  // namespace
}  // namespace GameTesting

namespace GameTesting {
namespace {

// Two fights from the menu with the mouse: the first paid plain and followed by the interstitial,
// closed with its close button; the second's reward multiplied by the rewarded video, closed early
// once (no reward) and then watched to its end.
TEST_F(AdsPathTest, TwoFightsWithTheBannerAnInterstitialBetweenThemAndAVideoClosedEarlyThenWatched) {
  auto* player = level->Player();
  // Later cash checks are relative to this or to a later reading, so the profile's starting sum
  // does not matter.
  const std::int32_t startCash = player->Cash();

  PlayToResult("fight-with-banner");
  auto* result = CompleteWindow::Instance();
  // A copy, so the first fight's figures stay at hand after the result screen has moved on.
  const Game::Car::RewardInfo first = result->reward;
  ASSERT_TRUE(first.isWon);
  const Frame shown = Capture("result");
  ASSERT_TRUE(shown.image);
  EXPECT_EQ(Near(shown, BottomStrip(8.0f), Overlay::kBannerColor, 0.03f), 0) << "no banner after the fight";
  auto* normal = FindUnder(result->GameObject().Transform(), "NormalButton");
  auto* video = FindUnder(result->GameObject().Transform(), "VideoButton");
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(video, nullptr);
  const Engine::Rect screen = shown.Whole();
  for (auto* button : {normal, video}) {
    const Engine::Rect face = OnScreen(*button);
    EXPECT_TRUE(face.x >= 0 && face.y >= 0 && face.XMax() <= screen.width && face.YMax() <= screen.height)
        << button->Name() << " inside the screen";
    EXPECT_GT(Lettered(shown, face), Area(face) / 100) << button->Name() << " has its label";
  }
  EXPECT_GT(Near(shown, OnScreen(*video), Palette::kPrimaryButton, 0.1f), Area(OnScreen(*video)) / 3)
      << "the video offer in the primary colour";

  Click(*normal);
  // Read straight after the click with no wait, so the reward has to be paid by the click itself.
  EXPECT_EQ(player->Cash(), startCash + first.totalReward) << "the plain reward";
  // The next opponent drives in and the menu's refresh brings the interstitial: the period passed.
  ASSERT_TRUE(FramesUntil([] { return FullscreenAd(); }, 20.0))
      << "the interstitial comes with the menu";
  Frames(2);
  const Frame interstitial = Capture("interstitial");
  ASSERT_TRUE(interstitial.image);
  EXPECT_GT(Near(interstitial, interstitial.Whole(), Overlay::kInterstitialColor), Area(interstitial.Whole()) / 10)
      << "its panel";
  EXPECT_GT(Lettered(interstitial, interstitial.Whole()), 200) << "its title";
  auto* close = AdPart(Overlay::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  EXPECT_GT(Near(interstitial, OnScreen(*close), Overlay::kCloseColor), Area(OnScreen(*close)) / 3) << "its close button";
  Click(*close);
  ASSERT_TRUE(FramesUntil([] { return !AdsConfig::IsInterstitialShowedNow(); }, 5.0));
  // The opponent index goes up by one for each fight finished here: 1 after this one, 2 at the end
  // of the test.
  ASSERT_TRUE(FramesUntil([this] { return MenuShown() && level->CurrentOpponentIndex() == 1; }, 15.0));
  EXPECT_EQ(player->Cash(), startCash + first.totalReward) << "the interstitial pays nothing";

  // No picture is asked for, so the drawing checks are skipped, but the banner must still come and
  // go.
  PlayToResult(nullptr);
  const Game::Car::RewardInfo second = result->reward;
  ASSERT_TRUE(second.isWon);
  const std::int32_t beforeVideo = player->Cash();
  const int factor = result->RewardMultiplier();
  // A factor of 1 would make the multiplied reward equal to the plain one, and the last cash check
  // would prove nothing.
  ASSERT_GT(factor, 1);

  // Closed at once: the video ends without its reward and the result screen comes back.
  Click(*video);
  ASSERT_TRUE(FramesUntil([] { return FullscreenAd(); }, 5.0));
  Frames(2);
  const Frame rewarded = Capture("rewarded-video");
  ASSERT_TRUE(rewarded.image);
  EXPECT_GT(Near(rewarded, rewarded.Whole(), Overlay::kRewardedColor), Area(rewarded.Whole()) / 10) << "its panel";
  EXPECT_GT(Lettered(rewarded, rewarded.Whole()), 200) << "its title and countdown";
  close = AdPart(Overlay::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  Click(*close);
  ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0)) << "back on the result screen";
  // Gives a reward that arrives late the time to show up before the cash is compared.
  Frames(20);
  EXPECT_EQ(player->Cash(), beforeVideo) << "an early close pays nothing";

  // A while later, watched to its end, then closed: the rules take a second video only after a
  // pause after the last.
  Frames(static_cast<int>(3.0 / kFrame));
  ASSERT_TRUE(FramesUntil([] { return Platform::DesktopMediationSdk::Instance().IsRewardedVideoAvailable(); }, 5.0));
  Click(*video);
  ASSERT_TRUE(FramesUntil([] { return FullscreenAd(); }, 5.0));
  // Half a second past the video's length, so the close below comes after its end and earns the
  // reward.
  Frames(static_cast<int>((kRewardedSeconds + 0.5) / kFrame));
  close = AdPart(Overlay::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  Click(*close);
  // Waits for any change rather than the right sum, so a wrong payment fails on the next line with
  // both numbers shown.
  ASSERT_TRUE(FramesUntil([&] { return player->Cash() != beforeVideo; }, 5.0)) << "the watched video pays";
  // The multiplied reward replaces the plain one: with a factor of 3 and a reward of 200 the cash
  // rises by 600, not 800.
  EXPECT_EQ(player->Cash(), beforeVideo + factor * second.totalReward);
  ASSERT_TRUE(FramesUntil([this] { return MenuShown() && level->CurrentOpponentIndex() == 2; }, 15.0)) << "back on the menu";
  // Two videos were opened, but only the one watched to its end counts.
  EXPECT_EQ(versus->Analytics().continueAdsWatched, 1);

  // The order matters and the list is exact. Each video gives an "ad" and an "ad_video" event, the
  // one closed early included, while the banners add nothing.
  EXPECT_EQ(AdEventsInFile(), (std::vector<std::pair<std::string, std::string>>{
                                  {"ad", "interstitial"}, {"ad", "rewarded"}, {"ad_video", "Multiply"},
                                  {"ad", "rewarded"}, {"ad_video", "Multiply"}}));
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
