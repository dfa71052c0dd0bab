// The garage's car and skin lists in the game's scene: the window over the road with a car on it,
// each car and skin pictured by the preview studio, drawn into a portrait window.
#include <iostream>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/prefabs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/content/car_preview_studio.h"
#include "game/content/car_prefabs.h"
#include "game/content/duel_car_content.h"
#include "game/content/car_select_windows.h"
#include "game/content/ui_palette.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/cars/select_car_skin_item.h"
#include "game/screens/cars/select_car_skins_list.h"
#include "game/screens/cars/select_car_tabs.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/seams/screens_level.h"
#include "platform/desktop/desktop_plugins.h"
#include "tests/game/screens/cars/cars_fixture.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;
using Game::Screens::SelectCarSkinItem;
using Game::Screens::SelectCarWindow;

// The garage screen as the game builds it, over a framework run with the shipped catalogue, car
// models and sprites, drawn into a portrait window on the virtual display.
class CarSelectDrawingTest : public GameTesting::CarsTest {
 protected:
  // The steps build on each other: resources are linked before the catalogue loads, the catalogue
  // before skins are looked up, and the player's car and skin are in place before the garage
  // windows are created. A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test
  // body.
  void SetUp() override {
    if (!DrawingTestsEnabled()) GTEST_SKIP() << "drawing tests run through tests/gl/run_under_xvfb.sh";
    // The shipped resources beside the run's own configuration.
    const auto shipped = std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources";
    // Linked entry by entry because the run already has a resources folder of its own under root_.
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      const auto name = entry.path().filename();
      // These three names are left to the run's own folder; creating a link over an existing name
      // would throw.
      if (name == "Core" || name == "Android" || name == "Configs") continue;
      std::filesystem::create_directory_symlink(entry.path(), root_ / "resources" / name);
    }
    window_ = OpenDrawingWindow({"car select drawing", 540, 960, false});
    ASSERT_TRUE(window_) << "no window on the virtual display";

    StartRemote();
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    BuildRoad();
    Game::Content::RegisterCarPrefabs();
    MakeLevel();
    shop->LoadCatalogue();
    CreateShop();
    duel->defaultSkin = shop->FindSkin("Default");
    screens->specialSkin = shop->FindSkin("Special");
    // Both skins are needed from here on, and the default one is dereferenced below, so a
    // catalogue without them stops the set-up.
    ASSERT_TRUE(duel->defaultSkin && screens->specialSkin);
    // The player's car on the road, in its slot.
    auto* model = Prefabs::Instantiate(std::string(Game::Content::kCarModelsFolder) + "Digger");
    ASSERT_NE(model, nullptr);
    model->Transform().SetPosition({0.0f, 0.0f, 6.0f});
    auto& facade = Engine::SceneObject::Create("PlayerCarFacade").AddComponent<Game::Car::CarFacade>();
    facade.car = model->GetComponent<Game::Car::CarObject>();
    // Completes the chain from the player through the facade to the car model on the road, which
    // the skin previews depend on.
    player->carFacade = &facade;
    // The shipped default skin is the one the profile starts with.
    player->BuySkin(*duel->defaultSkin, true);
    // Comes after the purchase, so the player already owns the skin being put on.
    player->ChangeSkin(*duel->defaultSkin);
    SetCash(250);
    player->AddCar("Buggy");

    MakeEventSystem();
    auto& root = MakeMainCanvasRoot();
    Game::Content::AddCarSelectWindows(root);
    root.SetActive(true);
    // Instance() is read only after these frames have run with the root active.
    Step(2);
    carWindow_ = SelectCarWindow::Instance();
    ASSERT_NE(carWindow_, nullptr);
  }

  // GoogleTest calls this even after a skipped or failed SetUp, so window_ can still be null here.
  void TearDown() override { CloseDrawingWindow(window_); }

  // Fixes the fog, light and background colour, so the pictures behind the windows do not depend
  // on settings left by other code.
  void BuildRoad() {
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.45f, 1.0f});
    auto& sun = Engine::SceneObject::Create("Sun");
    sun.Transform().SetRotation(Quaternion::Euler({50.0f, -30.0f, 0.0f}));
    sun.AddComponent<Light>().intensity = 0.8f;
    auto& road = Engine::SceneObject::Create("Road");
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, the height at which the car is
    // placed.
    road.Transform().SetPosition({0.0f, -0.5f, 0.0f});
    road.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox({12.0f, 1.0f, 120.0f}));
    auto asphalt = std::make_shared<Material>();
    asphalt->SetMainColor({0.42f, 0.42f, 0.44f, 1.0f});
    road.AddComponent<MeshRenderer>().SetSharedMaterial(asphalt);
    auto& camera = Engine::SceneObject::Create("Main Camera");
    camera.Transform().SetPosition({0.0f, 5.0f, -6.0f});
    // The camera sits 5 up and 12 behind the car's position, which makes it look down at about 23
    // degrees.
    camera.Transform().LookAt({0.0f, 0.0f, 6.0f});
    auto& view = camera.AddComponent<Camera>();
    view.clearFlags = CameraClearFlags::SolidColor;
    view.backgroundColor = {0.55f, 0.72f, 0.92f, 1.0f};
  }

  // Draws one more frame and reads it back through the PNG capture, as --screenshot does; kept in
  // ROPE_DUEL_GL_PICTURES when that names a folder.
  Frame StepAndCapture(const std::string& what) {
    Step(1, 0.02);
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's capture.
    auto capture = CaptureWindow(*window_, "rope-duel-cars-" + std::to_string(::getpid()) + ".png");
    // An empty PNG is not kept; the frame is returned either way, so callers check frame.image
    // before counting pixels.
    if (!capture.png.empty()) KeepPictureAs(capture.png, "CarSelectDrawingTest-" + what + ".png");
    return capture.frame;
  }
  // Runs 30 steps and then the captured one, 0.62 seconds in all, so a page change or scroll has
  // time to take effect before the picture.
  Frame ShowAndCapture(const std::string& what) {
    Step(30, 0.02);
    return StepAndCapture(what);
  }

  // Each side is cut to whole pixels before multiplying: 100.9 by 50.5 gives 100 * 50 = 5000.
  static int Area(const Rect& rect) { return static_cast<int>(rect.width) * static_cast<int>(rect.height); }
  // A car's paint: saturated, unlike the blue-grey slots and panels and the dark tyres.
  static bool Paint(Color c) {
    // Measures the spread between the strongest and weakest channel. The asphalt's own colour
    // spreads 0.02 and fails, but the sky's 0.55 to 0.92 spreads 0.37 and passes, so this only
    // tells a car apart inside a rectangle that the windows cover.
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f && c.r + c.g + c.b > 0.5f;
  }
  static bool Dark(Color c) { return c.r + c.g + c.b < 0.15f; }
  // Letters in any of the labels' colours, over the dark slots.
  static bool Bright(Color c) { return std::max({c.r, c.g, c.b}) > 0.6f; }

  // Each entry scrolled into the middle of the list's band in turn, a picture each time: an entry is
  // checked in the first picture that shows it whole inside the band, and every entry is checked.
  template <typename Entry>
  void CheckEachInItsBand(ScrollRect& scroll, const std::string& what, const std::vector<Entry*>& entries,
                          const std::function<Rect(const Entry&)>& box,
                          const std::function<void(const Frame&, const Entry&)>& check) {
    // Kept across stops, so an entry already seen whole in an earlier picture needs no scroll of
    // its own.
    std::set<const Entry*> checked;
    int stop = 0;
    for (const Entry* wanted : entries) {
      if (checked.count(wanted) != 0) continue;
      // The rectangles are read again for each stop because the previous scroll moved the content.
      const Rect band = ScreenRectOf(*scroll.viewport.Get());
      const Rect content = ScreenRectOf(*scroll.content.Get());
      const Rect at = box(*wanted);
      const float range = content.height - band.height;
      // Distance the content must move up from its top position to centre the entry. With a band
      // of 400, content of 1000 and an entry 100 high starting 450 below the content's top, this
      // is 450 - 150 = 300.
      const float fromTop = content.YMax() - at.YMax() - (band.height - at.height) / 2.0f;
      // Position 1 is the top and 0 the bottom, so 300 of a range of 600 gives 0.5. Entries near
      // either end are clamped and appear off centre but still in the band. Content no taller than
      // the band has no range to divide by and stays at the top.
      scroll.SetVerticalNormalizedPosition(range > 0.0f ? std::clamp(1.0f - fromTop / range, 0.0f, 1.0f) : 1.0f);
      const Frame frame = ShowAndCapture(what + std::to_string(stop++));
      // Returns from this helper only; the calling test carries on with its next step.
      ASSERT_TRUE(frame.image);
      for (const Entry* entry : entries) {
        const Rect shown = box(*entry);
        // Half a pixel of slack absorbs rounding at the band's edges. Only the vertical extent is
        // compared, since the list scrolls that way.
        if (checked.count(entry) != 0 || shown.y < band.y - 0.5f || shown.YMax() > band.YMax() + 0.5f) continue;
        checked.insert(entry);
        check(frame, *entry);
      }
      // Fails for an entry taller than the band, which can never be shown whole.
      EXPECT_EQ(checked.count(wanted), 1u) << "an entry scrolled into the band";
    }
    EXPECT_EQ(checked.size(), entries.size()) << "every entry came into the band";
  }

  std::unique_ptr<Window> window_;
  SelectCarWindow* carWindow_ = nullptr;
};

TEST_F(CarSelectDrawingTest, TheCarListPicturesEachCarAndTheSkinListEachSkin) {
  carWindow_->Show();
  const Frame cars = ShowAndCapture("cars");
  ASSERT_TRUE(cars.image);
  const auto& listed = carWindow_->pool().ReleasedItems();
  // Also guarantees that rows.front() below has an element to return.
  ASSERT_EQ(listed.size(), 9u);
  std::vector<Game::Screens::SelectCarWindowItem*> rows;
  for (const auto& ref : listed) rows.push_back(ref.Get());
  auto* carScroll = rows.front()->GameObject().GetComponentInParent<ScrollRect>();
  ASSERT_NE(carScroll, nullptr) << "the car list scrolls";
  const Rect carBand = ScreenRectOf(*carScroll->viewport.Get());
  EXPECT_GE(carBand.y, 0.0f) << "the list's band inside the window";
  EXPECT_LE(carBand.YMax(), static_cast<float>(cars.Height()));
  CheckEachInItsBand<Game::Screens::SelectCarWindowItem>(
      *carScroll, "cars", rows, [](const auto& item) { return ScreenRectOf(*item.backgroundImage); },
      [](const Frame& frame, const auto& item) {
        SCOPED_TRACE(item.currentCar()->uniqueName);
        const Rect picture = ScreenRectOf(*item.carImage);
        // The limits scale with the picture: at 200 by 100 pixels an unlocked car needs more than
        // 1000 painted pixels, while a locked one needs more than 1666 dark ones and not a single
        // painted one.
        if (item.IsUnlocked()) {
          EXPECT_GT(frame.Count(picture, Paint), Area(picture) / 20) << "the car drawn in its colours";
        } else {
          EXPECT_EQ(frame.Count(picture, Paint), 0) << "a locked car shows no colours";
          EXPECT_GT(frame.Count(picture, Dark), Area(picture) / 12) << "only its dark shape";
        }
        EXPECT_GT(frame.Count(ScreenRectOf(*item.text), Bright), 60) << "its state's letters";
      });

  // The skins page: each skin's preview shows the player's car in that skin.
  auto* tabs = carWindow_->GameObject().GetComponentInChildren<Game::Screens::SelectCarTabs>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->tabs().size(), 2u);
  // Index 1 is the skins page; pressing its button switches pages through the tab's own handling
  // rather than by calling the list directly.
  tabs->tabs()[1]->button()->Press();
  const Frame skins = ShowAndCapture("skins");
  ASSERT_TRUE(skins.image);
  auto* list = carWindow_->skinsList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->GameObject().ActiveInHierarchy());
  std::vector<SelectCarSkinItem*> entries;
  for (const auto& ref : list->pool().ReleasedItems()) entries.push_back(ref.Get());
  // An EXPECT, so a wrong count is reported and the entries that do exist are still checked.
  EXPECT_EQ(entries.size(), shop->shopSkins.size());
  auto* skinScroll = list->GetComponent<ScrollRect>();
  ASSERT_NE(skinScroll, nullptr) << "the skin list scrolls";
  // Without a preview object this gives an empty rectangle. Its area and limit are then 0, and the
  // check still asks for more than 0 pixels.
  const auto preview = [](const SelectCarSkinItem& item) {
    auto* found = item.Transform().Find("Content/Preview");
    return found ? ScreenRectOf(*found->GameObject().GetComponent<RawImage>()) : Rect{};
  };
  CheckEachInItsBand<SelectCarSkinItem>(*skinScroll, "skins", entries, [](const auto& item) { return ScreenRectOf(item); }, [&](const Frame& frame, const auto& item) {
    SCOPED_TRACE(item.Skin()->name);
    const Rect picture = preview(item);
    // Skins differ in colour, so the test counts whatever is not the inset panel's colour instead
    // of looking for a particular paint.
    EXPECT_GT(frame.Count(picture, [](Color c) { return !Frame::Near(c, Palette::kPanelInset, 0.08f); }), Area(picture) / 12)
        << "the car in the skin";
    // Entries in the Video state are exempt, so no label is demanded of them.
    if (item.buttonState() != SelectCarSkinItem::ButtonState::Video) {
      EXPECT_GT(frame.Count(ScreenRectOf(*item.buttonText), Bright), 40) << "the button's label";
    }
  });
}

}  // namespace
}  // namespace Engine::Testing

