#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/widgets/ui_sounds.h"

namespace Game::Screens {

// A button that clicks audibly and lightly in the hand.
class SoundButton : public ::Engine::Behaviour {
 public:
  ::Game::Level::UiSounds::SoundType SoundType = ::Game::Level::UiSounds::SoundType::PlayButton;

  virtual void Clicked();

 protected:
  void Awake() override;

 private:
  ::Engine::Connection clicked_;
};

// The garage button: also hides the bottom navigation bar.
class SelectCarButton : public SoundButton {
 public:
  void Clicked() override;
};

}  // namespace Game::Screens
