#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mesh.h"

// The loading screen's title: every character runs through the same colour and offset wave, each a
// little behind the one before it.
class LoadingTitle : public ::Engine::Behaviour {
 public:
  LoadingTitle() = default;
  LoadingTitle(const LoadingTitle& other)
      : Behaviour(other),
        titleText(other.titleText),
        duration(other.duration),
        textGradient(other.textGradient),
        xOffset(other.xOffset),
        yOffset(other.yOffset) {}

  ::Engine::Ref<::Engine::Text> titleText;
  float duration = 1.0f;
  ::Engine::Gradient textGradient;
  ::Engine::AnimationCurve xOffset;
  ::Engine::AnimationCurve yOffset;

  float TimeCounter() const { return timeCounter_; }

 protected:
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override { remap(titleText); }

 private:
  // One drawn character of the laid-out text: where its quad starts in the copied mesh.
  struct CharacterQuad {
    std::size_t character = 0;
    std::size_t firstVertex = 0;
  };
  // The text's own vertices and which character each quad belongs to, copied once.
  struct LaidOut {
    ::Engine::UiMesh mesh;
    std::vector<CharacterQuad> quads;
    std::size_t characterCount = 0;
  };
  const LaidOut& TakeLaidOut(const ::Engine::Text& text);
  float PhaseOf(std::size_t character, std::size_t bufferSize) const;

  float timeCounter_ = 0.0f;
  std::optional<LaidOut> laidOut_;
};
