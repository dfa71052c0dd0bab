/*
 * Keeps the bottom bar in step with the garage, the main menu and the shop. The click handlers
 * show one screen and hide the other two; a screen's StartShowing event does the same hiding and
 * also brings up the bar and updates its buttons, so screens opened from elsewhere are covered
 * too. Playing a level hides the bar.
 */
#include "game/screens/top_bar/bottom_view.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Screens {

namespace {

::Utils::UI::Window* MainMenu() {
  auto* screen = ::Game::IMainScreen::Instance();
  return screen ? &screen->MainWindow() : nullptr;
}

void ShowWindow(::Utils::UI::Window* window) {
  if (window) window->Show();
}

void HideWindow(::Utils::UI::Window* window) {
  if (window) window->Hide();
}

void SetInteractable(const ::Engine::Ref<::Engine::Button>& button, bool on) {
  if (auto* pressed = button.Get()) pressed->SetInteractable(on);
}

}  // namespace

void BottomView::OnCreated() {
  // The first run after installation keeps the bar out of the way until the first fight is over.
  if (Bootstrap::SessionCount() <= 1) {
    // Works through the canvas group rather than Hide, so the bar stays invisible even if a screen
    // event calls Show in the meantime.
    SetGroupVisible(false);
    if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
      restored_ = level->RestoredEvent().Connect([this] { SetGroupVisible(true); });
    }
  }
  if (auto* level = IScreensLevel::Instance()) played_ = level->PlayedEvent().Connect([this] { Hide(); });
  WindowSingleton::OnCreated();
}

// The three screens may be made after the bar, so it joins their events once everything exists.
void BottomView::Start() {
  const auto follow = [this](::Utils::UI::Window* window, Screen screen, ::Engine::Connection& connection) {
    // A screen that does not exist is skipped, and its connection stays empty.
    if (window) connection = window->StartShowing.Connect([this, screen](::Utils::UI::Window&) { OnScreenStartShowing(screen); });
  };
  follow(FindScreenWindow<ISelectCarScreen>(), Screen::Garage, garageShowing_);
  follow(MainMenu(), Screen::Main, mainShowing_);
  follow(FindScreenWindow<IShopScreen>(), Screen::Shop, shopShowing_);
}

// All three values change together: with alpha alone, the invisible buttons would still take
// presses.
void BottomView::SetGroupVisible(bool visible) {
  if (auto* group = cGroup.Get()) {
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
  }
}

void BottomView::OnScreenStartShowing(Screen screen) {
  Show();
  // When the shop starts showing, garage and play can be pressed and shop cannot.
  SetInteractable(garage, screen != Screen::Garage);
  SetInteractable(play, screen != Screen::Main);
  SetInteractable(shop, screen != Screen::Shop);
  // Needed for screens opened without the bar's buttons, where no click handler has hidden the
  // others.
  if (screen != Screen::Garage) HideWindow(FindScreenWindow<ISelectCarScreen>());
  if (screen != Screen::Main) HideWindow(MainMenu());
  if (screen != Screen::Shop) HideWindow(FindScreenWindow<IShopScreen>());
}

void BottomView::GarageClicked() {
  ShowWindow(FindScreenWindow<ISelectCarScreen>());
  HideWindow(FindScreenWindow<IShopScreen>());
  HideWindow(MainMenu());
}

void BottomView::PlayClicked() {
  ShowWindow(MainMenu());
  HideWindow(FindScreenWindow<ISelectCarScreen>());
  HideWindow(FindScreenWindow<IShopScreen>());
}

void BottomView::ShopClicked() {
  ShowWindow(FindScreenWindow<IShopScreen>());
  HideWindow(FindScreenWindow<ISelectCarScreen>());
  HideWindow(MainMenu());
}

}  // namespace Game::Screens
