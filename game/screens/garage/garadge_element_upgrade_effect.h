#pragma once

#include <deque>
#include <functional>

#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Game::Screens {

// Plays the particle burst of a decoration appearing or disappearing, one element at a time: the
// show queue and the hide queue each let one entry go every gapBetweenEffects seconds.
class GaradgeElementUpgradeEffect : public ::Utils::SceneSingleton<GaradgeElementUpgradeEffect> {
 public:
  struct EffectParams {
    ::Engine::Ref<::Engine::MeshRenderer> meshRenderer;
    std::function<void()> onPlay;
  };

  GaradgeElementUpgradeEffect() = default;
  GaradgeElementUpgradeEffect(const GaradgeElementUpgradeEffect& other);

  ::Engine::Ref<::Engine::ParticleSystem> showEffect;
  ::Engine::Ref<::Engine::ParticleSystem> hideEffect;
  float gapBetweenEffects = 0.25f;

  void Show(::Engine::MeshRenderer& meshRenderer, std::function<void()> onPlay);
  void Hide(::Engine::MeshRenderer& meshRenderer, std::function<void()> onPlay);

  std::size_t PendingShows() const { return showEffects_.size(); }
  std::size_t PendingHides() const { return hideEffects_.size(); }

 protected:
  void Update() override;

 private:
  static void Advance(std::deque<EffectParams>& queue, float& counter, float gap,
                      const ::Engine::Ref<::Engine::ParticleSystem>& effect, float deltaTime);

  std::deque<EffectParams> showEffects_;
  std::deque<EffectParams> hideEffects_;
  float showTimeCounter_ = 0.0f;
  float hideTimeCounter_ = 0.0f;
};

}  // namespace Game::Screens
