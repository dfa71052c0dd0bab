#pragma once

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/foundation/pools/node_pool_item.h"

// A tap-timing hint: a ring shrinks (or grows) toward the circle, and the circle turns to the
// correct colour in the last tapOffset seconds of the animation, when a tap would count.
class CircleHint : public Utils::NodePoolItem {
 public:
  Engine::Color correctColor = Engine::Color::Green();
  Engine::Color incorrectColor = Engine::Color::White();
  float startScale = 1.0f;
  float correctScale = 0.5f;

  CircleHint() = default;
  CircleHint(const CircleHint& other)
      : NodePoolItem(other),
        correctColor(other.correctColor),
        incorrectColor(other.incorrectColor),
        startScale(other.startScale),
        correctScale(other.correctScale) {}

  void Play(float tapOffset, float animLength);
  void Stop();
  bool IsPlaying() const { return isPlaying_; }

  using NodePoolItem::ReturnObjectToPool;
  void ReturnObjectToPool() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetCircleColor(Engine::Color color);
  Engine::Color CircleColor() const;
  void SetRingScale(float scale);

  Engine::Ref<Engine::Transform> ring_;
  Engine::Ref<Engine::MeshRenderer> circle_;
  float time_ = 0.0f;
  float tapOffset_ = 0.0f;
  float animLength_ = 1.0f;
  bool isPlaying_ = false;
};
