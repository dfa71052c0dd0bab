// The shop, special offer, tutorial and debug windows as the gameplay scene builds them, shown over
// the road in a portrait window (the 1080x1920 reference at half size) and probed: the panel drawn
// inside the screen, its texts present, its buttons in their colours, nothing overlapping.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/shop_windows.h"
#include "game/content/ui_palette.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/map/map_config.h"
#include "game/screens/debug/debug_window.h"
#include "game/screens/hints/tutorial_window.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/shop/special_offer_window.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;
using Game::Shop::CurrencyPack;

// Runs each entry of a table of windows through two parameterised tests. The fixture builds the
// shop windows on a canvas over a sky and a road, the entry's function fills and shows its window,
// and the objects it lists are then found by path. One test measures the captured pixels, the
// other compares only the rectangles of the same paths. A further test reuses the fixture for the
// tutorial hints. Renaming or moving an object in the windows therefore means changing its path in
// the table too.
constexpr Color kSky{0.55f, 0.72f, 0.90f, 1.0f};
constexpr Color kRoad{0.42f, 0.42f, 0.44f, 1.0f};

// The object path is looked up from the canvas; the button, text and panel paths start at the
// window found there. The panel comes last with a default, so an entry can leave it out, as those
// below do.
struct WindowCase {
  const char* name;
  const char* object;
  std::function<void(SceneObject& window)> show;
  std::vector<std::pair<const char*, Color>> buttons;
  std::vector<const char*> texts;
  const char* panel = "Panel";
};

// The icon follows the type: gems get the gem, any other type gets the coin.
std::shared_ptr<CurrencyPack> Pack(CurrencyPack::CurrencyType type, int amount) {
  auto pack = std::make_shared<CurrencyPack>();
  pack->type = type;
  pack->defaultValue = amount;
  pack->icon = type == CurrencyPack::CurrencyType::Gems ? "IconGem" : "IconCoin";
  return pack;
}

// Both tests run each entry. The show functions capture nothing and take the window they are
// given, so they can run again on a newly built canvas.
const WindowCase kCases[] = {
    {"Shop", "ShopWindow",
     [](SceneObject& window) {
       auto& shop = Logic<Game::Shop::ShopWindow>(window);
       shop.Show(false);
       // Without a level the window builds no rows of its own: the picture's rows are set here, in
       // the order the window lays them.
       auto bonus = std::make_shared<Game::Shop::SpecialBonus>();
       bonus->_amount = 3;
       shop.bonusItemsPool.GetItem().Set(bonus);
       // Each row goes in front of the ones already there, so the last one taken stands first.
       // With the offer added below, the order is offer, 80 gems, 10 cash, bonus.
       for (auto pack : {Pack(CurrencyPack::CurrencyType::Cash, 10), Pack(CurrencyPack::CurrencyType::Gems, 80)}) {
         auto& row = shop.currencyItemsPool.GetItem();
         row.Transform().SetAsFirstSibling();
         row.Set(pack);
       }
       auto& offer = shop.offersPool.GetItem();
       offer.Transform().SetAsFirstSibling();
       // The row is given no offer here, so its countdown is written by hand; the LeftTime probe
       // needs letters to count.
       offer.leftTimeText->SetText("02:05:09");
     },
     {{"Panel/Content/OfferRow/OpenButton", Palette::kPrimaryButton},
      {"Panel/Content/CurrencyRow/GetButton", Palette::kPrimaryButton},
      {"Panel/CloseButton", Palette::kWarning}},
     {"Panel/Title", "Panel/Content/OfferRow/Title", "Panel/Content/OfferRow/LeftTime", "Panel/Content/CurrencyRow/Value",
      "Panel/Content/CurrencyRow/Currency", "Panel/Content/BonusRow/Reward"}},
    {"ShopOffline", "ShopWindow",
     [](SceneObject& window) {
       auto& shop = Logic<Game::Shop::ShopWindow>(window);
       shop.Show(false);
       // Passes the result of a failed connection check straight to the window; the entry then
       // expects the NoInternet text to be active and lettered.
       shop.OnConnectionChecked(false);
     },
     {{"Panel/CloseButton", Palette::kWarning}},
     {"Panel/Title", "Panel/NoInternet"}},
    {"SpecialOffer", "SpecialOfferWindow",
     [](SceneObject& window) {
       auto offer = std::make_shared<Game::Shop::SpecialOffer>();
       // Three packs, so the probes of Tile0 and Tile2 cover the first and the last tile.
       offer->items = {Pack(CurrencyPack::CurrencyType::Cash, 20), Pack(CurrencyPack::CurrencyType::Gems, 30),
                       Pack(CurrencyPack::CurrencyType::Gems, 5)};
       auto& logic = Logic<Game::Shop::SpecialOfferWindow>(window);
       logic.Show(offer, nullptr);
       // Written after Show, so it replaces whatever Show put there.
       logic.timeLeftText->SetText("11:42:07");
     },
     {{"Panel/Footer/TakeButton", Palette::kPrimaryButton}, {"Panel/CloseButton", Palette::kWarning}},
     {"Panel/Title", "Panel/EndsIn", "Panel/TimeLeft", "Panel/Tiles/Tile0/Text", "Panel/Tiles/Tile2/Text"}},
    {"Debug", "DebugPanel/DebugWindow",
     [](SceneObject& window) { Logic<Game::Level::DebugWindow>(window).Show(false); },
     {{"Panel/Actions/AddCash/Button", Palette::kPrimaryButton},
      {"Panel/Actions/UnlockCars/Button", Palette::kSecondaryButton},
      {"Panel/Actions/Wipe/Button", Palette::kWarning},
      {"Panel/Maps/Quarry", Color::White()},
      {"Panel/Maps/Stadium", Color::White()},
      {"Panel/Cars/Digger", Color::White()},
      {"Panel/Cars/Tank", Color::White()}},
     {"Panel/Title", "Panel/Actions/UnlockSkins/Button/Label", "Panel/MapsHeading", "Panel/CarsHeading"}},
};

// The shipped chain's maps and the catalogue's cars, by name: what the developer panel lists.
Game::Content::DebugChoices DebugChoices() {
  Game::Content::DebugChoices choices;
  // The Debug entry probes Quarry and Stadium, the two ends of this list, and Digger and Tank, the
  // ends of the next. A changed name at either end must be changed in the table as well.
  for (const char* name : {"Quarry", "Harbor", "Desert", "Stadium"}) {
    choices.maps.push_back(std::make_shared<Game::Gameplay::Level::Maps::MapConfig>());
    choices.maps.back()->mapName = name;
  }
  for (const char* name : {"Digger", "Racer", "Hauler", "Buggy", "Pickup", "Tractor", "Bus", "Bulldozer", "Monster", "Tank"}) {
    choices.cars.push_back(std::make_shared<Game::Car::CarLoadSetting>());
    choices.cars.back()->uniqueName = name;
  }
  return choices;
}

// GoogleTest makes a new fixture for each test and entry, so a window shown by one test is not
// left open for the next.
class ShopWindowsDrawingTest : public GlTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  Window::Settings WindowSettings() const override { return {"shop windows", 540, 960, false}; }

  void SetUp() override {
    GlTest::SetUp();
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp, so the null
    // canvas_ is not reached.
    if (IsSkipped() || HasFatalFailure()) return;
    canvas_ = &MakeMainCanvasRoot();
    // The backdrop goes in before the windows so that they are drawn over it.
    AddSkyAndRoad(*canvas_, kSky, kRoad);
    Game::Content::AddShopWindows(*canvas_, true, DebugChoices());
    // Activated only once the whole tree is in place; one frame then passes before a test opens a
    // window.
    canvas_->SetActive(true);
    world_.StepFrame(0.02);
  }


  SceneObject* canvas_ = nullptr;
};

TEST_P(ShopWindowsDrawingTest, TheWindowShowsItsPanelTextsAndButtonsInsideTheScreen) {
  const WindowCase& shown = GetParam();
  auto* found = canvas_->Transform().Find(shown.object);
  ASSERT_NE(found, nullptr) << shown.object;
  SceneObject& window = found->GameObject();
  shown.show(window);
  // Two frames pass before the captured one, so rows and texts added by show are not measured in
  // the frame that added them.
  world_.StepFrame(0.02);
  world_.StepFrame(0.02);
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Rect screen = frame.Whole();
  const auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  // Three ranges: pale, gold and light blue letters. The backdrop falls in none of them: the sky's
  // red of 0.55 is too low for the first and too high for the third, and its blue of 0.90 rules
  // out the second.
  const auto lettered = [](Color c) {
    return (c.r > 0.6f && c.g > 0.65f && c.b > 0.75f) || (c.r > 0.9f && c.g > 0.6f && c.b < 0.3f) ||
           (c.r < 0.5f && c.g > 0.7f && c.b > 0.9f);
  };
  // Counts with a predicate that accepts everything, so shares are taken of the same pixels the
  // other probes look at.
  const auto area = [&](const Rect& rect) { return frame.Count(rect, [](Color) { return true; }); };

  auto* panel = Under(window, shown.panel);
  ASSERT_NE(panel, nullptr);
  const Rect box = ScreenRectOf(*panel);
  EXPECT_GE(box.x, 0.0f) << "the panel inside the screen";
  EXPECT_LE(box.XMax(), screen.width);
  EXPECT_GE(box.y, 0.0f);
  EXPECT_LE(box.YMax(), screen.height);

  for (const auto& [path, colour] : shown.buttons) {
    auto* button = Under(window, path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->ActiveInHierarchy()) << path;
    const Rect face = ScreenRectOf(*button);
    EXPECT_GE(face.x, box.x) << path << " inside the panel";
    EXPECT_LE(face.XMax(), box.XMax()) << path;
    EXPECT_GE(face.y, box.y) << path;
    EXPECT_LE(face.YMax(), box.YMax()) << path;
    // A third is enough because the label, icon and corners take up part of the face. A face of
    // 200 by 60 has 12000 pixels: more than 4000 must be in its colour and, below, more than 240
    // white.
    EXPECT_GT(frame.CountNear(face, colour, 0.05f), area(face) / 3) << path << " face in its colour";
    EXPECT_GT(frame.Count(face, white), area(face) / 50) << path << " label or icon on it";
  }
  for (const char* path : shown.texts) {
    auto* label = Under(window, path);
    ASSERT_NE(label, nullptr) << path;
    EXPECT_TRUE(label->ActiveInHierarchy()) << path;
    EXPECT_GT(frame.Count(ScreenRectOf(*label), lettered), 40) << path << " shows letters";
  }
}

TEST_P(ShopWindowsDrawingTest, ItsTextsAndButtonsDoNotOverlap) {
  const WindowCase& shown = GetParam();
  auto* found = canvas_->Transform().Find(shown.object);
  ASSERT_NE(found, nullptr) << shown.object;
  SceneObject& window = found->GameObject();
  // The window has to be shown again, as this test has its own canvas.
  shown.show(window);
  world_.StepFrame(0.02);
  world_.StepFrame(0.02);
  StepAndCapture();
  std::vector<std::string> paths(shown.texts.begin(), shown.texts.end());
  for (const auto& [path, colour] : shown.buttons) paths.emplace_back(path);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (std::size_t j = i + 1; j < paths.size(); ++j) {
      // An object may lie over its own ancestor. The added slash limits this to real ancestors:
      // Panel/Maps would not count as one of Panel/MapsHeading.
      if (paths[i].starts_with(paths[j] + "/") || paths[j].starts_with(paths[i] + "/")) continue;
      const Rect a = ScreenRectOf(*Under(window, paths[i].c_str()));
      const Rect b = ScreenRectOf(*Under(window, paths[j].c_str()));
      // Separation along one axis is enough, and touching edges pass: a rectangle ending at x 50
      // is apart from one starting at 50.
      const bool apart = a.XMax() <= b.x || b.XMax() <= a.x || a.YMax() <= b.y || b.YMax() <= a.y;
      EXPECT_TRUE(apart) << paths[i] << " and " << paths[j];
    }
  }
}

// A class of its own lets the hint test use the same canvas as a plain TEST_F, run once and not
// once per window. It has no parameter, so GetParam must not be called in it.
class TutorialHintsDrawingTest : public ShopWindowsDrawingTest {};

// The hints over the menu: drawn, and never a target for the pointer.
TEST_F(TutorialHintsDrawingTest, TheHintsDrawWithoutTakingPresses) {
  auto* found = canvas_->Transform().Find("TutorialWindow");
  ASSERT_NE(found, nullptr);
  auto& hints = Logic<Game::Level::TutorialWindow>(found->GameObject());
  hints.boostAnimation->SetActive(true);
  hints.Show(false);
  world_.StepFrame(0.02);
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Rect hint = ScreenRectOf(*hints.boostAnimation);
  EXPECT_GT(frame.Count(hint, [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.3f; }), 40) << "the bolt";
  // Checks the flag on the graphics themselves, so one that would take presses is reported by
  // name.
  for (auto* graphic : found->GameObject().GetComponentsInChildren<Graphic>(true)) {
    EXPECT_FALSE(graphic->raycastTarget) << graphic->GameObject().Name();
  }
}

// The entry's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, ShopWindowsDrawingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::Testing
