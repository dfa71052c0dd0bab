#pragma once

#include <chrono>
#include <thread>

#include "engine/scene/scene_object.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/window.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/seams/later_screens.h"
#include "platform/desktop/desktop_settings.h"
#include "tests/game/screens/screens_fixture.h"

namespace GarageTesting {

// A window standing for the shop: the garage opens it when gems are missing.
class TestShopScreen : public Utils::UI::Window, public Game::Screens::IShopScreen {
 public:
  Utils::UI::Window& ScreenWindow() override { return *this; }
};

// The garage's scene: the level, a transitions manager, the garage screen, the main menu and the shop
// as plain windows, and the room, made in that order as the gameplay scene makes them.
class GarageTest : public GameTesting::ScreensTest {
 protected:
  static constexpr double kFrame = 0.05;

  ~GarageTest() override { Platform::DesktopSettings::ClearForTests(); }

  void MakeGarageScene(const std::string& remote = "") {
    StartRemote(remote);
    MakeLevel();
    CreateShop();
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    // Initialised when first shown, so that the panels made below it are among its listeners.
    carWindow = &MakeWindow<Utils::UI::Window>("Garage Window", false);
    mainWindow = &MakeWindow<Utils::UI::Window>("Main Window");
    shopWindow = &MakeWindow<TestShopScreen>("Shop Window");
    shopShown = shopWindow->StartShowing.Connect([this](Utils::UI::Window&) { ++shopShows; });
  }

  template <typename W>
  W& MakeWindow(const char* name, bool initialized = true) {
    auto& object = Engine::SceneObject::Create(name);
    object.SetActive(false);
    auto& window = object.AddComponent<W>();
    window.autoInitialize = initialized;
    window.hideShowTransition = false;
    object.SetActive(true);
    return window;
  }

  // The room with its camera at the origin; the builder's hook for elements runs before it is made.
  Game::Screens::GaradgeView& MakeView(const std::function<void(Engine::SceneObject&)>& furnish = {}) {
    auto& object = Engine::SceneObject::Create("Garadge");
    object.SetActive(false);
    auto& view = object.AddComponent<Game::Screens::GaradgeView>();
    view.carWindow = carWindow;
    view.mainWindow = mainWindow;
    if (furnish) furnish(object);
    object.SetActive(true);
    return view;
  }

  void ShowGarage() {
    if (carWindow->CurrentState() == Utils::UI::Window::State::Init) carWindow->Initialize();
    carWindow->Show();
  }

  // Frames of the world until done holds, waiting a little between frames for answers that come
  // over the network; false when ten seconds of wall time passed first.
  template <typename Predicate>
  bool StepUntilAnswered(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Step(1, kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  Utils::UI::Window* carWindow = nullptr;
  Utils::UI::Window* mainWindow = nullptr;
  TestShopScreen* shopWindow = nullptr;
  int shopShows = 0;
  Engine::Connection shopShown;
};

}  // namespace GarageTesting
