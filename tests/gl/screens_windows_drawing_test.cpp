// The stage and tournament windows and the menu's gift as the gameplay scene builds them, each shown over the road in a
// portrait window (the 1080x1920 reference at half size) through the main canvas's scaler, and
// probed: the panel drawn, its texts present, its buttons where the layout puts them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/gift_window.h"
#include "game/content/stage_windows.h"
#include "game/content/tournament_windows.h"
#include "game/content/ui_palette.h"
#include "game/duel/hud/give_instant_boosts_window.h"
#include "game/screens/stage/stage_completed_window.h"
#include "game/screens/tournament/championship_chest_window.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "game/screens/tournament/rate_me_window.h"
#include "game/screens/tournament/stage_progress_window.h"
#include "engine/storage/prefs.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;

constexpr Color kSky{0.55f, 0.72f, 0.90f, 1.0f};
constexpr Color kRoad{0.42f, 0.42f, 0.44f, 1.0f};

struct WindowCase {
  const char* name;
  // The window's object under the canvas.
  const char* object;
  // Puts the window's logic in the state the picture shows, then shows it.
  std::function<void(SceneObject& window)> show;
  // Buttons (paths under the window) and the colour of their faces.
  std::vector<std::pair<const char*, Color>> buttons;
  // Labels (paths under the window) that must show letters.
  std::vector<const char*> texts;
  // The window's panel.
  const char* panel = "Panel";
};

const std::vector<std::string> kOpponents{"Rusty", "<b>Bolt</b>", "Grip", "Torque", "Axle"};

const WindowCase kCases[] = {
    {"StageCompleted", "StageCompletedWindow",
     [](SceneObject& window) {
       auto& logic = Logic<Game::Screens::StageCompletedWindow>(window);
       logic.ShowStageCompleted();
     },
     {{"Panel/NormalUnlock/NextButton", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Description", "Panel/NormalUnlock/NextButton/Label"}},
    {"StageCompletedBossForVideo", "StageCompletedWindow",
     [](SceneObject& window) {
       // The boss branch's view as the window leaves it for a car offered for a video.
       auto& logic = Logic<Game::Screens::StageCompletedWindow>(window);
       logic.Show();
       logic.descText->SetText(logic.newCarToUnlockLocaleKey);
       logic.unlockCarByAdObject->SetActive(true);
       logic.normalUnlockObject->SetActive(false);
       logic.bossTag->SetActive(true);
     },
     {{"Panel/UnlockCarByAd/VideoButton", Palette::kSecondaryButton}},
     {"Panel/Title", "Panel/Description", "Panel/UnlockCarByAd/VideoButton/Label",
      "Panel/UnlockCarByAd/NoThanksButton/Label", "Panel/PictureFrame/BossTag/Text"}},
    {"StageProgress", "StageProgressWindow",
     [](SceneObject& window) {
       auto& logic = Logic<Game::Screens::StageProgressWindow>(window);
       Game::Screens::FillStarRow({true, true, false, false, false}, false, logic.levelStars.stars);
       logic.Show();
     },
     {},
     {},
     "Strip"},
    {"NextFightBanner", "StageProgressWindow",
     [](SceneObject& window) {
       // Between two fights: the row hidden over the result, the banner with its button out.
       auto& logic = Logic<Game::Screens::StageProgressWindow>(window);
       logic.Show();
       logic.levelStars.ShowLevelStars(false);
       logic.nextFight.Show();
       logic.nextFight.Step(logic.nextFight.activeButtonDuration);
       // On screen now, so that its labels take their texts before the language's are put in.
       logic.Refresh();
     },
     {{"NextFight/ContinueButton", Palette::kPrimaryButton}},
     {"NextFight/Text", "NextFight/ContinueButton/Label"},
     "NextFight"},
    {"LeaderBoards", "LeaderBoardsWindow",
     [](SceneObject& window) {
       auto& logic = Logic<Game::Screens::LeaderBoardsWindow>(window);
       logic.ladder.Build(kOpponents, 2, "Player<i>One</i>");
       logic.Show();
     },
     {{"Panel/GoNext", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Cards/Card0/Nickname", "Panel/Cards/Card3/Nickname", "Panel/SpecialArenaBar/Caption"}},
    {"Championship", "ChampionshipWindow",
     [](SceneObject& window) {
       auto& logic = Logic<Game::Screens::ChampionshipWindow>(window);
       int filler = 0;
       logic.board.Activate(false, {"Rusty", "Grip", "Axle"}, "Player", [&filler] { return "Rival" + std::to_string(++filler); });
       logic.Show();
     },
     {{"Panel/OkButton", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Bracket/Place0/Nickname", "Panel/Bracket/Place7/Nickname"}},
    {"ChampionshipFinalWon", "ChampionshipWindow",
     [](SceneObject& window) {
       // The table played to its final and won: the winner in the win view, beside the cup.
       auto& logic = Logic<Game::Screens::ChampionshipWindow>(window);
       // The bracket alone: its chest stays closed in this picture.
       logic.board.playerReachedTopAnimationStarted = [](float) {};
       logic.board.playerReachedTop = [] {};
       int filler = 0;
       const auto names = [&filler] { return "Rival" + std::to_string(++filler); };
       logic.board.Activate(false, {"Rusty", "Grip", "Axle"}, "Player<i>One</i>", names);
       for (int won = 0; won < 3; ++won) {
         logic.board.PlayerWonMatch();
         logic.board.Activate(won == 2, {"Rusty", "Grip", "Axle"}, "Player<i>One</i>", names);
       }
       logic.board.RewardCollected();
       logic.Show();
     },
     {{"Panel/OkButton", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Bracket/WinView/Nickname"}},
    {"ChampionshipChest", "ChampionshipChestWindow",
     [](SceneObject& window) {
       auto& logic = Logic<Game::Screens::ChampionshipChestWindow>(window);
       logic.chest.engineUpgradePrice = [] { return 100; };
       logic.chest.canUseBoosts = [] { return false; };
       logic.Show();
       logic.chest.Opened();
       logic.chest.PlayerTappedForReward();
     },
     {{"Panel/Collect", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Reward0/Text"}},
    {"Gift", "GiveInstantBoostsWindow",
     [](SceneObject& window) {
       // Without a framework its creation stops at the remote configuration: set up by hand.
       auto& logic = Logic<Game::UI::GiveInstantBoostsWindow>(window);
       logic.Initialize();
       logic.Show();
     },
     {{"Panel/GetCanvas", Palette::kPrimaryButton}},
     {"Panel/Title", "Panel/Amount", "Panel/GetCanvas/Label"}},
    {"RateMe", "RateMePopUp", [](SceneObject& window) { Logic<Game::Screens::RateMeWindow>(window).Show(); },
     {{"Panel/Later", Palette::kSecondaryButton}, {"Panel/Close", Palette::kWarning}},
     {"Panel/Title", "Panel/Text", "Panel/Later/Label"}},
};

// The shipped texts of one language, by key.
nlohmann::json ShippedTexts(const std::string& language) {
  std::ifstream file(std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources/Core/config.json");
  const auto config = nlohmann::json::parse(file);
  return config["localization"]["languageTranslationsCollection"][language];
}

// English, the longest texts (German) and the script furthest from Latin (Chinese).
const std::string kLanguages[] = {"english", "german", "chinesesimplified"};

class ScreensWindowsDrawingTest : public GlTest, public ::testing::WithParamInterface<std::tuple<WindowCase, std::string>> {
 protected:
  Window::Settings WindowSettings() const override { return {"screens windows", 540, 960, false}; }

  // The bracket saves its table: in a store of the test's own.
  ScreensWindowsDrawingTest() { Prefs::Open(folder_ / "preferences.sqlite"); }
  ~ScreensWindowsDrawingTest() override {
    world_.Shutdown();
    Prefs::Reset();
  }

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    canvas_ = &MakeMainCanvasRoot();
    // The scene behind: sky over road, as the gameplay camera films it.
    AddSkyAndRoad(*canvas_, kSky, kRoad);
    Game::Content::AddStageWindows(*canvas_);
    Game::Content::AddTournamentWindows(*canvas_);
    Game::Content::AddGiftWindow(*canvas_);
    canvas_->SetActive(true);
    world_.StepFrame(0.02);
  }

  const WindowCase& Shown() const { return std::get<0>(GetParam()); }

  // Shows the case's window with the language's texts. Without a localization service running, a
  // localized label shows its key: each key on screen is replaced by its shipped text.
  SceneObject& ShowWindow() {
    auto* found = canvas_->Transform().Find(Shown().object);
    EXPECT_NE(found, nullptr) << Shown().object;
    SceneObject& window = found->GameObject();
    Shown().show(window);
    world_.StepFrame(0.02);
    const auto texts = ShippedTexts(std::get<1>(GetParam()));
    for (auto* text : window.GetComponentsInChildren<Text>(true)) {
      if (auto entry = texts.find(text->GetText()); entry != texts.end()) text->SetText(entry->get<std::string>());
    }
    return window;
  }


  TempFolder folder_;
  SceneObject* canvas_ = nullptr;
};

TEST_P(ScreensWindowsDrawingTest, TheWindowShowsItsPanelTextsAndButtonsInsideTheScreen) {
  const WindowCase& shown = Shown();
  SceneObject& window = ShowWindow();
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Rect screen = frame.Whole();
  const auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  // White and muted letters, and gold ones.
  const auto lettered = [](Color c) { return (c.r > 0.6f && c.g > 0.65f && c.b > 0.75f) || (c.r > 0.9f && c.g > 0.6f && c.b < 0.3f); };
  const auto area = [&](const Rect& rect) { return frame.Count(rect, [](Color) { return true; }); };

  auto* panel = Under(window, shown.panel);
  ASSERT_NE(panel, nullptr);
  const Rect box = ScreenRectOf(*panel);
  EXPECT_GE(box.x, 0.0f) << "the panel inside the screen";
  EXPECT_LE(box.XMax(), screen.width);
  EXPECT_GE(box.y, 0.0f);
  EXPECT_LE(box.YMax(), screen.height);
  const Rect margin{box.x + box.width * 0.02f, box.y + box.height * 0.4f, 4.0f, box.height * 0.2f};
  EXPECT_GT(frame.Count(margin, [](Color c) { return Frame::Near(c, Palette::kPanel, 0.1f) || Frame::Near(c, Palette::kPanelBorder, 0.1f); }),
            area(margin) / 2)
      << "the panel's face along its left edge";

  for (const auto& [path, colour] : shown.buttons) {
    auto* button = Under(window, path);
    ASSERT_NE(button, nullptr) << path;
    const Rect face = ScreenRectOf(*button);
    EXPECT_GE(face.x, box.x) << path << " inside the panel";
    EXPECT_LE(face.XMax(), box.XMax()) << path;
    EXPECT_GE(face.y, box.y) << path;
    EXPECT_LE(face.YMax(), box.YMax()) << path;
    EXPECT_GT(frame.CountNear(face, colour, 0.05f), area(face) / 3) << path << " face in its colour";
    // A two-character label on a wide button is all the white a face may hold.
    EXPECT_GT(frame.Count(face, white), area(face) / 100) << path << " label or icon on it";
  }
  for (const char* path : shown.texts) {
    auto* label = Under(window, path);
    ASSERT_NE(label, nullptr) << path;
    EXPECT_TRUE(label->ActiveInHierarchy()) << path;
    EXPECT_GT(frame.Count(ScreenRectOf(*label), lettered), 40) << path << " shows letters";
  }
}

TEST_P(ScreensWindowsDrawingTest, ItsTextsAndButtonsDoNotOverlap) {
  const WindowCase& shown = Shown();
  SceneObject& window = ShowWindow();
  StepAndCapture();
  std::vector<std::string> paths(shown.texts.begin(), shown.texts.end());
  for (const auto& [path, colour] : shown.buttons) paths.emplace_back(path);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (std::size_t j = i + 1; j < paths.size(); ++j) {
      // A button's own label lies on it.
      if (paths[i].starts_with(paths[j] + "/") || paths[j].starts_with(paths[i] + "/")) continue;
      const Rect a = ScreenRectOf(*Under(window, paths[i].c_str()));
      const Rect b = ScreenRectOf(*Under(window, paths[j].c_str()));
      const bool apart = a.XMax() <= b.x || b.XMax() <= a.x || a.YMax() <= b.y || b.YMax() <= a.y;
      EXPECT_TRUE(apart) << paths[i] << " and " << paths[j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensWindowsDrawingTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kLanguages)),
                         [](const ::testing::TestParamInfo<std::tuple<WindowCase, std::string>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace Engine::Testing
