/*
 * Swaps the picture to match the switch's state, if there is an image.
 */
#include "game/screens/top_bar/setting_button.h"

#include "engine/ui/image.h"

namespace Game::Screens {

void SettingButton::Toggle(bool value, bool) {
  if (auto* image = iconImage.Get()) image->sprite = value ? onIcon : offIcon;
}

}  // namespace Game::Screens
