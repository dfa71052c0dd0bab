#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/foundation/windows/window_singleton.h"

namespace Tallwick::Zestplay {

// The window's colours, which a picture of it is checked against.
struct IdfaWindowLook {
  static constexpr ::Engine::Color kBackdrop{0.02f, 0.03f, 0.05f, 0.85f};
  static constexpr ::Engine::Color kPanel{0.13f, 0.16f, 0.24f, 1.0f};
  static constexpr ::Engine::Color kConfirm{0.16f, 0.62f, 0.32f, 1.0f};
  static constexpr ::Engine::Color kTitle{1.0f, 0.82f, 0.2f, 1.0f};
  static constexpr ::Engine::Color kText{0.96f, 0.96f, 0.96f, 1.0f};
};

// Explains, before the system asks, why the game would like to use the advertising identifier. Its
// one control leads to the consent service's own request for that consent; whatever the answer,
// the start-up step it was handed runs afterwards.
class IdfaWindow : public ::Utils::UI::WindowSingleton<IdfaWindow> {
 public:
  static constexpr const char* kObjectName = "IdfaWindow";

  // Run once when the window is done, then cleared.
  ::Engine::Event<> onFinished;

  // The advertising-identifier consent has not been answered yet.
  bool CanShow() const;
  // Replaces whatever waited before: shows the window when it may, otherwise runs the action now.
  void TryShowing(std::function<void()> onFinishedAction);
  // Bound to the confirm control.
  void ShowIdfa();

 protected:
  void Init() override;
  void OnStartShowing() override;

 private:
  void Finish();
};

// Builds the window on a canvas of its own above the game's screens, in the active scene, hidden.
IdfaWindow& BuildIdfaWindow();

}  // namespace Tallwick::Zestplay
