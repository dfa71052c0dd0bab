/*
 * Declares a scene component that also listens to its window: the subscription is made in
 * OnInited, the visuals are brought up to date in OnShow, and the button calls UseRefil. The scene
 * references are optional, as the code tests each before use.
 */
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/window_listener.h"

namespace Engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Level {
class IDuelLevel;
}

namespace Game::UI {

// The instant-boost refill button and counter under the boost bar.
class BoostRefilUI : public ::Engine::Behaviour, public ::Utils::UI::IWindowListener {
 public:
  ::Engine::Ref<::Engine::SceneObject> content;
  ::Engine::Ref<::Engine::Text> amount;
  ::Engine::Ref<::Engine::ParticleSystem> usedEffect;
  ::Engine::Ref<::Engine::Image> boostImg;
  ::Engine::Color emptyColor = ::Engine::Color::Black();
  std::string UseSound = "InstantNitro";
  ::Engine::Ref<Level::IDuelLevel> levelFacade;

  // Bound to the refill button.
  void UseRefil();

  void OnInited() override;
  void OnShow() override;
  void OnHide() override {}

 private:
  // Shows the content only while a refill can be used and rewrites the count; call it after
  // anything that changes the refills.
  void Refresh();

  ::Engine::Connection endingStarted_;
};

}  // namespace Game::UI
