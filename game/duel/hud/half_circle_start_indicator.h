#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/duel/hud/dynamic_ui_element.h"

namespace Engine {
class RefRemap;
class Transform;
}  // namespace Engine

namespace Game::Gameplay {

// The start mini-game: a needle swinging over a half circle above the finish line. Where the player
// stops it scores the start: 0 in the centre, 1 at either edge.
class HalfCircleStartIndicator : public ::Game::UI::DynamicUiElement {
 public:
  // One way of the swing, and the show and hide scale, seconds.
  static constexpr float kSwingSideSeconds = 1.0f;
  static constexpr float kScaleSeconds = 0.25f;

  HalfCircleStartIndicator() = default;
  // A copy has its own swing, built at its creation.
  HalfCircleStartIndicator(const HalfCircleStartIndicator& other);

  float maxAngle = 50.0f;
  // The needle; its parent is the indicator's visual root.
  ::Engine::Ref<::Engine::Transform> rotator;
  bool ListenInput = false;

  // The score.
  ::Engine::Event<float> Stopped;

  // The last score, in the current run of the game: a score taken on the main menu is used by the
  // next fight.
  static float LastScore();
  static void SetLastScore(float score);

  void Show();
  // The swing from its beginning.
  void Play();
  // Pauses the swing, scores, raises Stopped, hides.
  void Stop();
  void Hide();

 protected:
  // Hidden, with the swing built and paused.
  void Awake() override;
  // Keeps over the current finish line; a press that is not on the interface stops it.
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  // The needle's parent, which shows and hides by its scale.
  ::Engine::Transform* VisualRoot() const;

  ::Engine::Sequence currentSequence_;
  ::Engine::Tween scaleTween_;
};

}  // namespace Game::Gameplay
