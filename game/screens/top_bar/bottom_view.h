#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/foundation/windows/window_singleton.h"

namespace Engine {
class Button;
class CanvasGroup;
}  // namespace Engine

namespace Game::Screens {

// The bottom navigation between the garage, the main menu and the shop. It follows whichever of the
// three starts showing: the bar shows, that screen's button is off, and the other two screens hide.
class BottomView : public ::Utils::UI::WindowSingleton<BottomView> {
 public:
  ::Engine::Ref<::Engine::Button> garage;
  ::Engine::Ref<::Engine::Button> play;
  ::Engine::Ref<::Engine::Button> shop;
  ::Engine::Ref<::Engine::CanvasGroup> cGroup;

  void GarageClicked();
  void PlayClicked();
  void ShopClicked();

 protected:
  void OnCreated() override;
  void Start() override;

 private:
  enum class Screen { Garage, Main, Shop };
  void OnScreenStartShowing(Screen screen);
  void SetGroupVisible(bool visible);

  ::Engine::Connection played_;
  ::Engine::Connection restored_;
  ::Engine::Connection garageShowing_;
  ::Engine::Connection mainShowing_;
  ::Engine::Connection shopShowing_;
};

}  // namespace Game::Screens
