/*
 * On waking, connects the inherited Play to the click of the button on the same object; without a
 * button it only logs a warning.
 */
#include "game/foundation/sounds/button_sound.h"

#include "engine/core/console.h"
#include "engine/ui/button.h"

void ButtonSound::Awake() {
  auto* button = GetComponent<Engine::Button>();
  if (button == nullptr) {
    Engine::Console::Warning("ButtonSound on " + GameObject().Name() + " has no button to listen to", this);
    return;
  }
  clicked_ = button->onClick.Connect(Engine::Bind(static_cast<Sound*>(this), &Sound::Play));
}
