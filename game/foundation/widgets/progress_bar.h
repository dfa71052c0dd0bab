#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

// A bar of segments coloured one by one: successes green, failures red. When the successes fill
// every segment it announces AllFilledWithGreen.
class ProgressBar : public Engine::Behaviour {
 public:
  Engine::Color successColor = Engine::Color::Green();
  Engine::Color failColor = Engine::Color::Red();
  // The parent of the segments; each segment is a renderer below it, in hierarchy order.
  Engine::Ref<Engine::Transform> progressParent;

  Engine::Event<> AllFilledWithGreen;

  ProgressBar() = default;
  ProgressBar(const ProgressBar& other)
      : Behaviour(other), successColor(other.successColor), failColor(other.failColor), progressParent(other.progressParent) {}

  void Clear();
  void AddSuccess();
  void AddFail();

  int SuccessCount() const { return successCount_; }
  int FailCount() const { return failCount_; }

 protected:
  void Awake() override;

 private:
  // Colours the next segment; false once every segment is used.
  bool ColorNext(Engine::Color color);
  static void SetColor(Engine::MeshRenderer& part, Engine::Color color);

  std::vector<Engine::Ref<Engine::MeshRenderer>> progressParts_;
  Engine::Color defaultColor_ = Engine::Color::White();
  int partIndex_ = 0;
  int successCount_ = 0;
  int failCount_ = 0;
};
