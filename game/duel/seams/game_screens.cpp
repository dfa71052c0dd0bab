/*
 * Finds the scene's main screen and connects handlers to its Shown event. Instance tries the
 * cached component first and searches the scene when that yields nothing. SubscribeShown builds on
 * it and logs a missing screen once.
 */
#include "game/duel/seams/game_screens.h"

#include "engine/core/console.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Game {

namespace {

struct ScreensState {
  // Held through the component, so a screen that went with its scene is looked up again.
  ::Engine::Ref<::Engine::Component> mainScreen;
  bool reportedMissing = false;
};

ScreensState& State() {
  static ScreensState state;
  return state;
}

}  // namespace

IMainScreen* IMainScreen::Instance() {
  // An empty or expired reference gives null here, which leads on to a fresh search.
  if (auto* cached = dynamic_cast<IMainScreen*>(State().mainScreen.Get())) return cached;
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  auto* found = ::Engine::FindObjectOfType<IMainScreen>();
  // A failed search stores null, so the next call searches again.
  State().mainScreen = dynamic_cast<::Engine::Component*>(found);
  return found;
}

::Engine::Connection IMainScreen::SubscribeShown(::Utils::UI::Window::WindowEvent::Handler handler) {
  if (auto* screen = Instance()) return screen->MainWindow().Shown.Connect(std::move(handler));
  if (!State().reportedMissing) {
    State().reportedMissing = true;
    ::Engine::Console::Info(kNoMainScreenMessage);
  }
  return {};
}

// Clears just the log flag; the cached screen stays.
void IMainScreen::Reset() { State().reportedMissing = false; }

}  // namespace Game
