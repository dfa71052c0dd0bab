#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "game/foundation/windows/window.h"

namespace Game {

// What the duel needs of the game's screens. The screens are built elsewhere and join through
// these: the main screen implements IMainScreen, and the garage and the leaderboards raise the two
// process-wide signals below as their own (their SelectCarWindow::OnCarsAndSkinsShowed and
// LeaderBoardsWindow::OnPlayerReachedTop are these events). Without the screens nothing raises the
// signals, and the first subscription that finds no main screen says so once.
class IMainScreen {
 public:
  static constexpr std::string_view kNoMainScreenMessage =
      "The scene has no main screen; nothing waits for it to be shown.";

  virtual ~IMainScreen() = default;
  // The main screen's window, whose Shown event is raised each time it is fully shown.
  virtual ::Utils::UI::Window& MainWindow() = 0;

  // The first active implementation in the loaded scenes, cached; null when there is none.
  static IMainScreen* Instance();
  // Subscribes to the main screen's Shown; with no main screen, an empty connection (and the one
  // line above, once per process).
  [[nodiscard]] static ::Engine::Connection SubscribeShown(::Utils::UI::Window::WindowEvent::Handler handler);

  // Forgets the one "no main screen" line, as a new process.
  static void Reset();
};

struct ScreenSignals {
  // The player opened the car and skin lists (the garage).
  static inline ::Engine::Event<> OnCarsAndSkinsShowed;
  // The player reached the top of the tournament ladder or won the championship final.
  static inline ::Engine::Event<> OnPlayerReachedTop;
};

}  // namespace Game
