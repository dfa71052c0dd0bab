// The screens of the running game reached with the mouse from the menu's bars and buttons, each
// picture probed: the panel on the screen, the buttons in their colours, the texts drawn, nothing
// cut off by the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/content/ui_palette.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/startup/bootstrap.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "game/screens/top_bar/bottom_view.h"
#include "platform/desktop/desktop_settings.h"
#include "sdk/ads/utils/connectivity_probe.h"
#include "tests/gl/game_window_fixture.h"
#include "tests/peers/http_peer.h"

namespace GameTesting {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Testing::Frame;
namespace Palette = Game::Content::Palette;

class ScreensPicturesTest;

struct ScreenCase {
  const char* name;
  // Clicks from the menu to the screen; the window object shown at the end.
  std::function<void(ScreensPicturesTest&)> reach;
  const char* window;
  // Controls under the window's panel, with the colour of their faces.
  std::vector<std::pair<const char*, Color>> buttons;
  // Texts under the window's panel that must show letters.
  std::vector<const char*> texts;
  // The panel probed, under the window.
  const char* panel = "Panel";
};

bool Lettered(Color c) {
  // White and muted letters, and gold ones.
  return (c.r > 0.6f && c.g > 0.65f && c.b > 0.75f) || (c.r > 0.9f && c.g > 0.6f && c.b < 0.3f);
}

class ScreensPicturesTest : public GameWindowTest, public ::testing::WithParamInterface<ScreenCase> {
 public:
  // A returning player with the debug panel switched on, and a shop that finds the network.
  ScreensPicturesTest() {
    peer_.Reply("GET", "/online", TestPeers::HttpReply::Text("ok"));
    Platform::DesktopSettings::SetForTests(std::string(Tallwick::Zestplay::Utils::kConnectivityProbeSetting), peer_.Url("/online"));
  }

  void SetUp() override {
    OpenWindow();
    if (IsSkipped() || HasFatalFailure()) return;
    // The first run after installation keeps the bottom bar away until a fight.
    UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 1);
    Bootstrap::ResetSessionCounter();
    SeedProfile();
    StartGame(R"({"GAME_DEBUG": "TRUE"})", R"({"interstitialPlacement": "Menu", "videoAdsConfigs": []})");
    if (HasFatalFailure()) return;
    level = Game::Level::LevelFacade::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(FramesUntil([this] {
      return level->IsConfigReady() && Shown(Game::Screens::MainWindow::Instance()) && Shown(Game::Screens::BottomView::Instance());
    }, 15.0)) << "the menu and its bars";
  }

  virtual void SeedProfile() {}

  void ClickBottomBar(const char* button) { Click(*Game::Screens::BottomView::Instance(), button); }
  void ClickIn(const char* window, const char* control) {
    auto* root = Engine::SceneObject::Find(window);
    ASSERT_NE(root, nullptr) << window;
    auto* object = FindUnder(root->Transform(), control);
    ASSERT_NE(object, nullptr) << window << "/" << control;
    Click(*object);
  }
  // Frames until the window object is active and its transition is over.
  void Settle(const char* window) {
    ASSERT_TRUE(FramesUntil([window] {
      auto* root = Engine::SceneObject::Find(window);
      auto* shown = root ? root->GetComponent<Utils::UI::Window>() : nullptr;
      return shown != nullptr && Shown(shown);
    }, 10.0)) << window << " is shown";
    Frames(30);
  }

  // The window's picture: its panel inside the screen and drawn, its buttons in their colours with
  // their labels, its texts showing letters, and no text cut by the screen's edges.
  void ExpectLaidOut(const ScreenCase& shown) {
    const Frame frame = Capture(shown.name);
    ASSERT_TRUE(frame.image);
    const Rect screen = frame.Whole();
    const auto inside = [&](const Rect& box) {
      return box.x >= -0.5f && box.y >= -0.5f && box.XMax() <= screen.width + 0.5f && box.YMax() <= screen.height + 0.5f;
    };
    const auto area = [](const Rect& box) { return static_cast<int>(box.width * box.height); };

    auto* root = Engine::SceneObject::Find(shown.window);
    ASSERT_NE(root, nullptr);
    auto* panel = FindUnder(root->Transform(), shown.panel);
    ASSERT_NE(panel, nullptr);
    const Rect box = OnScreen(*panel);
    EXPECT_TRUE(inside(box)) << "the panel inside the screen: " << box.x << ", " << box.y << ", " << box.width << " by " << box.height;
    const Rect edge{box.x + 3.0f, box.y + box.height * 0.4f, 4.0f, box.height * 0.2f};
    EXPECT_GT(frame.Count(edge, [](Color c) { return Frame::Near(c, Palette::kPanel, 0.1f) || Frame::Near(c, Palette::kPanelBorder, 0.1f); }),
              area(edge) / 2)
        << "the panel's face along its left edge";

    for (const auto& [path, colour] : shown.buttons) {
      auto* found = panel->Transform().Find(path);
      ASSERT_NE(found, nullptr) << path;
      const Rect face = OnScreen(found->GameObject());
      EXPECT_TRUE(inside(face)) << path << " inside the screen";
      EXPECT_GT(frame.CountNear(face, colour, 0.08f), area(face) / 6) << path << " in its colour";
      EXPECT_GT(frame.Count(face, [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }), area(face) / 100)
          << path << " has its label or icon";
    }
    for (const char* path : shown.texts) {
      auto* found = panel->Transform().Find(path);
      ASSERT_NE(found, nullptr) << path;
      EXPECT_GT(frame.Count(OnScreen(found->GameObject()), Lettered), 40) << path << " shows letters";
    }
    // Nothing the window shows reaches past the screen's edges; a scrolling list shows only what its
    // page lets through.
    for (auto* text : root->GetComponentsInChildren<Engine::Text>()) {
      if (!text->GameObject().ActiveInHierarchy() || text->GetText().empty()) continue;
      Rect line = OnScreen(text->GameObject());
      for (auto* at = text->Transform().Parent(); at != nullptr; at = at->Parent()) {
        if (at->GameObject().GetComponent<Engine::RectMask2D>() == nullptr) continue;
        const Rect page = OnScreen(at->GameObject());
        const float x0 = std::max(line.x, page.x), y0 = std::max(line.y, page.y);
        const float x1 = std::min(line.XMax(), page.XMax()), y1 = std::min(line.YMax(), page.YMax());
        line = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      if (line.width <= 0.0f || line.height <= 0.0f) continue;
      if (line.XMax() < 0 || line.x > screen.width || line.YMax() < 0 || line.y > screen.height) continue;
      EXPECT_TRUE(inside(line)) << text->GameObject().Name() << " (\"" << text->GetText() << "\") is cut by the screen's edge";
    }
    EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
  }

  Game::Level::LevelFacade* level = nullptr;

 private:
  TestPeers::HttpPeer peer_;
};

[[maybe_unused]] void PrintTo(const ScreenCase& shown, std::ostream* out) { *out << shown.name; }

const ScreenCase kCases[] = {
    {"Shop", [](ScreensPicturesTest& test) { test.ClickBottomBar("ShopButton"); }, "ShopWindow",
     {{"CloseButton", Palette::kWarning}},
     {"Title"}},
    // The garage's own panels in the car selection: the car's stats at the top with their gem
    // upgrades, and the garage's production at the bottom.
    {"CarSelection", [](ScreensPicturesTest& test) { test.ClickBottomBar("GarageButton"); }, "SelectCarWindow",
     {{"EngineUpgrade", Palette::kPrimaryButton}, {"BoostUpgrade", Palette::kPrimaryButton}},
     {"EngineCaption", "BoostCaption"},
     "CarStats"},
    {"SkinSelection",
     [](ScreensPicturesTest& test) {
       test.ClickBottomBar("GarageButton");
       test.Settle("SelectCarWindow");
       test.ClickIn("SelectCarWindow", "SkinsTab");
     },
     "SelectCarWindow",
     {},
     {"Heading"},
     "GarageProduction"},
    {"DebugWindow", [](ScreensPicturesTest& test) { test.ClickIn("DebugPanel", "DebugToggle"); }, "DebugWindow",
     {{"CloseButton", Palette::kWarning}, {"Actions/AddCash/Button", Palette::kPrimaryButton},
      {"Actions/Wipe/Button", Palette::kWarning}},
     {"Title", "Actions/AddCash/Button/Label"}},
};

TEST_P(ScreensPicturesTest, TheScreenReachedWithTheMouseIsLaidOutOnTheScreenAndReadable) {
  const ScreenCase& shown = GetParam();
  shown.reach(*this);
  ASSERT_FALSE(HasFatalFailure());
  Settle(shown.window);
  ASSERT_FALSE(HasFatalFailure());
  ExpectLaidOut(shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensPicturesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x) > 0.5f && std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y) > 0.5f;
}

// A car's paint: saturated, unlike the room's grey floor and blue-grey walls and the panels.
bool Paint(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f && c.r + c.g + c.b > 0.5f; }

// Drawn: active, not clear, and in no faded-out group.
bool Drawn(const Engine::Graphic& graphic) {
  if (!graphic.GameObject().ActiveInHierarchy() || graphic.color.a <= 0.0f) return false;
  for (auto* at = &graphic.Transform(); at != nullptr; at = at->Parent()) {
    if (auto* group = at->GameObject().GetComponent<Engine::CanvasGroup>(); group && group->alpha <= 0.0f) return false;
  }
  return true;
}

using CarSelectionPicturesTest = ScreensPicturesTest;

// The car selection as the bottom bar opens it: its bands one above the other, under the top bar;
// the garage room with the player's car in the gap they leave; the car list inside its band,
// clipped there, and moved by a drag.
TEST_F(CarSelectionPicturesTest, TheBandsLieApartUnderTheTopBarWithTheRoomBetweenThemAndTheListScrollsInItsBand) {
  ClickBottomBar("GarageButton");
  Settle("SelectCarWindow");
  ASSERT_FALSE(HasFatalFailure());
  const Frame frame = Capture("CarSelectionBands");
  ASSERT_TRUE(frame.image);
  const Rect screen = frame.Whole();
  auto* root = Engine::SceneObject::Find("SelectCarWindow");
  ASSERT_NE(root, nullptr);
  const auto part = [&](const char* name) -> Engine::SceneObject& {
    auto* found = FindUnder(root->Transform(), name);
    if (found == nullptr) throw std::runtime_error(std::string("no ") + name);
    return *found;
  };

  const std::vector<std::pair<const char*, Rect>> bands = {
      {"Panel", OnScreen(part("Panel"))},       {"CarStats", OnScreen(part("CarStats"))},
      {"Tabs", OnScreen(part("Tabs"))},         {"CarsPage", OnScreen(part("CarsPage"))},
      {"GarageProduction", OnScreen(part("GarageProduction"))}};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const auto& [name, box] = bands[i];
    EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.XMax() <= screen.width + 0.5f && box.YMax() <= screen.height + 0.5f)
        << name << " inside the screen";
    if (i > 0) {
      EXPECT_LT(box.YMax(), bands[i - 1].second.y + 0.5f) << name << " below " << bands[i - 1].first;
    }
    for (std::size_t j = i + 1; j < bands.size(); ++j) {
      EXPECT_FALSE(Overlap(box, bands[j].second)) << name << " and " << bands[j].first << " overlap";
    }
  }

  // Nothing of the top bar or the debug switch lies over the header; the title and the close button
  // are what a press there reaches.
  const Rect header = bands[0].second;
  for (const char* above : {"TopBarWindow", "DebugPanel"}) {
    auto* other = Engine::SceneObject::Find(above);
    ASSERT_NE(other, nullptr) << above;
    for (auto* graphic : other->GetComponentsInChildren<Engine::Graphic>()) {
      if (!Drawn(*graphic)) continue;
      EXPECT_FALSE(Overlap(OnScreen(graphic->GameObject()), header))
          << above << "'s " << graphic->GameObject().Name() << " over the car selection's header";
    }
  }
  auto* events = Engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  for (const char* name : {"Close", "Title", "Upgrade", "GarageLevel"}) {
    auto& control = part(name);
    const Rect box = OnScreen(control);
    const auto hits = events->RaycastAll({box.x + box.width / 2.0f, box.y + box.height / 2.0f});
    Engine::SceneObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    // A label is no target of its own: a press on it reaches the header or the window behind it.
    const bool label = name == std::string("Title") || name == std::string("GarageLevel");
    const bool reached = top != nullptr && (IsUnder(*top, control) || (label && (top == &part("Panel") || top == root)));
    EXPECT_TRUE(reached) << name << " is under " << (top ? top->Name() : std::string("nothing"));
  }
  EXPECT_GT(frame.Count(OnScreen(part("Title")), Lettered), 100) << "the title drawn";
  EXPECT_GT(frame.Count(OnScreen(part("GarageLevel")), Lettered), 60) << "the garage level drawn";

  // The room in the gap between the header and the stats: the platform's car in its paint, not a
  // panel's face.
  auto* room = Game::Screens::GaradgeView::Instance();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->IsVisible());
  ASSERT_NE(room->Car(), nullptr);
  const glm::vec3 car = room->platform->Position() + glm::vec3(0.0f, 0.8f, 0.0f);
  const glm::vec3 seen = room->garadgeCamera->WorldToScreenPoint(car);
  EXPECT_LT(seen.y, header.y) << "the car below the header";
  EXPECT_GT(seen.y, bands[1].second.YMax()) << "the car above the stats";
  EXPECT_GT(frame.Around(*room->garadgeCamera, car, Paint, 5), 20) << "the car's paint";
  EXPECT_EQ(frame.Around(*room->garadgeCamera, car, [](Color c) { return Frame::Near(c, Palette::kPanel, 0.03f); }, 5), 0)
      << "no panel over the room";

  // More cars than the band holds: the rows past its bottom are clipped (nothing of them shows
  // where the production panel was), and a drag moves them up into view.
  auto& page = part("CarsPage");
  ASSERT_NE(page.GetComponent<Engine::RectMask2D>(), nullptr);
  auto* scroll = page.GetComponent<Engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  auto& items = part("Items");
  const Rect list = OnScreen(page);
  const Rect rows = OnScreen(items);
  ASSERT_GT(rows.height, list.height * 1.5f) << "the list is longer than its band";
  part("GarageProduction").SetActive(false);
  const Frame unclipped = Capture("CarSelectionBelowTheList");
  part("GarageProduction").SetActive(true);
  ASSERT_TRUE(unclipped.image);
  int below = 0;
  for (auto* label : items.GetComponentsInChildren<Engine::Text>()) {
    const Rect box = OnScreen(label->GameObject());
    if (!label->GameObject().ActiveInHierarchy() || box.YMax() >= list.y || box.y < 0.0f) continue;
    ++below;
    EXPECT_EQ(unclipped.Count(box, Lettered), 0) << label->GetText() << " drawn below the list's band";
  }
  EXPECT_GT(below, 0) << "rows below the band";

  const Engine::Vector2 from{list.x + list.width / 2.0f, list.y + list.height * 0.3f};
  PressAt(from);
  Frames(1);
  for (int step = 1; step <= 8; ++step) {
    MoveAt({from.x, from.y + 15.0f * static_cast<float>(step)});
    Frames(1);
  }
  ReleaseAt({from.x, from.y + 120.0f});
  Frames(20);
  EXPECT_GT(OnScreen(items).YMax(), rows.YMax() + 60.0f) << "the drag moved the list up";
  EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.99f);
  EXPECT_TRUE(Shown(Engine::SceneObject::Find("SelectCarWindow")->GetComponent<Utils::UI::Window>())) << "still shown";
}

// A player three fights into the first map: the next fight is its boss, whose win ends the stage.
class StagePicturesTest : public ScreensPicturesTest {
 protected:
  void SeedProfile() override {
    Engine::Prefs::SetString("Quarry_level_data_2", R"({"isCompleted":false,"opponents":[)"
                                                    R"({"starsAchieved":1,"isCompleted":true},)"
                                                    R"({"starsAchieved":1,"isCompleted":true},)"
                                                    R"({"starsAchieved":1,"isCompleted":true},)"
                                                    R"({"starsAchieved":0,"isCompleted":false}]})");
  }
};

// The boss fight played from the menu's PLAY and won: the ladder, then the result screen's plain
// reward, then the stage-completed window; the championship bracket over the menu after it.
TEST_F(StagePicturesTest, TheLadderAndTheStageCompletedWindowAfterTheMapsLastFightAndTheBracket) {
  using Game::Screens::CompleteWindow;
  ASSERT_TRUE(level->IsLastOpponentOfMapNow()) << "the seeded record leaves the map's last fight";
  auto* versus = level->VersusManager();
  level->Player()->Upgrades().engine = 15;
  versus->playerCarFacade->upgrades.engine = 15;
  Click(*Game::Screens::MainWindow::Instance(), "PlayButton");
  ASSERT_TRUE(FramesUntil([&] { return versus->IsCarReachedLine(); }, 90.0));
  ASSERT_TRUE(versus->IsPlayerWon()) << "the boss fight was won";
  // On the bonus road the player holds to boost, as its hint asks.
  const Engine::Vector2 middle{kWidth / 2.0f, kHeight / 2.0f};
  PressAt(middle);
  Frames(150);
  ReleaseAt(middle);
  auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
  ASSERT_NE(ladder, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Shown(CompleteWindow::Instance()) || Shown(ladder); }, 120.0));
  ASSERT_TRUE(Shown(ladder)) << "the boss fight was won";
  ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
  Frames(30);
  ExpectLaidOut({"Ladder", nullptr, "LeaderBoardsWindow", {{"GoNext", Palette::kPrimaryButton}},
                 {"Title", "Cards/Card0/Nickname", "SpecialArenaBar/Caption"}});
  Click(*ladder->goNext);
  ASSERT_TRUE(FramesUntil([] { return Shown(CompleteWindow::Instance()); }, 5.0));
  ASSERT_TRUE(FramesUntil([] { return CompleteWindow::Instance()->normalButtonCanvasGroup->alpha >= 1.0f; }, 10.0));
  Frames(5);
  Click(*CompleteWindow::Instance(), "NormalButton");
  Settle("StageCompletedWindow");
  ASSERT_FALSE(HasFatalFailure());
  ExpectLaidOut({"StageCompleted", nullptr, "StageCompletedWindow", {{"NormalUnlock/NextButton", Palette::kPrimaryButton}},
                 {"Title", "Description", "NormalUnlock/NextButton/Label"}});
  // The boss's car is taken first; the window then shows the next map, and goes on from there.
  ClickIn("StageCompletedWindow", "NextButton");
  Frames(30);
  ExpectLaidOut({"NextMap", nullptr, "StageCompletedWindow", {{"NormalUnlock/NextButton", Palette::kPrimaryButton}},
                 {"Title", "Description", "NormalUnlock/NextButton/Label"}});
  ClickIn("StageCompletedWindow", "NextButton");
  auto* stage = Engine::SceneObject::Find("StageCompletedWindow")->GetComponent<Utils::UI::Window>();
  ASSERT_TRUE(FramesUntil([&] { return stage->IsHidden(); }, 10.0)) << "its button goes on";
  ASSERT_TRUE(FramesUntil([] { return Shown(Game::Screens::MainWindow::Instance()); }, 60.0)) << "the menu again";

  // Nothing in the game opens the bracket yet: it is shown over the menu as the championship
  // would show it, with the player and the championship's three opponents.
  auto* bracket = Engine::FindObjectOfType<Game::Screens::ChampionshipWindow>(true);
  ASSERT_NE(bracket, nullptr);
  int filler = 0;
  bracket->board.Activate(false, {"Rusty", "Grip", "Axle"}, level->Player()->nickname(),
                          [&filler] { return "Rival" + std::to_string(++filler); });
  bracket->Show();
  Settle("ChampionshipWindow");
  ASSERT_FALSE(HasFatalFailure());
  ExpectLaidOut({"Bracket", nullptr, "ChampionshipWindow", {{"OkButton", Palette::kPrimaryButton}},
                 {"Title", "Bracket/Place0/Nickname", "Bracket/Place7/Nickname"}});
  Click(*bracket, "OkButton");
  ASSERT_TRUE(FramesUntil([&] { return bracket->IsHidden(); }, 5.0)) << "its button closes it";
}

}  // namespace
}  // namespace GameTesting
