#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/particles/min_max_curve.h"
#include "engine/particles/particle_system.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace UI {

// Coins or gems fly as particles from where they were earned to a counter, and the counter counts
// up as they arrive. The particle system on the same object draws from a sheet whose row 0 is a gem
// and row 1 a coin.
class CurrencyAnimation : public Utils::SceneSingleton<CurrencyAnimation> {
 public:
  enum class SpriteKind { Coin = 0, Gem = 1, CoinsAndGems = 2 };

  struct SpriteKindParams {
    SpriteKind kind = SpriteKind::Coin;
    ::Engine::MinMaxCurve startSize{1.0f};
  };

  static constexpr int kGemRow = 0;
  static constexpr int kCoinRow = 1;

  int ParticlesCountDecreesGap = 80;
  float ParticlesCountMultipler = 1.0f;
  // Over the particle's normalised age: the share of the remaining way covered in one frame.
  ::Engine::AnimationCurve particlesPosCurve = ::Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float vibrationDelayTime = 0.0f;
  float vibrationDuration = 0.1f;
  std::vector<SpriteKindParams> spriteKindParams;

  CurrencyAnimation() = default;
  CurrencyAnimation(const CurrencyAnimation& other);

  // action receives every value to display, toVal last; completed (may be empty) runs after it. A
  // flight started during another takes over its particles, target and callbacks.
  void PlayAnimation(int32_t fromVal, int32_t toVal, glm::vec3 fromPos, glm::vec3 toPos,
                     std::function<void(int32_t)> action, std::function<void()> completed,
                     SpriteKind spriteKind = SpriteKind::Coin);

  bool IsPlaying() const { return isPlaying_; }
  int Amount() const { return amount_; }
  int32_t ToVal() const { return toVal_; }

 protected:
  void OnCreated() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ::Engine::ParticleSystem* Particles();
  void ChooseSprite(SpriteKind kind);
  int ParticleCount() const;
  void StepVibration();
  // Moves the live particles on toward the target; returns how many are still on their way.
  int MoveParticles();
  void CashChanged(int32_t cash);
  void Finish();

  int32_t fromVal_ = 0;
  int32_t toVal_ = 0;
  glm::vec3 toPos_{0.0f};
  std::function<void(int32_t)> action_;
  std::function<void()> onCompleted_;
  SpriteKind kind_ = SpriteKind::Coin;
  bool isPlaying_ = false;
  int amount_ = 0;
  bool isVibrating_ = false;
  float vibrationCounter_ = 0.0f;
  ::Engine::Ref<::Engine::ParticleSystem> ps_;
  ::Engine::Connection cashChanged_;
};

}  // namespace UI
