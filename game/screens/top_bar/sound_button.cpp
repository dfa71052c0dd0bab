/*
 * Routes a button's click to the virtual Clicked, which plays a sound and a vibration; the derived
 * button does the same and then hides the bottom bar.
 */
#include "game/screens/top_bar/sound_button.h"

#include "engine/ui/button.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/screens/top_bar/bottom_view.h"

namespace Game::Screens {

void SoundButton::Awake() {
  if (auto* button = GetComponent<::Engine::Button>()) clicked_ = button->onClick.Connect([this] { Clicked(); });
}

void SoundButton::Clicked() {
  if (auto* sounds = ::Game::Level::UiSounds::Instance()) sounds->Play(SoundType);
  ::Game::Level::Vibrations::PlayButton();
}

void SelectCarButton::Clicked() {
  SoundButton::Clicked();
  if (auto* bar = BottomView::Instance()) bar->Hide();
}

}  // namespace Game::Screens
