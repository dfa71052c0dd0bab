#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "platform/desktop/tracking_question_overlay.h"

namespace Platform {

// The desktop's tracking question drawn as the system draws its own: a light panel in the middle of
// a dimmed screen, above the game and its popups, with the refusal above the consent. The objects
// live in the current world and survive scene loads.
class TrackingQuestionModalOverlay final : public TrackingQuestionOverlay {
 public:
  static constexpr const char* kRootName = "Tracking Question";
  static constexpr const char* kAllowName = "Allow";
  static constexpr const char* kRefuseName = "Ask App Not to Track";
  static constexpr int kSortingOrder = 31000;
  static constexpr Engine::Color kPanelColor{0.94f, 0.94f, 0.96f, 1.0f};
  static constexpr Engine::Color kButtonColor{0.86f, 0.88f, 0.93f, 1.0f};
  static constexpr Engine::Color kActionColor{0.0f, 0.48f, 1.0f, 1.0f};

  ~TrackingQuestionModalOverlay() override;

  void Show(std::function<void(TrackingAnswer)> answer) override;
  void Close() override;

  Engine::SceneObject* Root() const { return root_.Get(); }

 private:
  Engine::Ref<Engine::SceneObject> root_;
};

}  // namespace Platform
